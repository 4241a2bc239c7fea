/*
 * Makes an edit control serve as a colour field: it shows a swatch instead of text and drops down
 * a picker. Dispatch swallows typing, lets the inherited edit handle the rest, and paints the
 * swatch over its output. Opening the drop-down runs ShowColorPicker, which copies the settings
 * into a temporary picker, waits for the popup to close, and copies the choice back if it was
 * accepted.
 */
#include <gui/widgets/TRzColorEdit.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/vcl/PropertyTable.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/win32/Input.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Window.h>

#include <memory>

TRzColorEdit::TRzColorEdit(TComponent* AOwner) : TRzCustomEdit(AOwner)
{
    m_controlStyle -= TControlStyle{csDoubleClicks};
    SetDropButtonVisible(true);
    SetParentColor(false);
}

void TRzColorEdit::SetSelectedColor(TColor Value)
{
    if (m_selectedColor == Value)
        return;
    m_selectedColor = Value;
    Invalidate();
}

void TRzColorEdit::SetCustomColors(TRzCustomColors* Value)
{
    if (m_customColors == Value)
        return;
    m_customColors = Value;
    // Needed so that Notification can clear m_customColors when that component is destroyed first.
    if (Value)
        Value->FreeNotification(this);
}

void TRzColorEdit::Notification(TComponent* AComponent, TOperation Operation)
{
    TRzCustomEdit::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == m_customColors)
        m_customColors = nullptr;
}

void TRzColorEdit::DoDropDown()
{
    TRzCustomEdit::DoDropDown();
    if (!ReadOnly())
        ShowColorPicker();
}

void TRzColorEdit::ShowColorPicker()
{
    TCustomForm* form = GetParentForm(this);
    if (!form)
        return;
    // The panel lives for this call only. It owns the picker, which therefore stays readable until
    // the function returns.
    auto panel = std::unique_ptr<TRzPopupPanel>(New<TRzPopupPanel>(this));
    auto* picker = New<TRzColorPicker>(panel.get());
    picker->SetParent(panel.get());
    panel->SetParent(form);
    panel->Font()->SetName(Font()->Name());
    picker->SetNoColorCaption(NoColorCaption);
    picker->SetShowNoColor(ShowNoColor);
    picker->SetCustomColorCaption(CustomColorCaption);
    picker->SetDefaultColorCaption(DefaultColorCaption);
    picker->SetShowCustomColor(ShowCustomColor);
    picker->SetShowDefaultColor(ShowDefaultColor);
    picker->SetShowSystemColors(ShowSystemColors);
    picker->SetShowColorHints(ShowColorHints);
    picker->SetCustomColor(m_customColor);
    picker->SetDefaultColor(m_defaultColor);
    picker->SetSelectedColor(m_selectedColor);
    picker->SetCustomColors(m_customColors);
    picker->SetColorDlgOptions(m_colorDlgOptions);
    // Carries a flat frame over to the picker, so the drop-down matches the edit it belongs to.
    if ((FrameVisible() && !ThemedFraming() && FrameStyle() == fsFlat) || FrameStyle() == fsFlatBold) {
        picker->SetBorderOuter(fsFlat);
        picker->SetFlatColor(FrameColor());
    }
    // The panel takes the picker's size.
    panel->SetBounds(0, 0, picker->Width() + 4, picker->Height() + 4);
    picker->SetLeft(2);
    picker->SetTop(2);
    picker->Show();
    TRzPopupPanel* popup = panel.get();
    // Picking a colour closes the popup, which ends the Popup call below.
    picker->OnChange = [popup](TObject*) { popup->Close(); };
    m_panel = popup;
    m_picker = picker;
    bool accepted = false;
    try {
        accepted = popup->Popup(this);
    } catch (...) {
        m_panel = nullptr;
        m_picker = nullptr;
        throw;
    }
    m_panel = nullptr;
    m_picker = nullptr;
    if (!accepted)
        return;
    SetSelectedColor(picker->SelectedColor());
    m_customColor = picker->CustomColor();
    SetCustomColors(picker->CustomColors());
    // Fires on every accepted choice, even when the same colour is picked again and
    // SetSelectedColor returns early.
    Change();
}

