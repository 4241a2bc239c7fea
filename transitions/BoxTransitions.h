// The box and slab transitions of catalogue rows 100, 101 and 107-113: a closed box as deep as the picture is
// wide, or a slab a tenth of its width deep with plain edge faces, spun or turned with the pictures on its
// faces. All are FrameEffectFn and ignore params.
#pragma once

#include <transitions/Wipewerk.h>

// The slab makes a half turn about the vertical; a blue bar at the middle.
int32_t Transition3DRotate3(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// The slab makes a half turn about the horizontal.
int32_t Transition3DRotate4(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// The box of the outgoing picture tumbles away over the incoming one.
int32_t Transition3DCubeFlyOut(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// The box of the incoming picture tumbles in over the outgoing one.
int32_t Transition3DCubeFlyIn(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// A two-leaf door of the outgoing picture opens on the incoming box tumbling in.
int32_t Transition3DCubeAndDoor(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// The box recedes with the outgoing picture and returns with the incoming one.
int32_t Transition3DCubeFly3(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// The slab of the outgoing picture tips away over the incoming one; its turning edges show black.
int32_t Transition3DPlaneFlyOut(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// The slab of the incoming picture tips in over the outgoing one.
int32_t Transition3DPlaneFlyIn(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// The slab recedes with the outgoing picture and returns with the incoming one; its edges blue.
int32_t Transition3DPlaneFly3(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
