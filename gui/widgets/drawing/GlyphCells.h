// A glyph bitmap holding 1 to 4 cells side by side (normal, disabled, ...), as buttons keep their pictures.
#pragma once

#include <platform/vcl/TBitmap.h>

// The cell count a glyph of this size implies: width div height when the width is a multiple of the height and
// that lies in 1..4, else 1; `current` when the height is 0 or the width no multiple of it.
int GlyphCellCount(int width, int height, int current);
// Cell `cell` of `Glyph` (cells of width div NumGlyphs) drawn at Target's top-left over what the canvas shows
// there, without the glyph's transparent colour; a canvas without pixels under Target shows `Color`.
void DrawGlyphCell(TCanvas* Canvas, TBitmap* Glyph, int NumGlyphs, int cell, const TRect& Target, TColor Color);
