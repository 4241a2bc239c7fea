// Row 8, "Posterize". Param0 levels per channel, 2 to 99 (default 4; 0 and 1 count as 2).
//
// Each of B, G, R: q = c * levels / 256 (truncated, 0 to levels - 1), out = (q * 255 + (levels - 1) / 2)
// / (levels - 1): the levels spread evenly from 0 to 255.
#include <outside/tintmill/TintmillInternal.h>

namespace tintmill {
namespace {

void Run(const PixelView& view, const FilterValues& values)
{
    const int32_t levels = std::max(2, values.value[0]);
    uint8_t table[256];
    for (int32_t c = 0; c < 256; ++c) {
        const int32_t step = c * levels / 256;
        table[c] = uint8_t((step * 255 + (levels - 1) / 2) / (levels - 1));
    }
    ForEachPixel(view, [&](uint8_t* pixel) {
        for (int channel = 0; channel < 3; ++channel)
            pixel[channel] = table[pixel[channel]];
    });
}

} // namespace

const FilterSpec kPosterize = {1, {4, 0, 0, 0}, Run};

} // namespace tintmill
