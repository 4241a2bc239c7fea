// Colour items (a solid colour, two- and three-colour gradients) and the checkered background that previews
// show under transparent pictures.
//
// The exports run on the caller's thread; the colour-media work bitmap (Begin/Redraw/EndDrawColorMedia) is
// used by one caller at a time.
#pragma once

#include <engine/records/ProjectRecords.h>
#include <outside/quorrel/CBitMapEx.h>

// Clears the bitmap and draws the colour item over it: 0 = drawn (a blank item, type 10, draws nothing);
// E_FAIL for another type, a bitmap without pixels or no colour record (logged once).
HRESULT DrawColorRec(ColorRec* color, CBitMapEx* bitmap, int type);

extern "C" {
// Draws colour item `type` (11 solid, 12 two colours, 13 three colours) over (0, 0, width, height); other
// types draw nothing. The status of the fill; InvalidParameter for another type, no record or a style whose
// geometry is above 5.
TOVARI_EXPORT Gdiplus::Status DrawColorMediaEx(Gdiplus::Graphics* graphics, int width, int height, int type,
                                               ColorRec* color);
// DrawColorMediaEx over the whole bitmap.
TOVARI_EXPORT Gdiplus::Status DrawColorMediaEx2(CBitMapEx* bitmap, int type, ColorRec* color);
// DrawColorMediaEx on the device context.
TOVARI_EXPORT Gdiplus::Status DrawColorMedia(HDC hdc, int width, int height, int type, ColorRec* color);
// Draws the item into a new width x height bitmap without alpha and saves it as a JPEG file. 1 = saved.
TOVARI_EXPORT int SaveColorMediaAsPicture(int width, int height, int type, ColorRec* color, const WCHAR* path);
// Makes the colour-media work bitmap (32 bits, no alpha) of width x height. 1 = made.
TOVARI_EXPORT int BeginDrawColorMedia(int width, int height);
// Releases the colour-media work bitmap.
TOVARI_EXPORT void EndDrawColorMedia();
// Draws the checkered background and the colour item into the work bitmap, then the bitmap at (0, 0) of the
// device context. Does nothing without a work bitmap (no BeginDrawColorMedia).
TOVARI_EXPORT void RedrawColorMedia(HDC hdc, int type, ColorRec* color);
// The checkered background over (0, 0, width, height), or over the whole bitmap.
TOVARI_EXPORT Gdiplus::Status DrawBackgroundGrid(HDC hdc, int width, int height);
TOVARI_EXPORT Gdiplus::Status DrawBackgroundGridEx(Gdiplus::Graphics* graphics, int width, int height);
TOVARI_EXPORT Gdiplus::Status DrawBackgroundGridEx2(CBitMapEx* bitmap);
}
