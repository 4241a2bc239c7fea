/*
 * Keeps the number as the edit's text: Value parses it and SetValue clamps, formats and writes it
 * back, so there is no separate numeric field to keep in step. Buttons, arrow and page keys and
 * the wheel all end in step, which asks OnChanging before it writes. Typed characters are filtered
 * by AcceptsChar, and what was typed is parsed and clamped only when the focus leaves. The button
 * pair takes room from the text, so changes to its width, visibility or the window lead to
 * PlaceButtons or UpdateTextMargins.
 */
#include <gui/widgets/TRzSpinEdit.h>

#include <platform/vcl/SysUtils.h>
#include <platform/win32/Desktop.h>
#include <platform/win32/Edit.h>
#include <platform/win32/Input.h>

#include <cmath>

namespace {

// The decimal separator: numbers are read and written in the C locale.
constexpr char16_t kSeparator = u'.';
constexpr char16_t kEnter = u'\r';
constexpr char16_t kBackspace = 8;

} // namespace

TRzSpinEdit::TRzSpinEdit(TComponent* AOwner) : TRzCustomEdit(AOwner)
{
    m_buttons = New<TRzSpinButtons>(this);
    m_buttons->SetParent(this);
    m_buttons->SetBounds(0, 0, 17, 17);
    m_buttons->SetFocusControl(this);
    m_buttons->OnUpRightClick = [this](TObject*) { StepUp(m_increment); };
    m_buttons->OnDownLeftClick = [this](TObject*) { StepDown(m_increment); };
    SetWidth(47);
    SetAlignment(taRightJustify);
    SetValue(0);
}

TRzControlButton* TRzSpinEdit::ButtonOf(TSpinButtonType Button) const
{
    return Button == sbUp ? m_buttons->UpRightButton() : m_buttons->DownLeftButton();
}

String TRzSpinEdit::format(double value) const
{
    return FloatToStrF(value, ffFixed, 18, m_decimals);
}

double TRzSpinEdit::Value()
{
    if (Text().empty()) {
        if (m_allowBlank)
            return m_blankValue;
        // Reading can change the edit: a blank text that is not allowed is replaced by Min here.
        SetText(format(m_min));
    }
    double value = 0;
    if (!TryStrToFloat(Text(), value))
        return m_min;
    return value;
}

double TRzSpinEdit::ClampValue(double V) const
{
    // Equal limits mean no limits unless CheckRange is set. With 0 and 100, 130 becomes 100; with
    // 0 and 0, 130 passes. The inner max keeps the upper bound from falling below the lower one,
    // which std::clamp requires.
    if (m_min != m_max || m_checkRange)
        return std::clamp(V, m_min, std::max(m_min, m_max));
    return V;
}

void TRzSpinEdit::SetValue(double V)
{
    // Caret and selection are read before SetText, which would lose them, and only once there is a
    // window to ask.
    const bool placed = Parent() != nullptr && HandleAllocated();
    const bool noSelection = placed && SelLength() == 0;
    const int caret = placed ? SelStart() : 0;
    const auto length = int(Text().size());
    SetText(format(ClampValue(V)));
    if (!noSelection)
        return;
    const auto now = int(Text().size());
    // The caret moves by one place when the length changes: after "99" turns into "100", caret 2
    // becomes 3, and on the way back 3 becomes 2. It stops at 0.
    SetSelStart(now == length ? caret : now > length ? caret + 1 : std::max(caret - 1, 0));
}

bool TRzSpinEdit::AcceptsChar(char16_t Key)
{
    const bool digit = Key >= u'0' && Key <= u'9';
    const bool sign = Key == u'+' || Key == u'-';
    const bool separator = !m_integersOnly && Key == kSeparator;
    // Control characters such as Backspace pass, but Enter does not.
    bool valid = digit || sign || separator || (Key < 32 && Key != kEnter);
    const String& text = Text();
    const bool allSelected = HandleAllocated() && SelLength() == int(text.size()) && !text.empty();
    // A second separator is accepted only when the selection that typing replaces holds the first
    // one.
    if (separator)
        valid = text.find(kSeparator) == String::npos || SelText().find(kSeparator) != String::npos;
    // A sign fits only at the very start of a text that has none, or in place of the whole text.
    if (sign) {
        const bool signed_ = text.find(u'+') != String::npos || text.find(u'-') != String::npos;
        valid = (SelStart() == 0 && !signed_) || allSelected;
    }
    // Other control characters still pass, so Ctrl+C keeps working; paste and cut are stopped in
    // Dispatch.
    if (!m_allowKeyEdit && (Key >= 32 || Key == kBackspace))
        valid = false;
    return valid;
}

