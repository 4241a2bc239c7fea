#include "CatalogueSweep.h"

TEST(CatalogueSweep, MasksAndSlidesStayInsideTheirBuffersAtFullSizes)
{
    SweepCatalogue({{1920, 1088}, {2560, 1440}, {2049, 2}, {2, 2049}}, {1, 2, 3, 25});
}

class FrameEffectSlowSweep : public ::testing::TestWithParam<uint32_t> {};

TEST_P(FrameEffectSlowSweep, StaysInsideItsBitmapsAtFullSizes)
{
    SweepFrameEffect(GetParam(), {{{1920, 1088}, {2560, 1440}, {2049, 2}, {2, 2049}},
                                  {1, 2, 3, 25},
                                  SideBySide({0, 1, 2, 3, 8}, {0, 1, 2, 3, 4})});
}

// Rows 72 to 97: the two-dimensional effects.
INSTANTIATE_TEST_SUITE_P(TwoDimensional, FrameEffectSlowSweep, ::testing::Range(72u, 98u));

class Direct3DSlowSweep : public ::testing::TestWithParam<uint32_t> {};

TEST_P(Direct3DSlowSweep, StaysInsideItsBitmapsAtFullSizes)
{
    SweepFrameEffect(GetParam(), {{{1920, 1088}, {2560, 1440}, {2049, 2}, {2, 2049}}, {1, 2, 3, 4, 25}, {{1, 0, 0}}});
}

// Rows 98 to 128: the Direct3D effects.
INSTANTIATE_TEST_SUITE_P(Direct3D, Direct3DSlowSweep, ::testing::Range(98u, 129u));
