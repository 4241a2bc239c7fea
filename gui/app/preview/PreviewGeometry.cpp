/*
 * Computes where a still picture goes inside an area, keeping its aspect when it has to be scaled.
 */
#include <gui/app/preview/PreviewGeometry.h>

#include <cmath>
#include <cstdint>

namespace {

// numerator / denominator to the nearest integer, halves to even, exact for the sizes of pictures.
int RoundedQuotient(int64_t numerator, int64_t denominator)
{
    return int(std::nearbyint(double(numerator) / double(denominator)));
}

} // namespace

RECT FitPicture(int Width, int Height, int AreaWidth, int AreaHeight)
{
    if (Width <= 0 || Height <= 0)
        return RECT{AreaWidth / 2, AreaHeight / 2, 0, 0};
    if (Width < AreaWidth && Height < AreaHeight)
        return RECT{(AreaWidth - Width) / 2, (AreaHeight - Height) / 2, Width, Height};
    // Compares aspects by 64-bit cross products, without division. For 400 x 300 in 200 x 200,
    // 60000 < 80000, so the width fills the area: height 60000 / 400 = 150, y = 25.
    if (int64_t(AreaWidth) * Height < int64_t(AreaHeight) * Width) {
        const int height = RoundedQuotient(int64_t(AreaWidth) * Height, Width);
        return RECT{0, RoundedQuotient(AreaHeight - height, 2), AreaWidth, height};
    }
    const int width = RoundedQuotient(int64_t(AreaHeight) * Width, Height);
    return RECT{RoundedQuotient(AreaWidth - width, 2), 0, width, AreaHeight};
}
