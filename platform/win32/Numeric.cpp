/*
 * Does the arithmetic in wider or unsigned types, where overflow cannot occur or wraps in a
 * defined way, and narrows at the end.
 */
#include <platform/win32/Numeric.h>

#include <cstdint>
#include <limits>

namespace {
thread_local uint32_t t_rand_seed = 1;
} // namespace

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const int64_t product = static_cast<int64_t>(number) * numerator;
    // Round the magnitude half up, then restore the sign: half away from zero either way.
    const bool negative = (product < 0) != (denominator < 0);
    const uint64_t product_magnitude = product < 0 ? 0 - static_cast<uint64_t>(product) : product;
    const uint64_t denominator_magnitude =
        denominator < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(denominator)) : denominator;
    const uint64_t quotient = (product_magnitude + denominator_magnitude / 2) / denominator_magnitude;
    // A negative result may reach 2^31, the magnitude of INT_MIN; a positive one stops at 2^31 -
    // 1.
    const uint64_t limit = negative ? uint64_t{1} << 31 : std::numeric_limits<int>::max();
    if (quotient > limit)
        return -1;
    return negative ? static_cast<int>(0 - static_cast<int64_t>(quotient)) : static_cast<int>(quotient);
}

namespace crt {

void srand(unsigned seed)
{
    t_rand_seed = seed;
}

int rand()
{
    // Unsigned wrap-around is the modulus 2^32 of the generator. Seed 1 becomes 2745024, whose
    // upper half is 41.
    t_rand_seed = t_rand_seed * 214013u + 2531011u;
    return static_cast<int>((t_rand_seed >> 16) & 0x7FFF);
}

} // namespace crt
