/*
 * Gives a control a window of its own and carries messages between that window, the control and
 * its children. Handle makes windows on demand, parents first; InitWndProc ties window and control
 * together at WM_NCCREATE and parts them at WM_NCDESTROY. WndProc diverts mouse messages to
 * windowless children, Dispatch handles the rest, and DefaultHandler passes on what is left to the
 * window class's own procedure. m_controls holds the children from bottom to top, m_tabList the
 * windowed ones in tab order. Layout goes through alignControl, which can be postponed.
 */
#include <platform/vcl/TWinControl.h>

#include <platform/gdi/Paint.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/ExceptionGuard.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TCanvas.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/vcl/TScreen.h>
#include <platform/win32/ComboBox.h>
#include <platform/win32/Edit.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Input.h>
#include <platform/win32/Numeric.h>

#include <algorithm>
#include <unordered_map>

namespace {

// The controls of the windows this thread made (GUI thread only).
std::unordered_map<HWND, TWinControl*>& Windows()
{
    static std::unordered_map<HWND, TWinControl*> windows;
    return windows;
}

// The control the mouse is over now (windowless ones included), which has had CM_MOUSEENTER.
TControl* s_mouseControl = nullptr;

void SetMouseControl(TControl* control)
{
    if (control == s_mouseControl)
        return;
    TControl* previous = s_mouseControl;
    // Changed before either message goes out, so a handler that asks for another change starts
    // from the new state.
    s_mouseControl = control;
    if (previous)
        previous->Perform(CM_MOUSELEAVE, 0, 0);
    if (control)
        control->Perform(CM_MOUSEENTER, 0, 0);
}

bool IsWindowed(const TControl* control)
{
    return dynamic_cast<const TWinControl*>(control) != nullptr;
}

} // namespace

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner)
{
    // Stays so unless CreateSubClass puts a standard class's procedure here; paint and the
    // destructor compare with it to tell the two kinds apart.
    m_defWndProc = DefWindowProcW;
}

TWinControl::~TWinControl()
{
    // The form must not go on naming a control that is gone as its focused or active one, nor its parent list it
    // in the tab order (the parent's own removal, from the base destructor, no longer sees a windowed control).
    if (TCustomForm* form = GetParentForm(this); form && form != this)
        form->DefocusControl(this, true);
    if (m_parent)
        std::erase(m_parent->m_tabList, this);
    // RemoveControl takes the child out of m_controls, which is what brings the loop to its end,
    // and destroys the child's window before the child is freed.
    while (!m_controls.empty()) {
        TControl* child = m_controls.back();
        RemoveControl(child);
        child->Free();
    }
    if (m_handle) {
        // The window's last messages must not reach a control that is half gone; a standard class's window
        // gets them in its own procedure, which frees what it keeps for the window.
        Windows().erase(m_handle);
        const HWND hwnd = m_handle;
        m_handle = nullptr;
        if (m_defWndProc != DefWindowProcW)
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_defWndProc));
        DestroyWindow(hwnd);
    }
    if (s_mouseControl == this)
        s_mouseControl = nullptr;
}

TWinControl* TWinControl::FindControl(HWND hwnd)
{
    const auto found = Windows().find(hwnd);
    return found == Windows().end() ? nullptr : found->second;
}

LRESULT CALLBACK TWinControl::InitWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The control arrives as the last argument of CreateWindowExW. Messages sent before
    // WM_NCCREATE find no control and get the default procedure.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* control = static_cast<TWinControl*>(create->lpCreateParams);
        if (control) {
            control->m_handle = hwnd;
            Windows()[hwnd] = control;
        }
    }
    TWinControl* control = FindControl(hwnd);
    if (!control)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    TMessage Message{message, wParam, lParam, 0};
    GuardedCall([&] { control->WindowProc(Message); });
    // Untied only after the control has handled its last message. This is also where m_handle
    // becomes null after DestroyWnd.
    if (message == WM_NCDESTROY) {
        Windows().erase(hwnd);
        control->m_handle = nullptr;
    }
    return Message.Result;
}

// Makes the window on first use. When a parent is there, its Handle makes the windows of its
// windowed children too, so the second test often finds the work done. It must be tested again, or
// a second window would be made.
HWND TWinControl::Handle()
{
    // The parent's window comes first; making it makes this control's window too.
    if (!m_handle && Parent())
        Parent()->Handle();
    if (!m_handle) {
        CreateWnd();
        for (TControl* child : m_controls) {
            if (auto* windowed = dynamic_cast<TWinControl*>(child))
                windowed->Handle();
        }
    }
    return m_handle;
}

// Describes the window from the control's present state. Asking for the parent's Handle may create
// the parent's window. The class name is the control's own ClassName, so controls of one class
// share one window class.
void TWinControl::CreateParams(TCreateParams& Params)
{
    Params.Caption = Text();
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (m_controlStyle.Contains(csAcceptsControls))
        Params.Style |= WS_CLIPCHILDREN;
    if (Visible())
        Params.Style |= WS_VISIBLE;
    if (!Enabled())
        Params.Style |= WS_DISABLED;
    if (m_tabStop)
        Params.Style |= WS_TABSTOP;
    Params.X = Left();
    Params.Y = Top();
    Params.Width = Width();
    Params.Height = Height();
    if (Parent())
        Params.WndParent = Parent()->Handle();
    Params.WinClassName = ClassName();
}

