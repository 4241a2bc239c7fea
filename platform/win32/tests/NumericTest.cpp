/*
 * Checks MulDiv's rounding and failure value, and a random generator that keeps one seed per
 * thread. The MulDiv cases run from a table; the generator is compared with a fixed sequence for
 * seed 1.
 */
#include <platform/win32/Numeric.h>

#include <gtest/gtest.h>

#include <climits>
#include <thread>
#include <vector>

namespace {

struct MulDivCase {
    const char* name;
    int number;
    int numerator;
    int denominator;
    int expected;
};

TEST(MulDiv, RoundsHalfAwayFromZeroAndReportsFailureAsMinusOne)
{
    // 255 * 25 / 50 is 127.5 and gives 128. In the last case 65535 * 65537 is 4294967295; half of
    // it rounds up to 2147483648, one above INT_MAX, so the result is -1. A true quotient can also
    // be -1, as in "negative number, half".
    constexpr MulDivCase kCases[] = {
        {"exact", 6, 4, 3, 8},
        {"half rounds up", 255, 25, 50, 128},
        {"one half", 1, 1, 2, 1},
        {"below half rounds down", 4, 1, 3, 1},
        {"above half rounds up", 5, 1, 3, 2},
        {"negative number, half", -1, 1, 2, -1},
        {"negative denominator, half", 3, 1, -2, -2},
        {"two negatives", -3, -1, 2, 2},
        {"negative above half", -5, 1, 3, -2},
        {"negative below half", -4, 1, 3, -1},
        {"zero product", 0, 7, 3, 0},
        {"64-bit product", INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {"large quotient", 100000, 100000, 1000, 10000000},
        {"most negative result", INT_MIN, 1, 1, INT_MIN},
        {"zero divisor", 10, 10, 0, -1},
        {"overflow", INT_MAX, 2, 1, -1},
        {"negative overflow", INT_MIN, -1, 1, -1},
        {"largest result", INT_MAX, 2, 2, INT_MAX},
        {"overflow by rounding", 65535, 65537, 2, -1}, // 2147483647.5
    };
    for (const MulDivCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected);
    }
}

// Advances the calling thread's sequence by count draws.
std::vector<int> FirstValues(size_t count)
{
    std::vector<int> values;
    for (size_t i = 0; i < count; ++i)
        values.push_back(crt::rand());
    return values;
}

const std::vector<int> kSequenceOfSeed1 = {41, 18467, 6334, 26500, 19169};

TEST(Rand, SeedOneGivesTheClassicSequence)
{
    crt::srand(1);
    EXPECT_EQ(FirstValues(5), kSequenceOfSeed1);
    crt::srand(12345);
    for (int value : FirstValues(1000)) {
        // Both ends of the range are allowed.
        ASSERT_GE(value, 0);
        ASSERT_LE(value, crt::kRandMax);
    }
}

TEST(Rand, EachThreadStartsAtSeedOneAndKeepsItsOwnSeed)
{
    // A seed other than 1 here makes sure the new thread's sequence cannot come from a shared
    // seed.
    crt::srand(99);
    const int first_here = crt::rand();
    std::vector<int> other_thread;
    // Joined at once, so the vector is complete before it is compared.
    std::thread([&other_thread] { other_thread = FirstValues(5); }).join();
    EXPECT_EQ(other_thread, kSequenceOfSeed1);
    // The other thread's draws did not advance this thread's sequence.
    crt::srand(99);
    EXPECT_EQ(crt::rand(), first_here);
}

} // namespace
