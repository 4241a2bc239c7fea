#include <transitions/MaskPrimitives.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

void MaskLine(MaskFrame& mask, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t value)
{
    const int32_t dx = x1 - x0;
    const int32_t dy = y1 - y0;
    const int32_t run_x = std::abs(dx);
    const int32_t run_y = std::abs(dy);
    const int32_t steps = std::max(run_x, run_y);
    const int32_t sx = dx > 0 ? 1 : -1;
    const int32_t sy = dy > 0 ? 1 : -1;

    // Rows, columns and lines wholly outside the mask are most of what the shapes draw: take them at once.
    // The stepping below sets every pixel between the ends of an axis-parallel line.
    if (std::max(x0, x1) < 0 || std::min(x0, x1) >= mask.Width() || std::max(y0, y1) < 0 ||
        std::min(y0, y1) >= mask.Height())
        return;
    if (dy == 0) {
        const int32_t left = std::max(std::min(x0, x1), 0);
        const int32_t right = std::min(std::max(x0, x1), mask.Width() - 1);
        std::memset(mask.Row(y0) + left, value, static_cast<size_t>(right - left + 1));
        return;
    }
    if (dx == 0) {
        const int32_t top = std::max(std::min(y0, y1), 0);
        const int32_t bottom = std::min(std::max(y0, y1), mask.Height() - 1);
        for (int32_t y = top; y <= bottom; ++y)
            mask.Row(y)[x0] = value;
        return;
    }

    mask.Set(x0, y0, value);
    // Pixel k (1 to steps) lies k along the longer axis and floor(((k + 1) run - 1) / steps) along the other
    // (run its extent): the stepping of the closed form. The soft shapes draw lines reaching far past the mask, so
    // only the k whose pixel lies inside are visited, without a check per pixel.
    const bool x_major = run_x >= run_y;
    const int32_t major0 = x_major ? x0 : y0;
    const int32_t minor0 = x_major ? y0 : x0;
    const int32_t major_sign = x_major ? sx : sy;
    const int32_t minor_sign = x_major ? sy : sx;
    const int64_t major_size = x_major ? mask.Width() : mask.Height();
    const int64_t minor_size = x_major ? mask.Height() : mask.Width();
    const int64_t run = x_major ? run_y : run_x;
    int64_t first = 1;
    int64_t last = steps;
    // Inside along the longer axis.
    if (major_sign > 0) {
        first = std::max<int64_t>(first, -int64_t{major0});
        last = std::min<int64_t>(last, major_size - 1 - major0);
    } else {
        first = std::max<int64_t>(first, int64_t{major0} - (major_size - 1));
        last = std::min<int64_t>(last, major0);
    }
    // Inside along the other: its offset between `low` and `high`.
    const int64_t low = minor_sign > 0 ? -int64_t{minor0} : int64_t{minor0} - (minor_size - 1);
    const int64_t high = minor_sign > 0 ? minor_size - 1 - minor0 : int64_t{minor0};
    if (high < 0)
        return;
    if (low > 0)
        first = std::max(first, (low * steps + 1 + run - 1) / run - 1);
    last = std::min(last, (high + 1) * steps / run - 1);
    if (first > last)
        return;
    // The other axis's offset and the remainder of its division, stepped along.
    const int64_t numerator = (first + 1) * run - 1;
    int64_t offset = numerator / steps;
    int64_t remainder = numerator % steps;
    for (int64_t k = first; k <= last; ++k) {
        const int64_t major = major0 + major_sign * k;
        const int64_t minor = minor0 + minor_sign * offset;
        if (x_major)
            mask.Row(int32_t(minor))[major] = value;
        else
            mask.Row(int32_t(major))[minor] = value;
        remainder += run;
        if (remainder >= steps) {
            remainder -= steps;
            ++offset;
        }
    }
}

void MaskRowLine(MaskFrame& mask, int32_t y, uint8_t value)
{
    MaskLine(mask, 0, y, mask.Width() - 1, y, value);
}

namespace {

// The sixteen pixels of one circle point in its eight octants, each widened outwards by one pixel.
void PlotRingPoint(MaskFrame& mask, int32_t cx, int32_t cy, int32_t x, int32_t y, uint8_t value)
{
    for (const int32_t row : {cy + y, cy - y}) {
        if (row < 0 || row >= mask.Height())
            continue;
        mask.Set(cx + x, row, value);
        mask.Set(cx + x + 1, row, value);
        mask.Set(cx - x, row, value);
        mask.Set(cx - x - 1, row, value);
    }
    for (const int32_t row : {cy + x, cy - x}) {
        if (row < 0 || row >= mask.Height())
            continue;
        mask.Set(cx + y, row, value);
        mask.Set(cx + y + 1, row, value);
        mask.Set(cx - y, row, value);
        mask.Set(cx - y - 1, row, value);
    }
}

} // namespace

void MaskRing(MaskFrame& mask, int32_t cx, int32_t cy, int32_t radius, uint8_t value)
{
    // Every pixel of a ring lies at least radius - 1 from its centre. The soft circles draw many rings beyond
    // the mask's farthest pixel; those set nothing and are skipped whole.
    const int64_t reach_x = std::max(std::abs(int64_t{cx}), std::abs(int64_t{mask.Width()} - 1 - cx));
    const int64_t reach_y = std::max(std::abs(int64_t{cy}), std::abs(int64_t{mask.Height()} - 1 - cy));
    const int64_t nearest = int64_t{radius} - 1;
    if (nearest > 0 && nearest * nearest > reach_x * reach_x + reach_y * reach_y)
        return;

    int32_t x = 0;
    int32_t y = radius;
    int32_t decision = 3 - 2 * radius;
    while (x < y) {
        PlotRingPoint(mask, cx, cy, x, y, value);
        if (decision < 0) {
            decision += 4 * x + 6;
        } else {
            decision += 4 * (x - y) + 10;
            y -= 1;
        }
        x += 1;
    }
    if (x == y)
        PlotRingPoint(mask, cx, cy, x, y, value);
}

void MaskInvert(MaskFrame& mask)
{
    uint8_t* bytes = mask.Row(0);
    const size_t count = mask.ByteCount();
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(255 - bytes[i]);
}
