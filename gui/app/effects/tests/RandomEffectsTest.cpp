/*
 * Tests the random choice of transition, tile, rotation and motion in two ways. The seeded draws
 * are repeated over many seeds and the set of results must equal the expected range exactly; the
 * seedless ones run against the engine's real catalogue and are only held to their bounds.
 */
#include "EffectsFixture.h"

#include <gui/app/effects/RandomEffects.h>

#include <set>

namespace {

// Every value `draw` gives over many seeds, each seed drawn from several times.
std::set<int> Values(const std::function<int(uint32_t&)>& draw)
{
    // The seed is passed by reference, so a draw can advance it for the next. With 399 starting
    // seeds and 8 draws each there are 3192 draws, about 25 for each of the 128 values in the
    // widest range.
    std::set<int> values;
    for (uint32_t start = 1; start < 400; ++start) {
        uint32_t seed = start * 7919u;
        for (int i = 0; i < 8; ++i)
            values.insert(draw(seed));
    }
    return values;
}

// Both ends are included.
std::set<int> Range(int first, int last)
{
    std::set<int> values;
    for (int v = first; v <= last; ++v)
        values.insert(v);
    return values;
}

} // namespace

// Each choice covers its whole range and nothing outside it: the last catalogue row and "None" are never drawn.
TEST(RandomEffects, EachChoiceCoversExactlyItsRange)
{
    struct Case {
        const char* name;
        std::function<int(uint32_t&)> draw;
        std::set<int> expected;
    };
    // The upper bound is the row count less 2: 130 rows have indexes 0 to 129, and dropping the
    // first and last leaves 1 to 128.
    const Case cases[] = {
        {"transition of 130 rows", [](uint32_t& s) { return DrawTransition(s, 130); }, Range(1, 128)},
        {"transition of 5 rows", [](uint32_t& s) { return DrawTransition(s, 5); }, Range(1, 3)},
        {"tile", [](uint32_t& s) { return DrawTile(s); }, {1, 2, 4}},
        {"rotation", [](uint32_t& s) { return DrawRotation(s); }, Range(0, 3)},
        {"motion of 23", [](uint32_t& s) { return DrawMotion(s, 23); }, Range(1, 21)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Values(c.draw), c.expected);
    }
}

TEST_F(EffectsTest, TheProgramsChoicesDrawFromTheEnginesCatalogue)
{
    const int transitions = GetTransitionCount();
    const int motions = GetMotionIntramuralCount();
    // The motion bound of 21 below is this count less 2, so another count stops the test here.
    ASSERT_EQ(motions, 23);
    for (int i = 0; i < 500; ++i) {
        const int transition = RandomTransition();
        EXPECT_GE(transition, 1);
        EXPECT_LE(transition, transitions - 2);
        const int motion = RandomMotion();
        EXPECT_GE(motion, 1);
        EXPECT_LE(motion, 21);
        const int tile = RandomTile();
        EXPECT_TRUE(tile == 1 || tile == 2 || tile == 4) << tile;
        const int rotation = RandomRotation();
        EXPECT_GE(rotation, 0);
        EXPECT_LE(rotation, 3);
    }
}
