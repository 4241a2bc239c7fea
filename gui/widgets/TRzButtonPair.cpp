/*
 * Hosts two small buttons and passes their clicks on as the pair's own events, with the pair as
 * sender. Both come from MakePairButton; colour, flatness and enabling are forwarded to them, and
 * each resize runs LayoutPair again.
 */
#include <gui/widgets/TRzButtonPair.h>

#include <gui/widgets/drawing/ColorArithmetic.h>

TRzButtonPair::TRzButtonPair(TComponent* AOwner) : TWinControl(AOwner)
{
    m_controlStyle -= TControlStyle{csAcceptsControls, csSetCaption};
    SetParentColor(true);
    SetTabStop(false);
    m_button = MakePairButton();
    m_button->SetVisible(true);
    m_altButton = MakePairButton();
    SetBounds(Left(), Top(), 34, 21);
}

TRzControlButton* TRzButtonPair::MakePairButton()
{
    auto* button = New<TRzControlButton>(this);
    button->SetParent(this);
    button->OnClick = [this](TObject* Sender) { buttonClick(Sender); };
    button->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState, int, int) {
        // The members are read at press time, so it doesn't matter that m_altButton is still null
        // while the first button is being made.
        if (Button == mbLeft)
            FocusBeforePress(this, m_focusControl, m_button, m_altButton);
    };
    // Both start hidden; the constructor then shows the main one only.
    button->SetVisible(false);
    button->SetEnabled(true);
    button->SetWidth(VisualStylesActive() ? 15 : 17);
    return button;
}

void TRzButtonPair::buttonClick(TObject* Sender)
{
    const TNotifyEvent& event = Sender == m_altButton ? OnAltBtnClick : OnButtonClick;
    if (event)
        event(this);
}

void TRzButtonPair::SetFocusControl(TWinControl* Value)
{
    m_focusControl = Value;
    // Asks to be told when the control is destroyed, so that Notification can clear the pointer.
    if (Value)
        Value->FreeNotification(this);
}

void TRzButtonPair::SetFlat(bool Value)
{
    m_flat = Value;
    m_button->SetFlat(Value);
    m_altButton->SetFlat(Value);
}

void TRzButtonPair::SetEnabled(bool Value)
{
    TWinControl::SetEnabled(Value);
    m_button->SetEnabled(Value);
    m_altButton->SetEnabled(Value);
}

void TRzButtonPair::SetButtonColor(TColor Value)
{
    SetColor(Value);
    m_button->SetColor(Value);
    m_altButton->SetColor(Value);
}

void TRzButtonPair::LayoutPair()
{
    // m_altButton is assigned last, so once it is set both buttons exist.
    if (ComponentState().Contains(csLoading) || !m_altButton)
        return;
    const int height = Height() - 1;
    int x = 0;
    for (TRzControlButton* button : {m_button, m_altButton}) {
        if (!button->Visible())
            continue;
        // Hidden buttons take no room. With both shown at 17 wide in a 34 by 21 pair, they sit at
        // 0 and 17, each 20 high.
        button->SetBounds(x, 0, button->Width(), height);
        x += button->Width();
    }
}

void TRzButtonPair::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    LayoutPair();
}

void TRzButtonPair::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == m_focusControl)
        m_focusControl = nullptr;
}

void TRzButtonPair::Dispatch(TMessage& Message)
{
    TWinControl::Dispatch(Message);
    if (Message.Msg == WM_SIZE) {
        LayoutPair();
        Message.Result = 0;
    }
}
