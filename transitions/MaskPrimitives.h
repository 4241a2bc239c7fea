// The drawing primitives of the mask shapes. Every pixel outside the mask is skipped.
#pragma once

#include <transitions/MaskFrame.h>

#include <cstdint>

// Sets (x0, y0) and then, for k = 1 .. n with n = max(|dx|, |dy|), the pixel
// (x0 + sx * floor(((k + 1) * |dx| - 1) / n), y0 + sy * floor(((k + 1) * |dy| - 1) / n)), ending at (x1, y1).
// The pixels depend on the direction: a line drawn backwards may differ.
void MaskLine(MaskFrame& mask, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t value);

// The whole row y: MaskLine(0, y, width - 1, y).
void MaskRowLine(MaskFrame& mask, int32_t y, uint8_t value);

// The midpoint circle of radius r about (cx, cy), each point widened by one pixel outwards horizontally so
// that rings of consecutive radii leave no gaps. Radius 0 sets (cx - 1, cy), (cx, cy) and (cx + 1, cy).
void MaskRing(MaskFrame& mask, int32_t cx, int32_t cy, int32_t radius, uint8_t value);

// Every byte v becomes 255 - v.
void MaskInvert(MaskFrame& mask);

// The mirrored shapes: the core drawn at frame total - frame (so MD, the Fade level and c0 all use it), then
// inverted.
template<class DrawCore>
void DrawMirrored(const MaskFrame& mask, DrawCore draw_core)
{
    MaskFrame core = mask.Mirrored();
    draw_core(core);
    MaskInvert(core);
}
