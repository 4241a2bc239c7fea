/*
 * Runs a top-level window through its life: listed in Screen, styled, placed and shown, given the
 * focus, then closed or run modally. Dispatch turns window and toolkit messages into calls such as
 * showingChanged, setActive and Close. Two pointers share the focus work: m_activeControl is where
 * the focus goes when the form becomes active, and m_focusedControl is where the next exit and
 * enter messages are worked out from. ShowModal pumps messages itself until m_modalResult is set
 * and closeModal lets it stand. Release only posts a message, so a form can be let go from inside
 * its own handlers.
 */
#include <platform/vcl/TCustomForm.h>

#include <platform/vcl/ExceptionGuard.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TScreen.h>
#include <platform/win32/Input.h>

#include <algorithm>

// Climbs to the control that has no parent and returns it only if it is a form. A null control
// gives null, and so does one whose topmost parent is not a form.
TCustomForm* GetParentForm(const TControl* control)
{
    while (control && control->Parent())
        control = control->Parent();
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(control));
}

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner)
{
    m_controlStyle += TControlStyle{csAcceptsControls};
    m_controlStyle -= TControlStyle{csCaptureMouse};
    SetVisible(false);
    SetColor(clBtnFace);
    SetBounds(0, 0, 320, 240);
    Screen->m_forms.push_back(this);
    Application->HookKeys();
}

TCustomForm::~TCustomForm()
{
    std::erase(Screen->m_forms, this);
    // setActive leaves m_activeForm in place on deactivation, so this form may still be named
    // there although it is no longer active; both pointers would dangle.
    if (Screen->m_activeForm == this) {
        Screen->m_activeForm = nullptr;
        Screen->m_activeControl = nullptr;
    }
}

void TCustomForm::AfterConstruction()
{
    TWinControl::AfterConstruction();
    if (OnCreate)
        OnCreate(this);
}

