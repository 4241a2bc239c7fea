// Colour arithmetic of the widgets in hue, saturation and lightness (each 0..240), and the colours of the
// hot, face and group looks. System colours are turned into RGB before any arithmetic; every result is RGB.
#pragma once

#include <platform/vcl/Colors.h>

void ColorToHSL(TColor Color, BYTE& H, BYTE& S, BYTE& L);
BYTE ColorHue(TColor Color);
// The hue is taken over 239, not 240, so a round trip through ColorToHSL moves saturated hues slightly.
TColor HSLToColor(BYTE H, BYTE S, BYTE L);
TColor DarkerColor(TColor Color, BYTE Amount);
TColor LighterColor(TColor Color, BYTE Amount);
// Amount 0 gives Color back as it is (a system colour stays one); the amount is taken as a byte.
TColor AdjustColor(TColor Color, int Amount);
// Balance 255 gives ForeColor, 0 BackColor.
TColor BlendColors(TColor ForeColor, TColor BackColor, BYTE Balance);
// Close in hue and lightness; saturation does not count.
bool ColorsTooClose(TColor Color1, TColor Color2);
TColor ComplementaryColor(TColor Color, BYTE Luminance);

// The colour scheme of the desktop's visual style: 0 normal, 1 olive, 2 silver (0 when the value is missing).
int GetXPColorScheme();
// Always: the screen has more than 256 colours.
bool IsHighColorDisplay();
// Visual styles are never active, so every index gives clBtnFace.
TColor GetXPThemeColor(int Index);
void GetXPHotColors(int Style, TColor& FrameColor, TColor& Fill1, TColor& Fill2);
void GetXPFaceColors(int Style, TColor& Light, TColor& Dark);
void GetXPGroupColors(int Style, TColor& Dark, TColor& Light, TColor& Line);

// Whether the desktop draws visual styles; never here, but the widgets ask on each paint as their looks branch.
bool VisualStylesActive();

// The process's colour scheme and high-colour flag, read at start-up; a theme change reads the scheme again.
int XPColorScheme();
void RefreshXPColorScheme();
bool HighColorDisplay();