void TWinControl::CreateWnd()
{
    TCreateParams Params;
    CreateParams(Params);
    // A child window cannot exist without a parent window; a control whose style lacks WS_CHILD
    // may go without.
    if (!Params.WndParent && (Params.Style & WS_CHILD))
        throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.style = Params.WindowClassStyle;
    window_class.lpfnWndProc = InitWndProc;
    window_class.hCursor = Params.WindowClassCursor ? Params.WindowClassCursor : LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = Params.WindowClassBackground;
    window_class.lpszClassName = Params.WinClassName.c_str();
    // A class already registered (by an earlier control of the same class) is used as it is.
    RegisterClassExW(&window_class);
    // Returns nothing: InitWndProc stores the handle during the call, so a null m_handle
    // afterwards means that creation failed.
    CreateWindowHandle(Params);
    if (!m_handle)
        throw EOSError(u"Cannot create the window of " + ClassName(), GetLastError());
}

// Takes over a standard class's look and procedure while the window class stays the control's own.
// Messages still enter through InitWndProc, and DefaultHandler hands them to the standard
// procedure saved here. Needs to run before CreateWnd registers the class, as it fills the fields
// used there.
void TWinControl::CreateSubClass(TCreateParams& Params, const char16_t* standard_class)
{
    WNDCLASSW standard{};
    if (!GetClassInfoW(nullptr, standard_class, &standard))
        throw EOSError(u"Cannot subclass the window class \"" + String(standard_class) + u"\" for " + ClassName(),
                       GetLastError());
    m_defWndProc = standard.lpfnWndProc;
    Params.WindowClassStyle = standard.style;
    Params.WindowClassCursor = standard.hCursor;
    Params.WindowClassBackground = standard.hbrBackground;
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params)
{
    // Each child window's own id (GUI thread only), so that WM_MEASUREITEM, which names no window, finds it.
    static UINT_PTR last_child_id = 0;
    const HMENU id = (Params.Style & WS_CHILD) ? reinterpret_cast<HMENU>(++last_child_id) : nullptr;
    CreateWindowExW(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(), Params.Style, Params.X,
                    Params.Y, Params.Width, Params.Height, Params.WndParent, id, nullptr, this);
}

void TWinControl::UpdateTextFromWindow()
{
    if (!m_handle)
        return;
    // One more than the length leaves room for the terminating null, which WM_GETTEXT writes but
    // does not count: for "abc" the buffer holds 4, 3 are copied, and the text is cut to 3.
    String text(size_t(SendMessageW(m_handle, WM_GETTEXTLENGTH, 0, 0)) + 1, u'\0');
    const LRESULT copied = SendMessageW(m_handle, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(size_t(std::max<LRESULT>(copied, 0)));
    // Unchanged text keeps its buffer: the window may be reading it (WM_SETTEXT of Text).
    if (text != m_text)
        m_text = std::move(text);
}

void TWinControl::DestroyHandle()
{
    if (!m_handle)
        return;
    // Children go first, each through its own DestroyHandle, so that their DestroyWnd runs too;
    // destroying the parent's window alone would take theirs away without it.
    for (TControl* child : m_controls) {
        if (auto* windowed = dynamic_cast<TWinControl*>(child))
            windowed->DestroyHandle();
    }
    DestroyWnd();
}

void TWinControl::DestroyWnd()
{
    if (m_handle)
        DestroyWindow(m_handle);
}

// For settings a window takes only at creation. Handle makes the children's windows again as well.
// Without a window there is nothing to do, as the next Handle reads the new settings anyway.
void TWinControl::RecreateWnd()
{
    if (!m_handle)
        return;
    DestroyHandle();
    Handle();
}

// The parent link and the lists are set before any message goes out, since the handlers look at
// Parent. A child joins at the end, which is the top. It gets a window at once only if this
// control has one; otherwise Handle makes it later.
void TWinControl::InsertControl(TControl* control)
{
    control->m_parent = this;
    m_controls.push_back(control);
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        m_tabList.push_back(windowed);
        if (m_handle)
            windowed->Handle();
        windowed->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
    }
    control->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    control->Perform(CM_PARENTFONTCHANGED, 0, 0);
    control->Invalidate();
    if (control->Align() != alNone)
        alignControl(control);
}

// Does nothing for a control that has another parent. Repainting, capture, mouse and focus are
// settled while the child is still linked, as they need its parent and form; the link is cut after
// its window is gone.
void TWinControl::RemoveControl(TControl* control)
{
    if (control->m_parent != this)
        return;
    control->InvalidateControl(control->Visible());
    if (GetCaptureControl() == control)
        SetCaptureControl(nullptr);
    // Dropped without CM_MOUSELEAVE, so no later mouse move can send a message through a pointer
    // to a control that may be freed next.
    if (s_mouseControl == control)
        s_mouseControl = nullptr;
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (windowed) {
        if (TCustomForm* form = GetParentForm(this))
            form->DefocusControl(windowed, true);
    }
    std::erase(m_controls, control);
    if (windowed) {
        std::erase(m_tabList, windowed);
        // A windowed child leaving its parent takes no window along: it makes one again under its new parent.
        windowed->DestroyHandle();
    }
    control->m_parent = nullptr;
    if (control->Align() != alNone)
        Realign();
}