bool TRzSpinEdit::step(double amount, TSpinButtonType button)
{
    if (ReadOnly()) {
        MessageBeep(0);
        return false;
    }
    // OnChanging sees the number before clamping: a step of 1 from 100 offers 101, though SetValue
    // then writes 100 under the default limits.
    const double next = Value() + amount;
    bool allow = true;
    if (OnChanging)
        OnChanging(this, next, allow);
    if (!allow)
        return false;
    SetValue(next);
    if (OnButtonClick)
        OnButtonClick(this, button);
    return true;
}

void TRzSpinEdit::StepUp(double Amount)
{
    step(Amount, sbUp);
}

void TRzSpinEdit::StepDown(double Amount)
{
    step(-Amount, sbDown);
}

void TRzSpinEdit::SetButtonWidth(int Value)
{
    m_buttonWidth = std::max(Value, 0);
    // Side by side, the pair needs twice the width of one button: 17 gives 34.
    m_buttons->SetWidth(Orientation() == orVertical ? m_buttonWidth : 2 * m_buttonWidth);
    PlaceButtons();
    Invalidate();
}

void TRzSpinEdit::SetCheckRange(bool Value)
{
    m_checkRange = Value;
    // Writing the value back applies the changed rule to the current text. The parameter hides the
    // method, hence this->.
    SetValue(this->Value());
}

void TRzSpinEdit::SetDecimals(int Value)
{
    m_decimals = std::clamp(Value, 0, 255);
    SetValue(this->Value());
}

void TRzSpinEdit::SetIntegersOnly(bool Value)
{
    m_integersOnly = Value;
    if (Value) {
        // Read before the decimals go, so the rounding is half to even (the default rounding mode's), not the
        // formatting's.
        const double value = this->Value();
        SetDecimals(0);
        // SetDecimals has already rewritten the text, so the value saved above is used: 2.5
        // becomes 2 and 3.5 becomes 4.
        SetValue(std::nearbyint(value));
    }
}

void TRzSpinEdit::SetMin(double Value)
{
    if (m_min == Value)
        return;
    m_min = Value;
    // Max is carried along so that the limits cannot cross: a Min of 150 over a Max of 100 makes
    // both 150.
    if (m_max < m_min)
        m_max = m_min;
    SetValue(this->Value());
    Invalidate();
}

void TRzSpinEdit::SetMax(double Value)
{
    if (m_max == Value)
        return;
    m_max = Value;
    if (m_min > m_max)
        m_min = m_max;
    SetValue(this->Value());
    Invalidate();
}

void TRzSpinEdit::SetOrientation(TOrientation Value)
{
    m_buttons->SetOrientation(Value);
    PlaceButtons();
}

void TRzSpinEdit::SetFlatButtons(bool Value)
{
    TRzCustomEdit::SetFlatButtons(Value);
    m_buttons->SetFlat(Value);
    PlaceButtons();
}

void TRzSpinEdit::PlaceButtons()
{
    if (PlaceSideButtons(m_buttons, m_buttons->Width()))
        UpdateTextMargins();
}

