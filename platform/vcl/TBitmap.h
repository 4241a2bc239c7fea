// Bitmaps: 32-bit pixels (or 1-bit when Monochrome) with a canvas that draws on them, copied by Assign,
// drawn transparently by their TransparentColor, loaded from files (any format the image readers know) and
// from the program's own bitmaps by name.
//
// A bitmap and its canvas may be used by one thread at a time: a worker thread draws inside Canvas()->Lock().
#pragma once

#include <platform/vcl/Colors.h>
#include <platform/vcl/TCanvas.h>
#include <platform/vcl/TGraphic.h>

#include <memory>
#include <vector>

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode { tmAuto, tmFixed };

class TOVARI_EXPORT TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;

    void Assign(TPersistent* source) override;
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    void SetWidth(int width) override { SetSize(width, m_height); }
    void SetHeight(int height) override { SetSize(m_width, height); }
    // Keeps the pixels that still fit; new ones are white.
    void SetSize(int width, int height);
    bool Monochrome() const { return m_monochrome; }
    // Converting to 1 bit keeps white (the canvas's background colour) as 1 and makes everything else 0.
    void SetMonochrome(bool value);
    TPixelFormat PixelFormat() const { return m_monochrome ? pf1bit : pf32bit; }
    void SetPixelFormat(TPixelFormat format) { SetMonochrome(format == pf1bit); }
    // tmAuto: the bottom-left pixel's colour; tmFixed: the one set.
    TColor TransparentColor();
    void SetTransparentColor(TColor color);
    TTransparentMode TransparentMode() const { return m_transparentMode; }
    void SetTransparentMode(TTransparentMode mode) { m_transparentMode = mode; }

    // Owned by the bitmap. Setting a handle gives the bitmap to this object (the previous one is deleted).
    HBITMAP Handle();
    void SetHandle(HBITMAP bitmap);
    // Gives the handle away: the bitmap is empty afterwards and the caller deletes the handle.
    HBITMAP ReleaseHandle();
    TCanvas* Canvas();

    void LoadFromFile(const String& file_name) override;
    // One of the bitmaps compiled into the program (see RegisterProgramBitmap); a missing one leaves the
    // bitmap empty and says so on the error output.
    void LoadFromResourceName(HINSTANCE instance, const String& name);

protected:
    void Draw(TCanvas* canvas, const TRect& rect) override;
    void Changed() override;

private:
    class BitmapCanvas;
    void replace(HBITMAP bitmap, int width, int height, bool monochrome);
    HDC memoryDC();

    HBITMAP m_handle = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_monochrome = false;
    TColor m_transparentColor = clDefault;
    TTransparentMode m_transparentMode = tmAuto;
    std::unique_ptr<BitmapCanvas> m_canvas;
};

// An 8 x 8 bitmap of `back_color` and `fore_color` in a checkerboard (back at the top-left pixel), for a dithered
// pattern brush. Made once per pair of colours and kept for the process: the caller never frees it.
TOVARI_EXPORT TBitmap* AllocPatternBitmap(TColor back_color, TColor fore_color);
// A bitmap compiled into the program, as 0xAARRGGBB pixels, kept under the module and name.
TOVARI_EXPORT void RegisterProgramBitmap(HINSTANCE instance, const String& name, int width, int height,
                                         std::vector<uint32_t> pixels);
// Registers every picture of ":/<folder>/" (the Qt resources a binary compiles in) as a program bitmap of
// `instance` under its file name. Returns how many were registered; a picture that does not decode is skipped.
TOVARI_EXPORT int RegisterEmbeddedBitmaps(HINSTANCE instance, const char16_t* folder);
// A 32-bit copy of a program bitmap with each of `old_colors` replaced by the matching `new_colors`; null (and a
// line on the error output) when there is none. The caller deletes it.
TOVARI_EXPORT HBITMAP CreateMappedRes(HINSTANCE instance, const String& name, const TColor* old_colors,
                                      const TColor* new_colors, int count);
// Copies `source_rect` of `source` into `dest_rect` of `dest`, leaving out the pixels that are 1 in `mask`
// (a monochrome DC aligned with the source).
TOVARI_EXPORT void TransparentStretchBlt(HDC dest, const TRect& dest_rect, HDC source, const TRect& source_rect,
                                         HDC mask);
