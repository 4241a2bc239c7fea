// Row 12, "Color Balance". Param0 red, Param1 green, Param2 blue, 0 to 99, 50 unchanged (default).
//
// Each channel moves by (P - 50) * 128 / 50 (truncated: -128 to +125) and is clamped.
#include <outside/tintmill/TintmillInternal.h>

namespace tintmill {
namespace {

void Run(const PixelView& view, const FilterValues& values)
{
    int32_t offset[3];
    offset[kRed] = (values.value[0] - 50) * 128 / 50;
    offset[kGreen] = (values.value[1] - 50) * 128 / 50;
    offset[kBlue] = (values.value[2] - 50) * 128 / 50;
    ForEachPixel(view, [&](uint8_t* pixel) {
        for (int channel = 0; channel < 3; ++channel)
            pixel[channel] = Clamp255(pixel[channel] + offset[channel]);
    });
}

} // namespace

const FilterSpec kColorBalance = {3, {50, 50, 50, 0}, Run};

} // namespace tintmill
