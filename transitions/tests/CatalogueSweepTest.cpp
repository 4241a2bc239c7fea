#include "CatalogueSweep.h"

TEST(CatalogueSweep, MasksAndSlidesStayInsideTheirBuffersAtSmallSizes)
{
    SweepCatalogue({{1, 1}, {7, 5}, {720, 480}}, {1, 2, 3, 25});
}

// Two tests per frame-effect row, so each runs on its own within its time limit: the short transitions, and
// the long one at the full size.
class FrameEffectSweep : public ::testing::TestWithParam<uint32_t> {
protected:
    const std::vector<int32_t> m_tiles = {0, 1, 2, 3, 8};
    const std::vector<int32_t> m_directions = {0, 1, 2, 3, 4};
};

TEST_P(FrameEffectSweep, StaysInsideItsBitmapsAtSmallSizes)
{
    SweepFrameEffect(GetParam(), {{{1, 1}, {7, 5}}, {1, 2, 3, 4, 25}, EveryPairing(m_tiles, m_directions)});
    SweepFrameEffect(GetParam(), {{{720, 480}}, {1, 2, 3, 4}, SideBySide(m_tiles, m_directions)});
}

TEST_P(FrameEffectSweep, StaysInsideItsBitmapsOverTwentyFiveFramesAt720x480)
{
    SweepFrameEffect(GetParam(), {{{720, 480}}, {25}, SideBySide(m_tiles, m_directions)});
}

// Rows 72 to 97: the two-dimensional effects.
INSTANTIATE_TEST_SUITE_P(TwoDimensional, FrameEffectSweep, ::testing::Range(72u, 98u));

// Rows 98 to 128, the Direct3D effects, which read no parameters: one test per row.
class Direct3DSweep : public ::testing::TestWithParam<uint32_t> {};

TEST_P(Direct3DSweep, StaysInsideItsBitmapsAtSmallSizes)
{
    SweepFrameEffect(GetParam(), {{{1, 1}, {7, 5}, {720, 480}}, {1, 2, 3, 4, 25}, {{1, 0, 0}}});
}

INSTANTIATE_TEST_SUITE_P(Direct3D, Direct3DSweep, ::testing::Range(98u, 129u));
