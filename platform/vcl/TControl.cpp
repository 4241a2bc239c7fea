/*
 * Gives a control its place in a parent, its look, its mouse and drag events and its link to an
 * action. Property setters store the value and send a CM_ message through Perform; WindowProc
 * passes it to WndProc, which turns mouse messages into event calls, and then to Dispatch, which
 * repaints or adopts the parent's colour or font. The control draws in its parent's window, so
 * invalidation goes to the parent's handle. While csLoading or csReading is set some of this work
 * is held back, and Loaded catches up on it. One mouse capture is shared by all controls.
 */
#include <platform/vcl/TControl.h>

#include <platform/vcl/Exception.h>
#include <platform/vcl/TControlActionLink.h>
#include <platform/vcl/TPopupMenu.h>
#include <platform/vcl/TWinControl.h>
#include <platform/win32/Input.h>
#include <platform/win32/Numeric.h>

#include <algorithm>

namespace {

// A control without a window borrows its parent's for the capture, so the window alone does not
// tell which control holds it.
TControl* s_captureControl = nullptr;

TPoint MessagePoint(const TMessage& Message)
{
    // The macros read signed 16-bit halves: a low word of 0xFFFB gives -5, which occurs when a
    // captured mouse is left of the window.
    return TPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
}

} // namespace

TShiftState MouseShiftState(WPARAM keys)
{
    TShiftState shift;
    if (keys & MK_SHIFT)
        shift.Include(ssShift);
    if (keys & MK_CONTROL)
        shift.Include(ssCtrl);
    if (keys & MK_LBUTTON)
        shift.Include(ssLeft);
    if (keys & MK_RBUTTON)
        shift.Include(ssRight);
    if (keys & MK_MBUTTON)
        shift.Include(ssMiddle);
    // The message's key flags have no bit for Alt, so the keyboard is asked; a negative result
    // means the key is down.
    if (GetKeyState(int(VK_MENU)) < 0)
        shift.Include(ssAlt);
    return shift;
}

// The first single & decides, and a double one stands for a plain ampersand. In "Save && E&xit"
// the pair is skipped and x or X matches. Case is folded for a to z alone, and an & at the very
// end marks nothing.
bool IsAccel(WPARAM key, const String& text)
{
    auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return upper(text[i + 1]) == upper(char16_t(key));
    }
    return false;
}

TControl* GetCaptureControl()
{
    return s_captureControl;
}

void SetCaptureControl(TControl* control)
{
    // Cleared first, so whatever runs during the release or the change of capture finds no holder.
    s_captureControl = nullptr;
    if (!control) {
        ReleaseCapture();
        return;
    }
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (windowed) {
        SetCapture(windowed->Handle());
    } else if (control->Parent()) {
        SetCapture(control->Parent()->Handle());
    }
    // Set after SetCapture: the window losing the capture hears WM_CAPTURECHANGED and clears it.
    s_captureControl = control;
}

void TSizeConstraints::set(int& field, int value)
{
    // A negative limit is ignored and leaves the old one in force.
    if (value < 0 || value == field)
        return;
    field = value;
    if (OnChange)
        OnChange(this);
}

// A limit of 0 means none. The minimum is applied after the maximum and wins when they conflict:
// with maximum 100 and minimum 200, a width of 150 becomes 100 and then 200.
void TSizeConstraints::Apply(int& width, int& height) const
{
    if (m_maxWidth > 0 && width > m_maxWidth)
        width = m_maxWidth;
    if (m_minWidth > 0 && width < m_minWidth)
        width = m_minWidth;
    if (m_maxHeight > 0 && height > m_maxHeight)
        height = m_maxHeight;
    if (m_minHeight > 0 && height < m_minHeight)
        height = m_minHeight;
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner)
{
    WindowProc = [this](TMessage& Message) { WndProc(Message); };
    m_font.OnChange = [this](TObject*) { FontChanged(); };
    // Setting the current bounds again runs them through the new limits, so a changed constraint
    // takes effect at once.
    m_constraints.OnChange = [this](TObject*) { SetBounds(m_left, m_top, m_width, m_height); };
}

