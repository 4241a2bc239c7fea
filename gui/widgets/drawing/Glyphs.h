// The small glyphs of the widgets: drop-down arrows, arrows, the close cross and the check box. Style 1 is the
// visual-style look, any other value the classic one. GUI thread, inside a paint.
#pragma once

#include <gui/widgets/drawing/DrawingTypes.h>

#include <platform/vcl/TCanvas.h>

void DrawDropDownArrow(TCanvas* Canvas, TRect Rect, int Style, bool Down, bool Enabled);
// Direction 0 up, 1 down, 2 left, 3 right.
void DrawArrow(TCanvas* Canvas, TRect Rect, int Style, int Direction, bool Down, bool Enabled);
void DrawCloseGlyph(TCanvas* Canvas, TRect Rect, int Style, bool Down, bool Enabled);
// Kind 0 empty, 1 checked, 2 grayed; DrawState 0 normal, 1 pressed, 2 hot, 3 disabled.
void DrawCheckGlyph(TCanvas* Canvas, TRect Rect, int Kind, int DrawState, bool Focused,
                    TRzButtonHotTrackStyle HotTrackStyle, TColor FrameColor, TColor CheckColor, TColor FillColor,
                    TColor FocusColor, TColor DisabledColor, TColor HotStartColor, TColor HotStopColor, bool ReadOnly,
                    bool ReadOnlyColorOnFocus, TColor ReadOnlyColor);
