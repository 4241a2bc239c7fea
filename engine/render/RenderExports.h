// The render layer's exports: stretched pictures, colour items and backgrounds, and the picture filters'
// workbench; with the render bitmaps they draw into.
//
// Unless a function says otherwise it runs on the GUI thread, the thread that called InitPictrelle, and reports
// its failures in the engine's log.
#pragma once

#include <engine/records/ProjectRecords.h>
#include <engine/render/GlobalParam.h>
#include <outside/quorrel/CBitMapEx.h>
#include <platform/base/Export.h>
#include <platform/win32/Types.h>

#include <cstdint>

extern "C" {

// ---- Pictures ----

// Fills the stretch's rectangle (fractions of the source) for its mode: 0 fit, 1 centre at pixel scale,
// 2 fill, 3 stretch. A mode above 3 leaves the record as it is and gives 0; else 1.
TOVARI_EXPORT int SetStretchValue(StretchRec* stretch, FLOAT source_width, FLOAT source_height, FLOAT target_width,
                                  FLOAT target_height);
// SetStretchValue on the item's stretch with its own Width and Height as the source size.
TOVARI_EXPORT int SetStretchValueEx(MediaRec* media, FLOAT target_width, FLOAT target_height);
// The part of `source` that the stretch selects for dest's size, stretched over the whole of dest. 1 / 0.
TOVARI_EXPORT int StretchBitmap(CBitMapEx* dest, CBitMapEx* source, StretchRec* stretch);

// ---- Colour items and backgrounds ----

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

// ---- Picture filters ----

// The video bridge's frame callback for a clip: `mask` is the clip's mask picture (a Gdiplus::Image*) or 0,
// `filters` the item's FilterList* or 0. Filters the frame, then draws the mask picture over the whole of it.
// Always 0, so the bridge goes on.
TOVARI_EXPORT int ClipFilterCallback(CBitMapEx* frame, intptr_t mask, intptr_t filters);

// Loads the picture (page `frame` when above 0) fitted into a view_width x view_height view into the three
// workbench bitmaps. 1 = ok, 0 = failed (logged).
TOVARI_EXPORT int FilterPictureLoad(const WCHAR* path, int frame, int view_width, int view_height);
// The same from a bitmap; 0 when it has no pixels.
TOVARI_EXPORT int FilterPictureLoadEx(CBitMapEx* picture, int view_width, int view_height);
// RunFilterList over any bitmap.
TOVARI_EXPORT void FilterPictureUse(CBitMapEx* bitmap, FilterList* list);
// The loaded picture filtered by the list (none: unfiltered) becomes what is shown. The status of the last
// copy (0 = success).
TOVARI_EXPORT Gdiplus::Status FilterPictureApply(FilterList* list);
// What is shown goes back to the picture as loaded. The status of the last copy.
TOVARI_EXPORT Gdiplus::Status FilterPictureUndo();
// Draws what is shown at the draw position with a red 1-pixel frame along its edge.
TOVARI_EXPORT Gdiplus::Status FilterPictureDraw(HDC hdc);
// The draw position: the fitted picture's rectangle in the view.
TOVARI_EXPORT void FilterPictureGetDrawPosition(RECT* rect);
// The bitmap that is shown.
TOVARI_EXPORT CBitMapEx* FilterPictureGetBitmap();
// Loads the picture at its own size, filters it and saves it as a JPEG file. 1 = saved.
TOVARI_EXPORT int FilterPictureSaveAs(const WCHAR* path, int frame, const WCHAR* destination, FilterList* list);
// Releases the three workbench bitmaps.
TOVARI_EXPORT void FilterPictureFree();

} // extern "C"
