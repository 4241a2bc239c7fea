// Text, font, version and monitor routines of the widgets.
#pragma once

#include <platform/vcl/TFont.h>
#include <platform/vcl/TMonitor.h>

// A GDI font like `Font` turned by `Angle` degrees counter-clockwise; the caller deletes it.
HFONT CreateRotatedFont(TFont* Font, int Angle);
// The same with the escapement in tenths of a degree.
HFONT CreateEscapedFont(TFont* Font, int Escapement);
bool IsTrueTypeFont(TFont* Font);
// The font's text-metric height plus 2.
int GetMinFontHeight(TFont* Font);
// The size of `Text` in `Font`, measured on the screen (for layout outside a paint).
SIZE ScreenTextExtent(TFont* Font, const String& Text);
// Single '&' marks go, "&&" becomes "&"; the last character is always kept.
String RemoveAccelerators(const String& Text);
// Whether the system is the old Windows version 0..6 names; no system here is one of them.
bool RunningUnder(int WindowsVersion);
// The Width x Height rectangle centred in Rect, halves rounded toward zero.
TRect CenterRect(const TRect& Rect, int Width, int Height);

TRect GetMonitorWorkArea(TMonitor* Monitor);
TRect GetMonitorBounds(TMonitor* Monitor);
// The first monitor whose bounds hold the point, or null.
TMonitor* FindMonitorAt(const TPoint& Point);
int GetMonitorWidth(HWND Handle);
