/*
 * Keeps the seed shared by the random masks and turns a seed into bounded draws, multiplying by 9
 * and retrying until a value fits.
 */
#include <transitions/MaskRandom.h>

#include <platform/win32/Time.h>

uint32_t MaskSeed = GetTickCount();

void ReseedMaskRandom()
{
    MaskSeed = GetTickCount() | 1u;
}

int32_t MaskRandomRange(int32_t bound)
{
    int32_t range = 8;
    // A bound of 100 gives 128. The bound must not exceed 2^30, the limit AcceptMask sets, or the
    // doubling would overflow.
    while (range < bound)
        range *= 2;
    return range;
}

int32_t NextMaskRandom(uint32_t& seed, int32_t range, int32_t bound)
{
    seed |= 1u;
    for (;;) {
        seed *= 9u;
        // Multiplying by 9 leaves the low three bits as they were, so the shift drops them. From
        // seed 1 with range 8 the values run 1, 2, 3, 4, 5, 6, 7, 0; with bound 3 the draws are 1,
        // 2 and then 0.
        const int32_t value = (static_cast<int32_t>(seed) >> 3) & (range - 1);
        if (value < bound)
            return value;
    }
}
