#include "CatalogueSweep.h"

TEST(CatalogueSweep, MasksAndSlidesStayInsideTheirBuffersAtFullSizes)
{
    SweepCatalogue({{1920, 1088}, {2560, 1440}, {2049, 2}, {2, 2049}}, {1, 2, 3, 25});
}

// Frame-effect rows at the full sizes, the tiles and directions side by side, one test per row and pair.
class FrameEffectSlowSweep : public ::testing::TestWithParam<std::tuple<uint32_t, size_t>> {};

TEST_P(FrameEffectSlowSweep, StaysInsideItsBitmapsAtFullSizes)
{
    const auto [row, pair] = GetParam();
    SweepFrameEffect(row, {{{1920, 1088}, {2560, 1440}, {2049, 2}, {2, 2049}},
                           {1, 2, 3, 25},
                           {SideBySide({0, 1, 2, 3, 8}, {0, 1, 2, 3, 4})[pair]}});
}

// Rows 72 to 97: the two-dimensional effects.
INSTANTIATE_TEST_SUITE_P(TwoDimensional, FrameEffectSlowSweep,
                         ::testing::Combine(::testing::Range(72u, 98u), ::testing::Range(size_t(0), size_t(5))));

class Direct3DSlowSweep : public ::testing::TestWithParam<uint32_t> {};

TEST_P(Direct3DSlowSweep, StaysInsideItsBitmapsAtFullSizes)
{
    SweepFrameEffect(GetParam(), {{{1920, 1088}, {2560, 1440}, {2049, 2}, {2, 2049}}, {1, 2, 3, 4, 25}, {{1, 0, 0}}});
}

// Rows 98 to 128: the Direct3D effects.
INSTANTIATE_TEST_SUITE_P(Direct3D, Direct3DSlowSweep, ::testing::Range(98u, 129u));
