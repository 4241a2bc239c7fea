// The six slide geometries of catalogue rows 60 to 65, reused in the same order by rows 66 to 71.
//
// All are SlideGeometryFn: they compute where the moving picture lies and how large it is drawn; the engine
// draws it. Each writes only the values its direction moves; a direction outside 0 to 3 writes nothing.
#pragma once

#include <transitions/Wipewerk.h>

#include <cstdint>

// Slides in from the left, top, right or bottom (direction 0 to 3) at full size.
void TransitionSlide(const EffectParams* params, float* x, float* y, float* width, float* height, int32_t frame,
                     int32_t total);
// Shrinks from 5/3 of the area, centred, to the area; the catalogue fades it through "Fade" as well.
void TransitionSlideZoomOutFade(const EffectParams* params, float* x, float* y, float* width, float* height,
                                int32_t frame, int32_t total);
// Grows from the centre.
void TransitionSlideZoomIn(const EffectParams* params, float* x, float* y, float* width, float* height, int32_t frame,
                           int32_t total);
// Squeezed along one axis, anchored at the left, top, right or bottom edge.
void TransitionSlideCrushIn(const EffectParams* params, float* x, float* y, float* width, float* height, int32_t frame,
                            int32_t total);
// Grows from the top-left, top-right, bottom-left or bottom-right corner.
void TransitionSlideCornerCrushIn(const EffectParams* params, float* x, float* y, float* width, float* height,
                                  int32_t frame, int32_t total);
// Slides in diagonally from one of those corners at full size.
void TransitionSlideCorner(const EffectParams* params, float* x, float* y, float* width, float* height, int32_t frame,
                           int32_t total);
