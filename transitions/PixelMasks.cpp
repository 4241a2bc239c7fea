/*
 * Fills a mask at pseudo-random places, as 16 by 16 blocks or as single pixels. Each entry point
 * draws only if AcceptMask yields a frame, and hands its drawing routine to DrawRandomMask. The
 * routines take a number of draws from the mask and step a local seed, started from MaskSeed,
 * through NextMaskRandom; they keep no list of places already filled.
 */
#include <transitions/MaskFrame.h>
#include <transitions/MaskRandom.h>
#include <transitions/MaskTransitions.h>

#include <algorithm>
#include <cstring>

namespace {

// The mask in blocks of 16 by 16 pixels, the last row and column of blocks cut at the mask's edges.
class PixelBlocks {
public:
    // Rounds up so that a partial block counts: a width of 100 gives 115 >> 4 = 7 blocks a row.
    // m_per_row must stay declared before m_count, whose initializer reads it.
    explicit PixelBlocks(MaskFrame& mask)
        : m_mask(mask), m_per_row((mask.Width() + 15) >> 4), m_count(m_per_row * ((mask.Height() + 15) >> 4))
    {
    }

    int32_t Count() const { return m_count; }

    void Fill(int32_t block, uint8_t value)
    {
        // Blocks are numbered row by row: with 7 per row, block 9 starts at x = 32, y = 16.
        const int32_t left = 16 * (block % m_per_row);
        const int32_t top = 16 * (block / m_per_row);
        const int32_t right = std::min(left + 16, m_mask.Width());
        const int32_t bottom = std::min(top + 16, m_mask.Height());
        for (int32_t y = top; y < bottom; ++y)
            std::memset(m_mask.Row(y) + left, value, static_cast<size_t>(right - left));
    }

private:
    MaskFrame& m_mask;
    int32_t m_per_row;
    int32_t m_count;
};

void DrawPixel(MaskFrame& mask, uint8_t fill)
{
    PixelBlocks blocks(mask);
    const int32_t range = MaskRandomRange(blocks.Count());
    const int32_t draws = mask.MD(blocks.Count());
    uint32_t seed = MaskSeed;
    for (int32_t i = 0; i < draws; ++i)
        blocks.Fill(NextMaskRandom(seed, range, blocks.Count()), fill);
}

// Blocks drawn earlier are brighter; a block drawn again takes the later level.
void DrawSmoothPixel(MaskFrame& mask)
{
    PixelBlocks blocks(mask);
    const int32_t count = blocks.Count();
    const int32_t range = MaskRandomRange(count);
    const int32_t m = mask.MD(count + 254);
    const int32_t draws = m > count ? count : m;
    // With 100 blocks, m = 30 gives levels 30 down to 1, and m = 120 gives 140 down to 41. From m
    // = count + 127 on, the last level reaches 255 too.
    const int32_t first_level = m > count ? 2 * m - count : m;
    uint32_t seed = MaskSeed;
    for (int32_t k = 0; k < draws; ++k) {
        const int32_t level = std::min(255, first_level - k);
        blocks.Fill(NextMaskRandom(seed, range, count), static_cast<uint8_t>(level));
    }
}

// Single random pixels, brighter towards the left, appear behind an edge that moves right.
void DrawPixelLine(MaskFrame& mask)
{
    const int32_t width = mask.Width();
    const int32_t count = width * mask.Height();
    const int32_t range = MaskRandomRange(count);
    const int32_t draws = mask.MD(count);
    const int32_t edge = mask.MD(2 * width);
    // Kept in 64 bits because the products can outgrow 32. The shift by 15 below doubles the
    // ratio: at width 100 and edge 50, x = 40 gets 10; at edge 200, x = 99 reaches 404 and is
    // capped at 255.
    const int64_t slope = int64_t{edge} * 65536 / width;
    // Positions index the whole mask from here, so rows must lie exactly width bytes apart.
    uint8_t* bytes = mask.Row(0);
    uint32_t seed = MaskSeed;
    for (int32_t i = 0; i < draws; ++i) {
        const int32_t position = NextMaskRandom(seed, range, count);
        const int32_t x = position % width;
        // Right of the edge the value would be negative and wrap in the cast to a byte.
        if (x <= edge)
            bytes[position] = static_cast<uint8_t>(std::min<int64_t>(255, (slope * (edge - x)) >> 15));
    }
}

} // namespace

void TransitionPixel(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawRandomMask(*mask, [](MaskFrame& drawn) { DrawPixel(drawn, 255); });
}

void TransitionFadePixel(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawRandomMask(*mask, [](MaskFrame& drawn) { DrawPixel(drawn, drawn.Level()); });
}

void TransitionSmoothPixel(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawRandomMask(*mask, DrawSmoothPixel);
}

void TransitionPixelLine(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawRandomMask(*mask, DrawPixelLine);
}
