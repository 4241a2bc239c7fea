// Window geometry, stacking, showing and enabling, with the messages Windows sends about them.
#include <platform/win32/Errors.h>
#include <platform/win32/KernelObject.h>
#include <platform/win32/SystemMetrics.h>
#include <platform/win32/WindowEndpoint.h>
#include <platform/win32/WindowInternal.h>

#include <algorithm>

namespace win32 {
namespace {

// Moves between a window's own coordinates and those its rectangle is given in.
RECT Offset(RECT rect, int dx, int dy)
{
    return RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// Right and bottom lie just outside the rectangle: left 10 and right 110 make a width of 100.
int Width(const RECT& rect)
{
    return rect.right - rect.left;
}

int Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

// Puts the window among its siblings: on top, at the bottom, or just under `insert_after`. Under the lock.
void RestackLocked(WindowObject& window, HWND insert_after)
{
    // Ordered from bottom to top, so the front of the list is the lowest window.
    std::vector<std::shared_ptr<WindowObject>> siblings =
        ChildrenLocked((window.style & WS_CHILD) ? window.parent : nullptr);
    // Taken out first and put back below, so that the window is in the list once.
    std::erase_if(siblings, [&](const auto& other) { return other.get() == &window; });
    auto self = FindLocked(window.hwnd);
    if (insert_after == HWND_BOTTOM) {
        siblings.insert(siblings.begin(), self);
    } else if (insert_after == HWND_TOP || insert_after == HWND_TOPMOST || insert_after == HWND_NOTOPMOST) {
        siblings.push_back(self);
    } else {
        // Inserting before the found entry places the window directly under it: in A, B, C,
        // putting D after B gives A, D, B, C. If insert_after is not a sibling, the window goes on
        // top.
        auto above = std::find_if(siblings.begin(), siblings.end(),
                                  [&](const auto& other) { return other->hwnd == insert_after; });
        siblings.insert(above == siblings.end() ? siblings.end() : above, self);
    }
    // Topmost windows stay above the others.
    std::stable_partition(siblings.begin(), siblings.end(),
                          [](const auto& other) { return !(other->ex_style & WS_EX_TOPMOST); });
    // Numbered afresh from 1 at each restack. The values matter among siblings only, as
    // ChildrenLocked sorts one parent's windows at a time.
    int64_t z = 1;
    for (const auto& sibling : siblings)
        sibling->z = z++;
}

} // namespace

// In the window's own coordinates, worked out from the insets kept in nc_insets. A 100 by 50
// window with insets 2, 2, 18, 2 gives {2, 2, 82, 48}. Insets larger than the window yield an
// empty rectangle, not an inverted one.
RECT ClientOf(WindowObject& window)
{
    const RECT place = GeometryOf(window);
    const RECT& insets = window.nc_insets;
    const int width = Width(place);
    const int height = Height(place);
    const int left = std::clamp<int>(insets.left, 0, width);
    const int top = std::clamp<int>(insets.top, 0, height);
    return RECT{left, top, std::max(left, width - insets.right), std::max(top, height - insets.bottom)};
}

// Climbs through the parents by recursion. A child at (10, 20) in a parent at (100, 100) whose
// client area starts at (1, 1) has its origin at (111, 121). If the parent is no longer found, the
// child's place is taken as it stands. The caller holds the table's lock.
POINT ScreenOriginLocked(WindowObject& window)
{
    const RECT place = GeometryOf(window);
    POINT origin{place.left, place.top};
    // An owned popup is placed on the screen; only a child lies in its parent's client area.
    if (window.parent && (window.style & WS_CHILD)) {
        if (std::shared_ptr<WindowObject> parent = FindLocked(window.parent)) {
            const POINT above = ScreenOriginLocked(*parent);
            origin.x += above.x + ClientOf(*parent).left;
            origin.y += above.y + ClientOf(*parent).top;
        }
    }
    return origin;
}

// Bottom to top, by z. A null parent stands for the desktop and gives the top-level windows, among
// them owned popups, whose parent is not a container. Message-only windows are left out. The
// caller holds the table's lock.
std::vector<std::shared_ptr<WindowObject>> ChildrenLocked(HWND parent)
{
    std::vector<std::shared_ptr<WindowObject>> children;
    for (const auto& [slot, window] : Table().windows) {
        const HWND container = (window->style & WS_CHILD) ? window->parent : nullptr;
        if (container == parent && !window->message_only)
            children.push_back(window);
    }
    std::stable_sort(children.begin(), children.end(), [](const auto& a, const auto& b) { return a->z < b->z; });
    return children;
}

// Stays in the coordinates of window_rect. The edges add up: a 100 by 100 child at the origin with
// WS_BORDER and WS_EX_CLIENTEDGE loses 1 + 2 on each side, which leaves {3, 3, 97, 97}.
RECT DefaultClientRect(const RECT& window_rect, DWORD style, DWORD ex_style, bool child)
{
    RECT client = window_rect;
    const auto inset = [&client](int by) {
        client.left += by;
        client.top += by;
        client.right -= by;
        client.bottom -= by;
    };
    // A top-level window's caption and sizing frame are the window manager's, outside its rectangle.
    if ((style & WS_BORDER) && (child || !(style & (WS_DLGFRAME | WS_THICKFRAME))))
        inset(1);
    if (ex_style & WS_EX_CLIENTEDGE)
        inset(2);
    if (ex_style & WS_EX_STATICEDGE)
        inset(1);
    if (style & WS_VSCROLL)
        client.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        client.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // A window smaller than its frame gets an empty client area instead of a negative one.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

// Asks the window procedure, through WM_NCCALCSIZE, where the client area lies and stores the
// answer as insets. The lock is released around the message, because the procedure may call
// functions that take it.
void RecalculateClient(HWND hwnd)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return;
    NCCALCSIZE_PARAMS params{};
    WINDOWPOS position{};
    {
        std::lock_guard guard(Table().lock);
        const RECT place = GeometryOf(*window);
        // On the way in, the first rectangle is the window's new place, the second its old place
        // and the third its old client area; on return the first holds the new client area.
        params.rgrc[0] = place;
        params.rgrc[1] = place;
        params.rgrc[2] = Offset(ClientOf(*window), place.left, place.top);
        position = WINDOWPOS{hwnd, nullptr, place.left, place.top, Width(place), Height(place), 0};
    }
    params.lppos = &position;
    SendMessageW(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    // Surfaces are collected under the lock and moved after its release; the shared pointers keep
    // them alive in between.
    std::vector<std::shared_ptr<WindowSurface>> children;
    {
        std::lock_guard guard(Table().lock);
        const RECT place = GeometryOf(*window);
        RECT client = Offset(params.rgrc[0], -place.left, -place.top);
        // A procedure's answer stays within the window.
        client.left = std::clamp<LONG>(client.left, 0, Width(place));
        client.top = std::clamp<LONG>(client.top, 0, Height(place));
        client.right = std::clamp<LONG>(client.right, client.left, Width(place));
        client.bottom = std::clamp<LONG>(client.bottom, client.top, Height(place));
        // Compared before nc_insets is overwritten in the next step. A change at the right or
        // bottom edge alone does not move the children.
        const bool origin_moved = client.left != window->nc_insets.left || client.top != window->nc_insets.top;
        // Kept as distances from the edges, not as a rectangle: with a width of 100 and
        // client.right at 82, the right inset is 18. ClientOf can therefore still give an answer
        // after a resize, before the procedure has been asked again.
        window->nc_insets = RECT{client.left, client.top, Width(place) - client.right, Height(place) - client.bottom};
        if (origin_moved) {
            for (const auto& child : ChildrenLocked(hwnd)) {
                if (child->surface && (child->style & WS_CHILD))
                    children.push_back(child->surface);
            }
        }
    }
    // Children lie in the client area: where it starts moved, so do they on the screen.
    for (const auto& child : children)
        child->setGeometry(child->geometry());
}

} // namespace win32

using namespace win32;

namespace {

// The window, when there is one and somewhere to put the answer (ERROR_INVALID_PARAMETER otherwise).
std::shared_ptr<WindowObject> FindFor(HWND hwnd, const void* answer)
{
    // A missing window is left to the caller as a null result; the null-pointer error is set only
    // for a window that exists.
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (window && !answer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return window;
}

} // namespace

// The client area starts at (0, 0) by definition, so only its size carries information.
BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    std::shared_ptr<WindowObject> window = FindFor(hwnd, rect);
    if (!window)
        return FALSE;
    std::lock_guard guard(Table().lock);
    *rect = RECT{0, 0, Width(ClientOf(*window)), Height(ClientOf(*window))};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    std::shared_ptr<WindowObject> window = FindFor(hwnd, rect);
    if (!window)
        return FALSE;
    std::lock_guard guard(Table().lock);
    // A child's stored rectangle is relative to its parent's client area, so the screen position
    // has to be computed; only the size is taken from the rectangle.
    const POINT origin = ScreenOriginLocked(*window);
    const RECT place = GeometryOf(*window);
    *rect = RECT{origin.x, origin.y, origin.x + Width(place), origin.y + Height(place)};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point)
{
    std::shared_ptr<WindowObject> window = FindFor(hwnd, point);
    if (!window)
        return FALSE;
    std::lock_guard guard(Table().lock);
    const POINT origin = ScreenOriginLocked(*window);
    // The client area starts at the window's origin plus its left and top insets: with an origin
    // of (111, 121) and insets of 2, the point (0, 0) becomes (113, 123).
    point->x += origin.x + ClientOf(*window).left;
    point->y += origin.y + ClientOf(*window).top;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point)
{
    std::shared_ptr<WindowObject> window = FindFor(hwnd, point);
    if (!window)
        return FALSE;
    std::lock_guard guard(Table().lock);
    const POINT origin = ScreenOriginLocked(*window);
    // Subtracts exactly what ClientToScreen adds.
    point->x -= origin.x + ClientOf(*window).left;
    point->y -= origin.y + ClientOf(*window).top;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    // A single zero point goes from one client area to the screen and on to the other, and what
    // comes out is the shift for all points. With client origins at (100, 50) and (30, 20) it is
    // (70, 30). A null window stands for the screen and leaves out its step.
    POINT offset{0, 0};
    if (from && !ClientToScreen(from, &offset))
        return 0;
    if (to && !ScreenToClient(to, &offset))
        return 0;
    // With null points the caller still gets the shift in the return value.
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += offset.x;
        points[i].y += offset.y;
    }
    // A shift of (0, 0) also returns 0, so the last error is cleared to tell it from a failure.
    SetLastError(ERROR_SUCCESS);
    // x goes into the low 16 bits and y into the high 16: (70, 30) gives 0x001E0046.
    return MAKELONG(offset.x, offset.y);
}

// Goes down one level per round: it looks for the topmost top-level window under the point, then
// for its topmost child there, until no child is hit. The lock is held throughout, so the tree
// cannot change on the way.
HWND WindowFromPoint(POINT point)
{
    std::lock_guard guard(Table().lock);
    HWND found = nullptr;
    HWND parent = nullptr;
    for (;;) {
        HWND hit = nullptr;
        std::vector<std::shared_ptr<WindowObject>> children = ChildrenLocked(parent);
        // Walked backwards, because ChildrenLocked lists the lowest window first.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            WindowObject& window = **it;
            // The surface knows the actual state; the stored flag serves windows that have none.
            const bool visible = window.surface ? window.surface->isVisible() : window.visible;
            // A disabled child is passed over, so that its parent is hit instead. A disabled
            // top-level window is still found.
            if (!visible || (parent && (window.style & WS_DISABLED)))
                continue;
            // A layered window that is transparent lets the mouse through to what lies under it.
            if ((window.ex_style & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT))
                continue;
            const POINT origin = ScreenOriginLocked(window);
            const RECT place = GeometryOf(window);
            // Relative to the window's corner, which is also how the shape is tested. The right
            // and bottom edges do not belong to the window.
            const int x = point.x - origin.x;
            const int y = point.y - origin.y;
            if (x < 0 || y < 0 || x >= Width(place) || y >= Height(place))
                continue;
            if (window.shape && !window.shape->contains(x, y))
                continue;
            hit = window.hwnd;
            break;
        }
        // The deepest window hit so far is the answer, or null if no top-level window lies under
        // the point.
        if (!hit)
            return found;
        found = hit;
        parent = hit;
    }
}

