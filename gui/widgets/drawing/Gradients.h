// Gradient fills and hot rings. GUI thread, inside a paint.
#pragma once

#include <gui/widgets/drawing/DrawingTypes.h>

#include <platform/vcl/TCanvas.h>

// Fills Bounds (nothing when it has no width or height) from StartColor to StopColor: the "end" directions run
// from the top (left) edge to the bottom (right) edge, the "center" ones have StopColor in the middle, the box
// ones StopColor in the centre and StartColor at the edges, the diagonal ones corner to corner. Both end rows or
// columns get their colour exactly.
void PaintGradient(TCanvas* Canvas, TRect Bounds, TGradientDirection Direction, TColor StartColor, TColor StopColor);
// The gradient on a two-pixel ring just inside Rect (only on a high-colour display).
void DrawHotRing(TCanvas* Canvas, TRect Rect, TGradientDirection Direction, TColor StartColor, TColor StopColor);

// The colours of `count` lines from `start` to `stop`, stepped per channel in 16.16 fixed point; the first is
// `start` and the last `stop`.
std::vector<COLORREF> GradientSteps(COLORREF start, COLORREF stop, int count);
