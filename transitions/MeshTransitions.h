// The mesh, cell and water transitions of catalogue rows 115-121 and 124-128: a textured grid deformed frame by
// frame, the picture broken into cells, or rippled like water. All are FrameEffectFn and ignore params.
#pragma once

#include <transitions/Wipewerk.h>

// Grey noise swells over the outgoing picture, which switches to the incoming one at the middle, and fades.
int32_t Transition3DStaticDisslove(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// The outgoing picture collapses into the centre from the middle outwards.
int32_t Transition3DCrunch(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// The outgoing picture's grid rushes to the centre lines at random speeds.
int32_t Transition3DSpeedCrunch(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// Both pictures swirl about the centre while the outgoing one fades.
int32_t Transition3DSwirl(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// Both pictures' texture coordinates jitter, strongest at the middle, while the outgoing one fades.
int32_t Transition3DWarp(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// The outgoing picture wanders and fades over the incoming one.
int32_t Transition3DWarpDisslove(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// The outgoing picture melts down, its grid falling at random speeds.
int32_t Transition3DMelt(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// The outgoing picture ripples from twenty drops and fades over the incoming one.
int32_t Transition3DWater(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// 8 x 8 cells of the outgoing picture fly off along curves.
int32_t Transition3DCellFlyOut(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// Cells of the outgoing picture turn away one after another, from the top-left corner.
int32_t Transition3DCellRotate(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// Cells turn a half revolution one after another, showing the incoming picture on their backs.
int32_t Transition3DCellRotate2(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// 10 x 10 cells of the incoming picture fly in along curves.
int32_t Transition3DCellFlyIn(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
