// Row 11, "Hue". Param0 hue, 0 to 99, 50 unchanged (default): the hue turns by (hue - 50) hundredths of a
// full turn (-180 to +176.4 degrees); lightness and chroma stay.
//
// With M and m the largest and smallest of R, G, B and C = M - m (greys, C = 0, stay), the hue is a position
// p = s C + t on a circle of 6 C: sextant s and the middle channel's distance t (0 to C) along it:
//   s 0: R = M, B = m, t = G - m      s 1: G = M, B = m, t = M - R      s 2: G = M, R = m, t = B - m
//   s 3: B = M, R = m, t = M - G      s 4: B = M, G = m, t = R - m      s 5: R = M, G = m, t = M - B
// In hundredths, p' = 100 p + 6 C (hue - 50), taken modulo 600 C; s' = p' / (100 C) and
// t' = (p' mod 100 C + 50) / 100, and the pixel is rebuilt from s', t', M and m by the same table. Exact
// integers, so hue 50 gives every pixel back unchanged.
#include <outside/tintmill/TintmillInternal.h>

namespace tintmill {
namespace {

void Turn(uint8_t* pixel, int32_t hundredths)
{
    const int32_t red = pixel[kRed];
    const int32_t green = pixel[kGreen];
    const int32_t blue = pixel[kBlue];
    const int32_t high = std::max({red, green, blue});
    const int32_t low = std::min({red, green, blue});
    const int64_t chroma = high - low;
    if (chroma == 0)
        return;
    int64_t sextant = 0;
    int64_t along = 0;
    if (red == high && blue == low) {
        sextant = 0;
        along = green - low;
    } else if (green == high && blue == low) {
        sextant = 1;
        along = high - red;
    } else if (green == high && red == low) {
        sextant = 2;
        along = blue - low;
    } else if (blue == high && red == low) {
        sextant = 3;
        along = high - green;
    } else if (blue == high && green == low) {
        sextant = 4;
        along = red - low;
    } else {
        sextant = 5;
        along = high - blue;
    }
    const int64_t circle = 600 * chroma;
    int64_t position = ((sextant * chroma + along) * 100 + 6 * chroma * hundredths) % circle;
    if (position < 0)
        position += circle;
    const int64_t new_sextant = position / (100 * chroma);
    const auto new_along = int32_t((position % (100 * chroma) + 50) / 100);
    int32_t rgb[3] = {};
    switch (new_sextant) {
    case 0:
        rgb[0] = high;
        rgb[1] = low + new_along;
        rgb[2] = low;
        break;
    case 1:
        rgb[0] = high - new_along;
        rgb[1] = high;
        rgb[2] = low;
        break;
    case 2:
        rgb[0] = low;
        rgb[1] = high;
        rgb[2] = low + new_along;
        break;
    case 3:
        rgb[0] = low;
        rgb[1] = high - new_along;
        rgb[2] = high;
        break;
    case 4:
        rgb[0] = low + new_along;
        rgb[1] = low;
        rgb[2] = high;
        break;
    default:
        rgb[0] = high;
        rgb[1] = low;
        rgb[2] = high - new_along;
        break;
    }
    pixel[kRed] = uint8_t(rgb[0]);
    pixel[kGreen] = uint8_t(rgb[1]);
    pixel[kBlue] = uint8_t(rgb[2]);
}

void Run(const PixelView& view, const FilterValues& values)
{
    const int32_t hundredths = values.value[0] - 50;
    ForEachPixel(view, [&](uint8_t* pixel) { Turn(pixel, hundredths); });
}

} // namespace

const FilterSpec kHue = {1, {50, 0, 0, 0}, Run};

} // namespace tintmill