BOOL ShowWindow(HWND hwnd, int command)
{
    // A window of another process is shown there. The result is its earlier visibility, so FALSE
    // can mean either that it was hidden or that the call failed.
    if (!IsWindowOfThisProcess(hwnd) && ProcessOfWindow(hwnd)) {
        BOOL was_visible = FALSE;
        return ShowRemoteWindow(hwnd, command, &was_visible) ? was_visible : FALSE;
    }
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return FALSE;
    // Minimizing counts as hiding for the visibility flag and for WM_SHOWWINDOW; the surface still
    // receives the exact command.
    const bool show =
        command != SW_HIDE && command != SW_MINIMIZE && command != SW_SHOWMINNOACTIVE && command != SW_SHOWMINIMIZED;
    std::shared_ptr<WindowSurface> surface;
    bool was_visible = false;
    HWND parent = nullptr;
    RECT place{};
    {
        // What is needed later is copied under the lock, since the messages and surface calls
        // below run without it.
        std::lock_guard guard(Table().lock);
        surface = window->surface;
        was_visible = surface ? surface->isVisible() : window->visible;
        window->visible = show;
        parent = window->parent;
        place = GeometryOf(*window);
    }
    // Sent when the visibility changes, and before the surface acts on the command.
    if (was_visible != show)
        SendMessageW(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    // Called even without a change in visibility, because a command such as SW_SHOWMAXIMIZED also
    // matters to a window already on show.
    if (surface)
        surface->showCommand(command);
    if (was_visible != show) {
        if (show) {
            RedrawWindowArea(hwnd, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASENOW);
        } else if (parent && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD)) {
            // What the window covered is the parent's to paint again.
            const Region uncovered(place);
            RedrawWindowArea(parent, &uncovered, RDW_INVALIDATE | RDW_ERASE);
        }
        SchedulePaint(window);
    }
    // As with the Windows function, the result is the earlier visibility, not success.
    return was_visible ? TRUE : FALSE;
}

