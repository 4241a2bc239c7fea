// Row 1, "Color". Param0 brightness and Param1 contrast as row 0; Param2 saturation, 0 to 99, 50 unchanged
// (default), 0 black and white.
//
// First the tone curve of row 0; then, with L the luma of the toned pixel and
// sat = saturation * 256 / 50 up to 50, else 256 + (saturation - 50) * 256 / 50 (in 256ths),
// each of B, G, R: out = clamp(L + floor(((c - L) * sat + 128) / 256)). Saturation 0 gives L in all three.
#include <outside/tintmill/TintmillInternal.h>

namespace tintmill {
namespace {

void Run(const PixelView& view, const FilterValues& values)
{
    const ToneTable tone = MakeToneTable(values.value[0], values.value[1]);
    const int32_t saturation = values.value[2];
    const int32_t sat = saturation <= 50 ? saturation * 256 / 50 : 256 + (saturation - 50) * 256 / 50;
    ForEachPixel(view, [&](uint8_t* pixel) {
        for (int channel = 0; channel < 3; ++channel)
            pixel[channel] = tone.level[pixel[channel]];
        const int32_t luma = Luma(pixel);
        for (int channel = 0; channel < 3; ++channel)
            pixel[channel] = Clamp255(luma + FloorDiv(int64_t(pixel[channel] - luma) * sat + 128, 256));
    });
}

} // namespace

const FilterSpec kColor = {3, {50, 50, 50, 0}, Run};

} // namespace tintmill
