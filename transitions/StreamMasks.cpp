#include <transitions/MaskFrame.h>
#include <transitions/MaskRandom.h>
#include <transitions/MaskTransitions.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// One smoothed random threshold (0 to 127) per column, the same at every frame of one transition. The table
// has one entry per column: wide masks must not run past a fixed-size table.
std::vector<int32_t> StreamColumns(int32_t width)
{
    uint32_t seed = MaskSeed;
    std::vector<int32_t> columns(static_cast<size_t>(width));
    for (int32_t& column : columns)
        column = NextMaskRandom(seed, 2048, 2048) & 127;
    for (int32_t pass = 1; pass <= 11; ++pass) {
        for (int32_t x = pass; x <= width - 1 - pass; ++x)
            columns[x] = (columns[x - 1] + 2 * columns[x] + columns[x + 1]) >> 2;
    }
    return columns;
}

// Where the ragged front stands: rows before `first_row` are behind it, rows from `first_row` to `end_row`
// (exclusive) are in it, and row first_row + i shows the columns whose threshold is at least `threshold` + i.
struct StreamFront {
    int32_t first_row;
    int32_t end_row;
    int32_t threshold;
};

StreamFront FindStreamFront(const MaskFrame& mask)
{
    const int32_t n = mask.MD(mask.Height() + 128);
    if (n <= 128)
        return {0, std::min(n, mask.Height()), 128 - n};
    return {std::min(n - 128, mask.Height()), std::min(n, mask.Height()), 0};
}

void FillRows(MaskFrame& mask, int32_t end_row, uint8_t value)
{
    for (int32_t y = 0; y < end_row; ++y)
        std::memset(mask.Row(y), value, static_cast<size_t>(mask.Width()));
}

void DrawStream(MaskFrame& mask, uint8_t fill)
{
    const std::vector<int32_t> columns = StreamColumns(mask.Width());
    const StreamFront front = FindStreamFront(mask);
    FillRows(mask, front.first_row, fill);
    int32_t threshold = front.threshold;
    for (int32_t y = front.first_row; y < front.end_row; ++y, ++threshold) {
        uint8_t* row = mask.Row(y);
        for (int32_t x = 0; x < mask.Width(); ++x) {
            if (columns[x] >= threshold)
                row[x] = fill;
        }
    }
}

// Behind the front the mask is 255; the columns still ahead of it fade out by 3 per row.
void DrawSmoothStream(MaskFrame& mask)
{
    const std::vector<int32_t> columns = StreamColumns(mask.Width());
    const StreamFront front = FindStreamFront(mask);
    const int32_t n = mask.MD(mask.Height() + 128);
    int32_t level = n <= 128 ? 3 * n - 129 : 255;
    FillRows(mask, front.first_row, 255);
    int32_t threshold = front.threshold;
    for (int32_t y = front.first_row; y < front.end_row; ++y, ++threshold, level -= 3) {
        level = std::max(level, 0);
        uint8_t* row = mask.Row(y);
        for (int32_t x = 0; x < mask.Width(); ++x)
            row[x] = columns[x] >= threshold ? 255 : static_cast<uint8_t>(level);
    }
}

} // namespace

void TransitionStream(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawRandomMask(*mask, [](MaskFrame& drawn) { DrawStream(drawn, 255); });
}

void TransitionFadeStream(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawRandomMask(*mask, [](MaskFrame& drawn) { DrawStream(drawn, drawn.Level()); });
}

void TransitionSmoothStream(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawRandomMask(*mask, DrawSmoothStream);
}
