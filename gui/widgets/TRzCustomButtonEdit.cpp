/*
 * Ties a TRzButtonPair to an edit and keeps its place, the text margins and the clicks in step.
 * Changes of size, frame, button width or visibility lead to PlacePairButtons, which refreshes the
 * margins once the pair is placed. Kinds and glyphs are addressed by index, 1 for the alternate
 * button and 2 for the main one, with the kind stored at index - 1. Mouse clicks and shortcuts
 * meet in ButtonClick and AltBtnClick; KeyDown leaves m_shortCutClicked for the KeyPress that
 * follows.
 */
#include <gui/widgets/TRzCustomButtonEdit.h>

#include <platform/vcl/TReader.h>
#include <platform/win32/Desktop.h>
#include <platform/win32/Edit.h>
#include <platform/win32/Input.h>
#include <platform/win32/Modules.h>

#include <array>
#include <memory>

namespace {

constexpr char16_t kBackspace = 8;

// The glyph of each kind, loaded on first use and kept for the life of the process; bkCustom has none.
TBitmap* KindGlyph(TButtonKind kind)
{
    // Indexed by the value of TButtonKind, so the order must match the enumerators: bkCalendar is
    // 3 and picks the fourth entry. A new kind needs a name here and a larger size for both
    // arrays.
    static constexpr std::array<const char16_t*, 9> kNames = {
        nullptr,
        u"RZBTNEDT_LOOKUP",
        u"RZBTNEDT_DROPDOWN",
        u"RZBTNEDT_CALENDAR",
        u"RZBTNEDT_ACCEPT",
        u"RZBTNEDT_REJECT",
        u"RZBTNEDT_FOLDER",
        u"RZBTNEDT_FIND",
        u"RZBTNEDT_SEARCH",
    };
    static std::array<std::unique_ptr<TBitmap>, 9> cache;
    const auto index = size_t(kind);
    std::unique_ptr<TBitmap>& glyph = cache[index];
    if (!glyph) {
        glyph = std::make_unique<TBitmap>();
        if (kNames[index])
            glyph->LoadFromResourceName(GetModuleHandleW(nullptr), kNames[index]);
    }
    // The cache keeps ownership. Buttons share this bitmap as a source only, since SetGlyph copies
    // the picture.
    return glyph.get();
}

} // namespace

TRzCustomButtonEdit::TRzCustomButtonEdit(TComponent* AOwner) : TRzCustomEdit(AOwner)
{
    m_pair = New<TRzButtonPair>(this);
    m_pair->SetParent(this);
    m_pair->SetBounds(0, 0, 17, 10);
    m_pair->SetVisible(true);
    m_pair->SetFocusControl(this);
    m_pair->OnAltBtnClick = [this](TObject*) { AltBtnClick(); };
    m_pair->OnButtonClick = [this](TObject*) { ButtonClick(); };
    m_controlStyle.Exclude(csSetCaption);
    SetWidth(121);
    m_buttonShortCut = ShortCut(VK_F4, {});
    // Both kinds start as bkCustom, so setKind sees a change here instead of returning early.
    SetButtonKind(TButtonKind::bkLookup);
    SetAltBtnKind(TButtonKind::bkLookup);
    m_pair->AltButton()->SetVisible(false);
}

TRzControlButton* TRzCustomButtonEdit::ButtonOf(int Index) const
{
    return Index == 1 ? m_pair->AltButton() : m_pair->Button();
}

void TRzCustomButtonEdit::applyKindGlyph(int index)
{
    TRzControlButton* button = ButtonOf(index);
    switch (m_kinds[index - 1]) {
    case TButtonKind::bkCustom:
        // Picture, cell count and style stay as they are, so a caller's glyph survives the pass
        // made by Loaded.
        break;
    case TButtonKind::bkDropDown: {
        // The arrow comes from the style, so an empty bitmap clears whatever picture an earlier
        // kind left.
        TBitmap empty;
        button->SetGlyph(&empty);
        button->SetStyle(cbsDropDown);
        break;
    }
    default:
        button->SetGlyph(KindGlyph(m_kinds[index - 1]));
        // Set after the picture, because SetGlyph may itself change NumGlyphs from the bitmap's
        // size.
        button->SetNumGlyphs(2);
        button->SetStyle(cbsNone);
        break;
    }
}

void TRzCustomButtonEdit::setKind(int index, TButtonKind value)
{
    if (m_kinds[index - 1] == value)
        return;
    m_kinds[index - 1] = value;
    // While loading, Loaded gives every button its kind's glyph once the form's values are all in.
    if (value != TButtonKind::bkDropDown && ComponentState().Contains(csLoading))
        return;
    applyKindGlyph(index);
}

