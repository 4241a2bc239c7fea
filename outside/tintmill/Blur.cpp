// Row 3, "Blur". Param0 radius in pixels, 0 to 99 (default 3); 0 changes nothing.
//
// A box blur, rows first, then columns: each of B, G, R becomes the mean of the values in the window of
// 2 * radius + 1 around it that lie inside the picture, (sum + n / 2) / n for the n values there; the
// column pass reads the results of the row pass.
#include <outside/tintmill/TintmillInternal.h>

namespace tintmill {
namespace {

uint8_t WindowMean(int64_t sum, int32_t count)
{
    return uint8_t((sum + count / 2) / count);
}

void BlurRows(const PixelView& view, int32_t radius)
{
    std::vector<int64_t> prefix(size_t(view.width + 1) * 3);
    for (int32_t y = 0; y < view.height; ++y) {
        uint8_t* row = view.Row(y);
        for (int32_t x = 0; x < view.width; ++x) {
            for (int channel = 0; channel < 3; ++channel)
                prefix[size_t(x + 1) * 3 + channel] = prefix[size_t(x) * 3 + channel] + row[x * 4 + channel];
        }
        for (int32_t x = 0; x < view.width; ++x) {
            const int32_t first = std::max(0, x - radius);
            const int32_t last = std::min(view.width - 1, x + radius);
            for (int channel = 0; channel < 3; ++channel) {
                const int64_t sum = prefix[size_t(last + 1) * 3 + channel] - prefix[size_t(first) * 3 + channel];
                row[x * 4 + channel] = WindowMean(sum, last - first + 1);
            }
        }
    }
}

void BlurColumns(const PixelView& view, int32_t radius)
{
    const Snapshot rows(view);
    // Running sums of each column over the rows of the window.
    std::vector<int64_t> sums(size_t(view.width) * 3);
    auto add_row = [&](int32_t y, int sign) {
        for (int32_t x = 0; x < view.width; ++x) {
            const uint8_t* pixel = rows.At(x, y);
            for (int channel = 0; channel < 3; ++channel)
                sums[size_t(x) * 3 + channel] += sign * pixel[channel];
        }
    };
    for (int32_t y = 0; y < std::min(view.height, radius + 1); ++y)
        add_row(y, +1);
    for (int32_t y = 0; y < view.height; ++y) {
        const int32_t first = std::max(0, y - radius);
        const int32_t last = std::min(view.height - 1, y + radius);
        uint8_t* row = view.Row(y);
        for (int32_t x = 0; x < view.width; ++x) {
            for (int channel = 0; channel < 3; ++channel)
                row[x * 4 + channel] = WindowMean(sums[size_t(x) * 3 + channel], last - first + 1);
        }
        // Slide the window down by one row.
        if (y + radius + 1 < view.height)
            add_row(y + radius + 1, +1);
        if (y - radius >= 0)
            add_row(y - radius, -1);
    }
}

void Run(const PixelView& view, const FilterValues& values)
{
    const int32_t radius = values.value[0];
    if (radius == 0)
        return;
    BlurRows(view, radius);
    BlurColumns(view, radius);
}

} // namespace

const FilterSpec kBlur = {1, {3, 0, 0, 0}, Run};

} // namespace tintmill
