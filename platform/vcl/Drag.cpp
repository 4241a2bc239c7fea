// The framework's drag of a control: one drag at a time, the mouse captured by a hidden window that follows
// it, CM_DRAG to the control under it (enter, move, leave, drop), the control's drag images under the cursor
// from the moment the drag starts moving.
#include <platform/vcl/ExceptionGuard.h>
#include <platform/vcl/TDragImageList.h>
#include <platform/vcl/TMouse.h>
#include <platform/vcl/TScreen.h>
#include <platform/vcl/TWinControl.h>
#include <platform/win32/Input.h>

#include <cstdlib>

namespace {

// A null source means that no drag is running. Until the pointer passes the threshold, `active` is
// false and there is no target.
struct DragState {
    TControl* source = nullptr;
    bool active = false;
    TPoint start;
    int threshold = 5;
    TControl* target = nullptr;
    bool accepted = false;
};

DragState s_drag;
HWND s_window = nullptr;

void DragDone(bool drop);

// A nonzero result means that the target accepts. The record is a local variable, so a target must
// not keep the pointer after the call.
bool Send(TDragMessage message, TControl* target, const TPoint& screen_pos)
{
    TDragRec drag{target->ScreenToClient(screen_pos), s_drag.source, target};
    return target->Perform(CM_DRAG, WPARAM(message), reinterpret_cast<LPARAM>(&drag)) != 0;
}

void Activate(const TPoint& pos)
{
    s_drag.active = true;
    if (TDragImageList* images = s_drag.source->GetDragImages())
        images->BeginDrag(nullptr, pos.X, pos.Y);
}

void DragTo(const TPoint& pos)
{
    if (!s_drag.active) {
        // The drag waits while both distances are below the threshold: with 5, a move of 4 across
        // and 4 down does nothing, and 5 in either direction starts it.
        if (std::abs(pos.X - s_drag.start.X) < s_drag.threshold && std::abs(pos.Y - s_drag.start.Y) < s_drag.threshold)
            return;
        Activate(pos);
    }
    if (TDragImageList* images = TDragImageList::Active())
        images->DragMove(pos.X, pos.Y);
    TControl* target = FindDragTarget(pos, false);
    // The old target gets its leave before the new one gets its enter. With no control under the
    // cursor, `accepted` becomes false and no enter is sent.
    if (target != s_drag.target) {
        if (s_drag.target)
            Send(dmDragLeave, s_drag.target, pos);
        s_drag.target = target;
        s_drag.accepted = target && Send(dmDragEnter, target, pos);
    }
    // The answer to the move replaces the one to the enter, so a control can accept at one point
    // and refuse at another.
    if (target)
        s_drag.accepted = Send(dmDragMove, target, pos);
    Screen->SetCursor(s_drag.accepted ? s_drag.source->DragCursor() : crNoDrop);
}

LRESULT CALLBACK DragProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool handled = true;
    GuardedCall([&] {
        switch (message) {
        case WM_MOUSEMOVE:
            // The message's own coordinates are relative to the hidden window, while DragTo needs
            // a screen position.
            if (s_drag.source)
                DragTo(Mouse->CursorPos());
            break;
        case WM_LBUTTONUP:
            DragDone(true);
            break;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            DragDone(false);
            break;
        case WM_CAPTURECHANGED:
            // lParam is the window that gains the capture. Once another window has it, the button
            // release would not arrive here, so the drag ends as cancelled.
            if (reinterpret_cast<HWND>(lParam) != hwnd && s_drag.source)
                DragDone(false);
            break;
        default:
            handled = false;
        }
    });
    return handled ? 0 : DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND DragWindow()
{
    // Made at the first drag and kept for later ones. HWND_MESSAGE makes it a message-only window,
    // which is not shown.
    if (!s_window) {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = DragProcedure;
        window_class.lpszClassName = u"TDragCapture";
        RegisterClassExW(&window_class);
        s_window = CreateWindowExW(0, u"TDragCapture", u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }
    return s_window;
}

void DragDone(bool drop)
{
    if (!s_drag.source)
        return;
    // The state goes first: the events below may start another drag.
    const DragState drag = s_drag;
    // With the source cleared, the WM_CAPTURECHANGED that ReleaseCapture causes does not end the
    // drag a second time.
    s_drag = DragState{};
    if (TDragImageList* images = TDragImageList::Active())
        images->EndDrag();
    if (GetCapture() == s_window)
        ReleaseCapture();
    Screen->SetCursor(crDefault);
    const TPoint pos = Mouse->CursorPos();
    TControl* dropped_on = nullptr;
    if (drag.target) {
        // Send reads the source from s_drag, so it is put back for this one message; meanwhile a
        // BeginDrag from the target's handler returns at once.
        s_drag.source = drag.source;
        if (drop && drag.active && drag.accepted) {
            Send(dmDragDrop, drag.target, pos);
            dropped_on = drag.target;
        } else {
            Send(dmDragLeave, drag.target, pos);
        }
        s_drag.source = nullptr;
    }
    const TPoint local = dropped_on ? dropped_on->ScreenToClient(pos) : TPoint();
    // The source is told last, with a null target unless an accepted drop took place.
    drag.source->DoEndDrag(dropped_on, local.X, local.Y);
}

} // namespace

TControl* FindDragTarget(const TPoint& screen_pos, bool allow_disabled)
{
    TWinControl* control = nullptr;
    // Climbs from the window under the point to the nearest one that belongs to a control;
    // ControlAtPos then looks for a child inside it.
    for (HWND hwnd = WindowFromPoint(screen_pos); hwnd && !control; hwnd = GetParent(hwnd))
        control = TWinControl::FindControl(hwnd);
    if (!control)
        return nullptr;
    if (TControl* child = control->ControlAtPos(control->ScreenToClient(screen_pos), allow_disabled))
        return child;
    return control;
}

void TControl::BeginDrag(bool immediate, int threshold)
{
    if (s_drag.source)
        return;
    s_drag.source = this;
    s_drag.start = Mouse->CursorPos();
    // A negative threshold stands for the mouse's general setting.
    s_drag.threshold = threshold < 0 ? Mouse->DragThreshold() : threshold;
    SetMouseCapture(false);
    SetCapture(DragWindow());
    DoStartDrag();
    // Activating first lets DragTo pass its distance test at the start point, so the control there
    // gets its enter and move without waiting for the mouse.
    if (immediate) {
        Activate(s_drag.start);
        DragTo(s_drag.start);
    }
}

void TControl::EndDrag(bool drop)
{
    if (s_drag.source == this)
        DragDone(drop);
}

bool TControl::Dragging() const
{
    return s_drag.source == this;
}

bool CancelDrag()
{
    if (!s_drag.source)
        return false;
    DragDone(false);
    return true;
}