void TRzCustomButtonEdit::setGlyph(int index, TBitmap* value)
{
    ButtonOf(index)->SetGlyph(value);
    // With bkCustom stored, Loaded will not overwrite the picture, and setting the former kind
    // again counts as a change and brings its glyph back.
    m_kinds[index - 1] = TButtonKind::bkCustom;
}

void TRzCustomButtonEdit::setVisible(int index, bool value)
{
    ButtonOf(index)->SetVisible(value);
    PlacePairButtons();
}

void TRzCustomButtonEdit::setWidth(int index, int value)
{
    ButtonOf(index)->SetWidth(value);
    PlacePairButtons();
}

void TRzCustomButtonEdit::ButtonClick()
{
    if (OnButtonClick)
        OnButtonClick(this);
}

void TRzCustomButtonEdit::AltBtnClick()
{
    if (OnAltBtnClick)
        OnAltBtnClick(this);
}

void TRzCustomButtonEdit::updatePairVisibility()
{
    m_pair->SetVisible(!buttonsHidden());
    PlacePairButtons();
}

void TRzCustomButtonEdit::SetHideButtonsOnReadOnly(bool Value)
{
    m_hideButtonsOnReadOnly = Value;
    updatePairVisibility();
}

void TRzCustomButtonEdit::AfterReadOnlyChange()
{
    TRzCustomEdit::AfterReadOnlyChange();
    updatePairVisibility();
}

void TRzCustomButtonEdit::SetAlignment(TAlignment Value)
{
    TRzCustomEdit::SetAlignment(Value);
    UpdateTextMargins();
}

void TRzCustomButtonEdit::SetFlatButtons(bool Value)
{
    TRzCustomEdit::SetFlatButtons(Value);
    m_pair->SetFlat(Value);
    PlacePairButtons();
}

void TRzCustomButtonEdit::SetFrameStyle(TFrameStyle Value)
{
    TRzCustomEdit::SetFrameStyle(Value);
    PlacePairButtons();
}

void TRzCustomButtonEdit::SetFrameVisible(bool Value)
{
    TRzCustomEdit::SetFrameVisible(Value);
    SetFrameHot(false, false);
}

void TRzCustomButtonEdit::SetFrameHot(bool ByMouse, bool Hot)
{
    TRzCustomEdit::SetFrameHot(ByMouse, Hot);
    if (!FlatButtons())
        return;
    // Read after the base call has updated the hot state. When the mouse leaves an edit that is
    // still hot by focus, the buttons keep FlatButtonColor.
    const bool cold = !HotByMouse() && !HotByFocus();
    m_pair->SetButtonColor(cold ? Color() : FlatButtonColor());
}

void TRzCustomButtonEdit::PlacePairButtons()
{
    TRzControlButton* main = m_pair->Button();
    TRzControlButton* alternate = m_pair->AltButton();
    // Only visible buttons count: two of 17 pixels give 34, and hiding one gives 17.
    const int w = (main->Visible() ? main->Width() : 0) + (alternate->Visible() ? alternate->Width() : 0);
    // Without a placement the pair's width may be out of date, so the margins are left alone. A
    // change of height runs this method again through BoundsChanged.
    if (!PlaceSideButtons(m_pair, w))
        return;
    UpdateTextMargins();
    Invalidate();
}

void TRzCustomButtonEdit::UpdateTextMargins()
{
    // Margins belong to the window; CreateWnd sets them once there is one.
    if (!HandleAllocated())
        return;
    // Two pixels separate text and pair, so a pair 34 wide reserves 36. ClientRect takes off the
    // same amount, and the two must agree.
    SendMessageW(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                 SideMargins(buttonsHidden() ? 0 : m_pair->Width() + 2));
}

TRect TRzCustomButtonEdit::ClientRect()
{
    TRect rect = TRzCustomEdit::ClientRect();
    if (!buttonsHidden())
        rect.Right -= m_pair->Width() + 2;
    return rect;
}

void TRzCustomButtonEdit::BoundsChanged(const TRect& old_bounds)
{
    TRzCustomEdit::BoundsChanged(old_bounds);
    // A plain move needs nothing, as the pair's position is relative to this control.
    if (old_bounds.Width() != Width() || old_bounds.Height() != Height())
        PlacePairButtons();
}

void TRzCustomButtonEdit::CreateWnd()
{
    TRzCustomEdit::CreateWnd();
    UpdateTextMargins();
}

void TRzCustomButtonEdit::Loaded()
{
    TRzCustomEdit::Loaded();
    applyKindGlyph(1);
    applyKindGlyph(2);
    // Comes last because the pair is not placed while loading, which the base Loaded ends.
    PlacePairButtons();
}