void TRzSpinEdit::UpdateTextMargins()
{
    if (!HandleAllocated())
        return;
    // The buttons are hidden in a read-only edit, so the text gets their room.
    if (ReadOnly()) {
        SendMessageW(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
        return;
    }
    if (ComponentState().Contains(csLoading))
        return;
    SendMessageW(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, SideMargins(m_buttons->Width() + 2));
}

TRect TRzSpinEdit::ClientRect()
{
    TRect rect = TRzCustomEdit::ClientRect();
    // Must match the room UpdateTextMargins reserves: 19 pixels for a pair 17 wide.
    if (!ReadOnly())
        rect.Right -= m_buttons->Width() + 2;
    return rect;
}

void TRzSpinEdit::SetFrameHot(bool ByMouse, bool Hot)
{
    TRzCustomEdit::SetFrameHot(ByMouse, Hot);
    if (!FlatButtons())
        return;
    // Flat buttons take the edit's own colour until the mouse or the focus makes the frame hot.
    const bool cold = !HotByMouse() && !HotByFocus();
    m_buttons->SetButtonColor(cold ? Color() : FlatButtonColor());
}

void TRzSpinEdit::AfterReadOnlyChange()
{
    TRzCustomEdit::AfterReadOnlyChange();
    m_buttons->SetVisible(!ReadOnly());
    PlaceButtons();
}

void TRzSpinEdit::BoundsChanged(const TRect& old_bounds)
{
    TRzCustomEdit::BoundsChanged(old_bounds);
    if (old_bounds.Width() != Width() || old_bounds.Height() != Height())
        PlaceButtons();
}

void TRzSpinEdit::CreateWnd()
{
    TRzCustomEdit::CreateWnd();
    // Margins belong to the window, so each newly created one needs them set again.
    UpdateTextMargins();
}

void TRzSpinEdit::Loaded()
{
    TRzCustomEdit::Loaded();
    PlaceButtons();
}

void TRzSpinEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    TRzCustomEdit::KeyDown(Key, Shift);
    switch (Key) {
    case VK_DELETE:
        // Delete arrives as a key, not a character, so AcceptsChar cannot stop it.
        if (!m_allowKeyEdit) {
            Key = 0;
            MessageBeep(0);
        }
        break;
    case VK_PRIOR:
        StepUp(m_pageSize);
        // Zeroing a handled key keeps the edit from also moving its caret.
        Key = 0;
        break;
    case VK_NEXT:
        StepDown(m_pageSize);
        Key = 0;
        break;
    case VK_UP:
        StepUp(m_increment);
        Key = 0;
        break;
    case VK_DOWN:
        StepDown(m_increment);
        Key = 0;
        break;
    default:
        break;
    }
}

void TRzSpinEdit::KeyPress(char16_t& Key)
{
    TRzCustomEdit::KeyPress(Key);
    if (Key != 0 && !AcceptsChar(Key)) {
        Key = 0;
        MessageBeep(0);
    }
}

bool TRzSpinEdit::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint)
{
    const double amount = Shift.Contains(ssCtrl) ? m_pageSize : m_increment;
    // Only the sign of the delta counts, so one message makes one step.
    if (WheelDelta > 0)
        StepUp(amount);
    else if (WheelDelta < 0)
        StepDown(amount);
    return true;
}

void TRzSpinEdit::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_PASTE:
    case WM_CUT:
        // Pasted text does not pass AcceptsChar; leaving the edit corrects it.
        if (m_allowKeyEdit && !ReadOnly())
            TRzCustomEdit::Dispatch(Message);
        return;
    case WM_SIZE:
        TRzCustomEdit::Dispatch(Message);
        // Inside the control's own move of its window BoundsChanged places them, once the size is stored.
        if (!m_controlState.Contains(csCreating))
            PlaceButtons();
        return;
    case CM_ENTER:
        TRzCustomEdit::Dispatch(Message);
        UpdateTextMargins();
        // A non-negative state means the left button is up. Entering by a click skips the
        // selection, leaving the caret to the mouse.
        if (AutoSelect() && GetKeyState(int(VK_LBUTTON)) >= 0)
            SelectAll();
        return;
    case CM_EXIT: {
        TRzCustomEdit::Dispatch(Message);
        UpdateTextMargins();
        if (m_allowBlank && Text().empty())
            return;
        double value = m_min;
        // With the default settings, "250" ends as "100" and a lone "-" as "0". Min is assigned
        // again in case the failed parse changed the variable.
        if (!TryStrToFloat(Text(), value))
            value = m_min;
        SetValue(value);
        return;
    }
    case CM_COLORCHANGED:
        TRzCustomEdit::Dispatch(Message);
        m_buttons->SetButtonColor(Color());
        return;
    case CM_ENABLEDCHANGED:
        TRzCustomEdit::Dispatch(Message);
        m_buttons->SetEnabled(Enabled());
        if (FlatButtons())
            m_buttons->SetButtonColor(Color());
        UpdateTextMargins();
        return;
    case CM_FONTCHANGED:
        TRzCustomEdit::Dispatch(Message);
        UpdateTextMargins();
        return;
    default:
        TRzCustomEdit::Dispatch(Message);
    }
}
