/*
 * Wraps flat GDI+ handles in owning objects for callers that want a status instead of an
 * exception. A constructor or loader creates the handle, later calls pass it on, and the
 * destructor frees it if it was ever made. Results go through SetStatus, which remembers a failure
 * and hands the status back, so a drawing sequence can run to its end and be checked afterwards.
 * StartGdiplus must come before the first object, and the objects must be gone before StopGdiplus,
 * because GDI+ handles do not survive its shutdown.
 */
#include "GDIPOBJ01.h"

using namespace Gdiplus;

namespace GDIPOBJ01 {

namespace {

ULONG_PTR s_token = 0;

GpImage* NativeOf(TGPImage* image)
{
    return image ? image->NativeImage() : nullptr;
}

} // namespace

void StartGdiplus()
{
    // A nonzero token means GDI+ is running. Calls are not counted, so a single StopGdiplus ends
    // it however often this ran.
    if (s_token)
        return;
    const GdiplusStartupInput input;
    GdiplusStartup(&s_token, &input, nullptr);
}

void StopGdiplus()
{
    if (s_token)
        GdiplusShutdown(s_token);
    // With the token cleared, a second stop does nothing and StartGdiplus can start again.
    s_token = 0;
}

// Ok does not clear a kept failure: after InvalidParameter and then Ok, this returns Ok while
// GetLastStatus still gives InvalidParameter.
Status TGdiplusBase::SetStatus(Status status)
{
    if (status != Ok)
        m_lastResult = status;
    return status;
}

std::unique_ptr<TGPImage> TGPImage::FromFile(const std::u16string& file_name, bool use_icm)
{
    // The object exists before the load, so a failure has somewhere to keep its status.
    std::unique_ptr<TGPImage> image(new TGPImage);
    image->SetStatus(use_icm ? GdipLoadImageFromFileICM(file_name.c_str(), &image->m_nativeImage)
                             : GdipLoadImageFromFile(file_name.c_str(), &image->m_nativeImage));
    return image;
}

TGPImage::~TGPImage()
{
    if (m_nativeImage)
        GdipDisposeImage(m_nativeImage);
}

UINT TGPImage::GetWidth()
{
    UINT width = 0;
    SetStatus(GdipGetImageWidth(m_nativeImage, &width));
    return width;
}

UINT TGPImage::GetHeight()
{
    UINT height = 0;
    SetStatus(GdipGetImageHeight(m_nativeImage, &height));
    return height;
}

TGPBitmap::TGPBitmap(INT width, INT height, PixelFormat format)
{
    // Stride 0 with no scan data makes GDI+ allocate and own the pixels.
    SetStatus(GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &m_nativeImage));
}

TGPBitmap::TGPBitmap(HBITMAP bitmap, HPALETTE palette)
{
    SetStatus(GdipCreateBitmapFromHBITMAP(bitmap, palette, &m_nativeImage));
}

TGPImageAttributes::TGPImageAttributes()
{
    SetStatus(GdipCreateImageAttributes(&m_nativeImageAttr));
}

TGPImageAttributes::~TGPImageAttributes()
{
    if (m_nativeImageAttr)
        GdipDisposeImageAttributes(m_nativeImageAttr);
}

Status TGPImageAttributes::SetColorMatrix(const ColorMatrix& matrix, ColorMatrixFlags flags, ColorAdjustType type)
{
    return SetStatus(GdipSetImageAttributesColorMatrix(m_nativeImageAttr, type, TRUE, &matrix, nullptr, flags));
}

// Both ends belong to the range and each channel is tested separately: 0xFF0000F0 to 0xFF0000FF
// drops blues 240 to 255 where red and green are 0.
Status TGPImageAttributes::SetColorKey(ARGB low, ARGB high, ColorAdjustType type)
{
    return SetStatus(GdipSetImageAttributesColorKeys(m_nativeImageAttr, type, TRUE, low, high));
}

TGPBrush::~TGPBrush()
{
    if (m_nativeBrush)
        GdipDeleteBrush(m_nativeBrush);
}

