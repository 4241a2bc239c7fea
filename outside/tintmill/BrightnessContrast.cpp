// Row 0, "Brightness and Contrast". Param0 brightness, Param1 contrast, 0 to 99, 50 neutral (default).
//
// offset = (brightness - 50) * 255 / 50 (truncated: -255 to +249);
// gain = contrast * 256 / 50 up to 50, else 256 * 50 / (100 - contrast), in 256ths (0: flat grey; 99: 50x);
// each of B, G, R: v = clamp(c + offset), out = clamp(128 + floor(((v - 128) * gain + 128) / 256)).
// 50, 50 gives the picture back unchanged.
#include <outside/tintmill/TintmillInternal.h>

namespace tintmill {

ToneTable MakeToneTable(int32_t brightness, int32_t contrast)
{
    const int32_t offset = (brightness - 50) * 255 / 50;
    const int32_t gain = contrast <= 50 ? contrast * 256 / 50 : 256 * 50 / (100 - contrast);
    ToneTable table;
    for (int32_t c = 0; c < 256; ++c) {
        const int32_t v = Clamp255(c + offset);
        table.level[c] = Clamp255(128 + FloorDiv(int64_t(v - 128) * gain + 128, 256));
    }
    return table;
}

namespace {

void Run(const PixelView& view, const FilterValues& values)
{
    const ToneTable tone = MakeToneTable(values.value[0], values.value[1]);
    ForEachPixel(view, [&](uint8_t* pixel) {
        for (int channel = 0; channel < 3; ++channel)
            pixel[channel] = tone.level[pixel[channel]];
    });
}

} // namespace

const FilterSpec kBrightnessContrast = {2, {50, 50, 0, 0}, Run};

} // namespace tintmill