TControl::~TControl()
{
    // s_captureControl would otherwise go on pointing to a freed control.
    if (s_captureControl == this)
        SetCaptureControl(nullptr);
    if (m_parent)
        m_parent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == m_parent)
        return;
    // The walk starts at the new parent itself. A loop in the parent chain would make ClientOrigin
    // and IsVisibleOnScreen run without end. The check comes before the old parent is left, so a
    // refusal changes nothing.
    for (TControl* ancestor = parent; ancestor; ancestor = ancestor->m_parent) {
        if (ancestor == this)
            throw EInvalidOperation(u"A control cannot have itself as its parent");
    }
    if (m_parent)
        m_parent->RemoveControl(this);
    if (parent) {
        parent->InsertControl(this);
        // The rules are measured against the new parent's client area, so this follows the
        // insertion.
        UpdateAnchorRules();
    }
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Limits are applied before the comparison, so a request they cut back to the present size
    // does nothing.
    m_constraints.Apply(AWidth, AHeight);
    if (ALeft == m_left && ATop == m_top && AWidth == m_width && AHeight == m_height)
        return;
    const TRect old = BoundsRect();
    m_left = ALeft;
    m_top = ATop;
    m_width = AWidth;
    m_height = AHeight;
    // While m_anchorMove is set the recorded rules stay, so the move does not become the new
    // starting point.
    if (!m_anchorMove)
        UpdateAnchorRules();
    BoundsChanged(old);
    RequestAlign();
    // A move alone does not count as a resize. During loading the event is left out.
    if ((old.Width() != AWidth || old.Height() != AHeight) && !ComponentState().Contains(csLoading))
        Resize();
}

void TControl::BoundsChanged(const TRect& old_bounds)
{
    if (!m_parent || !m_parent->HandleAllocated() || !m_visible)
        return;
    const RECT old_rect = old_bounds;
    const RECT new_rect = BoundsRect();
    // An opaque control paints its whole area, so the background under the new place need not be
    // erased. The old place is erased in either case, since the control no longer covers it.
    const BOOL erase = !m_controlStyle.Contains(csOpaque);
    InvalidateRect(m_parent->Handle(), &old_rect, TRUE);
    InvalidateRect(m_parent->Handle(), &new_rect, erase);
}

TRect TControl::ClientRect()
{
    return TRect(0, 0, m_width, m_height);
}

void TControl::SetClientWidth(int value)
{
    // Keeps the difference between outer and client width: at width 104 with a client width of
    // 100, asking for 150 sets 154.
    SetWidth(m_width - ClientWidth() + value);
}

void TControl::SetClientHeight(int value)
{
    SetHeight(m_height - ClientHeight() + value);
}

TPoint TControl::ClientOrigin()
{
    if (!m_parent)
        return TPoint(m_left, m_top);
    // Adds up the offsets along the parent chain until a parent supplies its own origin.
    return m_parent->ClientOrigin() + TPoint(m_left, m_top);
}

void TControl::SetAlign(TAlign align)
{
    if (align == m_align)
        return;
    const TAlign old = m_align;
    m_align = align;
    // Each change of alignment puts the anchors back to left and top, so other anchors have to be
    // set after it.
    m_anchors = TAnchors{akLeft, akTop};
    if (old != alNone && align == alNone)
        UpdateAnchorRules();
    RequestAlign();
}

void TControl::SetAnchors(TAnchors anchors)
{
    if (anchors == m_anchors)
        return;
    m_anchors = anchors;
    UpdateAnchorRules();
}

// Records what the anchors need later: the parent's adjusted client size and one value per axis.
// Horizontally that is the width when both sides are anchored, the left edge when the right side
// alone is, and the centre when neither is: left 10 and width 80 give 50. The vertical axis works
// the same way.
void TControl::UpdateAnchorRules()
{
    if (m_anchorMove || !m_parent)
        return;
    const TAnchors anchors = m_anchors;
    if (anchors == TAnchors{akLeft, akTop}) {
        // Left and top anchors need no rule, and a zero parent size marks that.
        m_originalParentSize = TPoint(0, 0);
        return;
    }
    if (anchors.Contains(akRight))
        m_anchorRules.X = anchors.Contains(akLeft) ? m_width : m_left;
    else
        m_anchorRules.X = m_left + m_width / 2;
    if (anchors.Contains(akBottom))
        m_anchorRules.Y = anchors.Contains(akTop) ? m_height : m_top;
    else
        m_anchorRules.Y = m_top + m_height / 2;
    TRect client = m_parent->ClientRect();
    m_parent->AdjustClientRect(client);
    m_originalParentSize = TPoint(client.Width(), client.Height());
}

