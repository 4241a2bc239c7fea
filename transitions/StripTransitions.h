// The strip, band and whole-frame two-dimensional frame effects of catalogue rows 72, 73 and 89 to 97, grouped
// by the file that draws them.
//
// All are FrameEffectFn: they draw the whole frame into bitmaps[0] from the outgoing picture bitmaps[1] and the
// incoming picture bitmaps[2]. Where an effect counts strips or bands it reads params->Tile (0 counting as 1),
// where it has directions params->Rotation. The result means nothing; it is always 0.
#pragma once

#include <transitions/Wipewerk.h>

#include <platform/gdiplus/Gdiplus.h>

#include <cstdint>

// PushTransition.cpp: the incoming picture pushes the outgoing one out to the right, bottom, left or top
// (direction 0 to 3); any other direction leaves the target untouched.
int32_t TransitionPush(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);

// SlideInterlaceTransition.cpp: the incoming picture slides in band by band, in 16-pixel pieces that come
// alternately from the two sides of the band; odd directions cut horizontal bands, even ones vertical bands.
int32_t TransitionSlideInterlace(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);

// TurningStripTransitions.cpp: strips turning about their centre lines, horizontal for odd directions and
// vertical for even ones. "Overturn" draws no base: where no strip lies the target keeps what it held.
int32_t TransitionRotateDoor(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
int32_t TransitionOverturn(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);

// Bar2Transition.cpp: a staircase wipe in 32-pixel steps from one corner (direction 0 to 3), written straight
// into the target's pixels; any other direction leaves the target untouched.
int32_t TransitionBar2(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);

// FlyInTransition.cpp: four bands of a quarter of the height fly in from the left one after the other.
int32_t TransitionFlyIn(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);

// CanvasTransition.cpp: the outgoing picture smears into a random canvas that clears again over the incoming
// one. Reseeds the thread's rand from the tick count at every frame.
int32_t TransitionCanvas(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// Smears `bitmap` in place: each consecutive pair of pixels takes the colours (not the alpha) of a pair up to
// r - 1 pairs further on, r = (amount / (total * 0.5)) * (height * 0.25), at least 1. Reseeds rand.
void CanvasSmear(Gdiplus::Bitmap* bitmap, uint32_t amount, uint32_t total);

// SlideApartTransitions.cpp: the outgoing picture's quarters or halves slide apart off the frame, uncovering
// the incoming picture.
int32_t TransitionFourCross(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
int32_t TransitionBar(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
int32_t TransitionBarnDoor(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);

// BlurTransition.cpp: the outgoing picture blurs and fades out while the incoming one comes into focus.
int32_t TransitionBlur(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