void TCustomForm::BeforeDestruction()
{
    if (OnDestroy)
        GuardedCall([this] { OnDestroy(this); });
    TWinControl::BeforeDestruction();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle style)
{
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle style)
{
    if (style == m_formStyle)
        return;
    m_formStyle = style;
    if (HandleAllocated())
        SetWindowPos(Handle(), style == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetWindowState(TWindowState state)
{
    if (state == m_windowState)
        return;
    m_windowState = state;
    // A hidden form only stores the state, because ShowWindow would make it visible;
    // showingChanged applies it at the next show. The table is indexed by TWindowState and must
    // keep the enum's order: wsMaximized is 2 and picks SW_MAXIMIZE.
    if (HandleAllocated() && Visible()) {
        const int commands[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
        ShowWindow(Handle(), commands[state]);
    }
}

void TCustomForm::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    Params.WndParent = nullptr;
    Params.Style &= ~(WS_CHILD | WS_VISIBLE);
    Params.Style |= WS_CLIPCHILDREN;
    switch (m_borderStyle) {
    case bsNone:
        Params.Style |= WS_POPUP;
        break;
    case bsSingle:
    case bsToolWindow:
        Params.Style |= WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_BORDER;
        break;
    case bsSizeable:
    case bsSizeToolWin:
        Params.Style |= WS_OVERLAPPEDWINDOW;
        break;
    case bsDialog:
        Params.Style |= WS_POPUP | WS_CAPTION | WS_SYSMENU;
        Params.ExStyle |= WS_EX_DLGMODALFRAME;
        break;
    }
    if (m_borderStyle == bsToolWindow || m_borderStyle == bsSizeToolWin)
        Params.ExStyle |= WS_EX_TOOLWINDOW;
    if (m_formStyle == fsStayOnTop)
        Params.ExStyle |= WS_EX_TOPMOST;
}

void TCustomForm::PaintWindow(HDC DC)
{
    const TCanvasPaint paint(m_canvas, DC);
    m_canvas.Font()->Assign(Font());
    m_canvas.Brush()->SetColor(Color());
    Paint();
}

void TCustomForm::Paint()
{
    if (OnPaint)
        OnPaint(this);
}

void TCustomForm::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TCustomForm::DoHide()
{
    if (OnHide)
        OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& Action)
{
    if (OnClose)
        OnClose(this, Action);
}

void TCustomForm::Activate()
{
    if (OnActivate)
        OnActivate(this);
}

void TCustomForm::Deactivate()
{
    if (OnDeactivate)
        OnDeactivate(this);
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == m_activeControl)
        m_activeControl = nullptr;
    if (AComponent == m_focusedControl)
        m_focusedControl = nullptr;
}

void TCustomForm::placeOnScreen()
{
    // Placing belongs to the first show only, and the flag is set even for positions that leave
    // the bounds alone, so a form moved since then stays put when shown again.
    if (m_placed)
        return;
    m_placed = true;
    TCustomForm* centre_on = nullptr;
    switch (m_position) {
    case poMainFormCenter:
        centre_on = Application->MainForm();
        break;
    case poOwnerFormCenter:
        centre_on = dynamic_cast<TCustomForm*>(Owner());
        if (!centre_on)
            centre_on = Application->MainForm();
        break;
    case poScreenCenter:
    case poDesktopCenter:
        break;
    default:
        return;
    }
    // A 320 x 240 form centred on a 1920 x 1080 screen goes to (800, 420). Over a form with Left
    // 100 and Width 800, left is 100 + (800 - 320) / 2 = 340. A negative result, as for a form
    // wider than the screen, is raised to 0.
    int left = 0;
    int top = 0;
    if (centre_on && centre_on != this) {
        left = centre_on->Left() + (centre_on->Width() - Width()) / 2;
        top = centre_on->Top() + (centre_on->Height() - Height()) / 2;
    } else {
        left = (Screen->Width() - Width()) / 2;
        top = (Screen->Height() - Height()) / 2;
    }
    SetBounds(std::max(0, left), std::max(0, top), Width(), Height());
}

void TCustomForm::showingChanged()
{
    if (Visible()) {
        // OnShow runs before the placing and before ShowWindow, so a size set in the handler is
        // the one that gets centred.
        DoShow();
        placeOnScreen();
        const int commands[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
        ShowWindow(Handle(), commands[m_windowState]);
        SetActiveWindow(Handle());
        return;
    }
    if (HandleAllocated())
        ShowWindow(Handle(), SW_HIDE);
    DoHide();
}

// Reached from WM_ACTIVATE and from SetFocus; the return on an unchanged state keeps CM_ACTIVATE
// and CM_DEACTIVATE to one per change.
void TCustomForm::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (active) {
        Screen->m_activeForm = this;
        if (!m_activeControl)
            m_activeControl = FindNextControl(nullptr, true, true, false);
        setWindowFocus();
        Perform(CM_ACTIVATE, 0, 0);
    } else {
        Perform(CM_DEACTIVATE, 0, 0);
    }
}

void TCustomForm::setWindowFocus()
{
    TWinControl* target = m_activeControl ? m_activeControl : this;
    if (target->HandleAllocated() || target == this)
        ::SetFocus(target->Handle());
}

void TCustomForm::SetActiveControl(TWinControl* control)
{
    if (control == m_activeControl)
        return;
    // Null is accepted and clears the active control. Loading lifts the CanFocus test only: even
    // then the control must sit on this form and not be the form itself.
    if (control && (control == this || GetParentForm(control) != this ||
                    (!ComponentState().Contains(csLoading) && !control->CanFocus())))
        throw EInvalidOperation(u"Cannot focus a disabled or invisible window");
    m_activeControl = control;
    if (!ComponentState().Contains(csLoading) && m_active)
        setWindowFocus();
}

void TCustomForm::SetFocusedControl(TWinControl* control)
{
    if (control == m_focusedControl && control == m_activeControl)
        return;
    TWinControl* previous = m_focusedControl;
    m_focusedControl = control;
    if (control != this)
        m_activeControl = control;
    Screen->m_activeControl = control;
    // Leave the controls that do not contain the new one, innermost first, then enter down to it.
    TWinControl* common = previous;
    // When the focus goes from edit A on panel P to edit B on panel Q, A and P get CM_EXIT, the
    // form contains B and becomes common, then Q and B get CM_ENTER. With no previous control
    // common is null, and the walk up reaches the form, which is skipped below.
    while (common && !common->ContainsControl(control)) {
        common->Perform(CM_EXIT, 0, 0);
        common = common->Parent();
    }
    std::vector<TWinControl*> entered;
    for (TWinControl* c = control; c && c != common; c = c->Parent())
        entered.push_back(c);
    for (auto it = entered.rbegin(); it != entered.rend(); ++it) {
        if (*it != this)
            (*it)->Perform(CM_ENTER, 0, 0);
    }
    Perform(CM_FOCUSCHANGED, 0, LPARAM(control));
}

void TCustomForm::FocusControl(TWinControl* control)
{
    // On an active form SetActiveControl moves the focus itself. An inactive form only stores the
    // control, and SetFocus then activates the form, which puts the focus there.
    const bool was_active = m_active;
    SetActiveControl(control);
    if (!was_active)
        SetFocus();
}

void TCustomForm::DefocusControl(TWinControl* control, bool removing)
{
    // The parent stands in for a control being removed, so the next SetFocusedControl does not
    // start its CM_EXIT walk from a control that is gone.
    if (removing && control->ContainsControl(m_focusedControl))
        m_focusedControl = control->Parent();
    if (control->ContainsControl(m_activeControl))
        SetActiveControl(nullptr);
}

void TCustomForm::SelectFirst()
{
    TWinControl* control = FindNextControl(nullptr, true, true, false);
    if (!control)
        control = FindNextControl(nullptr, true, false, false);
    if (control)
        control->SetFocus();
}

void TCustomForm::SetFocus()
{
    if (!m_active) {
        if (!Visible() || !Enabled())
            throw EInvalidOperation(u"Cannot focus a disabled or invisible window");
        // SetActiveWindow can send WM_ACTIVATE and so run setActive already; the call after it
        // then returns at once.
        SetActiveWindow(Handle());
        setActive(true);
        return;
    }
    setWindowFocus();
}

bool TCustomForm::CanFocus() const
{
    return Visible() && Enabled();
}

bool TCustomForm::IsShortCut(TMessage& Message)
{
    bool handled = false;
    if (OnShortCut)
        OnShortCut(Message, handled);
    return handled;
}

TModalResult TCustomForm::ShowModal()
{
    if (Visible() || !Enabled() || m_modal)
        throw EInvalidOperation(u"Cannot make a visible window modal");
    const HWND active_before = GetActiveWindow();
    // The other top-level forms take no input while this one is up.
    std::vector<TCustomForm*> disabled;
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* form = Screen->Forms(i);
        // Only windows enabled at this moment are disabled and noted. If modal form A opens modal
        // form B, the main form is disabled already, so B disables A alone, and closing B leaves
        // the main form disabled for A.
        if (form != this && form->HandleAllocated() && IsWindowEnabled(form->Handle())) {
            EnableWindow(form->Handle(), FALSE);
            disabled.push_back(form);
        }
    }
    auto enable_others = [&] {
        for (TCustomForm* form : disabled) {
            // A handler may have freed a form while messages were pumped; it has then left
            // Screen's list and its pointer must not be used.
            if (std::find(Screen->m_forms.begin(), Screen->m_forms.end(), form) != Screen->m_forms.end())
                EnableWindow(form->Handle(), TRUE);
        }
    };
    m_modal = true;
    m_modalResult = mrNone;
    try {
        Show();
        for (;;) {
            // Termination ends the loop without asking OnCloseQuery. Otherwise closeModal may put
            // the result back to mrNone, and the loop goes on. The result is tested before
            // HandleMessage, so one set during Show ends the loop without waiting for a message.
            if (Application->Terminated())
                m_modalResult = mrCancel;
            else if (m_modalResult != mrNone)
                closeModal();
            if (m_modalResult != mrNone)
                break;
            Application->HandleMessage();
        }
        Hide();
    } catch (...) {
        m_modal = false;
        enable_others();
        throw;
    }
    m_modal = false;
    enable_others();
    restoreActiveWindow(active_before);
    return m_modalResult;
}

