// The play bar's picture as plain pixels: its pictures composed with their alpha, faded, and, where nothing on
// the desktop blends windows, laid opaque over the pixels beneath it. Pure arithmetic, any thread.
#pragma once

#include <platform/base/Result.h>

#include <cstdint>
#include <string>
#include <vector>

// Rows of `width` premultiplied 0xAARRGGBB pixels, top down.
struct BarPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// A transparent picture of that size.
BarPicture EmptyBarPicture(int width, int height);
// The picture file (PNG with alpha, or any picture GDI+ reads, then opaque) premultiplied. An error naming the
// file when it cannot be read.
[[nodiscard]] Result<BarPicture> LoadBarPicture(const std::u16string& path);
// `source` over `target` with its top left corner at (x, y), by its own alpha; what falls outside is cut.
void DrawOver(BarPicture& target, const BarPicture& source, int x, int y);
// Every pixel's colour and alpha times alpha / 255 (the window's constant alpha), rounded to the nearest.
BarPicture WithConstantAlpha(const BarPicture& picture, uint8_t alpha);
// The picture laid over `under` (0x..RRGGBB, same size, `under_stride` pixels a row): every pixel opaque.
BarPicture FlattenOver(const BarPicture& picture, const uint32_t* under, size_t under_stride);
// The constant alpha of a fade at `opacity` percent (0 to 100): round(opacity * 2.55), halves to even.
uint8_t FadeAlpha(int opacity);
