// Update regions and the paint sequence: invalidation adds to a window's update region, its thread's queue
// then offers WM_PAINT when nothing else is posted, and BeginPaint (in the canvas) takes the region over.
#include <platform/win32/Errors.h>
#include <platform/win32/KernelObject.h>
#include <platform/win32/WindowInternal.h>

#include <atomic>
#include <utility>

namespace win32 {
namespace {

// Null until SetDefaultPaintProc is called; CallDefaultPaint then answers by itself. Atomic, since
// it is read and replaced without a lock.
std::atomic<DefaultPaintProc> s_defaultPaint{nullptr};

// Whether the window and all its parents are shown. Under the table lock.
bool ShownLocked(WindowObject& window)
{
    for (WindowObject* at = &window; at;) {
        const bool visible = at->surface ? at->surface->isVisible() : at->visible;
        if (!visible)
            return false;
        // A window without WS_CHILD ends the walk as shown: its parent's visibility does not count
        // for it.
        if (!at->parent || !(at->style & WS_CHILD))
            return true;
        std::shared_ptr<WindowObject> parent = FindLocked(at->parent);
        // `parent` lets go at the end of this pass while `at` is used in the next, so the table
        // lock must be held for the whole walk.
        at = parent.get();
    }
    // A parent that is not found in the table counts as shown.
    return true;
}

} // namespace

// Brings the queue's paint entry in line with the window's state, so it has to follow each change
// to the update region or the frame flag. A hidden window keeps its region but loses its entry.
// The table lock is released before the wait lock is taken; the two are not held together here.
void SchedulePaint(const std::shared_ptr<WindowObject>& window)
{
    bool pending = false;
    {
        std::lock_guard guard(Table().lock);
        pending = (!window->update.empty() || window->update_frame) && ShownLocked(*window);
    }
    std::lock_guard guard(WaitLock());
    if (pending)
        window->queue->addPaintLocked(window->hwnd);
    else
        window->queue->removePaintLocked(window->hwnd);
}

// The frame and the background now, the update region left to WM_PAINT.
void EraseNow(const std::shared_ptr<WindowObject>& window)
{
    bool frame = false;
    bool erase = false;
    {
        std::lock_guard guard(Table().lock);
        // The flags are cleared before the messages go out, so a call made from inside the
        // window's procedure does not send them again.
        frame = std::exchange(window->update_frame, false);
        erase = std::exchange(window->update_erase, false);
    }
    SchedulePaint(window);
    if (frame)
        SendMessageW(window->hwnd, WM_NCPAINT, 1, 0);
    if (erase)
        CallDefaultPaint(window->hwnd, WM_ERASEBKGND, 0, -1); // -1: erase the update region through a DC of ours
}

bool HasPaintPending(WindowObject& window)
{
    std::lock_guard guard(Table().lock);
    return !window.update.empty() || window.update_frame;
}

LRESULT CallDefaultPaint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const DefaultPaintProc proc = s_defaultPaint.load())
        return proc(hwnd, message, wParam, lParam);
    // With no procedure set, validating the whole client area stops the queue from offering the
    // same WM_PAINT again.
    if (message == WM_PAINT)
        ValidateRect(hwnd, nullptr);
    return 0;
}

} // namespace win32

using namespace win32;

void SetDefaultPaintProc(DefaultPaintProc proc)
{
    s_defaultPaint = proc;
}

BOOL RedrawWindowArea(HWND hwnd, const Region* area, UINT flags)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return FALSE;
    std::vector<std::pair<HWND, Region>> children;
    {
        std::lock_guard guard(Table().lock);
        const RECT client{0, 0, ClientOf(*window).right - ClientOf(*window).left,
                          ClientOf(*window).bottom - ClientOf(*window).top};
        // Client coordinates start at 0,0, and what lies outside the client area is dropped. A
        // null `area` means all of it.
        const Region region = (area ? *area : Region(client)).intersected(Region(client));
        if (flags & RDW_INVALIDATE) {
            window->update = window->update.united(region);
            if (flags & RDW_ERASE)
                window->update_erase = true;
            if (flags & RDW_FRAME)
                window->update_frame = true;
        } else if (flags & RDW_VALIDATE) {
            window->update = window->update.subtracted(region);
            if (flags & RDW_NOERASE)
                window->update_erase = false;
            if (flags & RDW_NOFRAME)
                window->update_frame = false;
            // With nothing left to paint there is nothing to erase; a pending frame stays, as it
            // lies outside the client area.
            if (window->update.empty())
                window->update_erase = false;
        }
        // Children are only collected here, because the recursive calls below take the table lock
        // themselves.
        if (flags & RDW_ALLCHILDREN) {
            for (const auto& [slot, other] : Table().windows) {
                if (other->parent != hwnd || !(other->style & WS_CHILD))
                    continue;
                const RECT place = GeometryOf(*other);
                Region mapped = region;
                // From this window's client coordinates to the child's: for a child at x 30 whose
                // client area begins 2 pixels in, x 40 becomes 8.
                mapped.offset(-(place.left + ClientOf(*other).left), -(place.top + ClientOf(*other).top));
                children.emplace_back(other->hwnd, std::move(mapped));
            }
        }
    }
    SchedulePaint(window);
    for (auto& [child, mapped] : children)
        RedrawWindowArea(child, area ? &mapped : nullptr, flags);
    if (flags & RDW_UPDATENOW) {
        UpdateWindow(hwnd);
    } else if (flags & RDW_ERASENOW) {
        EraseNow(window);
    }
    return TRUE;
}

BOOL TakeUpdateRegion(HWND hwnd, Region* update, bool* erase, bool* frame)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return FALSE;
    {
        std::lock_guard guard(Table().lock);
        if (update)
            *update = window->update;
        if (erase)
            *erase = window->update_erase;
        if (frame)
            *frame = window->update_frame;
        // Copied and cleared under one hold of the lock: an invalidation from another thread is
        // either in the copy or stays for the next paint.
        window->update = Region();
        window->update_erase = false;
        window->update_frame = false;
    }
    SchedulePaint(window);
    return TRUE;
}

BOOL GetUpdateRegion(HWND hwnd, Region* update)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window || !update)
        return FALSE;
    std::lock_guard guard(Table().lock);
    *update = window->update;
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    if (!hwnd) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const Region area = rect ? Region(*rect) : Region();
    // Null and an empty region differ: null stands for the whole client area, an empty region for
    // nothing.
    return RedrawWindowArea(hwnd, rect ? &area : nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    const Region area = rect ? Region(*rect) : Region();
    return RedrawWindowArea(hwnd, rect ? &area : nullptr, RDW_VALIDATE);
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase)
{
    Region update;
    if (!GetUpdateRegion(hwnd, &update))
        return FALSE;
    if (rect)
        *rect = update.bounds();
    // `update` is a copy, so the result below tells what was pending before the erase.
    if (erase && !update.empty()) {
        if (std::shared_ptr<WindowObject> window = Find(hwnd))
            EraseNow(window);
    }
    return update.empty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hwnd)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return FALSE;
    // Sent straight to the procedure, without waiting for the queue to offer WM_PAINT.
    if (HasPaintPending(*window))
        SendMessageW(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}
