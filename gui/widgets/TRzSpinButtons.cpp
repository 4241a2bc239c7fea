/*
 * Makes two child buttons and leads the mouse and the Up and Down keys into the same two events: a
 * button's click, or KeyDown naming the button as sender, ends in buttonClick, which picks the
 * event. A left press passes through FocusBeforePress first. Settings such as glyphs, delays and
 * colours are handed on to the buttons, and a new size goes through LayoutButtons, which does
 * nothing until loading is over.
 */
#include <gui/widgets/TRzSpinButtons.h>

#include <platform/win32/Input.h>

TRzSpinButtons::TRzSpinButtons(TComponent* AOwner) : TWinControl(AOwner)
{
    m_controlStyle -= TControlStyle{csAcceptsControls, csSetCaption};
    m_upRight = makeButton();
    m_downLeft = makeButton();
    resetGlyph(m_upRight);
    resetGlyph(m_downLeft);
    SetBounds(0, 0, 16, 25);
}

TRzControlButton* TRzSpinButtons::makeButton()
{
    auto* button = New<TRzControlButton>(this);
    button->SetParent(this);
    button->OnClick = [this](TObject* Sender) { buttonClick(Sender); };
    button->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState, int, int) { buttonMouseDown(Button); };
    button->SetRepeatClicks(true);
    button->SetNumGlyphs(2);
    return button;
}

void TRzSpinButtons::resetGlyph(TRzControlButton* button)
{
    // An empty bitmap takes away a picture set earlier, so that the arrow style chosen below is
    // what the button shows.
    TBitmap empty;
    button->SetGlyph(&empty);
    const bool across = m_direction == sdLeftRight;
    if (button == m_upRight)
        button->SetStyle(across ? cbsRight : cbsUp);
    else
        button->SetStyle(across ? cbsLeft : cbsDown);
}

void TRzSpinButtons::buttonClick(TObject* Sender)
{
    if (Sender == m_upRight) {
        if (OnUpRightClick)
            OnUpRightClick(this);
    } else if (OnDownLeftClick) {
        OnDownLeftClick(this);
    }
}

void TRzSpinButtons::buttonMouseDown(TMouseButton Button)
{
    if (Button == mbLeft)
        FocusBeforePress(this, m_focusControl, m_upRight, m_downLeft);
}

void TRzSpinButtons::SetDirection(TSpinDirection Value)
{
    m_direction = Value;
    resetGlyph(m_upRight);
    resetGlyph(m_downLeft);
    Invalidate();
}

void TRzSpinButtons::SetOrientation(TOrientation Value)
{
    // Without this check, setting the same orientation twice would halve or double the width
    // again.
    if (m_orientation == Value)
        return;
    m_orientation = Value;
    // A width of 17 becomes 34 for horizontal and 17 again for vertical. While loading, the width
    // stays as it is.
    if (!ComponentState().Contains(csLoading))
        SetWidth(Value == orVertical ? Width() / 2 : Width() * 2);
    Invalidate();
}

void TRzSpinButtons::SetFlat(bool Value)
{
    m_flat = Value;
    m_upRight->SetFlat(Value);
    m_downLeft->SetFlat(Value);
}

void TRzSpinButtons::SetFocusControl(TWinControl* Value)
{
    m_focusControl = Value;
    // The notification lets Notification clear the pointer when the control is freed, so no press
    // uses a dead control.
    if (Value)
        Value->FreeNotification(this);
}

void TRzSpinButtons::SetDelay(uint16_t Value)
{
    m_upRight->SetDelay(Value);
    m_downLeft->SetDelay(Value);
}

void TRzSpinButtons::SetInitialDelay(uint16_t Value)
{
    m_upRight->SetInitialDelay(Value);
    m_downLeft->SetInitialDelay(Value);
}

void TRzSpinButtons::SetGlyphUpRight(TBitmap* Value)
{
    if (!Value || Value->Empty()) {
        resetGlyph(m_upRight);
        return;
    }
    m_upRight->SetGlyph(Value);
    m_upRight->SetStyle(cbsNone);
}

void TRzSpinButtons::SetGlyphDownLeft(TBitmap* Value)
{
    if (!Value || Value->Empty()) {
        resetGlyph(m_downLeft);
        return;
    }
    m_downLeft->SetGlyph(Value);
    m_downLeft->SetStyle(cbsNone);
}

void TRzSpinButtons::SetEnabled(bool Value)
{
    TWinControl::SetEnabled(Value);
    m_upRight->SetEnabled(Value);
    m_downLeft->SetEnabled(Value);
}

void TRzSpinButtons::SetButtonColor(TColor Value)
{
    SetColor(Value);
    m_upRight->SetColor(Value);
    m_downLeft->SetColor(Value);
}

void TRzSpinButtons::LayoutButtons(int& Width, int& Height)
{
    if (ComponentState().Contains(csLoading))
        return;
    if (m_orientation == orVertical) {
        // At 16 by 25, half is 12: the upper button covers rows 0 to 11, the lower one rows 12 to
        // 23, and the last row stays free.
        const int half = Height / 2;
        m_upRight->SetBounds(0, 0, Width, half);
        m_downLeft->SetBounds(0, half, Width, Height - half - 1);
    } else {
        const int half = Width / 2;
        m_downLeft->SetBounds(0, 0, half, Height - 1);
        m_upRight->SetBounds(half, 0, Width - half, Height - 1);
    }
}

void TRzSpinButtons::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // The buttons are null early in construction. The size goes by reference, so an override of
    // LayoutButtons can change it before the base class applies it.
    if (m_upRight)
        LayoutButtons(AWidth, AHeight);
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TRzSpinButtons::Loaded()
{
    TWinControl::Loaded();
    // LayoutButtons skipped its work during loading, so it runs now, after the base class has
    // ended that state. Calling the base SetBounds avoids a second layout.
    int width = Width();
    int height = Height();
    LayoutButtons(width, height);
    TWinControl::SetBounds(Left(), Top(), width, height);
}

void TRzSpinButtons::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == m_focusControl)
        m_focusControl = nullptr;
}

void TRzSpinButtons::KeyDown(WORD& Key, TShiftState Shift)
{
    if (Key == VK_UP)
        buttonClick(m_upRight);
    else if (Key == VK_DOWN)
        buttonClick(m_downLeft);
    TWinControl::KeyDown(Key, Shift);
}

void TRzSpinButtons::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_GETDLGCODE) {
        // Without this answer, a dialog's keyboard navigation would take the arrow keys before
        // KeyDown saw them.
        Message.Result = DLGC_WANTARROWS;
        return;
    }
    TWinControl::Dispatch(Message);
}
