// What the list and photo views share: the drag and automatic-scroll cursors in the screen's cursor table, the
// rectangle that fits a picture into a cell, and the parent's background under a control.
// GUI thread only.
#pragma once

#include <platform/vcl/TControl.h>
#include <platform/vcl/VclTypes.h>

// The program's five cursors, crDrag each until RegisterCursors found its picture.
TOVARI_EXPORT extern short crDragMulti;
TOVARI_EXPORT extern short crAutoScrollUp;
TOVARI_EXPORT extern short crAutoScrollDown;
TOVARI_EXPORT extern short crAutoScrollLeft;
TOVARI_EXPORT extern short crAutoScrollRight;

// The first cursor number still showing the default cursor: -3 down to -32768, then 1 up to 32767; 1 when none.
TOVARI_EXPORT short FindFreeCursorIndex();
// Puts the cursor into the screen's table at FindFreeCursorIndex and returns that number.
TOVARI_EXPORT short AddCursor(HCURSOR handle);
// Loads "DragMultiIcon", "AutoScrollUp", "AutoScrollDown", "AutoScrollLeft" and "AutoScrollRight" from the
// program's cursors and registers each that exists; once.
TOVARI_EXPORT void RegisterCursors();
// The module whose data and cursors are the program's pictures (the five cursors and "PhotoError"): this
// library, which carries them compiled in and registers them on the first call. Any thread.
TOVARI_EXPORT HINSTANCE PicturesModule();

// Where a Width x Height picture shows in Bounds: with Stretch (or Proportional and a picture larger than Bounds)
// it takes Bounds' size, keeping its shape with Proportional; it is always centred (Center changes nothing).
TOVARI_EXPORT TRect FitRect(const TRect& Bounds, int Width, int Height, bool Stretch, bool Proportional, bool Center);

class TWinControl;
// Paints the parent's background under `Control` into DC (the DC stays clipped to the control's bounds).
TOVARI_EXPORT void DrawParentImage(TControl* Control, HDC DC);
