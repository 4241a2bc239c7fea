#include "CatalogueSweep.h"

TEST(CatalogueSweep, MasksAndSlidesStayInsideTheirBuffersAtSmallSizes)
{
    SweepCatalogue({{1, 1}, {7, 5}, {720, 480}}, {1, 2, 3, 25});
}

namespace {

const std::vector<int32_t> kTiles = {0, 1, 2, 3, 8};
const std::vector<int32_t> kDirections = {0, 1, 2, 3, 4};
const std::vector<uint32_t> kTotals = {1, 2, 3, 4, 25};

} // namespace

// At the small sizes every pairing of tiles and directions, one test per frame-effect row.
class FrameEffectSweep : public ::testing::TestWithParam<uint32_t> {};

TEST_P(FrameEffectSweep, StaysInsideItsBitmapsAtSmallSizes)
{
    SweepFrameEffect(GetParam(), {{{1, 1}, {7, 5}}, kTotals, EveryPairing(kTiles, kDirections)});
}

// At 720 x 480 the tiles and directions side by side, one test per row and pair: each ends well inside its
// time limit under the sanitizers, "Blur" too.
class FrameEffectFullSizeSweep : public ::testing::TestWithParam<std::tuple<uint32_t, size_t>> {};

TEST_P(FrameEffectFullSizeSweep, StaysInsideItsBitmapsAt720x480)
{
    const auto [row, pair] = GetParam();
    SweepFrameEffect(row, {{{720, 480}}, kTotals, {SideBySide(kTiles, kDirections)[pair]}});
}

// Rows 72 to 97: the two-dimensional effects.
INSTANTIATE_TEST_SUITE_P(TwoDimensional, FrameEffectSweep, ::testing::Range(72u, 98u));
INSTANTIATE_TEST_SUITE_P(TwoDimensional, FrameEffectFullSizeSweep,
                         ::testing::Combine(::testing::Range(72u, 98u), ::testing::Range(size_t(0), size_t(5))));

// Rows 98 to 128, the Direct3D effects, which read no parameters: one test per row.
class Direct3DSweep : public ::testing::TestWithParam<uint32_t> {};

TEST_P(Direct3DSweep, StaysInsideItsBitmapsAtSmallSizes)
{
    SweepFrameEffect(GetParam(), {{{1, 1}, {7, 5}, {720, 480}}, kTotals, {{1, 0, 0}}});
}

INSTANTIATE_TEST_SUITE_P(Direct3D, Direct3DSweep, ::testing::Range(98u, 129u));
