// Colour items (a solid colour, two- and three-colour gradients) and the checkered background that previews
// show under transparent pictures.
//
// The exports run on the caller's thread; the colour-media work bitmap (Begin/Redraw/EndDrawColorMedia) is
// used by one caller at a time.
#pragma once

#include <engine/records/ProjectRecords.h>
#include <engine/render/RenderExports.h>
#include <outside/quorrel/CBitMapEx.h>

// Clears the bitmap and draws the colour item over it: 0 = drawn (a blank item, type 10, draws nothing);
// E_FAIL for another type, a bitmap without pixels or no colour record (logged once).
HRESULT DrawColorRec(ColorRec* color, CBitMapEx* bitmap, int type);
