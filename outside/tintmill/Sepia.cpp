// Row 2, "Sepia". Param0 strength, 0 to 100 (default 100, the full tone).
//
// tone = (R, G, B) = (L + 40, L + 20, L - 20) clamped, L the pixel's luma;
// each channel: out = (c * (100 - strength) + tone * strength + 50) / 100. Strength 0 changes nothing.
#include <outside/tintmill/TintmillInternal.h>

namespace tintmill {

void SepiaTone(const uint8_t* pixel, uint8_t tone[3])
{
    const int32_t luma = Luma(pixel);
    tone[kRed] = Clamp255(luma + 40);
    tone[kGreen] = Clamp255(luma + 20);
    tone[kBlue] = Clamp255(luma - 20);
}

namespace {

void Run(const PixelView& view, const FilterValues& values)
{
    const int32_t strength = values.value[0];
    ForEachPixel(view, [&](uint8_t* pixel) {
        uint8_t tone[3];
        SepiaTone(pixel, tone);
        for (int channel = 0; channel < 3; ++channel)
            pixel[channel] = Mix(pixel[channel], tone[channel], strength);
    });
}

} // namespace

const FilterSpec kSepia = {1, {100, 0, 0, 0}, Run};

} // namespace tintmill
