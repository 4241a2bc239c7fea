// Bitmaps drawn without their transparent colour, tiled and flipped. GUI thread, inside a paint.
#pragma once

#include <platform/vcl/TBitmap.h>

// SourceRect of Bitmap stretched over DestRect; the pixels of TransparentColor (after stretching) are left out.
void StretchTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& DestRect, const TRect& SourceRect,
                              TColor TransparentColor);
void DrawMaskedBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& DestRect, const TRect& SourceRect,
                      TColor TransparentColor);
void DrawMaskedBitmapAt(TCanvas* Canvas, TBitmap* Bitmap, const TRect& DestRect, TColor TransparentColor);
// Tiles from Rect's top-left, row by row, each clipped to Rect; an empty bitmap tiles nothing.
void TileMaskedBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Rect, TColor TransparentColor);
// Row y becomes row Height - 1 - y.
void FlipBitmapVertically(TBitmap* Bitmap);
