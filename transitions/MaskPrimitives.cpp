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

    int32_t x = x0;
    int32_t y = y0;
    mask.Set(x, y, value);
    int32_t error_x = 0;
    int32_t error_y = 0;
    for (int32_t i = 0; i <= steps; ++i) {
        error_x += run_x;
        error_y += run_y;
        bool moved = false;
        if (error_x > steps) {
            error_x -= steps;
            x += sx;
            moved = true;
        }
        if (error_y > steps) {
            error_y -= steps;
            y += sy;
            moved = true;
        }
        if (moved)
            mask.Set(x, y, value);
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
