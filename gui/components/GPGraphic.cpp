/*
 * Holds a GDI+ image as a VCL graphic that can be loaded, shown, animated, converted and saved.
 * Image, animator and display size sit in a shared data record: assigning one picture to another
 * shares the record, while loading or resizing puts a new one in its place, so other holders keep
 * theirs. Loads run through Fresh and then TakeImage, which derives size, pixel format code and
 * save format. Saves run through one routine that picks encoder and parameters and leaves the
 * destination to a callback. The GDI+ objects used here raise on failure, so a failed step leaves
 * through an exception.
 */
#include "GPGraphic.h"

#include "CommUnt.h"
#include "Quantizer.h"

#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/vcl/Colors.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/TBitmap.h>
#include <platform/vcl/TCanvas.h>
#include <platform/vcl/TPicture.h>
#include <platform/win32/Numeric.h>
#include <platform/win32/Text.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace Gdiplus;

namespace GDIPOBJ {

namespace {

// The vertical resolution serves both axes, and 96 stands in when no screen context or no positive
// value is available.
int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

} // namespace

// Several formats share a code, so a trip through CodeToGPPixelFormat can change the format:
// RGB565 gives 5, which comes back as RGB555, and premultiplied PARGB gives 7, which comes back as
// plain ARGB. Anything unlisted becomes 8.
int GPPixelFormatToCode(PixelFormat format)
{
    switch (format) {
    case PixelFormat1bppIndexed:
        return 1;
    case PixelFormat4bppIndexed:
        return 2;
    case PixelFormat8bppIndexed:
        return 3;
    case PixelFormat16bppRGB555:
    case PixelFormat16bppRGB565:
    case PixelFormat16bppARGB1555:
    case PixelFormat16bppGrayScale:
        return 5;
    case PixelFormat24bppRGB:
        return 6;
    case PixelFormat32bppRGB:
    case PixelFormat32bppARGB:
    case PixelFormat32bppPARGB:
        return 7;
    default:
        return 8;
    }
}

PixelFormat CodeToGPPixelFormat(int code)
{
    // Bit 7 is masked off before the lookup, so 0x87 selects the same format as 7. Code 0 falls to
    // the undefined format.
    switch (code & 0x7F) {
    case 1:
        return PixelFormat1bppIndexed;
    case 2:
        return PixelFormat4bppIndexed;
    case 3:
        return PixelFormat8bppIndexed;
    case 4:
    case 5:
        return PixelFormat16bppRGB555;
    case 6:
        return PixelFormat24bppRGB;
    case 7:
        return PixelFormat32bppARGB;
    case 8:
        return PixelFormat48bppRGB;
    default:
        return PixelFormatUndefined;
    }
}

TGPGraphic::TGPGraphic() : m_data(std::make_shared<TGPImageData>()) {}

TGPGraphic::~TGPGraphic()
{
    // The animator's callback holds a bare pointer to this object, so it has to be unregistered
    // before the object goes.
    StopAnimation();
}

void TGPGraphic::StopAnimation()
{
    m_animate = false;
    // The image is the key of the registration, so this must run while the record still holds it.
    if (m_data->image)
        TGPImageAnimator::StopAnimate(m_data->image.get(), this);
    m_data->animator.reset();
}

void TGPGraphic::SetAnimate(bool animate)
{
    if (animate == m_animate)
        return;
    m_animate = animate;
    UpdateAnimation();
}

// Brings the animator in line with m_animate. Without an image only the flag stays set, and
// nothing starts.
void TGPGraphic::UpdateAnimation()
{
    TGPImage* image = m_data->image.get();
    if (!image)
        return;
    if (m_animate) {
        m_data->animator = TGPImageAnimator::Animate(image, {this, [this](TObject* sender) { FrameChanged(sender); }});
        return;
    }
    m_data->animator.reset();
    TGPImageAnimator::StopAnimate(image, this);
    // A stopped animation goes back to its first frame, and the change is reported so that the
    // display follows.
    image->SelectActiveFrame(FrameDimensionTime, 0);
    FrameChanged(this);
}

int TGPGraphic::Width() const
{
    return m_data->width;
}

int TGPGraphic::Height() const
{
    return m_data->height;
}

// A picture can have a width and height and still be empty, since Resize may record a size without
// making a bitmap.
bool TGPGraphic::Empty() const
{
    return !m_data->image;
}

void TGPGraphic::SetWidth(int width)
{
    Resize(width, m_data->height);
}

void TGPGraphic::SetHeight(int height)
{
    Resize(m_data->width, height);
}

void TGPGraphic::Resize(int width, int height)
{
    if (m_data->image)
        throw EInvalidGraphicOperation(u"Cannot change the size of This image type");
    // The size belongs to this picture alone, even while it shares empty data.
    m_data = std::make_shared<TGPImageData>(TGPImageData{nullptr, nullptr, height, width});
    // A bitmap needs both sides and a pixel format code. With a code set on an empty picture,
    // SetWidth(100) only records the width; SetHeight(50) then creates a 100 x 50 bitmap, and from
    // there on a further resize raises.
    if (width && height && m_pixelFormat)
        m_data->image = std::make_unique<TGPBitmap>(width, height, CodeToGPPixelFormat(m_pixelFormat));
}

void TGPGraphic::Fresh()
{
    // Must precede the new record, because StopAnimation needs the old image. It also clears
    // m_animate, so animation has to be switched on after a load, not before it.
    StopAnimation();
    m_data = std::make_shared<TGPImageData>();
}

void TGPGraphic::TakeImage(std::unique_ptr<TGPImage> image)
{
    const UINT flags = image->GetFlags();
    const auto width = static_cast<int>(image->GetWidth());
    const auto height = static_cast<int>(image->GetHeight());
    // A picture that states a resolution but no real pixel size is shown at its physical size: 600
    // pixels at 300 dpi become 600 * 96 / 300 = 192 on a 96 dpi screen. Rounding the resolution
    // first turns 299.99 into 300.
    if (!(flags & ImageFlagsHasRealPixelSize) && (flags & ImageFlagsHasRealDPI)) {
        const int screen = ScreenDpi();
        m_data->width = MulDiv(width, screen, static_cast<int>(std::lround(image->GetHorizontalResolution())));
        m_data->height = MulDiv(height, screen, static_cast<int>(std::lround(image->GetVerticalResolution())));
    } else {
        m_data->width = width;
        m_data->height = height;
    }
    m_pixelFormat = GPPixelFormatToCode(image->GetPixelFormat());
    // A format already set wins over the loaded one, so a PNG loaded into a picture whose format
    // is JPEG is saved as JPEG.
    if (m_imageFormat == ImageFormatUndefined)
        m_imageFormat = image->GetRawFormat();
    m_data->image = std::move(image);
    UpdateAnimation();
}

void TGPGraphic::LoadFromFile(const String& file_name)
{
    // The old picture is dropped before the file is read, so a failed load leaves this one empty.
    Fresh();
    TakeImage(TGPImage::FromFile(file_name));
}

void TGPGraphic::LoadFromStream(TStream* stream)
{
    Fresh();
    TakeImage(TGPImage::FromStream(stream));
}

void TGPGraphic::LoadFromResourceName(HINSTANCE instance, const String& name)
{
    TResourceStream stream(instance, name);
    // The image is decoded from a copy of the bytes in memory, so the resource stream may end with
    // this call.
    LoadFromStream(&stream);
}

// The step receives the image to write, which for a GIF can be a temporary indexed copy, so it
// must use its argument and finish before returning.
void TGPGraphic::Save(const SaveStep& save)
{
    TGPImage* image = m_data->image.get();
    if (!image)
        throw EInvalidGraphicOperation(u"Cannot save an empty picture");
    const GUID format = m_imageFormat == ImageFormatUndefined ? image->GetRawFormat() : m_imageFormat;
    if (format == ImageFormatJPEG) {
        EncoderParameterList parameters(JpegTransform ? 2 : 1);
        parameters.SetParameter(0, MakeEncoderParameter(EncoderQuality, JpegQuality));
        parameters.SetParameter(1, MakeEncoderParameter(EncoderTransformation, JpegTransform));
        save(*image, GetEncoderByFormat(ImageFormatJPEG), parameters.Pack());
    } else if (format == ImageFormatGIF && !(image->KeepsSourceBytes() && image->GetRawFormat() == ImageFormatGIF)) {
        TOctreeQuantizer quantizer(255, 8);
        const std::unique_ptr<TGPBitmap> indexed = quantizer.Quantize(*image);
        save(*indexed, GetEncoderByFormat(ImageFormatGIF), nullptr);
    } else {
        save(*image, GetEncoderByFormat(format), nullptr);
    }
}

void TGPGraphic::SaveToFile(const String& file_name)
{
    Save([&file_name](TGPImage& image, const ImageCodecInfo& codec, const EncoderParameters* parameters) {
        image.Save(file_name, codec, parameters);
    });
}

void TGPGraphic::SaveToStream(TStream* stream)
{
    Save([stream](TGPImage& image, const ImageCodecInfo& codec, const EncoderParameters* parameters) {
        image.SaveToStream(stream, codec, parameters);
    });
}

void TGPGraphic::ReadData(TStream* stream)
{
    int32_t count = 0;
    stream->ReadBuffer(&count, sizeof count);
    Fresh();
    // A count of 0 has to be refused here, since FromStream would read it as "to the end". The
    // check follows Fresh, so bad data leaves the picture empty.
    if (count <= 0 || count > stream->Size() - stream->Position())
        throw EInvalidGraphic(u"The picture data is " + ToUtf16(std::to_string(count)) +
                              u" bytes long, which the "
                              u"stream does not hold");
    TakeImage(TGPImage::FromStream(stream, count));
}

void TGPGraphic::WriteData(TStream* stream)
{
    // The length goes before the bytes and is known only after encoding, hence the buffer. An
    // empty picture raises in Save before anything reaches the stream.
    TMemoryStream encoded;
    SaveToStream(&encoded);
    const auto count = static_cast<int32_t>(encoded.Size());
    stream->WriteBuffer(&count, sizeof count);
    stream->WriteBuffer(encoded.Memory(), count);
}

void TGPGraphic::Assign(TPersistent* source)
{
    if (auto* graphic = dynamic_cast<TGPGraphic*>(source)) {
        // No pixels are copied. The save format is not taken over either, so a target set to JPEG
        // saves an assigned PNG as JPEG.
        m_data = graphic->m_data;
        m_pixelFormat = graphic->m_pixelFormat;
        Changed();
        return;
    }
    if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
        Fresh();
        if (!bitmap->Empty()) {
            std::unique_ptr<TGPBitmap> image = TGPBitmap::CreateFromHBITMAP(bitmap->Handle(), nullptr);
            m_data->width = bitmap->Width();
            m_data->height = bitmap->Height();
            // Read before MakeTransparent, which swaps in a 32-bit copy, so the code still
            // describes the bitmap's own format.
            m_pixelFormat = GPPixelFormatToCode(image->GetPixelFormat());
            if (bitmap->Transparent())
                image->MakeTransparent(ColorToARGB(ColorToRGB(bitmap->TransparentColor())));
            m_data->image = std::move(image);
        }
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

void TGPGraphic::AssignTo(TPersistent* destination)
{
    if (auto* bitmap = dynamic_cast<TBitmap*>(destination)) {
        if (m_data->image) {
            // The pixels go over through the bitmap's own surface rather than an encoded BMP.
            bitmap->SetSize(Width(), Height());
            TGPGraphics graphics(bitmap->Canvas()->Handle());
            graphics.DrawImage(m_data->image.get(), 0, 0, Width(), Height());
        }
        return;
    }
    if (auto* graphic = dynamic_cast<TGPGraphic*>(destination)) {
        graphic->Assign(this);
        return;
    }
    TGraphic::AssignTo(destination);
}

// Compares encoded bytes, so equal pixels with different save formats differ, and each call
// encodes both pictures. If either is empty, they are equal only when they share one record.
bool TGPGraphic::Equals(TGPGraphic* other)
{
    if (!other)
        return false;
    if (m_data->image && other->m_data->image) {
        TMemoryStream mine;
        TMemoryStream theirs;
        WriteData(&mine);
        other->WriteData(&theirs);
        return mine.Size() == theirs.Size() &&
               std::memcmp(mine.Memory(), theirs.Memory(), static_cast<size_t>(mine.Size())) == 0;
    }
    return m_data == other->m_data;
}

std::unique_ptr<TGPGraphic> TGPGraphic::CreateThumbnail(int width, int height)
{
    if (!m_data->image)
        return nullptr;
    const int picture_width = Width();
    const int picture_height = Height();
    // Fits the picture into the box without distortion, cross-multiplying in 64 bits to avoid
    // overflow and division. For 400 x 200 in a 100 x 100 box, 200 * 100 is not above 100 * 400,
    // so the height becomes 100 * 200 / 400 = 50. A 200 x 400 picture gives 50 x 100.
    if (width > 0 && height > 0 &&
        static_cast<int64_t>(width) * picture_height != static_cast<int64_t>(height) * picture_width) {
        if (static_cast<int64_t>(picture_height) * width > static_cast<int64_t>(height) * picture_width)
            width = MulDiv(height, picture_width, picture_height);
        else
            height = MulDiv(width, picture_height, picture_width);
    }
    // Negative sides are raised to 0, because the cast would turn -1 into 4294967295.
    std::unique_ptr<TGPImage> thumbnail =
        m_data->image->GetThumbnailImage(static_cast<UINT>(std::max(width, 0)), static_cast<UINT>(std::max(height, 0)));
    if (!thumbnail)
        return nullptr;
    // The fields are filled directly rather than through TakeImage, so the size stays in pixels,
    // with no scaling by resolution.
    auto result = std::make_unique<TBMPImage>();
    result->m_data->width = static_cast<int>(thumbnail->GetWidth());
    result->m_data->height = static_cast<int>(thumbnail->GetHeight());
    result->m_pixelFormat = GPPixelFormatToCode(thumbnail->GetPixelFormat());
    result->m_data->image = std::move(thumbnail);
    return result;
}

void TGPGraphic::FrameChanged(TObject* sender)
{
    // A handler replaces the Changed notification, so it has to bring about any repaint itself.
    if (OnFrameChanged)
        OnFrameChanged(sender);
    else
        Changed();
}

void TGPGraphic::Draw(TCanvas* canvas, const TRect& rect)
{
    if (!m_data->image || !canvas->Handle())
        return;
    TGPGraphics graphics(canvas->Handle());
    // Has to be set before the draw, as it governs how the picture is scaled into the rectangle.
    graphics.SetInterpolationMode(InterpolationMode);
    graphics.DrawImage(m_data->image.get(), rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
}

void RegisterGPGraphics()
{
    const auto jpeg = [] { return std::make_unique<TJPEGImage>(); };
    TPicture::RegisterFileFormat(u"jfif", u"JPEG Image File", jpeg);
    TPicture::RegisterFileFormat(u"jpeg", u"JPEG Image File", jpeg);
    TPicture::RegisterFileFormat(u"jpg", u"JPEG Image File", jpeg);
    TPicture::RegisterFileFormat(u"png", u"Portable Network Graphics", [] { return std::make_unique<TPNGImage>(); });
    TPicture::RegisterFileFormat(u"gif", u"GIF CompuServe GIF", [] { return std::make_unique<TGIFImage>(); });
    const auto tiff = [] { return std::make_unique<TTIFImage>(); };
    TPicture::RegisterFileFormat(u"tif", u"Tag Image File Format", tiff);
    TPicture::RegisterFileFormat(u"tiff", u"Tag Image File Format", tiff);
}

void UnregisterGPGraphics()
{
    // Removal goes by class, not extension, so four names cover the seven extensions registered
    // above.
    for (const char16_t* class_name : {u"TJPEGImage", u"TPNGImage", u"TGIFImage", u"TTIFImage"})
        TPicture::UnregisterGraphicClass(class_name);
}

} // namespace GDIPOBJ
