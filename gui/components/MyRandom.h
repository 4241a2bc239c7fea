// The GUI's seeded pseudo-random numbers: each caller keeps its own seed and passes it in.
#pragma once

#include <platform/win32/Types.h>

#include <cstdint>

// An integer in 0 .. range - 1; advances `seed`, which is made odd first (so 0 behaves as 1). A range below
// 1 gives 0 and leaves the seed alone.
TOVARI_EXPORT int NextRandom(uint32_t& seed, int range);
