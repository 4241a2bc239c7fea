// Frames, bevels and button faces of the widgets. Each routine draws on the canvas inside `Rect` (right and bottom
// exclusive, lines one pixel wide) and returns the rectangle left inside what it drew. GUI thread, inside a paint.
#pragma once

#include <gui/widgets/drawing/DrawingTypes.h>

#include <platform/vcl/TCanvas.h>

// clNone for a colour leaves those sides undrawn, though the rectangle still moves in on them.
TRect DrawSides(TCanvas* Canvas, TRect Rect, TColor ULColor, TColor LRColor, TSides Sides);
TRect DrawBevel(TCanvas* Canvas, TRect Rect, TColor ULColor, TColor LRColor, int Width, TSides Sides);
TRect DrawCtl3DBorder(TCanvas* Canvas, TRect Rect, bool Sunken, TSides Sides = sdAllSides);
TRect DrawButtonBorder(TCanvas* Canvas, TRect Rect, bool Down, TSides Sides = sdAllSides);
TRect DrawColorButtonBorder(TCanvas* Canvas, TRect Rect, TColor Color, bool Down, TSides Sides = sdAllSides);
// In the system colours of the style (fsNone draws nothing).
TRect DrawBorder(TCanvas* Canvas, TRect Rect, TFrameStyleEx Style, TSides Sides = sdAllSides);
// In shades of `Color`.
TRect DrawColorBorder(TCanvas* Canvas, TRect Rect, TColor Color, TFrameStyleEx Style, TSides Sides = sdAllSides);
TRect DrawBox(TCanvas* Canvas, TRect Rect, TColor Color);
// Only the corners, each arm `Length` pixels.
TRect DrawCornerBrackets(TCanvas* Canvas, TRect Rect, TColor Color, int Length);
// Every second pixel of the edges turned to its inverse, so the dots show on any face.
TRect DrawFocusDots(TCanvas* Canvas, TRect Rect);
TRect DrawRoundedFlatBorder(TCanvas* Canvas, TRect Rect, TColor Color, TSides Sides);
// The border painter of labels, panels and the progress bar: outer border, a band of BorderWidth, inner border.
TRect DrawInnerOuterBorders(TCanvas* Canvas, TRect Bounds, TFrameStyleEx BorderOuter, TFrameStyleEx BorderInner,
                            int BorderWidth, TSides BorderSides, int BevelWidth, TColor BorderColor,
                            TColor BorderHighlight, TColor BorderShadow, TColor FlatColor, int FlatColorAdjustment,
                            TColor Color, TColor ParentColor, bool Transparent, bool SoftInnerFlat);
// The frame of a framed edit over (0, 0, Width, Height); unless KeepInterior a 2-pixel ring of Color erases the
// frame drawn before.
void DrawFrame(TCanvas* Canvas, int Width, int Height, TFrameStyle FrameStyle, TColor Color, TColor FrameColor,
               TSides FrameSides, bool KeepInterior = false);
// Asks the window to repaint its frame where its DC shows anything.
void RedrawWindowFrame(HWND Handle, TRect Rect);
// ButtonStyle 0 follows the platform (system edges), 1 is the classic look, 2 system edges. Returns the content.
TRect DrawButtonFace(TCanvas* Canvas, TRect Rect, int BevelWidth, int ButtonStyle, bool Rounded, bool Down,
                     bool Focused);

// How far a border of `Style` reaches into what it frames (a status or popup border is BevelWidth wide).
int BorderReach(TFrameStyleEx Style, int BevelWidth);
// Rect less an outer and an inner border on the given sides.
TRect InsideBorders(TRect Rect, TFrameStyleEx Outer, TFrameStyleEx Inner, TSides Sides, int BevelWidth);
