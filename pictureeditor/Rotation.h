// Where a point of the unrotated picture lies in a document whose picture file was rotated, and back. W and H
// are the document's source size; for 90 and 270 the unrotated picture is H wide and W high. Other rotations
// leave points where they are.
#pragma once

#include <platform/win32/Types.h>

POINT UnrotatedToDocument(POINT point, int rotation, int width, int height);
POINT DocumentToUnrotated(POINT point, int rotation, int width, int height);
// The unrotated picture's size.
SIZE UnrotatedSize(int rotation, int width, int height);
bool IsQuarterTurn(int rotation);