// Runs in a fixed order: WM_WINDOWPOSCHANGING, the table, the surfaces, the client area,
// repainting, WM_WINDOWPOSCHANGED, and last showing or hiding. The lock is held for the table
// steps but not while messages are sent or surfaces called.
BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int width, int height, UINT flags)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return FALSE;
    WINDOWPOS position{};
    RECT old_place{};
    RECT old_client{};
    {
        std::lock_guard guard(Table().lock);
        old_place = GeometryOf(*window);
        old_client = ClientOf(*window);
        position = WINDOWPOS{hwnd, insert_after, x, y, width, height, flags};
        // Values the caller wants left alone are replaced by the current ones, so the procedure
        // sees real numbers and the steps below need not look at these two flags.
        if (flags & SWP_NOMOVE) {
            position.x = old_place.left;
            position.y = old_place.top;
        }
        if (flags & SWP_NOSIZE) {
            position.cx = Width(old_place);
            position.cy = Height(old_place);
        }
    }
    // The procedure may change the position, so the code below works from the structure and its
    // flags. Showing and hiding at the end go by the caller's own flags.
    if (!(flags & SWP_NOSENDCHANGING))
        SendMessageW(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
    // A negative width or height becomes 0.
    const RECT place{position.x, position.y, position.x + std::max(position.cx, 0),
                     position.y + std::max(position.cy, 0)};
    const bool moved = place.left != old_place.left || place.top != old_place.top;
    const bool sized = Width(place) != Width(old_place) || Height(place) != Height(old_place);
    std::shared_ptr<WindowSurface> surface;
    // Filled from bottom to top. Raising the surfaces in that order leaves the last one on top and
    // so repeats the table's stacking on the screen.
    std::vector<std::shared_ptr<WindowSurface>> restacked;
    {
        std::lock_guard guard(Table().lock);
        surface = window->surface;
        window->rect = place;
        if (!(position.flags & SWP_NOZORDER)) {
            // The topmost bit must be right before RestackLocked runs, as that function sorts by
            // it.
            if (position.hwndInsertAfter == HWND_TOPMOST)
                window->ex_style |= WS_EX_TOPMOST;
            else if (position.hwndInsertAfter == HWND_NOTOPMOST)
                window->ex_style &= ~WS_EX_TOPMOST;
            RestackLocked(*window, position.hwndInsertAfter);
            for (const auto& sibling : ChildrenLocked((window->style & WS_CHILD) ? window->parent : nullptr)) {
                if (sibling->surface)
                    restacked.push_back(sibling->surface);
            }
        }
    }
    if (surface && (moved || sized))
        surface->setGeometry(place);
    for (const auto& sibling : restacked)
        sibling->raise();
    if (surface && !(position.flags & SWP_NOZORDER))
        surface->setTopmost(position.hwndInsertAfter == HWND_TOPMOST ||
                            (position.hwndInsertAfter != HWND_NOTOPMOST && (window->ex_style & WS_EX_TOPMOST)));
    // Needs the new rectangle, which is already in the table here. SWP_FRAMECHANGED asks the
    // procedure again even if the size is the same.
    if (sized || (position.flags & SWP_FRAMECHANGED)) {
        RecalculateClient(hwnd);
        if (surface)
            surface->scrollBarsChanged();
    }
    RECT new_client{};
    UINT class_style = 0;
    {
        std::lock_guard guard(Table().lock);
        new_client = ClientOf(*window);
        class_style = window->class_style;
    }
    if (!(position.flags & SWP_NOREDRAW) && (sized || (position.flags & SWP_FRAMECHANGED))) {
        // Everything is repainted if the window class asks for it on a change of width or height,
        // or if the client area's origin moved, because the old pixels would then sit in the wrong
        // place.
        const bool whole = ((class_style & CS_HREDRAW) && Width(new_client) != Width(old_client)) ||
                           ((class_style & CS_VREDRAW) && Height(new_client) != Height(old_client)) ||
                           new_client.left != old_client.left || new_client.top != old_client.top;
        // Otherwise, growing from 100 by 50 to 120 by 50 repaints x from 100 to 120; shrinking
        // leaves no strip at all.
        if (whole) {
            RedrawWindowArea(hwnd, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        } else {
            // The pixels both sizes hold stay; only the new strips are to be painted.
            const Region strips = Region(RECT{0, 0, Width(new_client), Height(new_client)})
                                      .subtracted(Region(RECT{0, 0, Width(old_client), Height(old_client)}));
            RedrawWindowArea(hwnd, &strips, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        }
    }
    // Comes after the table, the surfaces and the client area are up to date, so a procedure that
    // asks for its size here gets the new one.
    SendMessageW(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    // Left to the end, so that the window appears in its final place. SW_SHOWNA shows it without
    // activating it.
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    // insert_after is null but has no effect, because SWP_NOZORDER keeps the stacking as it is.
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return FALSE;
    bool was_disabled = false;
    {
        std::lock_guard guard(Table().lock);
        was_disabled = (window->style & WS_DISABLED) != 0;
        if (enable)
            window->style &= ~WS_DISABLED;
        else
            window->style |= WS_DISABLED;
    }
    // Already in the wanted state, so no message is sent. Enabling an enabled window compares
    // false with false and returns here.
    if (was_disabled == !enable)
        return was_disabled ? TRUE : FALSE;
    // Called before WM_ENABLE, with the style bit already set.
    if (!enable)
        WindowDisabled(hwnd);
    SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    // Tells whether the window was disabled before, not whether the call succeeded.
    return was_disabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return FALSE;
    std::lock_guard guard(Table().lock);
    // Looks at the window's own style; a disabled parent does not show here.
    return (window->style & WS_DISABLED) ? FALSE : TRUE;
}

BOOL SetWindowShape(HWND hwnd, const Region* shape)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return FALSE;
    std::shared_ptr<WindowSurface> surface;
    {
        std::lock_guard guard(Table().lock);
        // Keeps a copy, so the caller's region need not live on. Null removes the shape, and the
        // full rectangle counts again in WindowFromPoint.
        window->shape = shape ? std::optional<Region>(*shape) : std::nullopt;
        surface = window->surface;
    }
    // Told after the lock is released, like the other surface calls here.
    if (surface)
        surface->shapeChanged();
    return TRUE;
}

bool GetWindowShape(HWND hwnd, Region* shape)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return false;
    std::lock_guard guard(Table().lock);
    // False means that the window has no shape; a caller that just wants to know this may pass
    // null for the answer.
    if (!window->shape)
        return false;
    if (shape)
        *shape = *window->shape;
    return true;
}

BOOL SetWindowLayering(HWND hwnd, const WindowLayering& layering)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return FALSE;
    std::shared_ptr<WindowSurface> surface;
    {
        std::lock_guard guard(Table().lock);
        // WS_EX_LAYERED has to be set beforehand; this call does not add it.
        if (!(window->ex_style & WS_EX_LAYERED)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        window->layering = layering;
        surface = window->surface;
    }
    if (surface)
        surface->layeringChanged();
    return TRUE;
}

// The values are copied out even for a window without WS_EX_LAYERED, but they apply only when the
// result is true.
bool GetWindowLayering(HWND hwnd, WindowLayering* layering)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window || !layering)
        return false;
    std::lock_guard guard(Table().lock);
    *layering = window->layering;
    return (window->ex_style & WS_EX_LAYERED) != 0;
}