void TRzCustomButtonEdit::DefineProperties(TFiler* Filer)
{
    // The old names below have a reader but no writer, so they still load and are not saved again.
    TRzCustomEdit::DefineProperties(Filer);
    // Older forms stored this; the buttons follow the edit's colours now.
    Filer->DefineProperty(
        u"FlatButtonParentColor", [](TReader* reader) { reader->ReadBoolean(); }, nullptr, false);
    // Older forms stored the shortcuts as their text.
    Filer->DefineProperty(
        u"AltBtnShortCutText", [this](TReader* reader) { SetAltBtnShortCut(TextToShortCut(reader->ReadString())); },
        nullptr, false);
    Filer->DefineProperty(
        u"ButtonShortCutText", [this](TReader* reader) { SetButtonShortCut(TextToShortCut(reader->ReadString())); },
        nullptr, false);
}

void TRzCustomButtonEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    m_shortCutClicked = false;
    TRzCustomEdit::KeyDown(Key, Shift);
    // Delete produces no character, so KeyPress could not stop it; it has to be refused here.
    if (!m_allowKeyEdit && Key == VK_DELETE) {
        Key = 0;
        MessageBeep(0);
        return;
    }
    // A key already taken leaves no shortcut: scNone would otherwise match a button without one.
    if (Key == 0)
        return;
    // A button hidden with its pair (read-only) keeps its own Visible flag, but must not be clicked unseen.
    if (!m_pair->Visible())
        return;
    // The product of the sets keeps only the three modifiers a shortcut can hold. F4 with the left
    // mouse button down therefore still equals plain F4.
    const TShortCut pressed = ShortCut(Key, Shift * TShiftState{ssShift, ssCtrl, ssAlt});
    TRzControlButton* main = m_pair->Button();
    TRzControlButton* alternate = m_pair->AltButton();
    // If both buttons have the same shortcut the main one wins, and the alternate gets the key
    // only while the main is hidden or disabled.
    if (main->Visible() && main->Enabled() && pressed == m_buttonShortCut) {
        m_shortCutClicked = true;
        ButtonClick();
    } else if (alternate->Visible() && alternate->Enabled() && pressed == m_altBtnShortCut) {
        m_shortCutClicked = true;
        AltBtnClick();
    }
}

void TRzCustomButtonEdit::KeyPress(char16_t& Key)
{
    TRzCustomEdit::KeyPress(Key);
    if (m_shortCutClicked) {
        Key = 0;
        return;
    }
    // Other control characters pass, so Enter (13) and Escape (27) keep working. Ctrl+V (22)
    // passes too, but the WM_PASTE it leads to is dropped in Dispatch.
    if (!m_allowKeyEdit && Key != 0 && (Key >= 32 || Key == kBackspace)) {
        Key = 0;
        MessageBeep(0);
    }
}

void TRzCustomButtonEdit::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_PASTE:
    case WM_CUT:
        // WM_COPY is not listed, so copying still works when editing is barred.
        if (m_allowKeyEdit && !ReadOnly())
            TRzCustomEdit::Dispatch(Message);
        return;
    case WM_SIZE:
        TRzCustomEdit::Dispatch(Message);
        // Inside the control's own move of its window the new size is not stored yet.
        if (!m_controlState.Contains(csCreating))
            PlacePairButtons();
        return;
    case CM_ENTER:
        UpdateTextMargins();
        // GetKeyState is negative while the button is down. Entering by a click thus leaves the
        // caret to the mouse, and entering by keyboard selects all the text.
        if (AutoSelect() && GetKeyState(int(VK_LBUTTON)) >= 0)
            SelectAll();
        TRzCustomEdit::Dispatch(Message);
        return;
    case CM_EXIT:
        TRzCustomEdit::Dispatch(Message);
        UpdateTextMargins();
        return;
    case CM_COLORCHANGED:
        TRzCustomEdit::Dispatch(Message);
        m_pair->SetButtonColor(Color());
        return;
    case CM_ENABLEDCHANGED:
        TRzCustomEdit::Dispatch(Message);
        m_pair->SetEnabled(Enabled());
        if (FlatButtons())
            m_pair->SetButtonColor(Color());
        UpdateTextMargins();
        return;
    case CM_FONTCHANGED:
        TRzCustomEdit::Dispatch(Message);
        // An edit window may reset its margins when it takes a new font, so they are sent again
        // after the base handling.
        UpdateTextMargins();
        return;
    default:
        TRzCustomEdit::Dispatch(Message);
    }
}
