// The picture record: its buffer, its GDI+ objects and its life.
#include <outside/kximageproc/ImageProcInternal.h>

#include <cstring>

// Shares the pixels without copying them, so drawing on the result changes the picture. The view
// must be gone before a resize replaces the buffer.
QImage DIImage::view()
{
    if (empty())
        return QImage();
    return QImage(reinterpret_cast<uchar*>(pixels.data()), width, height, width * 4, QImage::Format_ARGB32);
}

QImage DIImage::constView() const
{
    if (empty())
        return QImage();
    return QImage(reinterpret_cast<const uchar*>(pixels.data()), width, height, width * 4, QImage::Format_ARGB32);
}

bool DIImage::resize(int new_width, int new_height)
{
    // Checked before anything is touched, so a refused size keeps the old picture. The product is
    // taken in 64 bits: 65535 x 65535 does not fit an int. 20000 x 20000 passes the side limit but
    // its 400,000,000 pixels exceed 268,435,456.
    if (new_width < 0 || new_height < 0 || new_width > kMaxSide || new_height > kMaxSide ||
        int64_t(new_width) * new_height > kMaxPixels)
        return false;
    // The GDI+ objects point into the old buffer: drop them before it goes.
    ownedGraphics.reset();
    // Goes after the Graphics, which draws on this bitmap.
    ownedBitmap.reset();
    Bitmap = nullptr;
    Graphics = nullptr;
    // One zero side clears both, so an empty picture is stored as 0 x 0.
    if (new_width == 0 || new_height == 0)
        new_width = new_height = 0;
    width = new_width;
    height = new_height;
    pixels.assign(std::size_t(width) * std::size_t(height), 0u);
    pixels.shrink_to_fit();
    if (empty())
        return true;
    ownedBitmap = std::make_unique<Gdiplus::Bitmap>(width, height, width * 4, Gdiplus::PixelFormat32bppARGB,
                                                    reinterpret_cast<BYTE*>(pixels.data()));
    if (ownedBitmap->GetLastStatus() != Gdiplus::Ok) {
        ownedBitmap.reset();
        return false;
    }
    ownedGraphics = std::make_unique<Gdiplus::Graphics>(ownedBitmap.get());
    Bitmap = ownedBitmap.get();
    Graphics = ownedGraphics.get();
    return true;
}

bool DIImage::assign(const QImage& image)
{
    if (image.isNull())
        return false;
    // Qt's RGB32 rows already carry alpha 0xFF: they are copied as they are, without a converted copy of a
    // picture that may be tens of megabytes.
    const QImage converted =
        image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    if (!resize(converted.width(), converted.height()))
        return false;
    // Row by row, because the QImage may pad its rows while the picture's rows are packed.
    for (int y = 0; y < height; ++y)
        std::memcpy(row(y), converted.constScanLine(y), std::size_t(width) * 4);
    return true;
}

DIImage* ImageOf(HDIIMAGE handle)
{
    return static_cast<DIImage*>(handle);
}

QRect RequestedRect(const DIImage& image, int x, int y, int width, int height)
{
    // Each size is replaced on its own; any other size below 1 gives an empty rectangle.
    if (width == -1)
        width = image.width;
    if (height == -1)
        height = image.height;
    if (width <= 0 || height <= 0)
        return QRect();
    return QRect(x, y, width, height);
}

uint32_t BlendPixel(uint32_t target, uint32_t source, uint32_t alpha)
{
    // Beyond this test alpha is at least 1, so total below cannot be zero.
    if (alpha == 0)
        return target;
    if (alpha >= 255)
        return (source & 0x00FFFFFFu) | 0xFF000000u;
    const uint32_t target_alpha = target >> 24;
    const uint32_t source_weight = 255 * alpha;
    // The target counts by its own alpha, so a transparent target adds no colour. Red at alpha 128
    // over opaque blue gives weights 32640 and 32385, total 65025, and the result 0xFF80007F.
    const uint32_t target_weight = target_alpha * (255 - alpha);
    const uint32_t total = source_weight + target_weight;
    uint32_t result = ((total + 127) / 255) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t source_channel = (source >> shift) & 0xFF;
        const uint32_t target_channel = (target >> shift) & 0xFF;
        const uint32_t channel = (source_channel * source_weight + target_channel * target_weight + total / 2) / total;
        result |= channel << shift;
    }
    return result;
}