bool TWinControl::ContainsControl(TControl* control) const
{
    for (TControl* c = control; c; c = c->Parent()) {
        if (c == this)
            return true;
    }
    return false;
}

void TWinControl::SetChildOrder(TControl* child, int order)
{
    const auto found = std::find(m_controls.begin(), m_controls.end(), child);
    if (found == m_controls.end())
        return;
    m_controls.erase(found);
    // The limit is the size without the child, so a large order means the top. Moving A to 1 in A,
    // B, C leaves B, C and then gives B, A, C, with A's window placed right under C's.
    order = std::clamp(order, 0, int(m_controls.size()));
    m_controls.insert(m_controls.begin() + order, child);
    if (auto* windowed = dynamic_cast<TWinControl*>(child); windowed && windowed->m_handle) {
        // The window goes under the next windowed control above it, or to the top.
        HWND after = HWND_TOP;
        for (size_t i = size_t(order) + 1; i < m_controls.size(); ++i) {
            if (auto* above = dynamic_cast<TWinControl*>(m_controls[i]); above && above->m_handle) {
                after = above->m_handle;
                break;
            }
        }
        SetWindowPos(windowed->m_handle, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    child->Invalidate();
}

// Searches from the end, as the last child lies on top. CM_HITTEST lets a child refuse a point
// inside its bounds, and the search then goes on below it. The point is passed in the child's own
// coordinates: (15, 28) over a child at (10, 20) becomes (5, 8).
TControl* TWinControl::ControlAtPos(const TPoint& pos, bool AllowDisabled, bool AllowWinControls)
{
    for (size_t i = m_controls.size(); i > 0; --i) {
        TControl* control = m_controls[i - 1];
        if (!AllowWinControls && IsWindowed(control))
            continue;
        if (!control->Visible() || (!AllowDisabled && !control->Enabled()))
            continue;
        if (!control->BoundsRect().Contains(pos))
            continue;
        const TPoint local = pos - TPoint(control->Left(), control->Top());
        if (control->Perform(CM_HITTEST, 0, MAKELONG(local.X, local.Y)) != 0)
            return control;
    }
    return nullptr;
}

// Stops at the first child that sets a result other than 0, so that child keeps the message from
// the rest. Result has to be 0 on entry, or the first child would be the last.
void TWinControl::Broadcast(TMessage& Message)
{
    // A handler may add or remove children: the list is copied and each child checked again.
    const std::vector<TControl*> children = m_controls;
    for (TControl* child : children) {
        if (std::find(m_controls.begin(), m_controls.end(), child) == m_controls.end())
            continue;
        child->WindowProc(Message);
        if (Message.Result != 0)
            return;
    }
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TWinControl::BoundsChanged(const TRect& old_bounds)
{
    if (m_handle) {
        // While the flag is up, windowPosChanged ignores the message this very move causes; the
        // control's bounds are the new ones already.
        m_controlState.Include(csCreating);
        SetWindowPos(m_handle, nullptr, Left(), Top(), Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        m_controlState.Exclude(csCreating);
    }
    // A mere move leaves the client area as it was, so the children need no new layout.
    if (old_bounds.Width() != Width() || old_bounds.Height() != Height())
        Realign();
}

TRect TWinControl::ClientRect()
{
    if (m_handle) {
        RECT rect{};
        GetClientRect(m_handle, &rect);
        return rect;
    }
    return TControl::ClientRect();
}

TPoint TWinControl::ClientOrigin()
{
    if (!m_handle)
        return TControl::ClientOrigin();
    POINT origin{0, 0};
    ::ClientToScreen(m_handle, &origin);
    return origin;
}

// Narrows the area children are aligned in: with a padding of 5 on each side, 0, 0, 100, 50
// becomes 5, 5, 95, 45.
void TWinControl::AdjustClientRect(TRect& Rect)
{
    Rect.Left += m_padding.Left;
    Rect.Top += m_padding.Top;
    Rect.Right -= m_padding.Right;
    Rect.Bottom -= m_padding.Bottom;
}

void TWinControl::SetPadding(const TPadding& padding)
{
    m_padding = padding;
    Realign();
}

void TWinControl::DisableAlign()
{
    ++m_alignLevel;
}

void TWinControl::EnableAlign()
{
    // Calls nest, and only the outermost EnableAlign aligns, and then only if a request came in
    // meanwhile. Each DisableAlign therefore needs its EnableAlign.
    if (--m_alignLevel == 0 && m_controlState.Contains(csAlignmentNeeded))
        Realign();
}

void TWinControl::Realign()
{
    alignControl(nullptr);
}

// Lays out the children; `control` is the one that asked, or null for a plain realignment. While
// alignment is disabled or the component is loading, the wish is only noted in csAlignmentNeeded.
// The level is raised during the layout, so requests made by the children's handlers are noted too
// instead of nesting.
void TWinControl::alignControl(TControl* control)
{
    if (ComponentState().Contains(csDestroying))
        return;
    if (m_alignLevel != 0 || ComponentState().Contains(csLoading)) {
        m_controlState.Include(csAlignmentNeeded);
        return;
    }
    DisableAlign();
    m_controlState.Exclude(csAlignmentNeeded);
    try {
        TRect rect = ClientRect();
        AdjustClientRect(rect);
        AlignControls(control, rect);
    } catch (...) {
        // Lowered without aligning; left raised, it would keep alignment off for good.
        --m_alignLevel;
        throw;
    }
    // Aligning may itself ask for alignment (a child's size set by its own handler); that is done once here.
    if (--m_alignLevel == 0 && m_controlState.Contains(csAlignmentNeeded))
        alignControl(nullptr);
}

void TWinControl::AlignControls(TControl* AControl, TRect& Rect)
{
    // Which of two controls of one alignment goes first: the one nearer the edge they are aligned to.
    auto before = [](TControl* a, TControl* b, TAlign align) {
        switch (align) {
        case alTop:
            return a->Top() < b->Top();
        case alBottom:
            return a->Top() + a->Height() >= b->Top() + b->Height();
        case alLeft:
            return a->Left() < b->Left();
        case alRight:
            return a->Left() + a->Width() >= b->Left() + b->Width();
        default:
            return false;
        }
    };
    // Anchors keep their distances to the parent's client edges, whatever aligned siblings took of it, as the
    // anchor rules were taken against that client.
    TRect client = ClientRect();
    AdjustClientRect(client);
    const TPoint anchorSize(client.Width(), client.Height());
    // Places one control in what is left of Rect, then cuts its share off. In 300 by 200, an alTop
    // of height 30 moves Rect.Top to 30; an alLeft of width 50 then gets 50 by 170 at (0, 30), and
    // an alClient the remaining 250 by 170 at (50, 30).
    auto do_position = [&](TControl* control, TAlign align) {
        int left = Rect.Left;
        int top = Rect.Top;
        int width = Rect.Width();
        int height = Rect.Height();
        switch (align) {
        case alTop:
            height = control->Height();
            break;
        case alBottom:
            height = control->Height();
            top = Rect.Bottom - height;
            break;
        case alLeft:
            width = control->Width();
            break;
        case alRight:
            width = control->Width();
            left = Rect.Right - width;
            break;
        case alNone: {
            // Anchored: the distances kept by the anchor rules, against the parent's first size.
            left = control->Left();
            top = control->Top();
            width = control->Width();
            height = control->Height();
            const TPoint original = control->m_originalParentSize;
            const TAnchors anchors = control->Anchors();
            const TPoint size = anchorSize;
            // Both zero means no parent size to measure against, so the control keeps its bounds.
            if (original.X != 0 || original.Y != 0) {
                // Keeps the gap to the right edge. With a first size of 200, a rule of 150 and a
                // size now of 260, the result is 260 - (200 - 150) = 210: the width when anchored
                // on both sides, else the left edge.
                if (anchors.Contains(akRight)) {
                    if (anchors.Contains(akLeft))
                        width = size.X - (original.X - control->m_anchorRules.X);
                    else
                        left = size.X - (original.X - control->m_anchorRules.X);
                } else if (!anchors.Contains(akLeft) && original.X != 0) {
                    // Anchored to neither side, the control keeps its centre in proportion: a rule
                    // of 50 in 200 becomes 75 in 300, and a width of 20 puts the left edge at 65.
                    // The test for 0 above keeps the division valid.
                    left = MulDiv(control->m_anchorRules.X, size.X, original.X) - width / 2;
                }
                if (anchors.Contains(akBottom)) {
                    if (anchors.Contains(akTop))
                        height = size.Y - (original.Y - control->m_anchorRules.Y);
                    else
                        top = size.Y - (original.Y - control->m_anchorRules.Y);
                } else if (!anchors.Contains(akTop) && original.Y != 0) {
                    top = MulDiv(control->m_anchorRules.Y, size.Y, original.Y) - height / 2;
                }
            }
            break;
        }
        default:
            break;
        }
        control->m_anchorMove = true;
        try {
            control->SetBounds(left, top, width, height);
        } catch (...) {
            // Lowered on this path too, so a SetBounds that throws cannot leave the flag up.
            control->m_anchorMove = false;
            throw;
        }
        control->m_anchorMove = false;
        // The rectangle shrinks by what the control really took (its constraints may have changed the size).
        switch (align) {
        case alTop:
            Rect.Top += control->Height();
            break;
        case alBottom:
            Rect.Bottom -= control->Height();
            break;
        case alLeft:
            Rect.Left += control->Width();
            break;
        case alRight:
            Rect.Right -= control->Width();
            break;
        // alClient takes nothing off, so several such controls get the same rectangle and lie over
        // each other.
        default:
            break;
        }
    };
    auto do_align = [&](TAlign align) {
        std::vector<TControl*> list;
        // The control that asked is listed first. A sibling goes in front of it only if `before`
        // says so: with equal tops the sibling stays behind it, with equal bottoms it goes ahead,
        // because that test includes equality.
        if (AControl && AControl->Align() == align && AControl->Visible() && AControl->Parent() == this)
            list.push_back(AControl);
        for (TControl* control : m_controls) {
            if (control == AControl || control->Align() != align || !control->Visible())
                continue;
            // Anchored left and top, a control does not depend on the parent's size and needs no
            // new place.
            if (align == alNone && control->Anchors() == TAnchors{akLeft, akTop})
                continue;
            size_t at = 0;
            while (at < list.size() && !before(control, list[at], align))
                ++at;
            list.insert(list.begin() + long(at), control);
        }
        for (TControl* control : list)
            do_position(control, align);
    };
    // The order decides who gets the corners: top and bottom take the full width, left and right
    // the height that remains, and alClient the rest. Anchored controls come last and do not use
    // Rect.
    do_align(alTop);
    do_align(alBottom);
    do_align(alLeft);
    do_align(alRight);
    do_align(alClient);
    do_align(alNone);
}

int TWinControl::TabOrder() const
{
    if (!Parent())
        return -1;
    const auto& list = Parent()->m_tabList;
    const auto found = std::find(list.begin(), list.end(), this);
    return found == list.end() ? -1 : int(found - list.begin());
}

void TWinControl::SetTabOrder(int order)
{
    if (!Parent())
        return;
    auto& list = Parent()->m_tabList;
    // Taken out first, so the limit is the size without this control. In a list of three, an order
    // of 3 exceeds the remaining 2 and means the end, as a negative one does.
    std::erase(list, this);
    if (order < 0 || order > int(list.size()))
        order = int(list.size());
    list.insert(list.begin() + order, this);
}

void TWinControl::SetCtl3D(bool value)
{
    if (value == m_ctl3D)
        return;
    m_ctl3D = value;
    // A value set directly ends the following of the parent; parentCtl3DChanged, which comes
    // through here as well, switches it on again afterwards.
    m_parentCtl3D = false;
    Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::SetParentCtl3D(bool value)
{
    if (value == m_parentCtl3D)
        return;
    m_parentCtl3D = value;
    if (Parent() && value)
        Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

void TWinControl::Invalidate()
{
    // An opaque control covers its whole area itself, so its background is not erased first, which
    // would flicker.
    if (m_handle)
        InvalidateRect(m_handle, nullptr, !m_controlStyle.Contains(csOpaque));
}

void TWinControl::Update()
{
    if (m_handle)
        UpdateWindow(m_handle);
}

void TWinControl::ChangeScale(int M, int D)
{
    // Scaling changes the bounds of child after child; aligning in between would mix scaled and
    // unscaled sizes. One layout follows at EnableAlign if any was asked for.
    DisableAlign();
    for (TControl* child : std::vector<TControl*>(m_controls))
        child->ChangeScale(M, D);
    TControl::ChangeScale(M, D);
    EnableAlign();
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    // Alignment asked for while loading was only noted, so it is made up for here.
    if (!m_controls.empty())
        Realign();
}

void TWinControl::PaintWindow(HDC DC)
{
    TMessage Message{WM_PAINT, WPARAM(DC), 0, 0};
    DefaultHandler(Message);
}

// The control's own picture comes first, then the windowless children over it.
void TWinControl::PaintHandler(HDC DC)
{
    PaintWindow(DC);
    PaintControls(DC);
}

void TWinControl::PaintControls(HDC DC)
{
    RECT clip{};
    GetClipBox(DC, &clip);
    // Children are painted from bottom to top, from a copy of the list, as a paint handler may
    // change it. Windowed ones are left out because they get a WM_PAINT of their own.
    for (TControl* control : std::vector<TControl*>(m_controls)) {
        if (IsWindowed(control) || !control->Visible())
            continue;
        const TRect bounds = control->BoundsRect();
        if (bounds.Right <= clip.left || bounds.Left >= clip.right || bounds.Bottom <= clip.top ||
            bounds.Top >= clip.bottom)
            continue;
        // The child draws as if its corner were at (0, 0) and cannot draw outside its bounds.
        // Restoring the DC undoes both and whatever the child selected, so the next child starts
        // clean.
        const int saved = SaveDC(DC);
        OffsetViewportOrgEx(DC, bounds.Left, bounds.Top, nullptr);
        IntersectClipRect(DC, 0, 0, bounds.Width(), bounds.Height());
        control->Perform(WM_PAINT, WPARAM(DC), 0);
        RestoreDC(DC, saved);
    }
}

void TWinControl::eraseBackground(TMessage& Message)
{
    TBrush brush;
    brush.SetColor(Color());
    const RECT rect = ClientRect();
    FillRect(reinterpret_cast<HDC>(Message.WParam), &rect, brush.Handle());
    // A result other than 0 tells the system that the background has been erased.
    Message.Result = 1;
}

void TWinControl::paint(TMessage& Message)
{
    // A standard window paints itself, with its own BeginPaint, unless windowless controls go over it.
    if (m_defWndProc != DefWindowProcW && !Message.WParam &&
        std::none_of(m_controls.begin(), m_controls.end(), [](TControl* child) { return !IsWindowed(child); })) {
        DefaultHandler(Message);
        return;
    }
    // A DC in WParam comes from a caller that wants the picture drawn there; BeginPaint and
    // EndPaint are not called for it.
    if (Message.WParam) {
        PaintHandler(reinterpret_cast<HDC>(Message.WParam));
        return;
    }
    PAINTSTRUCT paint_struct{};
    const HDC dc = BeginPaint(m_handle, &paint_struct);
    try {
        PaintHandler(dc);
    } catch (...) {
        // BeginPaint needs its EndPaint even when a paint handler throws.
        EndPaint(m_handle, &paint_struct);
        throw;
    }
    EndPaint(m_handle, &paint_struct);
}

// Hands a mouse message to the windowless child it is meant for; true means that it was. A child
// of this window with the capture gets it wherever the mouse is. If some other control has the
// capture, no child is looked up and this control handles the message itself.
bool TWinControl::routeMouse(TMessage& Message)
{
    TControl* capture = GetCaptureControl();
    TControl* target = nullptr;
    const TPoint point(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    if (capture && capture->Parent() == this && !IsWindowed(capture))
        target = capture;
    else if (!capture || capture == this)
        target = ControlAtPos(point, false);
    if (Message.Msg == WM_MOUSEMOVE) {
        SetMouseControl(target ? target : this);
        Application->HintMouseMessage(target ? target : this);
        // A request for WM_MOUSELEAVE is used up once the message has come, so it is renewed with
        // each move.
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_handle, 0};
        TrackMouseEvent(&track);
    }
    if (!target)
        return false;
    const TPoint local = point - TPoint(target->Left(), target->Top());
    Message.Result = target->Perform(Message.Msg, Message.WParam, MAKELONG(local.X, local.Y));
    return true;
}

// Sends a notification that a child window addressed to its parent back to the child's control as
// CN_BASE plus the message. False leaves it to default handling.
bool TWinControl::reflect(TMessage& Message)
{
    // Without an LParam no child window is named, as with a WM_COMMAND from a menu.
    if (!Message.LParam)
        return false;
    TWinControl* control = nullptr;
    switch (Message.Msg) {
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
        control = FindControl(reinterpret_cast<HWND>(Message.LParam));
        break;
    case WM_NOTIFY:
        control = FindControl(reinterpret_cast<const NMHDR*>(Message.LParam)->hwndFrom);
        break;
    case WM_DRAWITEM:
        control = FindControl(reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam)->hwndItem);
        break;
    case WM_DELETEITEM:
        control = FindControl(reinterpret_cast<const DELETEITEMSTRUCT*>(Message.LParam)->hwndItem);
        break;
    case WM_MEASUREITEM: {
        // The only one that names no window: its child is found by the window's id.
        const UINT id = reinterpret_cast<const MEASUREITEMSTRUCT*>(Message.LParam)->CtlID;
        for (TControl* child : m_controls) {
            auto* windowed = dynamic_cast<TWinControl*>(child);
            if (windowed && windowed->m_handle && UINT(GetWindowLongPtrW(windowed->m_handle, GWLP_ID)) == id)
                control = windowed;
        }
        break;
    }
    default:
        break;
    }
    if (!control || control == this)
        return false;
    Message.Result = control->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
    return true;
}

void TWinControl::WndProc(TMessage& Message)
{
    const UINT msg = Message.Msg;
    // The wheel is left out, as its position is in screen coordinates and would be mistaken for
    // client ones here.
    if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && msg != WM_MOUSEWHEEL && m_handle) {
        if (routeMouse(Message))
            return;
    }
    if (msg == WM_MOUSELEAVE) {
        // The mouse left this window: unless it went on to a child window (which took it over already), it
        // is over no control of ours.
        if (s_mouseControl == this ||
            (s_mouseControl && s_mouseControl->Parent() == this && !IsWindowed(s_mouseControl))) {
            SetMouseControl(nullptr);
            Application->HintMouseMessage(nullptr);
        }
    }
    TControl::WndProc(Message);
}

void TWinControl::windowPosChanged(TMessage& Message)
{
    DefaultHandler(Message);
    // A move the window layer or the user made (not ours): the control's bounds follow the window.
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
    if (m_controlState.Contains(csCreating) || !pos)
        return;
    int left = Left(), top = Top(), width = Width(), height = Height();
    // The system leaves position or size meaningless when its flag is set, so the control's own
    // values stand in for them.
    if (!(pos->flags & SWP_NOMOVE)) {
        left = pos->x;
        top = pos->y;
    }
    if (!(pos->flags & SWP_NOSIZE)) {
        width = pos->cx;
        height = pos->cy;
    }
    // Stops the round trip: SetBounds may lead through BoundsChanged to SetWindowPos, whose
    // message would end up here again.
    m_controlState.Include(csCreating);
    SetBounds(left, top, width, height);
    m_controlState.Exclude(csCreating);
}

void TWinControl::captureChanged(TMessage& Message)
{
    // LParam is the window gaining the capture. If it is this one, the capture only passes between
    // controls of the same window, and the record has to stay.
    if (GetCaptureControl() && (GetCaptureControl() == this || GetCaptureControl()->Parent() == this) &&
        reinterpret_cast<HWND>(Message.LParam) != m_handle)
        SetCaptureControl(nullptr);
    DefaultHandler(Message);
}

void TWinControl::setCursor(TMessage& Message)
{
    if (LOWORD(Message.LParam) == HTCLIENT) {
        // The screen's cursor over everything, else the cursor of the control under the mouse.
        TCursor cursor = Screen->Cursor();
        if (cursor == crDefault) {
            POINT pos{};
            GetCursorPos(&pos);
            // A windowed child under the mouse gets this message in its own window; here the
            // search is mainly for windowless ones, and without a child this control's own cursor
            // applies.
            TControl* child = ControlAtPos(ScreenToClient(pos), false);
            cursor = child ? child->Cursor() : Cursor();
        }
        if (cursor != crDefault) {
            ::SetCursor(Screen->Cursors(cursor));
            Message.Result = 1;
            return;
        }
    }
    DefaultHandler(Message);
}

void TWinControl::character(TMessage& Message)
{
    // Characters come to the focus window straight from the window layer, not through the key hook: the form's
    // say over them (accelerators, letters the control does not want) comes first here.
    TMessage translated{Message.Msg == WM_CHAR ? CN_CHAR : CN_SYSCHAR, Message.WParam, Message.LParam, 0};
    keyTranslation(translated);
    if (translated.Result != 0)
        return;
    // WM_SYSCHAR goes to the default handling without a key press event. For WM_CHAR, an
    // OnKeyPress that sets the key to 0 swallows it.
    if (Message.Msg == WM_SYSCHAR || !doKeyPress(Message))
        DefaultHandler(Message);
}

void TWinControl::colorChanged(TMessage& Message)
{
    // The control's own handling comes first; the children are told afterwards and may then look
    // at the parent's settled state.
    TControl::Dispatch(Message);
    TMessage notify{CM_PARENTCOLORCHANGED, 0, 0, 0};
    Broadcast(notify);
}

void TWinControl::fontChanged(TMessage& Message)
{
    TControl::Dispatch(Message);
    if (m_handle)
        SendMessageW(m_handle, WM_SETFONT, WPARAM(Font()->Handle()), 0);
    TMessage notify{CM_PARENTFONTCHANGED, 0, 0, 0};
    Broadcast(notify);
}

void TWinControl::ctl3DChanged()
{
    TMessage notify{CM_PARENTCTL3DCHANGED, 0, 0, 0};
    Broadcast(notify);
}

void TWinControl::parentCtl3DChanged()
{
    if (m_parentCtl3D && Parent()) {
        SetCtl3D(Parent()->Ctl3D());
        // SetCtl3D has just cleared the flag, as for a value set by hand; without this line the
        // control would follow its parent only once.
        m_parentCtl3D = true;
    }
}

void TWinControl::enabledChanged(TMessage& Message)
{
    // The focus is moved away before the window is disabled, since a disabled window gets no
    // keyboard input.
    if (!Enabled()) {
        if (TCustomForm* form = GetParentForm(this); form && form != this)
            form->DefocusControl(this, false);
    }
    if (m_handle)
        EnableWindow(m_handle, Enabled());
    TControl::Dispatch(Message);
}

void TWinControl::textChanged(TMessage& Message)
{
    if (m_handle)
        SendMessageW(m_handle, WM_SETTEXT, 0, LPARAM(Text().c_str()));
    TControl::Dispatch(Message);
}

// Sends each message to its handler; those not listed go to TControl. Input and notifications
// reach DefaultHandler only if neither a child nor an event took them.
void TWinControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        eraseBackground(Message);
        return;
    case WM_PAINT:
        paint(Message);
        return;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_DELETEITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
        if (!reflect(Message))
            DefaultHandler(Message);
        return;
    case WM_WINDOWPOSCHANGED:
        windowPosChanged(Message);
        return;
    case WM_CAPTURECHANGED:
        captureChanged(Message);
        return;
    case CM_COLORCHANGED:
        colorChanged(Message);
        return;
    case CM_FONTCHANGED:
        fontChanged(Message);
        return;
    case CM_CTL3DCHANGED:
        ctl3DChanged();
        return;
    case CM_PARENTCTL3DCHANGED:
        parentCtl3DChanged();
        return;
    case WM_SETCURSOR:
        setCursor(Message);
        return;
    case WM_SETFOCUS:
        // The form learns of the new focus before the window's own procedure reacts to it.
        if (TCustomForm* form = GetParentForm(this))
            form->SetFocusedControl(this);
        DefaultHandler(Message);
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (!doKey(Message, Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN))
            DefaultHandler(Message);
        return;
    case WM_CHAR:
    case WM_SYSCHAR:
        character(Message);
        return;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN:
    case CN_CHAR:
    case CN_SYSCHAR:
        keyTranslation(Message);
        return;
    case CM_ENTER:
        DoEnter();
        return;
    case CM_EXIT:
        DoExit();
        return;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
    case CM_FOCUSCHANGED:
        // Offered to the children in turn until one answers with a result other than 0; nested
        // controls are reached as each windowed child broadcasts in its turn.
        Broadcast(Message);
        return;
    case CM_ENABLEDCHANGED:
        enabledChanged(Message);
        return;
    case CM_VISIBLECHANGED:
        if (m_handle)
            ShowWindow(m_handle, Visible() ? SW_SHOWNOACTIVATE : SW_HIDE);
        return;
    case CM_TEXTCHANGED:
        textChanged(Message);
        return;
    default:
        TControl::Dispatch(Message);
    }
}

void TWinControl::DefaultHandler(TMessage& Message)
{
    if (!m_handle) {
        TControl::DefaultHandler(Message);
        return;
    }
    // Calls the saved procedure and not the window's current one, which is InitWndProc and would
    // bring the message straight back.
    Message.Result = CallWindowProcW(m_defWndProc, m_handle, Message.Msg, Message.WParam, Message.LParam);
}

TShiftState KeyboardShiftState()
{
    TShiftState shift;
    // GetKeyState sets the top bit of a key that is down, which makes the result negative.
    if (GetKeyState(int(VK_SHIFT)) < 0)
        shift.Include(ssShift);
    if (GetKeyState(int(VK_CONTROL)) < 0)
        shift.Include(ssCtrl);
    if (GetKeyState(int(VK_MENU)) < 0)
        shift.Include(ssAlt);
    return shift;
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char16_t& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

// True when the key was used up. A form with KeyPreview sees it first. The handler gets the key by
// reference and may replace it, and the new value goes on in WParam; 0 means that nothing further
// should happen.
bool TWinControl::doKey(TMessage& Message, bool down)
{
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && form->doKey(Message, down))
        return true;
    WORD key = WORD(Message.WParam);
    if (down)
        KeyDown(key, KeyboardShiftState());
    else
        KeyUp(key, KeyboardShiftState());
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::doKeyPress(TMessage& Message)
{
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && form->doKeyPress(Message))
        return true;
    char16_t key = char16_t(Message.WParam);
    KeyPress(key);
    Message.WParam = key;
    return key == 0;
}

// Decides whether a key belongs to the form before the control acts on it. Result starts as 1, so
// each early return means "taken"; only a key that passes all tests reaches the end, where it
// becomes 0.
void TWinControl::keyTranslation(TMessage& Message)
{
    Message.Result = 1;
    TCustomForm* form = GetParentForm(this);
    const WPARAM key = Message.WParam;
    switch (Message.Msg) {
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: {
        if (form && form->IsShortCut(Message))
            return;
        LRESULT mask = 0;
        switch (key) {
        case VK_TAB:
            mask = DLGC_WANTTAB;
            break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            mask = DLGC_WANTARROWS;
            break;
        case VK_RETURN:
        case VK_ESCAPE:
            mask = DLGC_WANTALLKEYS;
            break;
        default:
            break;
        }
        // Each key asks for its own wish: a control that wants Enter (all keys) still lets Tab and the arrows
        // move the focus unless it asks for them too.
        if (mask != 0 && form && (Perform(WM_GETDLGCODE, 0, 0) & mask) == 0 &&
            form->Perform(CM_DIALOGKEY, key, Message.LParam) != 0)
            return;
        break;
    }
    case CN_CHAR:
        if (form && (Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0 &&
            form->Perform(CM_DIALOGCHAR, key, Message.LParam) != 0)
            return;
        break;
    case CN_SYSCHAR:
        // Alt+Space is not offered as an accelerator, so that it can still open the window's
        // system menu.
        if (key != VK_SPACE && form && form->Perform(CM_DIALOGCHAR, key, Message.LParam) != 0)
            return;
        break;
    default:
        break;
    }
    Message.Result = 0;
}

// One hidden or disabled control on the way up is enough to refuse. The form itself is tested
// before the loop stops at it, but nothing above it is.
bool TWinControl::CanFocus() const
{
    const TCustomForm* form = GetParentForm(this);
    if (!form)
        return false;
    for (const TControl* control = this; control; control = control->Parent()) {
        if (!control->Visible() || !control->Enabled())
            return false;
        if (control == form)
            break;
    }
    return true;
}

// Climbs from the focus window to the first one that has a control and compares that one only; a
// parent is not focused merely because its child is.
bool TWinControl::Focused() const
{
    // The focus window may be a part of a control (a combo box's edit): its nearest control has the focus.
    for (HWND hwnd = GetFocus(); hwnd; hwnd = GetParent(hwnd)) {
        if (const TWinControl* control = FindControl(hwnd))
            return control == this;
    }
    return false;
}

void TWinControl::SetFocus()
{
    TCustomForm* form = GetParentForm(this);
    if (!form)
        throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
    form->FocusControl(this);
}

// Lists a control before its own children, depth first, so that Tab goes through a container's
// contents before moving on to the container's next sibling.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const
{
    for (TWinControl* control : m_tabList) {
        list.push_back(control);
        control->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool go_forward, bool check_tab_stop, bool check_parent)
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    const int count = int(list.size());
    int start = int(std::find(list.begin(), list.end(), current) - list.begin());
    // If `current` is not in the list, the search starts one step before the first control going
    // forward, or after the last going back, so that this control is tried first.
    if (start == count)
        start = go_forward ? count - 1 : 0;
    int i = start;
    do {
        // Wraps at both ends: of three, 2 is followed by 0 going forward, and 0 by 2 going back.
        // Adding count first keeps the remainder from being negative.
        i = go_forward ? (i + 1) % count : (i + count - 1) % count;
        TWinControl* candidate = list[size_t(i)];
        // In a do loop this goes on to the test at the bottom, so a full round still ends when
        // only `current` would do.
        if (candidate == current)
            continue;
        if ((!check_tab_stop || candidate->TabStop()) && (!check_parent || candidate->Parent() == this) &&
            candidate->CanFocus())
            return candidate;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool go_forward, bool check_tab_stop)
{
    // When tab stops do not matter, the search is limited to this control's direct children;
    // otherwise it takes in nested ones. If none fits, the focus stays where it is.
    TWinControl* next = FindNextControl(current, go_forward, check_tab_stop, !check_tab_stop);
    if (next)
        next->SetFocus();
}
