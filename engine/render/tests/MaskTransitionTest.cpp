// Masks turned by the rotation, tile geometry, and the per-pixel alpha rules of the mask blend.
#include <engine/tests/PictureFixtures.h>

#include <engine/render/FrameSize.h>
#include <engine/render/GlobalParam.h>
#include <engine/render/MaskTransition.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The generator's calls, and a mask that holds each byte's own coordinates: x + 16 * y.
struct MaskCall {
    int width, height, frame, total;
};
// Both generators append here and the list outlives a test, so it is cleared before each run whose
// calls are counted; otherwise the check for exactly one call would count earlier ones too.
std::vector<MaskCall> s_calls;

// The sum is cut to a byte, so a value names one pixel only while the mask has at most 16 columns
// and 16 rows; the largest here, in the 3 x 5 mask, is 2 + 16 * 4 = 66.
void coordinates(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    s_calls.push_back({width, height, frame, total});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            mask[y * width + x] = uint8_t(x + 16 * y);
    }
}

// A level mask looks the same at every turn and in every tile, so a wrong alpha can only come from
// the blend or from pixels that were missed.
void level128(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    s_calls.push_back({width, height, frame, total});
    std::fill(mask, mask + size_t(width) * height, uint8_t(128));
}

TEST(MaskTransition, RotationTurnsTheGeneratorsMask)
{
    // The sides differ so that a quarter turn that fails to swap them shows up, both in the
    // generator's arguments and in the turned bytes.
    constexpr int kW = 5;
    constexpr int kH = 3;
    ASSERT_TRUE(ReserveMasks(kW, kH));
    // F(column, row) = column + 16 * row, F laid out in rows of the width the generator was given.
    struct Case {
        const char* name;
        int rotation;
        int generator_width, generator_height;
        // Lambdas without captures convert to this plain function pointer; they can still use kW
        // and kH because those are constexpr.
        int (*expected)(int x, int y);
    };
    // At (0, 0) the quarter turn expects 2 + 16 * 0 = 2, the generator's top right byte, and at
    // (4, 0) it expects 2 + 16 * 4 = 66, the bottom right one: the right column read downwards
    // becomes the top row. Three quarters expects 64 and 0 there, the left column read upwards.
    const Case cases[] = {
        {"none", 0, kW, kH, [](int x, int y) { return x + 16 * y; }},
        {"quarter turn", 1, kH, kW, [](int x, int y) { return (kH - 1 - y) + 16 * x; }},
        {"half turn", 2, kW, kH, [](int x, int y) { return (kW - 1 - x) + 16 * (kH - 1 - y); }},
        {"three quarters", 3, kH, kW, [](int x, int y) { return y + 16 * (kW - 1 - x); }},
        {"above 3 is none", 7, kW, kH, [](int x, int y) { return x + 16 * y; }},
        {"negative is none", -1, kW, kH, [](int x, int y) { return x + 16 * y; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s_calls.clear();
        // Frame 3 of 9 takes no part in the mask's bytes; the two numbers differ so that swapped
        // or altered arguments are noticed.
        FillTurnedMask(c.rotation, coordinates, kW, kH, 3, 9);
        ASSERT_EQ(s_calls.size(), 1u);
        EXPECT_EQ(s_calls[0].width, c.generator_width);
        EXPECT_EQ(s_calls[0].height, c.generator_height);
        EXPECT_EQ(s_calls[0].frame, 3);
        EXPECT_EQ(s_calls[0].total, 9);
        for (int y = 0; y < kH; ++y) {
            // The result is read in rows of kW for every rotation, also where the generator wrote
            // rows of kH.
            for (int x = 0; x < kW; ++x)
                EXPECT_EQ(WorkMask()[y * kW + x], c.expected(x, y)) << x << "," << y;
        }
    }
}

TEST(MaskTransition, TileSizesAndEveryPixelBlended)
{
    struct Case {
        const char* name;
        int width, height, tile;
        int mask_width, mask_height;
    };
    // Mask sides are the frame's divided by the tile count and rounded up: 352 / 3 gives 118,
    // since three tiles of 117 would cover only 351 columns. With 12 tiles cut to 8, 100 / 8 =
    // 12.5 gives 13 and 60 / 8 = 7.5 gives 8.
    const Case cases[] = {
        {"352x288 in 3 tiles, last column 116 wide", 352, 288, 3, 118, 96},
        {"720x480 in 8 tiles of 90", 720, 480, 8, 90, 60},
        {"tile 0 is one tile", 100, 60, 0, 100, 60},
        {"tile 1 is one tile", 100, 60, 1, 100, 60},
        {"tile 12 is eight", 100, 60, 12, 13, 8},
        {"odd sizes", 101, 77, 5, 21, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFrame frame(c.width, c.height);
        TransitionRec rec{};
        rec.m_Tile = c.tile;
        s_calls.clear();
        DrawMaskTransition(level128, rec, 1, 2);
        // One call for the whole frame: the mask is generated once and used again for each tile.
        ASSERT_EQ(s_calls.size(), 1u);
        EXPECT_EQ(s_calls[0].width, c.mask_width);
        EXPECT_EQ(s_calls[0].height, c.mask_height);
        // Mask 128 over two opaque pictures: the outgoing stays opaque, the incoming lies over it at 127,
        // on every pixel, the clipped last tiles and the odd pixels of each row included.
        bool all = true;
        for (int y = 0; y < c.height && all; ++y) {
            // In numbers, the outgoing alpha is (255 * 128 >> 8) | (255 & 255) = 255 and the
            // incoming 255 * 128 >> 8 = 127. The loops stop at the first wrong pixel, so a failure
            // gives one message, not thousands.
            for (int x = 0; x < c.width && all; ++x)
                all = AlphaAt(g_para.m_MotionA, x, y) == 255 && AlphaAt(g_para.m_MotionB, x, y) == 127;
        }
        EXPECT_TRUE(all);
    }
}

TEST(MaskTransition, AlphaRulesOfTheBlendAndTheFrameMask)
{
    WorkFrame frame(4, 1);
    // Alphas a (outgoing) and b (incoming), mask m.
    const uint8_t a[4] = {255, 200, 0, 100};
    // Read by column, the four pixels are: mask 0, which keeps a and clears b; two alphas that
    // share bits; a transparent outgoing pixel; and a transparent incoming one, where 100 * 192 >>
    // 8 = 75 remains with no shared bits to add.
    const uint8_t b[4] = {255, 255, 180, 0};
    const uint8_t m[4] = {0, 128, 255, 64};
    for (int x = 0; x < 4; ++x) {
        // Alpha is the fourth byte of each four-byte pixel.
        g_para.m_MotionA.Bits()[x * 4 + 3] = a[x];
        g_para.m_MotionB.Bits()[x * 4 + 3] = b[x];
    }
    BlendTileByMask(g_para.m_MotionA, g_para.m_MotionB, 0, 0, 4, 1, m, 4);
    for (int x = 0; x < 4; ++x) {
        SCOPED_TRACE(x);
        // The weight is 256 - m, so mask 0 keeps the outgoing alpha exactly. The incoming alpha is
        // weighted by m alone and stays just short of whole at mask 255: 180 * 255 >> 8 = 179.
        EXPECT_EQ(AlphaAt(g_para.m_MotionA, x, 0), ((a[x] * (256 - m[x])) >> 8) | (a[x] & b[x]));
        EXPECT_EQ(AlphaAt(g_para.m_MotionB, x, 0), (b[x] * m[x]) >> 8);
    }
    // The outgoing alpha keeps the bits it shares with the incoming one: 100 | (200 & 255).
    EXPECT_EQ(AlphaAt(g_para.m_MotionA, 1, 0), 236);
    EXPECT_EQ(AlphaAt(g_para.m_MotionB, 1, 0), 127);

    g_para.m_MotionA.SetAlpha(200);
    g_para.m_MotionB.SetAlpha(200);
    // The work mask has to be reserved for this size before bytes are copied into it by hand in
    // place of a generator's.
    ASSERT_TRUE(ReserveMasks(4, 1));
    std::copy(m, m + 4, WorkMask());
    // The first bitmap is weighted by the mask and the second by its complement, so the incoming
    // one is passed first here, unlike in BlendTileByMask.
    ApplyFrameMask(g_para.m_MotionB, g_para.m_MotionA);
    for (int x = 0; x < 4; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(AlphaAt(g_para.m_MotionB, x, 0), (200 * m[x]) >> 8);
        // Here the complement is 255 - m and no shared bits are added: at mask 0 the outgoing 200
        // becomes 255 * 200 >> 8 = 199, not 200.
        EXPECT_EQ(AlphaAt(g_para.m_MotionA, x, 0), ((255 - m[x]) * 200) >> 8);
    }
}

// Every pixel of a tile, wherever it lies and however wide, follows the rules with its own mask byte and alphas (four
// at a time or one by one), and keeps its colour; the pixels beside the tile stay as they were.
TEST(MaskTransition, EveryPixelOfATileFollowsTheAlphaRulesAndKeepsItsColour)
{
    struct Case {
        const char* name;
        int tile_x, tile_y, tile_width, tile_height;
    };
    // The tile at x = 29 is 13 wide but only 8 columns and 2 of its 4 rows lie in the frame; the
    // one at x = -5 shows only its last 4 columns.
    const Case cases[] = {
        {"the whole frame", 0, 0, 37, 5},      {"four pixels and three", 2, 1, 7, 2},
        {"fewer than four", 30, 0, 3, 5},      {"cut by the right edge", 29, 3, 13, 4},
        {"cut by the left edge", -5, 0, 9, 3},
    };
    // 37 is 9 * 4 + 1, so a full row leaves one pixel over after the groups of four.
    constexpr int kWidth = 37;
    constexpr int kHeight = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFrame frame(kWidth, kHeight);
        // The fixed seed gives each case the same pixels on every run, so a failure can be
        // repeated; the unsigned arithmetic wraps by definition.
        uint32_t seed = 12345;
        const auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return seed;
        };
        for (CBitMapEx* bitmap : {&g_para.m_MotionA, &g_para.m_MotionB}) {
            for (int y = 0; y < kHeight; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(bitmap->Bits() + size_t(y) * bitmap->Stride());
                for (int x = 0; x < kWidth; ++x)
                    row[x] = next();
            }
        }
        std::vector<uint8_t> mask(size_t(c.tile_width) * size_t(c.tile_height));
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        for (uint8_t& m : mask)
            m = uint8_t(next() >> 24);
        // The blend works in place, so the expected values need copies taken before it. The copies
        // and the index below rely on rows that follow each other without padding.
        const std::vector<uint8_t> a_before(g_para.m_MotionA.Bits(), g_para.m_MotionA.Bits() + kWidth * kHeight * 4);
        const std::vector<uint8_t> b_before(g_para.m_MotionB.Bits(), g_para.m_MotionB.Bits() + kWidth * kHeight * 4);
        BlendTileByMask(g_para.m_MotionA, g_para.m_MotionB, c.tile_x, c.tile_y, c.tile_width, c.tile_height,
                        mask.data(), c.tile_width);
        // Wrong pixels are counted so that a case reports once and not up to 185 times.
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const size_t at = (size_t(y) * kWidth + size_t(x)) * 4;
                const bool inside =
                    x >= c.tile_x && x < c.tile_x + c.tile_width && y >= c.tile_y && y < c.tile_y + c.tile_height;
                const unsigned a = a_before[at + 3];
                const unsigned b = b_before[at + 3];
                // The mask is indexed from the tile's own corner, even when that lies outside the
                // frame: with tile_x = -5, frame column 0 reads mask column 5. Outside the tile
                // the mask is not read at all.
                const unsigned m =
                    inside ? mask[size_t(y - c.tile_y) * size_t(c.tile_width) + size_t(x - c.tile_x)] : 0;
                const unsigned a_expected = inside ? (((a * (256 - m)) >> 8) | (a & b)) : a;
                const unsigned b_expected = inside ? ((b * m) >> 8) : b;
                const uint8_t* a_now = g_para.m_MotionA.Bits() + at;
                const uint8_t* b_now = g_para.m_MotionB.Bits() + at;
                const bool colours_kept = std::equal(a_now, a_now + 3, a_before.begin() + long(at)) &&
                                          std::equal(b_now, b_now + 3, b_before.begin() + long(at));
                if (a_now[3] != a_expected || b_now[3] != b_expected || !colours_kept)
                    ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(MaskTransition, FramesBeyondTheOldBufferLimitAreBlendedWhole)
{
    // 2560 x 1440 is past the 2,088,960 bytes a fixed buffer would hold; under the address sanitizer any
    // overrun fails here.
    WorkFrame frame(2560, 1440);
    TransitionRec rec{};
    for (const int rotation : {0, 1, 2, 3}) {
        SCOPED_TRACE(rotation);
        rec.m_Rotation = rotation;
        // The draw scales this alpha in place, so it is made opaque again for each rotation; a
        // second draw over 127 would leave 127 * 128 >> 8 = 63.
        g_para.m_MotionB.SetAlpha(255);
        DrawMaskTransition(level128, rec, 1, 2);
        EXPECT_EQ(AlphaAt(g_para.m_MotionB, 2559, 1439), 127);
        FillFrameMask(rotation, coordinates, 1, 2);
        // Only the unturned mask has the generator's last byte in its last place; the value there
        // is 25583 cut to a byte, 239.
        if (rotation == 0) {
            EXPECT_EQ(WorkMask()[2560 * 1440 - 1], uint8_t(2559 + 16 * 1439));
        }
    }
}

TEST(MaskTransition, ClampsOfTheRecord)
{
    // Tile counts are held to 1 to 8, and a mask with an empty side is refused.
    for (const auto& [tile, expected] : std::vector<std::pair<int, int>>{{-3, 1}, {0, 1}, {5, 5}, {99, 8}})
        EXPECT_EQ(ClampTile(tile), expected) << tile;
    EXPECT_FALSE(ReserveMasks(0, 10));
}

} // namespace
