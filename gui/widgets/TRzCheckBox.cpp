/*
 * Keeps a two- or three-state box in step with the user, with code and with a linked action. Keys
 * and the accelerator go through ChangeState, which picks the next state and hands it to SetState;
 * that stores it, repaints and fires the click. Writes from an action take the same path with
 * m_actionUpdate set, which holds the click back.
 */
#include <gui/widgets/TRzCheckBox.h>

#include <gui/widgets/drawing/ColorArithmetic.h>
#include <gui/widgets/drawing/Glyphs.h>

#include <platform/gdi/Gdi.h>
#include <platform/vcl/ControlMessages.h>
#include <platform/win32/Input.h>

bool TRzCheckedActionLink::IsCheckedLinked()
{
    // Linked only while box and action agree. Once the box is changed on its own, SetChecked
    // leaves it alone until the two are equal again.
    return TControlActionLink::IsCheckedLinked() && m_client->Checked() == CustomAction()->Checked();
}

void TRzCheckedActionLink::SetChecked(bool Value)
{
    if (IsCheckedLinked())
        m_client->SetCheckedFromAction(Value);
}

TRzCustomCheckBox::TRzCustomCheckBox(TComponent* AOwner) : TRzCustomGlyphButton(AOwner)
{
    SetAlignmentVertical(avTop);
    m_glyphCells = 9;
    SetColor(clWindow);
    SetParentColor(true);
}

void TRzCustomCheckBox::SetState(TCheckBoxState Value)
{
    if (m_state == Value)
        return;
    m_state = Value;
    // Repainting comes before Click, so the new state is already in place when the handler runs.
    UpdateDisplay();
    if (!m_actionUpdate)
        Click();
}

void TRzCustomCheckBox::SetCheckedFromAction(bool Value)
{
    // Without this flag an update from the action would count as a user's click and fire OnClick.
    m_actionUpdate = true;
    SetChecked(Value);
    m_actionUpdate = false;
}

void TRzCustomCheckBox::ChangeState()
{
    // Read-only always holds, also before the first mouse use: a read-only box must not change through its
    // accelerator either.
    if (ReadOnly())
        return;
    // With AllowGrayed the cycle is unchecked, grayed, checked, unchecked; without it grayed is
    // never entered from here, though a box set to grayed by code still moves on to checked.
    switch (m_state) {
    case cbUnchecked:
        SetState(m_allowGrayed ? cbGrayed : cbChecked);
        break;
    case cbChecked:
        SetState(cbUnchecked);
        break;
    case cbGrayed:
        SetState(cbChecked);
        break;
    }
}

void TRzCustomCheckBox::DrawGlyphImage(TBitmap* Bitmap)
{
    const TRect r(0, 0, GlyphWidth(), GlyphHeight());
    if (UseCustomGlyphs()) {
        // Nine cells in three rows of states: normal from 0, pressed from 3, disabled from 6. A
        // pressed checked box uses 3 + 1 = 4, a disabled grayed one 6 + 2 = 8, so the order of
        // TCheckBoxState matters.
        const int first = !Enabled() ? 6 : m_pressed ? 3 : 0;
        CopyGlyphCell(first + int(m_state), Bitmap, GlyphHeight(), GlyphWidth(), CustomGlyphs());
        return;
    }
    TCanvas* canvas = Bitmap->Canvas();
    // Visual styles are never active here: the flat hot-tracked box or the classic frame control.
    if (HotTrack()) {
        TColor start;
        TColor stop;
        if (HotTrackColorType() == htctActual) {
            stop = HotTrackColor();
            start = BlendColors(clWhite, HotTrackColor(), 190);
        } else {
            start = ComplementaryColor(HotTrackColor(), 180);
            stop = DarkerColor(start, 30);
        }
        const int drawState = !Enabled() ? 3 : m_pressed ? 1 : m_mouseOver ? 2 : 0;
        DrawCheckGlyph(canvas, r, int(m_state), drawState, Focused(), HotTrackStyle(), FrameColor(), HighlightColor(),
                       FillColor(), FocusColor(), DisabledColor(), start, stop, ReadOnly(), ReadOnlyColorOnFocus(),
                       ReadOnlyColor());
        return;
    }
    UINT state = DFCS_BUTTONCHECK;
    if (m_state == cbChecked)
        state |= DFCS_CHECKED;
    else if (m_state == cbGrayed)
        state |= DFCS_BUTTON3STATE | DFCS_CHECKED;
    if (m_pressed)
        state |= DFCS_PUSHED;
    if (!Enabled())
        state |= DFCS_INACTIVE;
    RECT rect = r;
    DrawFrameControl(canvas->Handle(), &rect, DFC_BUTTON, state);
}

void TRzCustomCheckBox::KeyDown(WORD& Key, TShiftState Shift)
{
    TRzCustomGlyphButton::KeyDown(Key, Shift);
    if (ReadOnly())
        return;
    // Escape calls off a held space: with m_keyPressed cleared, the later release changes nothing.
    if (Key == VK_ESCAPE) {
        m_keyPressed = false;
        m_pressed = false;
    } else if (Key == VK_SPACE) {
        m_keyPressed = true;
        m_pressed = true;
    }
    UpdateDisplay();
}

void TRzCustomCheckBox::KeyUp(WORD& Key, TShiftState Shift)
{
    TRzCustomGlyphButton::KeyUp(Key, Shift);
    if (ReadOnly() || Key != VK_SPACE)
        return;
    m_pressed = false;
    if (m_keyPressed) {
        m_keyPressed = false;
        ChangeState();
    }
    UpdateDisplay();
}

void TRzCustomCheckBox::DoExit()
{
    TRzCustomGlyphButton::DoExit();
    m_pressed = false;
    UpdateDisplay();
}

std::unique_ptr<TControlActionLink> TRzCustomCheckBox::CreateActionLink()
{
    return std::make_unique<TRzCheckedActionLink>(this);
}

void TRzCustomCheckBox::ActionChange(TObject* Sender, bool CheckDefaults)
{
    TRzCustomGlyphButton::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    // When CheckDefaults is set, a box that is already checked keeps its state; otherwise the
    // action's value is taken over.
    if (action && (!CheckDefaults || !Checked()))
        SetCheckedFromAction(action->Checked());
}

void TRzCustomCheckBox::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_DIALOGCHAR && IsAccel(Message.WParam, Caption()) && CanFocus()) {
        SetFocus();
        // The focus may not have arrived, for example if another control's exit handler moved it.
        // The state then stays, but the key still counts as handled.
        if (Focused()) {
            ChangeState();
            UpdateDisplay();
        }
        Message.Result = 1;
        return;
    }
    TRzCustomGlyphButton::Dispatch(Message);
}
