/*
 * Draws and measures the caption through one DrawText routine, DoDrawText. SetWordWrap and
 * SetShowAccelChar can change the text's size, so they call AdjustBounds before Invalidate;
 * alignment, layout and transparency only repaint. AdjustBounds measures on a screen DC and
 * resizes the label, and Paint measures again unless the layout is top. Caption and font changes
 * arrive through Dispatch.
 */
#include <platform/vcl/TCustomLabel.h>

#include <platform/gdi/Paint.h>
#include <platform/vcl/TWinControl.h>
#include <platform/win32/Rects.h>

namespace {
// Indexed by TAlignment, so the order must follow its values.
constexpr UINT kAlignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
}

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    m_controlStyle += TControlStyle{csOpaque, csReplicatable};
    SetBounds(0, 0, 65, 17);
    // The base's setter is called directly, so nothing is measured here and the 65 by 17 size
    // stands until a later change.
    TControl::SetAutoSize(true);
}

void TCustomLabel::SetAlignment(TAlignment value)
{
    if (value == m_alignment)
        return;
    m_alignment = value;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout value)
{
    if (value == m_layout)
        return;
    m_layout = value;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool value)
{
    if (value == m_wordWrap)
        return;
    m_wordWrap = value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetTransparent(bool value)
{
    if (value == Transparent())
        return;
    if (value)
        m_controlStyle -= TControlStyle{csOpaque};
    else
        m_controlStyle += TControlStyle{csOpaque};
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool value)
{
    if (value == m_showAccelChar)
        return;
    m_showAccelChar = value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* control)
{
    // FreeNotification makes the control report its removal to Notification, which clears this
    // pointer before it can dangle.
    m_focusControl = control;
    if (control)
        control->FreeNotification(this);
}

void TCustomLabel::SetAutoSize(bool value)
{
    TControl::SetAutoSize(value);
    AdjustBounds();
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == m_focusControl)
        m_focusControl = nullptr;
}

void TCustomLabel::Loaded()
{
    // The base goes first because AdjustBounds returns at once while csLoading is set.
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TCustomLabel::DoDrawText(TRect& rect, UINT flags)
{
    String text = Caption();
    // An empty caption (or a lone accelerator mark) still measures one line high.
    if ((flags & DT_CALCRECT) && (text.empty() || (m_showAccelChar && text == u"&")))
        text += u' ';
    if (!m_showAccelChar)
        flags |= DT_NOPREFIX;
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    const HDC dc = canvas->Handle();
    SetBkMode(dc, TRANSPARENT);
    RECT r = rect;
    // Measuring skips the disabled look, so the offset never enters the result; drawing puts a
    // highlight copy one pixel down and right, under the shadow-coloured text.
    if (!Enabled() && !(flags & DT_CALCRECT)) {
        OffsetRect(&r, 1, 1);
        SetTextColor(dc, ColorToRGB(clBtnHighlight));
        DrawTextW(dc, text.c_str(), int(text.size()), &r, flags);
        OffsetRect(&r, -1, -1);
        SetTextColor(dc, ColorToRGB(clBtnShadow));
    } else {
        SetTextColor(dc, ColorToRGB(Font()->Color()));
    }
    DrawTextW(dc, text.c_str(), int(text.size()), &r, flags);
    rect = r;
}

void TCustomLabel::Paint()
{
    TCanvas* canvas = Canvas();
    if (!Transparent()) {
        canvas->Brush()->SetColor(Color());
        canvas->Brush()->SetStyle(bsSolid);
        canvas->FillRect(ClientRect());
    }
    canvas->Brush()->SetStyle(bsClear);
    TRect rect = ClientRect();
    const UINT style = DT_EXPANDTABS | (m_wordWrap ? DT_WORDBREAK : 0) | kAlignments[m_alignment];
    // A copy is measured, since DT_CALCRECT overwrites the rectangle and drawing needs the full
    // width to align in. With a height of 41 and a measured bottom of 17, the text moves down 24
    // at the bottom or 12 centred.
    if (m_layout != tlTop) {
        TRect calc = rect;
        DoDrawText(calc, style | DT_CALCRECT);
        const int shift = m_layout == tlBottom ? Height() - calc.Bottom : (Height() - calc.Bottom) / 2;
        rect.Top += shift;
        rect.Bottom += shift;
    }
    DoDrawText(rect, style);
}

void TCustomLabel::AdjustBounds()
{
    if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading) || !AutoSize())
        return;
    TRect rect = ClientRect();
    const HDC dc = GetDC(nullptr);
    {
        const TCanvasPaint measuring(*Canvas(), dc);
        DoDrawText(rect, DT_EXPANDTABS | DT_CALCRECT | (m_wordWrap ? DT_WORDBREAK : 0));
    }
    ReleaseDC(nullptr, dc);
    // Right-justified text keeps its right edge: Left 10 and Width 100 with a new width of 60 give
    // 10 + 100 - 60 = 50, still ending at 110.
    int left = Left();
    if (m_alignment == taRightJustify)
        left += Width() - rect.Right;
    SetBounds(left, Top(), rect.Right, rect.Bottom);
}

void TCustomLabel::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        TGraphicControl::Dispatch(Message);
        AdjustBounds();
        return;
    case CM_DIALOGCHAR:
        // Result is set only once the focus has been moved; otherwise it stays as it came.
        if (m_focusControl && Enabled() && m_showAccelChar && IsAccel(Message.WParam, Caption()) &&
            m_focusControl->CanFocus()) {
            m_focusControl->SetFocus();
            Message.Result = 1;
        }
        return;
    default:
        TGraphicControl::Dispatch(Message);
    }
}
