/*
 * Draws a bitmap stretched, masked or tiled with one colour left out, and turns one upside down in
 * place. The drawing routines end in DrawWithoutColor, which stretches into a temporary colour
 * bitmap, takes a 1-bit mask from that copy and hands both to TransparentStretchBlt. Tiling goes
 * through the same path once per tile, so each tile builds its own pair of temporaries. The flip
 * shares none of this.
 */
#include <gui/widgets/drawing/MaskedBitmaps.h>

#include <platform/gdi/Gdi.h>

#include <algorithm>

namespace {

// The stretched copy and its 1-bit mask (1 where the copy shows the transparent colour), both freed on the way
// out whatever the drawing does.
void DrawWithoutColor(TCanvas* canvas, TBitmap* bitmap, const TRect& dest, const TRect& source, TColor transparent)
{
    const int width = dest.Width();
    const int height = dest.Height();
    if (width <= 0 || height <= 0 || bitmap->Width() == 0 || bitmap->Height() == 0)
        return;
    TBitmap color;
    color.SetSize(width, height);
    HDC colorDC = color.Canvas()->Handle();
    StretchBlt(colorDC, 0, 0, width, height, bitmap->Canvas()->Handle(), source.Left, source.Top, source.Width(),
               source.Height(), SRCCOPY);
    TBitmap mask;
    mask.SetMonochrome(true);
    mask.SetSize(width, height);
    // A blit from a colour DC to a monochrome one sets a pixel to 1 where it equals the source
    // DC's background colour, so the colour must be set on colorDC and before the BitBlt.
    SetBkColor(colorDC, ColorToRGB(transparent));
    BitBlt(mask.Canvas()->Handle(), 0, 0, width, height, colorDC, 0, 0, SRCCOPY);
    TransparentStretchBlt(canvas->Handle(), dest, colorDC, TRect(0, 0, width, height), mask.Canvas()->Handle());
}

} // namespace

void StretchTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& DestRect, const TRect& SourceRect,
                              TColor TransparentColor)
{
    DrawWithoutColor(Canvas, Bitmap, DestRect, SourceRect, TransparentColor);
}

void DrawMaskedBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& DestRect, const TRect& SourceRect,
                      TColor TransparentColor)
{
    // The mask-and-paint pair of raster operations leaves the same pixels as the transparent stretch.
    DrawWithoutColor(Canvas, Bitmap, DestRect, SourceRect, TransparentColor);
}

void DrawMaskedBitmapAt(TCanvas* Canvas, TBitmap* Bitmap, const TRect& DestRect, TColor TransparentColor)
{
    DrawMaskedBitmap(Canvas, Bitmap, DestRect, TRect(0, 0, Bitmap->Width(), Bitmap->Height()), TransparentColor);
}

void TileMaskedBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Rect, TColor TransparentColor)
{
    const int width = Bitmap->Width();
    const int height = Bitmap->Height();
    // An empty bitmap would never advance the tiles.
    if (width <= 0 || height <= 0)
        return;
    for (int y = Rect.Top; y < Rect.Bottom; y += height) {
        for (int x = Rect.Left; x < Rect.Right; x += width) {
            // The last column and row are cut, not squeezed, because source and destination get
            // the same size: a 10-pixel bitmap over 25 pixels gives widths 10, 10 and 5.
            const int w = std::min(width, int(Rect.Right) - x);
            const int h = std::min(height, int(Rect.Bottom) - y);
            DrawMaskedBitmap(Canvas, Bitmap, TRect(x, y, x + w, y + h), TRect(0, 0, w, h), TransparentColor);
        }
    }
}

void FlipBitmapVertically(TBitmap* Bitmap)
{
    const int width = Bitmap->Width();
    const int height = Bitmap->Height();
    TBitmap flipped;
    flipped.SetSize(width, height);
    HDC source = Bitmap->Canvas()->Handle();
    HDC dest = flipped.Canvas()->Handle();
    // Rows go to a second bitmap because writing in place would overwrite rows not yet read; with
    // height 3, row 0 lands on 2, 1 on 1 and 2 on 0.
    for (int y = 0; y < height; ++y)
        BitBlt(dest, 0, height - 1 - y, width, 1, source, 0, y, SRCCOPY);
    Bitmap->Assign(&flipped);
}
