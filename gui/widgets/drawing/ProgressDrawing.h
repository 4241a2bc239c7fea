// The three progress bar painters: solid with inverted percent text, segmented (LED) and gradient. Horizontal
// bars fill from the left, vertical ones from the bottom; Percent is taken as it is (100 and above is full).
#pragma once

#include <gui/widgets/drawing/DrawingTypes.h>

#include <platform/vcl/TCanvas.h>

void DrawLEDBar(TCanvas* Canvas, TRect Rect, TOrientation Orientation, bool Transparent, bool ThemeAware, int Percent,
                int NumSegments, TColor BackColor, TColor BarColor);
void DrawTraditionalBar(TCanvas* Canvas, TRect Rect, TOrientation Orientation, bool Transparent, bool ShowPercent,
                        int Percent, TColor BackColor, TColor BarColor);
void DrawGradientBar(TCanvas* Canvas, TRect Rect, TOrientation Orientation, bool Transparent, bool ShowPercent,
                     int Percent, TGradientDirection Direction, TColor BackColorStop, TColor BackColor,
                     TColor BarColorStop, TColor BarColor);

// How an LED bar of `length` pixels is cut: `count` segments of `size` pixels after a `margin`; a size of 0 means
// the bar is too short for its segments and shows only its background.
struct LedSegments {
    int count = 0;
    int size = 0;
    int margin = 0;
};
LedSegments LedSegmentsFor(int length, int num_segments);
// How many of `segments.count` segments `percent` lights: never more than all of them.
int LitSegments(const LedSegments& segments, int percent);
