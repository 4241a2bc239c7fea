// Picture filters of the filter library applied to bitmaps: a media item's filter list run over a bitmap, the
// clip-frame callback that filters every decoded frame of a clip and lays its mask picture over it, and a
// small workbench (load a picture fitted into a view, try filters, apply, undo, draw, save a filtered copy).
//
// The workbench exports run on the caller's thread and share three engine bitmaps; ClipFilterCallback runs on
// a clip graph's streaming thread and touches only what it is given.
#pragma once

#include <engine/records/ProjectRecords.h>
#include <engine/render/RenderExports.h>
#include <outside/quorrel/CBitMapEx.h>

#include <cstdint>

// Runs every filter of the list over the bitmap, in list order. A record whose ID names no filter (0 is
// "None", or at or beyond the filter count) is skipped, as is a null record.
void RunFilterList(CBitMapEx* bitmap, const FilterList* list);
