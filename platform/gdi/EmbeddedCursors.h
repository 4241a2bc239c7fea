// Cursors compiled into a binary: the resource generator draws them as PNG pictures carrying their hot spot in
// the text "HotSpot" ("x,y"), and the binary compiles them in as Qt resources under ":/<folder>/<name>". A
// binary registers its folder once, under its own module, so that LoadCursorW(module, name) finds them.
#pragma once

#include <platform/win32/Types.h>

// Registers every picture of ":/<folder>/" as a cursor of `module`: a name made of digits as that number
// (MAKEINTRESOURCEW), any other name as the string. Returns how many were registered; a picture that does
// not decode is skipped.
TOVARI_EXPORT int RegisterEmbeddedCursors(HINSTANCE module, const char16_t* folder);
