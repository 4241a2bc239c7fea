// Row 5, "Emboss". Param0 depth, 0 to 99 (default 50).
//
// A grey relief lit from the top left: with L the luma (edge pixels repeated beyond the picture),
// g = clamp(128 + round((L(x + 1, y + 1) - L(x - 1, y - 1)) * depth / 50)), halves rounded upwards, and
// B = G = R = g. Flat areas and depth 0 give 128.
#include <outside/tintmill/TintmillInternal.h>

namespace tintmill {
namespace {

void Run(const PixelView& view, const FilterValues& values)
{
    const int32_t depth = values.value[0];
    const Snapshot source(view);
    ForEachPixelAt(view, [&](uint8_t* pixel, int32_t x, int32_t y) {
        const int32_t slope = Luma(source.At(x + 1, y + 1)) - Luma(source.At(x - 1, y - 1));
        const uint8_t grey = Clamp255(128 + RoundDiv(int64_t(slope) * depth, 50));
        pixel[kBlue] = pixel[kGreen] = pixel[kRed] = grey;
    });
}

} // namespace

const FilterSpec kEmboss = {1, {50, 0, 0, 0}, Run};

} // namespace tintmill
