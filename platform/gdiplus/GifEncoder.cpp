// GIF writing through giflib: one image with a global colour table of 256 entries.
#include <platform/gdiplus/GdiplusInternal.h>

#include <gif_lib.h>

#include <memory>

namespace {

// giflib's output callback; UserData is the device passed to EGifOpen. QIODevice::write gives -1
// on failure, and giflib takes any count other than the requested length as an error.
int WriteToDevice(GifFileType* gif, const GifByteType* bytes, int length)
{
    auto* device = static_cast<QIODevice*>(gif->UserData);
    return int(device->write(reinterpret_cast<const char*>(bytes), length));
}

// A colour map owns a separate colour array, which GifFreeMapObject frees along with it.
struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

} // namespace

Status WriteGif(const QImage& image, QIODevice& device)
{
    // The format's sizes are 16-bit.
    if (image.isNull() || image.width() > 0xFFFF || image.height() > 0xFFFF)
        return InvalidParameter;
    // Pictures that already have a palette keep it; others are dithered to DefaultPalette.
    const QImage indexed = image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono
                               ? image.convertToFormat(QImage::Format_Indexed8)
                               : image.convertToFormat(QImage::Format_Indexed8, DefaultPalette(), Qt::ThresholdDither);
    if (indexed.isNull())
        return OutOfMemory;
    std::unique_ptr<ColorMapObject, MapDeleter> map(GifMakeMapObject(256, nullptr));
    if (!map)
        return OutOfMemory;
    const QList<QRgb> colors = indexed.colorTable();
    for (int index = 0; index < 256; ++index) {
        // A shorter colour table is padded with black, since the map has 256 entries.
        const QRgb color = index < colors.size() ? colors[index] : 0xFF000000u;
        map->Colors[index] =
            GifColorType{GifByteType(qRed(color)), GifByteType(qGreen(color)), GifByteType(qBlue(color))};
    }
    int error = 0;
    GifFileType* gif = EGifOpen(&device, WriteToDevice, &error);
    if (!gif)
        return Win32Error;
    // giflib needs the screen, then the image, then its rows; the first failure stops the chain.
    // The null map selects the global colours.
    bool written = EGifPutScreenDesc(gif, indexed.width(), indexed.height(), 8, 0, map.get()) == GIF_OK &&
                   EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    for (int y = 0; written && y < indexed.height(); ++y) {
        // giflib reads the row only, despite its non-const parameter.
        auto* row = const_cast<GifPixelType*>(indexed.constScanLine(y));
        written = EGifPutLine(gif, row, indexed.width()) == GIF_OK;
    }
    // Runs after a failure too, because it frees gif; it also writes the trailer, so its result
    // counts.
    const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
    return written && closed ? Ok : Win32Error;
}