void TControl::RequestAlign()
{
    if (m_parent)
        m_parent->alignControl(this);
}

void TControl::SetAutoSize(bool value)
{
    if (value == m_autoSize)
        return;
    m_autoSize = value;
    if (value)
        AdjustSize();
}

bool TControl::CanAutoSize(int&, int&)
{
    // False tells AdjustSize to leave the bounds alone.
    return false;
}

void TControl::AdjustSize()
{
    // Skipped during loading, because Loaded calls this again once csLoading is cleared.
    if (!m_autoSize || ComponentState().Contains(csLoading))
        return;
    int width = m_width;
    int height = m_height;
    if (CanAutoSize(width, height))
        SetBounds(m_left, m_top, width, height);
}

void TControl::SetBiDiMode(TBiDiMode mode)
{
    if (mode == m_biDiMode)
        return;
    m_biDiMode = mode;
    Invalidate();
}

void TControl::SetVisible(bool value)
{
    if (value == m_visible)
        return;
    if (!value)
        InvalidateControl(true);
    m_visible = value;
    Perform(CM_VISIBLECHANGED, WPARAM(value), 0);
    // Comes after the change, so the parent aligns its controls with the new visibility.
    RequestAlign();
}

void TControl::SetEnabled(bool value)
{
    if (value == m_enabled)
        return;
    m_enabled = value;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetColor(TColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    // A colour set directly ends the following of the parent's colour; parentColorChanged has to
    // restore the flag after using this setter.
    m_parentColor = false;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool value)
{
    if (value == m_parentColor)
        return;
    m_parentColor = value;
    // While the control is being read the request is held back; Loaded sends it.
    if (m_parent && value && !ComponentState().Contains(csReading))
        Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetParentFont(bool value)
{
    if (value == m_parentFont)
        return;
    m_parentFont = value;
    if (m_parent && value && !ComponentState().Contains(csReading))
        Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::FontChanged()
{
    // A change that parentFontChanged makes is not the control's own choice, so the control goes
    // on following its parent.
    if (!m_fontFollowing)
        m_parentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetText(const String& text)
{
    if (text == m_text)
        return;
    m_text = text;
    Perform(CM_TEXTCHANGED, 0, 0);
}

bool TControl::ShowHint() const
{
    // The question passes up the chain until a control has its own setting or no parent.
    if (m_parentShowHint && m_parent)
        return m_parent->ShowHint();
    return m_showHint;
}

void TControl::SetShowHint(bool value)
{
    m_showHint = value;
    m_parentShowHint = false;
}

void TControl::SetPopupMenu(TPopupMenu* menu)
{
    m_popupMenu = menu;
    // When the menu ends, Notification hears of it and clears m_popupMenu.
    if (menu)
        menu->FreeNotification(this);
}

bool TControl::MouseCapture() const
{
    return s_captureControl == this;
}

void TControl::SetMouseCapture(bool value)
{
    // Asking for false while another control holds the capture returns here, so that control keeps
    // it.
    if (value == MouseCapture())
        return;
    SetCaptureControl(value ? this : nullptr);
}

bool TControl::IsVisibleOnScreen() const
{
    for (const TControl* control = this; control; control = control->m_parent) {
        if (!control->m_visible)
            return false;
    }
    return true;
}

void TControl::InvalidateControl(bool was_visible)
{
    // The visibility comes as an argument because SetVisible needs the area repainted when
    // m_visible is already false.
    if (!was_visible || !m_parent || !m_parent->HandleAllocated())
        return;
    const RECT rect = BoundsRect();
    InvalidateRect(m_parent->Handle(), &rect, !m_controlStyle.Contains(csOpaque));
}

void TControl::Invalidate()
{
    InvalidateControl(m_visible);
}

void TControl::Repaint()
{
    Invalidate();
    Update();
}

void TControl::Update()
{
    if (m_parent)
        m_parent->Update();
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TMessage message{Msg, WParam, LParam, 0};
    // Runs at once rather than through the message queue, and a replaced WindowProc sees the
    // message as well.
    WindowProc(message);
    return message.Result;
}

void TControl::BringToFront()
{
    if (m_parent)
        m_parent->SetChildOrder(this, m_parent->ControlCount() - 1);
}

void TControl::SendToBack()
{
    if (m_parent)
        m_parent->SetChildOrder(this, 0);
}

void TControl::ChangeScale(int M, int D)
{
    if (M == D)
        return;
    const int left = MulDiv(m_left, M, D);
    const int top = MulDiv(m_top, M, D);
    // The width comes from the scaled right edge, so neighbours still meet. With M 4, D 3, left 2
    // and width 2, the left becomes 3, the right edge 4 becomes 5 and the width stays 2. Scaling
    // the width by itself would give 3 and overlap a neighbour that moved from 4 to 5.
    const int width = MulDiv(m_left + m_width, M, D) - left;
    const int height = MulDiv(m_top + m_height, M, D) - top;
    SetBounds(left, top, width, height);
    // A font taken from the parent is left alone here, because it follows the parent's size.
    if (!m_parentFont)
        m_font.SetSize(MulDiv(m_font.Size(), M, D));
}

void TControl::Click()
{
    const auto* from_action = OnClick.target<TActionClick>();
    TBasicAction* action = Action();
    // A handler of the control's own comes before the action. If OnClick is just the TActionClick
    // that ActionChange put there for this same action, the click goes through the link's Execute
    // instead.
    if (OnClick && !(action && from_action && from_action->action == action))
        OnClick(this);
    else if (m_actionLink && action)
        m_actionLink->Execute(this);
    else if (OnClick)
        OnClick(this);
}

TBasicAction* TControl::Action() const
{
    return m_actionLink ? m_actionLink->Action() : nullptr;
}

void TControl::SetAction(TBasicAction* action)
{
    if (!action) {
        // Caption, hint and the other properties copied from the action stay as they are.
        m_actionLink.reset();
        m_controlStyle.Exclude(csActionClient);
        return;
    }
    m_controlStyle.Include(csActionClient);
    if (!m_actionLink)
        m_actionLink = CreateActionLink();
    m_actionLink->SetAction(action);
    m_actionLink->OnChange = [this](TObject* Sender) {
        // Sender is compared with the current action, so a change reported for another object is
        // ignored.
        if (Sender == Action())
            ActionChange(Sender, false);
    };
    // During loading the control may already hold values of its own, so the action then fills in
    // defaults alone.
    ActionChange(action, ComponentState().Contains(csLoading));
    action->FreeNotification(this);
}

std::unique_ptr<TControlActionLink> TControl::CreateActionLink()
{
    return std::make_unique<TControlActionLink>(this);
}

// With CheckDefaults a property is copied only if the control still has its default: empty caption
// or hint, enabled, visible, no OnClick. A control captioned "Go" with no hint keeps "Go" and
// takes the action's hint. Without it the action's values replace them all.
void TControl::ActionChange(TObject* Sender, bool CheckDefaults)
{
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action)
        return;
    if (!CheckDefaults || Caption().empty())
        SetCaption(action->Caption());
    if (!CheckDefaults || Enabled())
        SetEnabled(action->Enabled());
    if (!CheckDefaults || Hint().empty())
        SetHint(action->Hint());
    if (!CheckDefaults || Visible())
        SetVisible(action->Visible());
    if (!CheckDefaults || !OnClick)
        OnClick = action->OnExecute() ? TNotifyEvent(TActionClick{action, action->OnExecute()}) : TNotifyEvent();
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    return handled;
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    Accept = false;
    if (OnDragOver) {
        // With a handler the answer starts as yes, and the handler has to refuse; without one the
        // drag is refused.
        Accept = true;
        OnDragOver(this, Source, X, Y, State, Accept);
    }
}

void TControl::DragDrop(TObject* Source, int X, int Y)
{
    if (OnDragDrop)
        OnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag()
{
    if (OnStartDrag)
        OnStartDrag(this);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y)
{
    if (OnEndDrag)
        OnEndDrag(this, Target, X, Y);
}

void TControl::DoContextPopup(const TPoint& MousePos, bool& Handled)
{
    if (OnContextPopup)
        OnContextPopup(this, MousePos, Handled);
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

void TControl::Loaded()
{
    // Comes first because it clears csLoading, which would make AdjustSize below return at once.
    TComponent::Loaded();
    if (m_parent) {
        if (m_parentColor)
            Perform(CM_PARENTCOLORCHANGED, 0, 0);
        if (m_parentFont)
            Perform(CM_PARENTFONTCHANGED, 0, 0);
    }
    UpdateAnchorRules();
    // Comes last, so the size is worked out with the font and colour taken from the parent.
    AdjustSize();
}

void TControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == m_popupMenu)
        m_popupMenu = nullptr;
    // An action that ends has already left its links, so the link without an action is the sign.
    if (Operation == opRemove && m_actionLink && (AComponent == Action() || !Action()))
        SetAction(nullptr);
}

// Handles both halves of a click. A left press sets csClicked, and the release calls Click if the
// flag is set and the point lies inside the client area. Released at X = -5, the control gets
// MouseUp but no Click.
void TControl::mouseButton(TMessage& Message, TMouseButton button, bool down, bool double_click)
{
    const TPoint point = MessagePoint(Message);
    TShiftState shift = MouseShiftState(Message.WParam);
    if (down) {
        // Taken before the handlers run; with the capture, a release outside the control still
        // arrives here.
        if (m_controlStyle.Contains(csCaptureMouse))
            SetMouseCapture(true);
        if (button == mbLeft && m_controlStyle.Contains(csClickEvents))
            m_controlState.Include(csClicked);
        if (button == mbLeft)
            m_controlState.Include(csLButtonDown);
        if (double_click) {
            shift.Include(ssDouble);
            // The second press also sets csClicked, so a full double click gives Click, DblClick
            // and Click again.
            if (button == mbLeft)
                DblClick();
        }
        MouseDown(button, shift, point.X, point.Y);
        return;
    }
    if (m_controlStyle.Contains(csCaptureMouse))
        SetMouseCapture(false);
    const bool clicked = button == mbLeft && m_controlState.Contains(csClicked);
    if (button == mbLeft)
        m_controlState -= TControlState{csClicked, csLButtonDown};
    if (clicked && ClientRect().Contains(point))
        Click();
    MouseUp(button, shift, point.X, point.Y);
}

void TControl::WndProc(TMessage& Message)
{
    // A double click on a control that takes none is a second press.
    const bool double_clicks = m_controlStyle.Contains(csDoubleClicks);
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        mouseButton(Message, mbLeft, true, Message.Msg == WM_LBUTTONDBLCLK && double_clicks);
        // Follows MouseDown, whose handler may already have started a drag; a second one is not
        // begun then.
        if (m_dragMode == dmAutomatic && !Dragging())
            BeginDrag(false);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        mouseButton(Message, mbRight, true, Message.Msg == WM_RBUTTONDBLCLK && double_clicks);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        mouseButton(Message, mbMiddle, true, Message.Msg == WM_MBUTTONDBLCLK && double_clicks);
        break;
    case WM_LBUTTONUP:
        mouseButton(Message, mbLeft, false, false);
        break;
    case WM_RBUTTONUP: {
        mouseButton(Message, mbRight, false, false);
        // Dispatch expects the position of WM_CONTEXTMENU in screen coordinates, so the client
        // point is converted first.
        const TPoint screen = ClientToScreen(MessagePoint(Message));
        Perform(WM_CONTEXTMENU, 0, MAKELONG(screen.X, screen.Y));
        break;
    }
    case WM_MBUTTONUP:
        mouseButton(Message, mbMiddle, false, false);
        break;
    case WM_MOUSEMOVE: {
        const TPoint point = MessagePoint(Message);
        MouseMove(MouseShiftState(Message.WParam), point.X, point.Y);
        break;
    }
    case WM_MOUSEWHEEL: {
        const TPoint point = MessagePoint(Message);
        if (DoMouseWheel(MouseShiftState(Message.WParam), GET_WHEEL_DELTA_WPARAM(Message.WParam), point)) {
            // A handled wheel message ends here and does not reach Dispatch.
            Message.Result = 1;
            return;
        }
        break;
    }
    default:
        break;
    }
    // The event methods have run by now, so default handling comes after them.
    Dispatch(Message);
}

void TControl::parentColorChanged(TMessage& Message)
{
    if (!m_parentColor)
        return;
    // A nonzero WParam means that LParam carries the colour; otherwise the parent is asked.
    // Without a parent the control keeps its own colour.
    SetColor(Message.WParam ? TColor(Message.LParam) : m_parent ? m_parent->Color() : m_color);
    // SetColor has just cleared the flag if the colour changed.
    m_parentColor = true;
}

void TControl::parentFontChanged(TMessage& Message)
{
    if (!m_parentFont)
        return;
    // As with the colour, a nonzero WParam means LParam carries the value, here a pointer to the
    // font.
    TFont* source = Message.WParam ? reinterpret_cast<TFont*>(Message.LParam) : m_parent ? m_parent->Font() : nullptr;
    if (!source)
        return;
    // Assign may report a change to FontChanged, which would otherwise take it as the control's
    // own font and clear m_parentFont.
    m_fontFollowing = true;
    try {
        m_font.Assign(source);
    } catch (...) {
        // Left set, the flag would make later changes to the control's own font look like the
        // parent's.
        m_fontFollowing = false;
        throw;
    }
    m_fontFollowing = false;
}

void TControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_PARENTCOLORCHANGED:
        parentColorChanged(Message);
        return;
    case CM_PARENTFONTCHANGED:
        parentFontChanged(Message);
        return;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
        Invalidate();
        return;
    case CM_VISIBLECHANGED:
        // When hiding, m_visible is already false and Invalidate would do nothing, so the area is
        // repainted regardless.
        InvalidateControl(true);
        return;
    case CM_HITTEST:
        Message.Result = HTCLIENT;
        return;
    case WM_CONTEXTMENU: {
        const TPoint screen(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
        bool handled = false;
        DoContextPopup(ScreenToClient(screen), handled);
        // The menu opens only if OnContextPopup did not handle the request. The result tells the
        // sender whether either of them did.
        if (!handled && m_popupMenu && m_popupMenu->AutoPopup()) {
            m_popupMenu->SetPopupComponent(this);
            m_popupMenu->Popup(screen.X, screen.Y);
            handled = true;
        }
        Message.Result = handled;
        return;
    }
    case CM_DRAG: {
        auto* drag = reinterpret_cast<TDragRec*>(Message.LParam);
        bool accept = false;
        switch (Message.WParam) {
        case dmDragEnter:
        case dmDragLeave:
        case dmDragMove: {
            // Indexed by the message value itself, so the order must match dmDragEnter,
            // dmDragLeave and dmDragMove as 0, 1 and 2.
            const TDragState states[] = {dsDragEnter, dsDragLeave, dsDragMove};
            DragOver(drag->Source, drag->Pos.X, drag->Pos.Y, states[Message.WParam], accept);
            Message.Result = accept;
            return;
        }
        case dmDragDrop:
            DragDrop(drag->Source, drag->Pos.X, drag->Pos.Y);
            return;
        default:
            return;
        }
    }
    case CM_MOUSEENTER:
        if (OnMouseEnter)
            OnMouseEnter(this);
        return;
    case CM_MOUSELEAVE:
        if (OnMouseLeave)
            OnMouseLeave(this);
        return;
    default:
        DefaultHandler(Message);
    }
}

void TControl::DefaultHandler(TMessage&) {}

// Swaps left and right for right-to-left layout; other alignments stay, and a second call restores
// the first value.
void ChangeBiDiModeAlignment(TAlignment& alignment)
{
    if (alignment == taLeftJustify)
        alignment = taRightJustify;
    else if (alignment == taRightJustify)
        alignment = taLeftJustify;
}
