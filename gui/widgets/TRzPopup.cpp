/*
 * Shows the children of a panel in a borderless window beside a control and runs its own message
 * loop until the popup ends. Popup borrows the children, places the window, and hands them back
 * through hidePopup when the loop is over. Keys go to one chosen child, while a press outside, a
 * lost focus or a lost activation ends the loop. Close and Escape work by posting CM_POPUPCLOSE,
 * and Popup returns true only when Close was called.
 */
#include <gui/widgets/TRzPopup.h>

#include <gui/widgets/TRzPopupPanel.h>

#include <platform/vcl/TApplication.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/win32/Display.h>
#include <platform/win32/Input.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Window.h>

#include <algorithm>

namespace {

// The framework's message for an application losing the activation.
constexpr UINT kDeactivate = 0xB001;

// Covers presses on a window's frame and caption as well as its client area, so a click on a title
// bar ends the popup too.
bool isPress(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

} // namespace

TRzPopup::TRzPopup(TRzPopupPanel* Panel, TControl* Control)
    : TRzCustomPopup(nullptr), m_panel(Panel), m_control(Control)
{
    SetColor(Panel->Color());
    SetFont(Panel->Font());
    SetHint(Panel->Hint());
}

void TRzPopup::CreateParams(TCreateParams& Params)
{
    TRzCustomPopup::CreateParams(Params);
    // The popup style alone: no caption, no frame, no child bit; owned by the panel's form.
    Params.Style = WS_POPUP;
    Params.ExStyle = 0;
    TCustomForm* form = GetParentForm(m_panel);
    // HandleAllocated is asked first so that this does not create the form's window; without one
    // the popup has no owner.
    Params.WndParent = form && form->HandleAllocated() ? form->Handle() : nullptr;
}

TPoint TRzPopup::Place(const TRect& Control, SIZE Size, TAlignment Alignment, const TRect& WorkArea)
{
    int x = Control.Left;
    if (Alignment == taRightJustify)
        x = Control.Right - Size.cx;
    else if (Alignment == taCenter)
        x = Control.Left + (Control.Width() - Size.cx) / 2;
    int y = Control.Bottom;
    // With a work area of 1024 by 768, a popup of 200 by 150 under a control from 680 to 700 would
    // end at 850, so it goes above, at 530.
    if (x + Size.cx > WorkArea.Right)
        x = WorkArea.Right - Size.cx;
    if (y + Size.cy > WorkArea.Bottom)
        y = Control.Top - Size.cy;
    // The left and top limits come last and win: a popup too large for the work area keeps its top
    // left corner in view.
    return TPoint(std::max<int>(x, WorkArea.Left), std::max<int>(y, WorkArea.Top));
}

bool TRzPopup::isOwnWindow(HWND Window)
{
    // For a popup window GetParent gives the owner, so windows owned by this one or by its
    // children count as its own too. A null window gives false.
    for (HWND w = Window; w; w = GetParent(w)) {
        if (w == Handle())
            return true;
    }
    return false;
}

bool TRzPopup::Popup(TAlignment Alignment)
{
    TRect control;
    // A windowed control knows its screen rectangle; any other has only a position in its parent,
    // which must be converted.
    if (auto* windowed = dynamic_cast<TWinControl*>(m_control)) {
        RECT r{};
        GetWindowRect(windowed->Handle(), &r);
        control = TRect(r);
    } else if (m_control && m_control->Parent()) {
        const TPoint origin = m_control->Parent()->ClientToScreen(TPoint(m_control->Left(), m_control->Top()));
        control = Bounds(origin.X, origin.Y, m_control->Width(), m_control->Height());
    }
    HandleNeeded();
    // The children come over last first, so they keep their order.
    m_children.clear();
    // The list is taken before the first move, because SetParent removes a control from the
    // panel's list while it would be walked.
    for (int i = m_panel->ControlCount() - 1; i >= 0; --i)
        m_children.push_back(m_panel->Controls(i));
    for (TControl* child : m_children)
        child->SetParent(this);
    // Walks the list backwards, which is the panel's own order, and so picks the first child there
    // that can take keys.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        auto* windowed = dynamic_cast<TWinControl*>(*it);
        if (windowed && windowed->Enabled() && windowed->Visible()) {
            m_keyboardTarget = windowed;
            break;
        }
    }
    // No other control may take the keys meanwhile: they arrive at the panel's hidden window.
    if (m_panel->HandleAllocated())
        ::SetFocus(m_panel->Handle());

