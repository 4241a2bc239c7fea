/*
 * Arithmetic on the caller's rectangles, with no state kept between calls. The functions check
 * their pointers before touching anything and leave through Refuse, which sets the last error; a
 * FALSE that is a plain answer leaves the last error as it was. IsRectEmpty differs and counts a
 * null pointer as empty. The functions that combine two rectangles finish reading both before they
 * store, so `result` may be the same object as `a` or `b`.
 */
#include <platform/win32/Errors.h>
#include <platform/win32/Rects.h>

#include <algorithm>

namespace {

bool Empty(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

BOOL Refuse()
{
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

} // namespace

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (!rect)
        return Refuse();
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect)
{
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT target, const RECT* source)
{
    if (!target || !source)
        return Refuse();
    *target = *source;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect)
{
    return !rect || Empty(*rect) ? TRUE : FALSE;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    if (!a || !b)
        return Refuse();
    // Compares the corners as they stand, so two empty rectangles with different corners are not
    // equal.
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom ? TRUE : FALSE;
}

BOOL PtInRect(const RECT* rect, POINT point)
{
    if (!rect)
        return Refuse();
    return point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom ? TRUE
                                                                                                            : FALSE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return Refuse();
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return Refuse();
    // A negative amount shrinks and is not clamped: columns 0 to 10 with dx -6 become 6 to 4,
    // which counts as empty.
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT result, const RECT* a, const RECT* b)
{
    if (!result || !a || !b)
        return Refuse();
    // For rectangles that lie apart this comes out inverted, and the test below turns it into
    // zeros: columns 0 to 10 and 20 to 30 give left 20, right 10.
    const RECT common{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                      std::min(a->bottom, b->bottom)};
    if (Empty(*a) || Empty(*b) || Empty(common)) {
        *result = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *result = common;
    return TRUE;
}

BOOL UnionRect(LPRECT result, const RECT* a, const RECT* b)
{
    if (!result || !a || !b)
        return Refuse();
    if (Empty(*a) && Empty(*b)) {
        *result = RECT{0, 0, 0, 0};
        return FALSE;
    }
    // An empty rectangle still has corners, which would stretch the box if they took part.
    if (Empty(*a))
        *result = *b;
    else if (Empty(*b))
        *result = *a;
    else
        *result = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                       std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL SubtractRect(LPRECT result, const RECT* a, const RECT* b)
{
    if (!result || !a || !b)
        return Refuse();
    RECT remaining = *a;
    RECT common{};
    if (IntersectRect(&common, a, b)) {
        // With a = (0, 0, 10, 10) and b = (0, 0, 10, 4) the common part has the full width and
        // starts at the top, so rows 4 to 10 remain. With b covering rows 4 to 6 neither edge
        // matches and a stays whole.
        const bool full_width = common.left == a->left && common.right == a->right;
        const bool full_height = common.top == a->top && common.bottom == a->bottom;
        if (full_width && full_height) {
            remaining = RECT{0, 0, 0, 0};
        } else if (full_width) {
            if (common.top == a->top)
                remaining.top = common.bottom;
            else if (common.bottom == a->bottom)
                remaining.bottom = common.top;
        } else if (full_height) {
            if (common.left == a->left)
                remaining.left = common.right;
            else if (common.right == a->right)
                remaining.right = common.left;
        }
    }
    *result = remaining;
    // Also catches an empty `a`, which skipped the cutting above.
    if (Empty(remaining)) {
        *result = RECT{0, 0, 0, 0};
        return FALSE;
    }
    return TRUE;
}
