// The plane transitions of catalogue rows 98, 99, 102-106, 114, 122 and 123: one or two flat pictures turned,
// swung or folded in front of the camera. All are FrameEffectFn and ignore params.
#pragma once

#include <transitions/Wipewerk.h>

// A card with the outgoing picture in front and the incoming one behind makes a half turn about the vertical.
int32_t Transition3DRotate(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// The same card turning about the horizontal.
int32_t Transition3DRotateHorizontal(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// The two halves fold away about the centre line, then unfold with the incoming picture.
int32_t Transition3DRotate5(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// The outgoing picture swings open about its left edge over the incoming one.
int32_t Transition3DOpenDoor(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// Two leaves swing open about the frame's left and right edges.
int32_t Transition3DOpenTwoDoor(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// A prism turns a quarter revolution, bringing its right face to the front.
int32_t Transition3DCube(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// A prism turns downwards, bringing its top face to the front.
int32_t Transition3DCube2(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// The front face tips down as the upper face comes to the front.
int32_t Transition3DFly(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// The incoming picture turns in from edge-on about its left edge.
int32_t Transition3DRotateIn(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
// The incoming picture slides in lying flat, then stands up about its bottom edge.
int32_t Transition3DFlyIn(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