    const SIZE size{m_panel->Width(), m_panel->Height()};
    POINT corner{control.Left, control.Bottom};
    MONITORINFO monitor{};
    // GetMonitorInfoW fails unless the size is filled in beforehand.
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(corner, MONITOR_DEFAULTTONEAREST), &monitor);
    const TPoint at = Place(control, size, Alignment, TRect(monitor.rcWork));
    SetBounds(at.X, at.Y, size.cx, size.cy);
    SetWindowPos(Handle(), nullptr, at.X, at.Y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Both marks are set before the loop starts, so a Close from a handler inside it is not
    // overwritten.
    m_accepted = true;
    m_open = true;
    while (m_open && !Application->Terminated()) {
        MSG msg{};
        // The message is only looked at, so an ordinary one is still in the queue for
        // HandleMessage; those handled here are removed explicitly.
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // Nothing waits: the idle step, which sleeps in the event loop until something comes.
            Application->HandleMessage();
            continue;
        }
        if (isPress(msg.message) && !isOwnWindow(msg.hwnd)) {
            // A click elsewhere ends the popup and reaches no control.
            PeekMessageW(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
            break;
        }
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
            PeekMessageW(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
            SendMessageW(Handle(), msg.message, msg.wParam, msg.lParam);
            continue;
        }
        if (msg.message == WM_KILLFOCUS || msg.message == CM_POPUPCLOSE) {
            PeekMessageW(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
            break;
        }
        // This message stays in the queue, so the application still gets it after the popup has
        // ended.
        if (msg.message == WM_ACTIVATEAPP || msg.message == kDeactivate)
            break;
        Application->HandleMessage();
    }
    m_open = false;
    hidePopup();
    // Close clears the mark; every other end leaves it.
    return !m_accepted;
}

void TRzPopup::hidePopup()
{
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (TControl* child : m_children)
        child->SetParent(m_panel);
    m_children.clear();
}

// Posting instead of hiding at once lets the calling handler finish before its control is moved
// back to the panel.
void TRzPopup::Close()
{
    m_accepted = false;
    if (HandleAllocated())
        PostMessageW(Handle(), CM_POPUPCLOSE, 0, 0);
}

void TRzPopup::Dispatch(TMessage& Message)
{
    if (Message.Msg >= WM_KEYFIRST && Message.Msg <= WM_KEYLAST) {
        // Escape is still forwarded to the chosen child; the posted message ends the popup
        // afterwards.
        if (Message.Msg == WM_KEYDOWN && Message.WParam == VK_ESCAPE)
            PostMessageW(Handle(), CM_POPUPCLOSE, 0, 0);
        if (m_keyboardTarget && m_keyboardTarget->HandleAllocated()) {
            Message.Result = SendMessageW(m_keyboardTarget->Handle(), Message.Msg, Message.WParam, Message.LParam);
            return;
        }
        TRzCustomPopup::Dispatch(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_SYSCOMMAND:
        PostMessageW(Handle(), CM_POPUPCLOSE, 0, 0);
        return;
    case WM_MOUSEACTIVATE:
        // A click inside the popup still works but leaves the activation with the form.
        Message.Result = MA_NOACTIVATE;
        return;
    case WM_NCACTIVATE:
        Message.Result = 0;
        return;
    case CM_POPUPCLOSE:
        // Ends the loop when the message is dispatched here instead of being seen by the loop
        // itself.
        m_open = false;
        return;
    default:
        TRzCustomPopup::Dispatch(Message);
    }
}
