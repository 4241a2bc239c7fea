// The GDI+ object classes: images, bitmaps, image attributes, brushes and drawing surfaces over the flat
// interface, each raising the exception of its failed status (StatusToException). An image read from a GIF
// keeps its source bytes, so a save in its own format writes them unchanged and an animation survives.
// One object, one thread.
#pragma once

#include "GDIPAPI.h"
#include "GPStreams.h"

#include <platform/vcl/Exception.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace GDIPOBJ {

using Gdiplus::PROPID;
using Gdiplus::REAL;
using Gdiplus::Status;

class TOVARI_EXPORT GDIPlusException : public Exception {
public:
    explicit GDIPlusException(String message) : Exception(std::move(message)) {}
};

#define TOVARI_GDIPLUS_EXCEPTION(name)                                          \
    class TOVARI_EXPORT name : public GDIPlusException {                        \
    public:                                                                     \
        explicit name(String message) : GDIPlusException(std::move(message)) {} \
    }
TOVARI_GDIPLUS_EXCEPTION(ExternalException);
TOVARI_GDIPLUS_EXCEPTION(ArgumentException);
TOVARI_GDIPLUS_EXCEPTION(OutOfMemoryException);
TOVARI_GDIPLUS_EXCEPTION(InvalidOperationException);
TOVARI_GDIPLUS_EXCEPTION(NotImplementedException);
TOVARI_GDIPLUS_EXCEPTION(FileNotFoundException);
TOVARI_GDIPLUS_EXCEPTION(OverflowException);
#undef TOVARI_GDIPLUS_EXCEPTION

// The exception of a failed status, after writing "GDIPlus Exception: <status> - <message>" to the debug
// output; the caller raises it (std::rethrow_exception).
TOVARI_EXPORT std::exception_ptr StatusToException(Status status);

// Start-up once for this set (version 1, no debug callback); StopGdiplus shuts it down. Main thread.
TOVARI_EXPORT void StartGdiplus();
TOVARI_EXPORT void StopGdiplus(bool is_library = false);

class TOVARI_EXPORT TGdiplusBase {
public:
    TGdiplusBase() = default;
    virtual ~TGdiplusBase() = default;
    TGdiplusBase(const TGdiplusBase&) = delete;
    TGdiplusBase& operator=(const TGdiplusBase&) = delete;

    Status GetLastStatus() const { return m_lastResult; }
    // Ok is returned as it is; any other status is kept and raised.
    Status SetStatus(Status status);

protected:
    Status m_lastResult = Gdiplus::Ok;
};

class TOVARI_EXPORT TGPImage : public TGdiplusBase {
public:
    // Raise on failure without keeping a status.
    static std::unique_ptr<TGPImage> FromFile(const std::u16string& file_name, bool use_icm = false);
    // From the IStream's position to its end; or `count` bytes of the stream object from its position (0: to
    // its end), copied into memory first.
    static std::unique_ptr<TGPImage> FromStream(IStream* stream, bool use_icm = false);
    static std::unique_ptr<TGPImage> FromStream(TStream* stream, int64_t count = 0, bool use_icm = false);
    ~TGPImage() override;