std::unique_ptr<TGPBrush> TGPBrush::Clone()
{
    std::unique_ptr<TGPBrush> clone(new TGPBrush);
    SetStatus(GdipCloneBrush(m_nativeBrush, &clone->m_nativeBrush));
    // SetStatus recorded the result on this brush, so it is copied over; a failure this brush kept
    // from earlier goes along with it.
    clone->m_lastResult = m_lastResult;
    return clone;
}

TGPSolidBrush::TGPSolidBrush(ARGB color)
{
    SetStatus(GdipCreateSolidFill(color, &m_nativeBrush));
}

Status TGPSolidBrush::SetColor(ARGB color)
{
    return SetStatus(GdipSetSolidFillColor(m_nativeBrush, color));
}

TGPPen::TGPPen(ARGB color, REAL width)
{
    SetStatus(GdipCreatePen1(color, width, UnitWorld, &m_nativePen));
}

TGPPen::~TGPPen()
{
    if (m_nativePen)
        GdipDeletePen(m_nativePen);
}

TGPGraphics::TGPGraphics(HDC hdc)
{
    SetStatus(GdipCreateFromHDC(hdc, &m_nativeGraphics));
}

TGPGraphics::TGPGraphics(TGPImage* image)
{
    if (image)
        SetStatus(GdipGetImageGraphicsContext(image->NativeImage(), &m_nativeGraphics));
}

TGPGraphics::~TGPGraphics()
{
    if (m_nativeGraphics)
        GdipDeleteGraphics(m_nativeGraphics);
}

Status TGPGraphics::ReleaseHDC(HDC hdc)
{
    return SetStatus(GdipReleaseDC(m_nativeGraphics, hdc));
}

Status TGPGraphics::DrawLine(const TGPPen& pen, INT x1, INT y1, INT x2, INT y2)
{
    return SetStatus(GdipDrawLineI(m_nativeGraphics, pen.NativePen(), x1, y1, x2, y2));
}

Status TGPGraphics::FillRectangle(const TGPBrush& brush, INT x, INT y, INT width, INT height)
{
    return SetStatus(GdipFillRectangleI(m_nativeGraphics, brush.NativeBrush(), x, y, width, height));
}

Status TGPGraphics::FillRectangle(const TGPBrush& brush, const Rect& rect)
{
    return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
}

// GDI+ sizes this form by the picture's resolution: 72 pixels at 72 dpi cover 96 pixels on a 96
// dpi surface. The forms with a width and height ignore the resolution.
Status TGPGraphics::DrawImage(TGPImage* image, INT x, INT y)
{
    return SetStatus(GdipDrawImageI(m_nativeGraphics, NativeOf(image), x, y));
}

Status TGPGraphics::DrawImage(TGPImage* image, INT x, INT y, INT width, INT height)
{
    return SetStatus(GdipDrawImageRectI(m_nativeGraphics, NativeOf(image), x, y, width, height));
}

Status TGPGraphics::DrawImage(TGPImage* image, REAL x, REAL y, REAL width, REAL height)
{
    return SetStatus(GdipDrawImageRect(m_nativeGraphics, NativeOf(image), x, y, width, height));
}

Status TGPGraphics::DrawImage(TGPImage* image, const Rect& rect)
{
    return DrawImage(image, rect.X, rect.Y, rect.Width, rect.Height);
}

Status TGPGraphics::DrawImage(TGPImage* image, const Rect& destination, INT source_x, INT source_y, INT source_width,
                              INT source_height, Unit source_unit, const TGPImageAttributes* attributes,
                              DrawImageAbort callback, void* callback_data)
{
    return SetStatus(GdipDrawImageRectRect(
        m_nativeGraphics, NativeOf(image), REAL(destination.X), REAL(destination.Y), REAL(destination.Width),
        REAL(destination.Height), REAL(source_x), REAL(source_y), REAL(source_width), REAL(source_height), source_unit,
        attributes ? attributes->NativeAttributes() : nullptr, callback, callback_data));
}

} // namespace GDIPOBJ01
