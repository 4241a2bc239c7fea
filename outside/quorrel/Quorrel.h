// The bitmap library's free functions: GDI+ start-up, the stretch quality and picture fitting.
#pragma once

#include <outside/quorrel/CBitMapEx.h>

extern "C" {
// Starts GDI+ (and, on the main thread of a process without one, the Qt application object that text
// needs); nonzero when GDI+ is ready. Call on the main thread at start-up; a second call only answers.
TOVARI_EXPORT BOOL InitGdiPlusFunctions();
// Shuts GDI+ down after the last user; call on the thread that started it.
TOVARI_EXPORT void UnInitGdiPlusFunctions();
// The GDI+ interpolation mode of CBitMapEx::Stretch and StretchEx: 1 low quality (nearest pixel),
// 2 high quality, 3 bilinear. Set while nothing is being drawn.
TOVARI_EXPORT extern int g_interpolationMode;
}

// Fits a picture of pictureWidth x pictureHeight into the view rectangle (x, y, width, height), in place:
// the largest rectangle of the picture's aspect that fits, never larger than the picture itself, centred,
// sizes rounded to nearest and at least 1. Sizes of 0 or less leave the rectangle unchanged.
TOVARI_EXPORT void AdjustPhotoScale(INT* x, INT* y, INT* width, INT* height, INT pictureWidth, INT pictureHeight);
