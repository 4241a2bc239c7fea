// The seeded generator: its mask rule, the odd seed, the empty range and a pinned sequence.
#include <gui/components/MyRandom.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MyRandomTest, SequencesFollowTheMaskAndTheSeed)
{
    // Pinned by hand: seed 1 -> 9 (9 >> 3 = 1), 81 (10), 729 (91 & 7 = 3), 6561 (820 & 7 = 4).
    uint32_t seed = 1;
    std::vector<int> values;
    for (int i = 0; i < 4; ++i)
        values.push_back(NextRandom(seed, 8));
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(seed, 6561u);

    // Range 9 takes mask 15: 1, then 10 and 91 & 15 = 11 are rejected before 820 & 15 = 4.
    seed = 1;
    EXPECT_EQ(NextRandom(seed, 9), 1);
    EXPECT_EQ(NextRandom(seed, 9), 4);
    EXPECT_EQ(seed, 6561u);

    // A seed of 0 behaves as 1.
    uint32_t zero = 0;
    uint32_t one = 1;
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(NextRandom(zero, 100), NextRandom(one, 100));
}

TEST(MyRandomTest, SmallAndEmptyRanges)
{
    struct Case {
        int range;
        int expected;
    };
    for (const Case& test : {Case{1, 0}, Case{0, 0}, Case{-5, 0}}) {
        SCOPED_TRACE(test.range);
        uint32_t seed = 12345;
        for (int i = 0; i < 10; ++i)
            ASSERT_EQ(NextRandom(seed, test.range), test.expected);
    }
    uint32_t seed = 77;
    for (int i = 0; i < 1000; ++i) {
        const int value = NextRandom(seed, 13);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 13);
    }
}

} // namespace
