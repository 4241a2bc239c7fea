// Picture filters of the filter library applied to bitmaps: a media item's filter list run over a bitmap, the
// clip-frame callback that filters every decoded frame of a clip and lays its mask picture over it, and a
// small workbench (load a picture fitted into a view, try filters, apply, undo, draw, save a filtered copy).
//
// The workbench exports run on the caller's thread and share three engine bitmaps; ClipFilterCallback runs on
// a clip graph's streaming thread and touches only what it is given.
#pragma once

#include <engine/records/ProjectRecords.h>
#include <outside/quorrel/CBitMapEx.h>

#include <cstdint>

// Runs every filter of the list over the bitmap, in list order. A record whose ID names no filter (0 is
// "None", or at or beyond the filter count) is skipped, as is a null record.
void RunFilterList(CBitMapEx* bitmap, const FilterList* list);

extern "C" {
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
}
