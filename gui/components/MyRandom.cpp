#include "MyRandom.h"

int NextRandom(uint32_t& seed, int range)
{
    // The rejection loop below would never end for an empty range.
    if (range < 1)
        return 0;
    seed |= 1;
    uint32_t limit = 8;
    while (static_cast<uint32_t>(range) > limit)
        limit *= 2;
    const uint32_t mask = limit - 1;
    uint32_t value = 0;
    do {
        seed *= 9;
        value = (seed >> 3) & mask;
    } while (value >= static_cast<uint32_t>(range));
    return static_cast<int>(value);
}
