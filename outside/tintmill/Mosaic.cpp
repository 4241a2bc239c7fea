// Row 7, "Mosaic". Param0 cell size in pixels, 0 to 99 (default 10); 0 and 1 change nothing.
//
// Square cells from the top-left corner; cells at the right and bottom edges are cut by the picture. Each of
// B, G, R of every pixel of a cell becomes the mean over the cell's n pixels, (sum + n / 2) / n.
#include <outside/tintmill/TintmillInternal.h>

namespace tintmill {
namespace {

void Run(const PixelView& view, const FilterValues& values)
{
    const int32_t cell = values.value[0];
    if (cell <= 1)
        return;
    for (int32_t top = 0; top < view.height; top += cell) {
        const int32_t bottom = std::min(view.height, top + cell);
        for (int32_t left = 0; left < view.width; left += cell) {
            const int32_t right = std::min(view.width, left + cell);
            int64_t sums[3] = {};
            for (int32_t y = top; y < bottom; ++y) {
                for (int32_t x = left; x < right; ++x) {
                    for (int channel = 0; channel < 3; ++channel)
                        sums[channel] += view.Pixel(x, y)[channel];
                }
            }
            const int64_t count = int64_t(bottom - top) * (right - left);
            uint8_t mean[3];
            for (int channel = 0; channel < 3; ++channel)
                mean[channel] = uint8_t((sums[channel] + count / 2) / count);
            for (int32_t y = top; y < bottom; ++y) {
                for (int32_t x = left; x < right; ++x)
                    std::copy(mean, mean + 3, view.Pixel(x, y));
            }
        }
    }
}

} // namespace

const FilterSpec kMosaic = {1, {10, 0, 0, 0}, Run};

} // namespace tintmill
