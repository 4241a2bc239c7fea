// The random generator of the "Stream", "Pixel" and "Pixel Line" masks.
//
// A random mask reseeds MaskSeed from the tick count at frame 0 and replays the whole sequence from a copy
// at every later frame, so the pattern of frame k is a prefix of the pattern of frame k + 1. Tests fix the
// seed through the injectable tick count of the kernel layer.
#pragma once

#include <transitions/MaskFrame.h>

#include <cstdint>

// The seed of the random masks: the tick count at load, replaced at frame 0 of every random mask.
extern uint32_t MaskSeed;

// Frame 0 of a random mask: MaskSeed = GetTickCount() | 1.
void ReseedMaskRandom();

// The smallest power of two that is at least 8 and at least `bound`.
int32_t MaskRandomRange(int32_t bound);

// One draw below `bound` (>= 1) from `seed`, with `range` a power of two >= bound: seed = seed * 9 until
// (seed as signed >> 3) & (range - 1) falls below the bound. With the lowest bit set the multiplier 9 walks all
// residues, so `range` consecutive draws give every value below `range` exactly once.
int32_t NextMaskRandom(uint32_t& seed, int32_t range, int32_t bound);

// Frame 0 of a random mask reseeds and leaves the mask 0; later frames draw from a copy of MaskSeed.
template<class Draw>
void DrawRandomMask(MaskFrame& mask, Draw draw)
{
    if (mask.Frame() == 0)
        ReseedMaskRandom();
    else
        draw(mask);
}
