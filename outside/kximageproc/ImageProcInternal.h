// The picture behind a KX_ImageProc handle, and the pixel helpers the operation families share.
#pragma once

#include <outside/kximageproc/KX_ImageProc.h>

#include <QImage>
#include <QRect>

#include <cstdint>
#include <memory>
#include <vector>

// The pixels live in a vector of our own so that the GDI+ bitmap, the Graphics and every QImage view are
// views of one buffer that nothing can detach or move behind the handle's back.
struct DIImage : DIImageRec {
    DIImage() : DIImageRec{nullptr, nullptr} {}

    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    std::unique_ptr<Gdiplus::Bitmap> ownedBitmap;
    std::unique_ptr<Gdiplus::Graphics> ownedGraphics;

    bool empty() const { return width <= 0 || height <= 0; }
    uint32_t* row(int y) { return pixels.data() + std::size_t(y) * std::size_t(width); }
    const uint32_t* row(int y) const { return pixels.data() + std::size_t(y) * std::size_t(width); }
    QRect bounds() const { return QRect(0, 0, width, height); }
    // A QImage over the pixels (ARGB32, straight alpha); valid until the size changes.
    QImage view();
    QImage constView() const;
    // Resizes to width x height, every pixel transparent black, and rebuilds the GDI+ objects; 0 x 0 empties.
    bool resize(int new_width, int new_height);
    // Takes the size and pixels of `image`, in any format.
    bool assign(const QImage& image);
};

DIImage* ImageOf(HDIIMAGE handle);

// The largest side and pixel count a picture may have: anything larger is refused rather than allocated.
constexpr int kMaxSide = 65535;
constexpr int64_t kMaxPixels = int64_t(1) << 28;

// A caller's rectangle with -1 sizes meaning "to the picture's size".
QRect RequestedRect(const DIImage& image, int x, int y, int width, int height);

// Straight-alpha "source over" of one pixel with the source alpha already scaled (0 to 255).
uint32_t BlendPixel(uint32_t target, uint32_t source, uint32_t alpha);
