/*
 * Works out how many pictures a glyph strip holds and paints one of them, composed in a work
 * bitmap so that the canvas gets the finished cell in one draw.
 */
#include <gui/widgets/drawing/GlyphCells.h>

#include <gui/widgets/drawing/MaskedBitmaps.h>

int GlyphCellCount(int width, int height, int current)
{
    if (height == 0 || width % height != 0)
        return current;
    // A 64 by 16 strip gives 4; 80 by 16 gives 5, out of range, so 1.
    const int cells = width / height;
    return cells >= 1 && cells <= 4 ? cells : 1;
}

void DrawGlyphCell(TCanvas* Canvas, TBitmap* Glyph, int NumGlyphs, int cell, const TRect& Target, TColor Color)
{
    const int width = Glyph->Width() / NumGlyphs;
    const int height = Glyph->Height();
    if (width <= 0 || height <= 0)
        return;
    TBitmap work;
    work.SetSize(width, height);
    TCanvas* canvas = work.Canvas();
    const TRect whole(0, 0, width, height);
    canvas->Brush()->SetColor(Color);
    // Goes before the copy, which would otherwise be painted over.
    canvas->FillRect(whole);
    canvas->CopyRect(whole, Canvas, TRect(Target.Left, Target.Top, Target.Left + width, Target.Top + height));
    const TRect source(cell * width, 0, cell * width + width, height);
    StretchTransparentBitmap(canvas, Glyph, whole, source, Glyph->TransparentColor());
    Canvas->Draw(Target.Left, Target.Top, &work);
}