void TCustomForm::restoreActiveWindow(HWND window)
{
    // The window that was active before the modal one is active again, in the window system too. Left to the
    // window system, the keyboard focus may fall back to the desktop while the window still counts as active
    // here and in the toolkit; the first popup menu it opens then takes the focus from the desktop, which the
    // toolkit takes for the program losing the focus, and shuts the menu as the user's click opened it.
    if (window && window != Handle() && IsWindow(window) && IsWindowVisible(window) && IsWindowEnabled(window))
        SetForegroundWindow(window);
}

void TCustomForm::closeModal()
{
    // caNone means refusal, whether CloseQuery said no or OnClose chose it. With caFree, Release
    // only posts, so ShowModal can still hide the form and return its result.
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    if (action == caNone)
        m_modalResult = mrNone;
    else if (action == caFree)
        Release();
}

bool TCustomForm::CloseQuery()
{
    bool can_close = true;
    if (OnCloseQuery)
        OnCloseQuery(this, can_close);
    return can_close;
}

void TCustomForm::Close()
{
    // The modal loop sees mrCancel and does the asking in closeModal; going on here would run
    // OnCloseQuery and OnClose a second time.
    if (m_modal) {
        m_modalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone)
        return;
    if (Application->MainForm() == this)
        Application->Terminate();
    else if (action == caHide)
        Hide();
    else if (action == caMinimize)
        SetWindowState(wsMinimized);
    else
        Release();
}