void TRzColorEdit::paintSwatch()
{
    if (!HandleAllocated())
        return;
    HDC dc = GetDC(Handle());
    TCanvas canvas;
    canvas.SetHandle(dc);
    canvas.Font()->Assign(Font());
    TRect r = ClientRect();
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(r);
    r = TRect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
    const bool active = Focused() || Dropping();
    if (m_selectedColor != clNone) {
        RECT edge{r.Left, r.Top, r.Right, r.Bottom};
        // BF_ADJUST shrinks edge to the area inside the line, so the fill that follows leaves the
        // outline standing.
        DrawEdge(dc, &edge, BDR_RAISEDOUTER, BF_RECT | BF_ADJUST | BF_FLAT);
        canvas.Brush()->SetColor(m_selectedColor);
        canvas.FillRect(TRect(edge));
    } else {
        // No colour is shown as diagonal hatching, darker while the field is active. SetBkColor
        // fills the gaps between the hatch lines with the edit's own colour.
        const TColor hatch = active ? clBtnShadow : clBtnFace;
        canvas.Pen()->SetColor(hatch);
        canvas.Brush()->SetColor(hatch);
        canvas.Brush()->SetStyle(bsBDiagonal);
        SetBkColor(dc, ColorToRGB(Color()));
        canvas.Rectangle(r);
        canvas.Brush()->SetStyle(bsSolid);
    }
    if (active)
        canvas.DrawFocusRect(r);
    // The canvas has to let go of the DC before it is released.
    canvas.SetHandle(nullptr);
    ReleaseDC(Handle(), dc);
}

void TRzColorEdit::Dispatch(TMessage& Message)
{
    const UINT msg = Message.Msg;
    // The range takes in key presses, releases and characters, so nothing can be typed into the
    // edit. Alt+Down arrives as WM_SYSKEYDOWN because Alt is held.
    if ((msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || msg == WM_RBUTTONDOWN) {
        // Only Alt+Down reaches the edit: it opens the picker.
        const bool altOnly = GetKeyState(VK_MENU) < 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_SHIFT) >= 0;
        if (msg == WM_SYSKEYDOWN && Message.WParam == VK_DOWN && altOnly)
            TRzCustomEdit::Dispatch(Message);
        return;
    }
    switch (msg) {
    case WM_NCHITTEST:
        TRzCustomEdit::Dispatch(Message);
        // The whole surface acts as the button.
        SetOverButton(true);
        return;
    case WM_LBUTTONDOWN:
        TRzCustomEdit::Dispatch(Message);
        if (!ComponentState().Contains(csDesigning)) {
            // The edit's own handling comes first and may show the caret or capture the mouse;
            // both are undone here, except in the designer.
            HideCaret(Handle());
            SetMouseCapture(false);
        }
        return;
    case WM_PAINT:
        TRzCustomEdit::Dispatch(Message);
        // Must follow the inherited painting, which would otherwise cover the swatch. It takes its
        // own DC, as that paint cycle is over.
        paintSwatch();
        return;
    case WM_SETFOCUS:
        TRzCustomEdit::Dispatch(Message);
        HideCaret(Handle());
        Invalidate();
        return;
    case WM_KILLFOCUS:
        TRzCustomEdit::Dispatch(Message);
        // While the picker is dropped, paintSwatch treats the field as active anyway, so losing
        // the focus changes nothing it draws.
        if (!Dropping())
            Invalidate();
        return;
    default:
        TRzCustomEdit::Dispatch(Message);
    }
}

const TPropertyTable* TRzColorEdit::PublishedProperties() const
{
    using Self = TRzColorEdit;
    // Built on the first call and kept for the life of the program, so the returned pointer stays
    // valid.
    static const TPropertyTable table(
        TRzCustomEdit::PublishedProperties(),
        {OrdinalProperty<Self, bool>(u"DropButtonVisible", &Self::DropButtonVisible, &Self::SetDropButtonVisible),
         OrdinalProperty<Self, TColor>(u"FlatButtonColor", &Self::FlatButtonColor, &Self::SetFlatButtonColor)});
    return &table;
}