    // A codec record whose FormatID is GUID_NULL or the picture's raw format writes kept source bytes unchanged;
    // otherwise the encoder of the record's class with the parameters.
    void Save(const std::u16string& file_name, const Gdiplus::ImageCodecInfo& codec,
              const Gdiplus::EncoderParameters* parameters = nullptr);
    // As Save, into the stream object from its position; the format form looks the encoder up by format.
    void SaveToStream(TStream* stream, const Gdiplus::ImageCodecInfo& codec,
                      const Gdiplus::EncoderParameters* parameters = nullptr);
    void SaveToStream(TStream* stream, const GUID& format, const Gdiplus::EncoderParameters* parameters = nullptr);
    GUID GetRawFormat();
    UINT GetFlags();
    REAL GetHorizontalResolution();
    REAL GetVerticalResolution();
    UINT GetWidth();
    UINT GetHeight();
    Gdiplus::PixelFormat GetPixelFormat();
    // A picture of exactly width x height carrying this one's last status; none when GDI+ makes none.
    std::unique_ptr<TGPImage> GetThumbnailImage(UINT width, UINT height);
    UINT GetFrameCount(const GUID& dimension);
    void SelectActiveFrame(const GUID& dimension, UINT index);
    // The frame dimensions (one here: time for a GIF, page otherwise).
    UINT GetFrameDimensionsCount();
    void GetFrameDimensionsList(GUID* dimensions, UINT count);
    // A property item: the size of its block, then the block (the value follows the record in it).
    UINT GetPropertyItemSize(PROPID id);
    void GetPropertyItem(PROPID id, UINT size, Gdiplus::PropertyItem* buffer);
    // The palette block: its size in bytes, then the block itself into memory of that size.
    INT GetPaletteSize();
    void GetPalette(Gdiplus::ColorPalette* palette, INT size);
    void SetPalette(const Gdiplus::ColorPalette* palette);
    bool KeepsSourceBytes() const { return !m_source.empty(); }
    GpImage* NativeImage() const { return m_nativeImage; }

protected:
    explicit TGPImage(GpImage* native = nullptr) : m_nativeImage(native) {}
    // A freshly loaded native image as a TGPBitmap or a TGPMetafile by its type; ArgumentException
    // "InvalidImage" for any other type.
    static std::unique_ptr<TGPImage> Loaded(GpImage* native);
    void KeepSourceOf(const std::u16string& file_name);
    void KeepSourceOf(IStream* stream);

    std::vector<BYTE> m_source;
    GpImage* m_nativeImage = nullptr;
};

class TOVARI_EXPORT TGPBitmap : public TGPImage {
public:
    TGPBitmap(INT width, INT height, Gdiplus::PixelFormat format = Gdiplus::PixelFormat32bppARGB);
    static std::unique_ptr<TGPBitmap> CreateFromFile(const std::u16string& file_name, bool use_icm = false);
    static std::unique_ptr<TGPBitmap> CreateFromStream(TStream* stream, bool use_icm = false, int64_t count = 0);
    static std::unique_ptr<TGPBitmap> CreateFromHBITMAP(HBITMAP bitmap, HPALETTE palette);

    void LockBits(const Gdiplus::Rect& rect, UINT flags, Gdiplus::PixelFormat format, Gdiplus::BitmapData& locked);
    void UnlockBits(Gdiplus::BitmapData& locked);

    // Pixels of `color` become transparent (a 32-bit ARGB copy replaces the native image). Raises
    // InvalidOperationException "CantMakeIconTransparent" for an icon.
    void MakeTransparent(ARGB color);

private:
    friend class TGPImage;
    explicit TGPBitmap(GpBitmap* native) : TGPImage(native) {}
};

// A vector picture (WMF, EMF). The layer reads no metafile (their loads answer UnknownImageFormat), so one is
// met only if a later layer reads them; a loaded one keeps its bytes like a GIF.
class TOVARI_EXPORT TGPMetafile : public TGPImage {
private:
    friend class TGPImage;
    explicit TGPMetafile(GpImage* native) : TGPImage(native) {}
};

class TOVARI_EXPORT TGPImageAttributes : public TGdiplusBase {
public:
    TGPImageAttributes();
    ~TGPImageAttributes() override;
    void SetColorKey(ARGB low, ARGB high);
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
};

class TOVARI_EXPORT TGPGraphics : public TGdiplusBase {
public:
    explicit TGPGraphics(HDC hdc);
    // None gives an object without a native graphics.
    explicit TGPGraphics(TGPImage* image);
    ~TGPGraphics() override;

    void Clear(ARGB color);
    void SetInterpolationMode(Gdiplus::InterpolationMode mode);
    void SetPageUnit(Gdiplus::Unit unit);
    void DrawImage(TGPImage* image, INT x, INT y, INT width, INT height);
    void DrawImage(TGPImage* image, const Gdiplus::Rect& destination, INT source_x, INT source_y, INT source_width,
                   INT source_height, Gdiplus::Unit source_unit, const TGPImageAttributes* attributes = nullptr);
    GpGraphics* NativeGraphics() const { return m_nativeGraphics; }

private:
    GpGraphics* m_nativeGraphics = nullptr;
};

} // namespace GDIPOBJ
