// Picture files made at test time, one of each kind the layer reads: written through Qt's writers, giflib
// (an animation with frame delays) or by hand (a TIFF of two pages, broken files).
#pragma once

#include <gif_lib.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace fixtures {

inline QImage Gradient(int width, int height, bool alpha)
{
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(
                x, y, qRgba(x * 255 / width, y * 255 / height, 128, alpha ? (x + y) * 255 / (width + height) : 255));
    }
    return image;
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QImage AtDpi(QImage image, int dpi)
{
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    return image;
}

// 72 dots per inch.
inline bool WriteBmp(const QString& path)
{
    return AtDpi(Gradient(7, 5, false), 72).save(path, "bmp");
}

// A JFIF file declaring 300 dots per inch.
inline bool WriteJpeg300Dpi(const QString& path)
{
    return AtDpi(Gradient(16, 12, false), 300).save(path, "jpeg", 95);
}

// 150 dots per inch.
inline bool WritePngWithAlpha(const QString& path)
{
    return AtDpi(Gradient(9, 4, true), 150).save(path, "png");
}

inline bool WriteIcon(const QString& path)
{
    return Gradient(16, 16, true).save(path, "ico");
}

// Frames of one colour each (red, green, blue) with the given delays in hundredths of a second; 6 x 4.
inline bool WriteAnimatedGif(const QString& path, const std::vector<int>& delays)
{
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &error);
    if (!gif)
        return false;
    GifColorType colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colors);
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, 6, 4, 2, 0, map) == GIF_OK;
    for (size_t frame = 0; ok && frame < delays.size(); ++frame) {
        const GifByteType control[4] = {0, GifByteType(delays[frame] & 0xFF), GifByteType(delays[frame] >> 8), 0};
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, 6, 4, false, nullptr) == GIF_OK;
        std::vector<GifPixelType> row(6, GifPixelType(frame % 3));
        for (int y = 0; ok && y < 4; ++y)
            ok = EGifPutLine(gif, row.data(), 6) == GIF_OK;
    }
    GifFreeMapObject(map);
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

// An uncompressed little-endian TIFF of `pages` grey pages of 4 x 3, page p filled with grey 60 * (p + 1).
inline QByteArray TiffBytes(int pages)
{
    constexpr int kWidth = 4;
    constexpr int kHeight = 3;
    constexpr int kEntries = 8;
    constexpr int kIfdSize = 2 + kEntries * 12 + 4;
    QByteArray out("II*\0", 4);
    auto put16 = [&out](int value) { out.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF)); };
    auto put32 = [&](int value) {
        put16(value & 0xFFFF);
        put16((value >> 16) & 0xFFFF);
    };
    const int page_size = kIfdSize + kWidth * kHeight;
    put32(8);
    for (int page = 0; page < pages; ++page) {
        const int ifd = 8 + page * page_size;
        const int pixels = ifd + kIfdSize;
        put16(kEntries);
        const int entries[kEntries][3] = {
            {256, 3, kWidth}, {257, 3, kHeight}, {258, 3, 8},       {259, 3, 1},
            {262, 3, 1},      {273, 4, pixels},  {278, 3, kHeight}, {279, 4, kWidth * kHeight}};
        for (const auto& entry : entries) {
            put16(entry[0]);
            put16(entry[1]);
            put32(1);
            if (entry[1] == 3) {
                put16(entry[2]);
                put16(0);
            } else {
                put32(entry[2]);
            }
        }
        put32(page + 1 < pages ? ifd + page_size : 0);
        out.append(QByteArray(kWidth * kHeight, char(60 * (page + 1))));
    }
    return out;
}

inline bool WriteTwoPageTiff(const QString& path)
{
    return WriteBytes(path, TiffBytes(2));
}

// A photo-like JPEG: smooth gradients under noise, so nearly every pixel has its own colour.
inline bool WriteNoisyPhoto(const QString& path, int width, int height)
{
    QImage photo(width, height, QImage::Format_RGB32);
    std::mt19937 noise(7);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = int(noise() % 24) - 12;
            row[x] = qRgb(std::clamp(x * 255 / width + grain, 0, 255), std::clamp(y * 255 / height + grain, 0, 255),
                          std::clamp((x + y) * 255 / (width + height) - grain, 0, 255));
        }
    }
    return photo.save(path, "jpeg", 90);
}

// Decodes with Qt's reader alone, at `size` when it is valid; the pixel count decoded.
inline qsizetype DecodeWithQt(const QString& path, QSize size = QSize())
{
    QImageReader reader(path);
    if (size.isValid())
        reader.setScaledSize(size);
    const QImage image = reader.read();
    return qsizetype(image.width()) * image.height();
}

} // namespace fixtures
