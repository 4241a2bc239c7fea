// Row 9, "Vignette". Param0 strength, 0 to 99 (default 50); 0 changes nothing.
//
// Darkens towards the corners along ellipses of the picture's shape. For the pixel at (x, y) of a w x h
// picture: qx = (2x + 1 - w) * 65536 / w and qy = (2y + 1 - h) * 65536 / h (truncated), their squares
// (qx * qx) >> 16 and (qy * qy) >> 16 added to r2 (0 at the centre, 131072 at the corners);
// darkening = strength * r2 / 51200 (in 256ths: the whole pixel at the very corner at strength 100);
// each of B, G, R: out = (c * (256 - darkening) + 128) >> 8.
#include <outside/tintmill/TintmillInternal.h>

namespace tintmill {
namespace {

// ((2i + 1 - n) / n)^2 in 65536ths for each i below n.
std::vector<int32_t> SquaredDistances(int32_t n)
{
    std::vector<int32_t> squares(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const int64_t q = int64_t(2 * i + 1 - n) * 65536 / n;
        squares[size_t(i)] = int32_t((q * q) >> 16);
    }
    return squares;
}

} // namespace

VignetteShape::VignetteShape(int32_t width, int32_t height, int32_t strength)
    : m_column(SquaredDistances(width)), m_row(SquaredDistances(height)), m_strength(strength)
{
}

void VignetteShape::Darken(uint8_t* pixel, int32_t x, int32_t y) const
{
    const int64_t distance = int64_t(m_column[size_t(x)]) + m_row[size_t(y)];
    const int64_t keep = 256 - m_strength * distance / 51200;
    for (int channel = 0; channel < 3; ++channel)
        pixel[channel] = uint8_t((pixel[channel] * keep + 128) >> 8);
}

namespace {

void Run(const PixelView& view, const FilterValues& values)
{
    const VignetteShape shape(view.width, view.height, values.value[0]);
    ForEachPixelAt(view, [&](uint8_t* pixel, int32_t x, int32_t y) { shape.Darken(pixel, x, y); });
}

} // namespace

const FilterSpec kVignette = {1, {50, 0, 0, 0}, Run};

} // namespace tintmill
