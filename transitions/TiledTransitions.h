// The tiled two-dimensional frame effects of catalogue rows 74 to 88, grouped by the file that draws them.
//
// All are FrameEffectFn: they draw the whole frame into bitmaps[0] from the outgoing picture bitmaps[1] and the
// incoming picture bitmaps[2], tile by tile (params->Tile tiles per side, 0 counting as 1; leftover columns and
// rows keep the base picture), through the target's Graphics. Directions are read from params->Rotation where
// the effect has them. The result means nothing; it is always 0.
#pragma once

#include <transitions/Wipewerk.h>

#include <cstdint>

// PageTransition.cpp: a page folding over from the top-left, bottom-left, bottom-right or top-right corner of
// every tile (direction 0 to 3). It draws no base: columns and rows outside the tiles keep what the target held.
int32_t TransitionPage(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);

// RotateTileTransitions.cpp: tiles turning about their top-left corners, unclipped over their neighbours.
int32_t TransitionRotateIn(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
int32_t TransitionRotateOut(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
int32_t TransitionRotateIn2(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
int32_t TransitionRotateOut2(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);

// RollTransitions.cpp: a rectangle or star window turning a full revolution about each tile's centre.
int32_t TransitionRollRectOut(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
int32_t TransitionRollRectIn(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
int32_t TransitionRollStarIn(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
int32_t TransitionRollStarOut(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);

// RotateZoomTransitions.cpp: tiles spinning about their centres while they shrink or grow.
int32_t TransitionRotateZoomIn(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
int32_t TransitionRotateZoomOut(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);

// DoorTransitions.cpp: each tile as one door or two, drawn as parallelograms. Directions 0 and 2 hinge at the
// left or right edge, 1 and 3 at the bottom or top; the two-door effects read only whether the direction is odd.
int32_t TransitionOpenDoor(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
int32_t TransitionCloseDoor(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
int32_t TransitionOpenTwoDoor(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
int32_t TransitionCloseTwoDoor(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
