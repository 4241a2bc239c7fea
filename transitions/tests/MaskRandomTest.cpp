/*
 * Checks the generator that picks blocks and pixels for the random masks. A bound is first rounded
 * up to a power-of-two range, then each draw advances the caller's seed and skips values at or
 * above the bound. The last test covers where that seed comes from when a mask starts at frame 0.
 */
#include <transitions/MaskRandom.h>
#include <transitions/MaskTransitions.h>

#include "MaskTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MaskRandom, RangeIsThePowerOfTwoAtLeastEightAndTheBound)
{
    const int32_t cases[][2] = {{1, 8}, {8, 8}, {9, 16}, {1200, 2048}, {2048, 2048}, {2049, 4096}, {307200, 524288}};
    for (const auto& c : cases)
        EXPECT_EQ(MaskRandomRange(c[0]), c[1]) << "bound " << c[0];
}

TEST(MaskRandom, DrawsEveryValueBelowTheBoundOnceBeforeRepeating)
{
    const uint32_t seeds[] = {1u, 12345u, 0xDEADBEEFu, 0xFFFFFFFFu, 0x80000000u};
    const int32_t bounds[] = {8, 5, 1200, 2048, 307200};
    for (const uint32_t start : seeds) {
        for (const int32_t bound : bounds) {
            SCOPED_TRACE(testing::Message() << "seed " << start << " bound " << bound);
            uint32_t seed = start;
            // The range must come from the same bound as the draws; bound 5, for instance, uses
            // range 8 and rejects 5, 6 and 7.
            const int32_t range = MaskRandomRange(bound);
            std::vector<int32_t> hits(static_cast<size_t>(bound), 0);
            for (int32_t i = 0; i < bound; ++i) {
                const int32_t value = NextMaskRandom(seed, range, bound);
                // These stop the test before a value outside the bound could index past hits.
                ASSERT_GE(value, 0);
                ASSERT_LT(value, bound);
                ++hits[static_cast<size_t>(value)];
            }
            // With exactly bound draws, a repeated value would leave another one at 0, so a full
            // count of ones proves that each came up once.
            EXPECT_EQ(std::count(hits.begin(), hits.end(), 1), bound);
        }
    }
}

TEST(MaskRandom, FirstDrawsFromAKnownSeed)
{
    // 12345 * 9 = 111105, >> 3 = 13888, & 2047 = 1600: rejected; * 9 = 999945, >> 3 = 124993, & 2047 = 65.
    uint32_t seed = 12345;
    EXPECT_EQ(NextMaskRandom(seed, 2048, 1200), 65);
    // The rejected step stays in the seed, so one call may advance it more than once.
    EXPECT_EQ(seed, 999945u);
    // The shift is arithmetic: 0x80000001 * 9 = 0x80000009, as signed >> 3 = 0xF0000001, & 7 = 1.
    seed = 0x80000001u;
    EXPECT_EQ(NextMaskRandom(seed, 8, 8), 1);
}

TEST(MaskRandom, FrameZeroTakesTheSeedFromTheTickCount)
{
    // Must be in place before the draw that reads the clock; its destructor takes the fixed clock
    // away again.
    const FixedTickCount ticks(12344);
    const MaskImage first = DrawMask(TransitionPixel, 640, 480, 0, 1200);
    EXPECT_TRUE(first.IsAll(0));
    EXPECT_EQ(MaskSeed, 12345u);
}
