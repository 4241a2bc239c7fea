// The rectangle helpers. Rectangles are right- and bottom-exclusive; one with right <= left or
// bottom <= top is empty. Each returns FALSE with ERROR_INVALID_PARAMETER for a NULL pointer.
#pragma once

#include <platform/win32/Types.h>

extern "C" {
TOVARI_EXPORT BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
TOVARI_EXPORT BOOL SetRectEmpty(LPRECT rect);
TOVARI_EXPORT BOOL CopyRect(LPRECT target, const RECT* source);
TOVARI_EXPORT BOOL IsRectEmpty(const RECT* rect);
TOVARI_EXPORT BOOL EqualRect(const RECT* a, const RECT* b);
TOVARI_EXPORT BOOL PtInRect(const RECT* rect, POINT point);
TOVARI_EXPORT BOOL OffsetRect(LPRECT rect, int dx, int dy);
TOVARI_EXPORT BOOL InflateRect(LPRECT rect, int dx, int dy);
// The common part; FALSE and an empty (0, 0, 0, 0) result when there is none.
TOVARI_EXPORT BOOL IntersectRect(LPRECT result, const RECT* a, const RECT* b);
// The smallest rectangle holding both (an empty one counts for nothing); FALSE when both are empty.
TOVARI_EXPORT BOOL UnionRect(LPRECT result, const RECT* a, const RECT* b);
// a without b, when b cuts a whole side off a (otherwise a unchanged); FALSE when the result is empty.
TOVARI_EXPORT BOOL SubtractRect(LPRECT result, const RECT* a, const RECT* b);
}
