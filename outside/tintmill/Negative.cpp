// Row 6, "Negative". No parameters: each of B, G, R becomes 255 - c; alpha stays.
#include <outside/tintmill/TintmillInternal.h>

namespace tintmill {
namespace {

void Run(const PixelView& view, const FilterValues&)
{
    ForEachPixel(view, [](uint8_t* pixel) {
        for (int channel = 0; channel < 3; ++channel)
            pixel[channel] = uint8_t(255 - pixel[channel]);
    });
}

} // namespace

const FilterSpec kNegative = {0, {0, 0, 0, 0}, Run};

} // namespace tintmill
