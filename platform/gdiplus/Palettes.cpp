// Palettes of indexed pictures: the default palette of a new 8-bit bitmap, and reading and replacing one.
#include <platform/gdiplus/GdiplusInternal.h>

#include <algorithm>
#include <iterator>

namespace {

bool IsIndexed(const QImage& image)
{
    return image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono;
}

} // namespace

const QList<QRgb>& DefaultPalette()
{
    static const QList<QRgb> palette = [] {
        // The 16 system colours: black, the dark colours, silver, grey, then the bright ones and white.
        const QRgb system[16] = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                                 0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
        QList<QRgb> colors(std::begin(system), std::end(system));
        colors.append(QList<QRgb>(24, 0u));
        for (int red = 0; red < 6; ++red) {
            for (int green = 0; green < 6; ++green) {
                for (int blue = 0; blue < 6; ++blue)
                    colors.append(qRgb(red * 0x33, green * 0x33, blue * 0x33));
            }
        }
        return colors;
    }();
    return palette;
}

extern "C" {

GpStatus GdipGetImagePaletteSize(GpImage* image, INT* size)
{
    if (!image || !size)
        return InvalidParameter;
    if (const Status status = image->ensureDecoded(); status != Ok)
        return status;
    *size = ColorPaletteHeaderSize + INT(sizeof(ARGB)) * INT(image->image.colorCount());
    return Ok;
}

GpStatus GdipGetImagePalette(GpImage* image, ColorPalette* palette, INT size)
{
    if (!image || !palette)
        return InvalidParameter;
    if (const Status status = image->ensureDecoded(); status != Ok)
        return status;
    const QList<QRgb> colors = image->image.colorTable();
    if (size < ColorPaletteHeaderSize + INT(sizeof(ARGB)) * INT(colors.size()))
        return InvalidParameter;
    palette->Flags = image->paletteFlags;
    palette->Count = UINT(colors.size());
    std::copy(colors.begin(), colors.end(), palette->Entries);
    return Ok;
}

GpStatus GdipSetImagePalette(GpImage* image, const ColorPalette* palette)
{
    if (!image || !palette || palette->Count == 0 || palette->Count > 256)
        return InvalidParameter;
    if (const Status status = image->ensureDecoded(); status != Ok)
        return status;
    // A picture without indices keeps the palette nowhere, as it has no use for one.
    if (!IsIndexed(image->image))
        return Ok;
    const UINT limit = image->image.format() == QImage::Format_Mono ? 2u : 256u;
    QList<QRgb> colors(palette->Entries, palette->Entries + std::min(palette->Count, limit));
    // Indices beyond a shorter palette read as opaque black, never outside the table.
    while (colors.size() < image->image.colorCount())
        colors.append(0xFF000000u);
    image->image.setColorTable(colors);
    image->paletteFlags = palette->Flags;
    return Ok;
}

} // extern "C"
