// The reduced GDI+ object classes: each keeps its native handle and the status of its last call, and never
// raises, so a caller goes on with whatever a failed call left (a picture that did not load has size 0 and
// draws nothing). The trim bar and the floating play tool bar draw with these. One object, one thread.
#pragma once

#include <platform/gdiplus/GdiplusFlat.h>

#include <memory>
#include <string>

namespace GDIPOBJ01 {

using Gdiplus::ARGB;
using Gdiplus::Status;

// Start-up of this set's own GDI+ use (its own token); StopGdiplus ends it. Main thread, before any window.
TOVARI_EXPORT void StartGdiplus();
TOVARI_EXPORT void StopGdiplus();

class TOVARI_EXPORT TGdiplusBase {
public:
    TGdiplusBase() = default;
    virtual ~TGdiplusBase() = default;
    TGdiplusBase(const TGdiplusBase&) = delete;
    TGdiplusBase& operator=(const TGdiplusBase&) = delete;

    Status GetLastStatus() const { return m_lastResult; }

protected:
    Status SetStatus(Status status);

    Status m_lastResult = Gdiplus::Ok;
};

class TOVARI_EXPORT TGPImage : public TGdiplusBase {
public:
    // Always an object: a failed load keeps its status and no native image.
    static std::unique_ptr<TGPImage> FromFile(const std::u16string& file_name, bool use_icm = false);
    ~TGPImage() override;

    UINT GetWidth();
    UINT GetHeight();
    GpImage* NativeImage() const { return m_nativeImage; }

protected:
    TGPImage() = default;

    GpImage* m_nativeImage = nullptr;
};

class TOVARI_EXPORT TGPBitmap : public TGPImage {
public:
    TGPBitmap(INT width, INT height, Gdiplus::PixelFormat format = Gdiplus::PixelFormat32bppARGB);
    TGPBitmap(HBITMAP bitmap, HPALETTE palette);
};

class TOVARI_EXPORT TGPImageAttributes : public TGdiplusBase {
public:
    TGPImageAttributes();
    ~TGPImageAttributes() override;

    Status SetColorMatrix(const Gdiplus::ColorMatrix& matrix,
                          Gdiplus::ColorMatrixFlags flags = Gdiplus::ColorMatrixFlagsDefault,
                          Gdiplus::ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
    Status SetColorKey(ARGB low, ARGB high, Gdiplus::ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
    GpImageAttributes* NativeAttributes() const { return m_nativeImageAttr; }

private:
    GpImageAttributes* m_nativeImageAttr = nullptr;
};

class TOVARI_EXPORT TGPBrush : public TGdiplusBase {
public:
    ~TGPBrush() override;
    std::unique_ptr<TGPBrush> Clone();
    GpBrush* NativeBrush() const { return m_nativeBrush; }

protected:
    TGPBrush() = default;

    GpBrush* m_nativeBrush = nullptr;
};

class TOVARI_EXPORT TGPSolidBrush : public TGPBrush {
public:
    explicit TGPSolidBrush(ARGB color);
    Status SetColor(ARGB color);
};

class TOVARI_EXPORT TGPPen : public TGdiplusBase {
public:
    // Width in world units.
    explicit TGPPen(ARGB color, Gdiplus::REAL width = 1.0f);
    ~TGPPen() override;
    GpPen* NativePen() const { return m_nativePen; }

private:
    GpPen* m_nativePen = nullptr;
};

class TOVARI_EXPORT TGPGraphics : public TGdiplusBase {
public:
    // Draws on the device context's pixels, which must outlive this object.
    explicit TGPGraphics(HDC hdc);
    // Draws on the image (none gives an object without a native graphics, whose draws fail).
    explicit TGPGraphics(TGPImage* image);
    ~TGPGraphics() override;

    Status ReleaseHDC(HDC hdc);
    Status DrawLine(const TGPPen& pen, INT x1, INT y1, INT x2, INT y2);
    Status FillRectangle(const TGPBrush& brush, INT x, INT y, INT width, INT height);
    Status FillRectangle(const TGPBrush& brush, const Gdiplus::Rect& rect);
    Status DrawImage(TGPImage* image, INT x, INT y);
    Status DrawImage(TGPImage* image, INT x, INT y, INT width, INT height);
    Status DrawImage(TGPImage* image, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL width, Gdiplus::REAL height);
    Status DrawImage(TGPImage* image, const Gdiplus::Rect& rect);
    Status DrawImage(TGPImage* image, const Gdiplus::Rect& destination, INT source_x, INT source_y, INT source_width,
                     INT source_height, Gdiplus::Unit source_unit, const TGPImageAttributes* attributes = nullptr,
                     DrawImageAbort callback = nullptr, void* callback_data = nullptr);
    GpGraphics* NativeGraphics() const { return m_nativeGraphics; }

private:
    GpGraphics* m_nativeGraphics = nullptr;
};

} // namespace GDIPOBJ01
