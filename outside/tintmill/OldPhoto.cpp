// Row 10, "Old Photo". Param0 age, 0 to 99 (default 50).
//
// The full sepia tone of row 2, faded towards paper (R, G, B) = (240, 225, 190) by age / 4 percent,
// (tone * (100 - w) + paper * w + 50) / 100 with w = age / 4, then darkened at the edges by the vignette of
// row 9 at strength age.
#include <outside/tintmill/TintmillInternal.h>

namespace tintmill {
namespace {

constexpr uint8_t kPaper[3] = {190, 225, 240}; // B, G, R

void Run(const PixelView& view, const FilterValues& values)
{
    const int32_t age = values.value[0];
    const VignetteShape shape(view.width, view.height, age);
    ForEachPixelAt(view, [&](uint8_t* pixel, int32_t x, int32_t y) {
        uint8_t tone[3];
        SepiaTone(pixel, tone);
        for (int channel = 0; channel < 3; ++channel)
            pixel[channel] = Mix(tone[channel], kPaper[channel], age / 4);
        shape.Darken(pixel, x, y);
    });
}

} // namespace

const FilterSpec kOldPhoto = {1, {50, 0, 0, 0}, Run};

} // namespace tintmill
