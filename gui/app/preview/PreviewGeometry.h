// Where the preview's still goes: pure arithmetic, any thread.
#pragma once

#include <platform/win32/Types.h>

// A picture of `Width` x `Height` in an area of `AreaWidth` x `AreaHeight`: smaller in both directions, it keeps
// its size and is centred (halves cut down); otherwise it is scaled to fit keeping its aspect and centred along
// the other direction, every division rounded to the nearest, halves to even. {x, y, width, height}; a picture
// without pixels is placed as an empty rectangle at the area's centre.
RECT FitPicture(int Width, int Height, int AreaWidth, int AreaHeight);
