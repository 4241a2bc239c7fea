/*
 * Converts points between a rotated document and its unrotated picture; the two point functions
 * undo each other when given the same rotation and size.
 */
#include <pictureeditor/Rotation.h>

bool IsQuarterTurn(int rotation)
{
    return rotation == 90 || rotation == 270;
}

POINT UnrotatedToDocument(POINT point, int rotation, int width, int height)
{
    // With a 200 x 300 document and rotation 90, (10, 20) goes to (200 - 20, 10) = (180, 10), and
    // DocumentToUnrotated brings it back as (10, 200 - 180).
    switch (rotation) {
    case 90:
        return {width - point.y, point.x};
    case 180:
        return {width - point.x, height - point.y};
    case 270:
        return {point.y, height - point.x};
    default:
        return point;
    }
}

POINT DocumentToUnrotated(POINT point, int rotation, int width, int height)
{
    switch (rotation) {
    case 90:
        return {point.y, width - point.x};
    case 180:
        return {width - point.x, height - point.y};
    case 270:
        return {height - point.y, point.x};
    default:
        return point;
    }
}

SIZE UnrotatedSize(int rotation, int width, int height)
{
    return IsQuarterTurn(rotation) ? SIZE{height, width} : SIZE{width, height};
}