void TCustomForm::Release()
{
    PostMessageW(Handle(), CM_RELEASE, 0, 0);
}

void TCustomForm::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_VISIBLECHANGED:
        showingChanged();
        return;
    case WM_ACTIVATE:
        setActive(LOWORD(Message.WParam) != WA_INACTIVE);
        return;
    case CM_ACTIVATE:
        Activate();
        return;
    case CM_DEACTIVATE:
        Deactivate();
        return;
    case WM_CLOSE:
        Close();
        return;
    case CM_RELEASE:
        // The object is gone after Free, so nothing may touch a member past this point.
        Free();
        return;
    case CM_DIALOGKEY:
        // GetKeyState is negative while a key is down, so this branch is for keys without Alt.
        // Ctrl+Tab leaves the switch for the base class, and Shift+Tab moves backwards.
        if (GetKeyState(int(VK_MENU)) >= 0) {
            switch (Message.WParam) {
            case VK_TAB:
                if (GetKeyState(int(VK_CONTROL)) >= 0) {
                    SelectNext(m_activeControl, GetKeyState(int(VK_SHIFT)) >= 0, true);
                    Message.Result = 1;
                    return;
                }
                break;
            case VK_LEFT:
            case VK_RIGHT:
            case VK_UP:
            case VK_DOWN:
                if (m_activeControl && m_activeControl->Parent()) {
                    m_activeControl->Parent()->SelectNext(
                        m_activeControl, Message.WParam == VK_RIGHT || Message.WParam == VK_DOWN, false);
                    Message.Result = 1;
                }
                return;
            default:
                break;
            }
        }
        TWinControl::Dispatch(Message);
        return;
    default:
        TWinControl::Dispatch(Message);
    }
}
