// Row 4, "Sharpen". Param0 amount, 0 to 99 (default 50); 0 changes nothing.
//
// With S the sum of the 3 x 3 neighbourhood of the pixel (edge pixels repeated beyond the picture), each of
// B, G, R: out = clamp(c + round((9 c - S) * amount / 450)), halves rounded upwards. At 50 the pixel moves
// away from its neighbourhood's mean by its own distance to it.
#include <outside/tintmill/TintmillInternal.h>

namespace tintmill {
namespace {

void Run(const PixelView& view, const FilterValues& values)
{
    const int32_t amount = values.value[0];
    if (amount == 0)
        return;
    const Snapshot source(view);
    ForEachPixelAt(view, [&](uint8_t* pixel, int32_t x, int32_t y) {
        int32_t sums[3] = {};
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                const uint8_t* neighbour = source.At(x + dx, y + dy);
                for (int channel = 0; channel < 3; ++channel)
                    sums[channel] += neighbour[channel];
            }
        }
        for (int channel = 0; channel < 3; ++channel) {
            const int32_t own = pixel[channel];
            pixel[channel] = Clamp255(own + RoundDiv(int64_t(9 * own - sums[channel]) * amount, 450));
        }
    });
}

} // namespace

const FilterSpec kSharpen = {1, {50, 0, 0, 0}, Run};

} // namespace tintmill
