/*
 * Handles the mouse, focus and caption drawing of a push-style control, and leaves its face and
 * the effect of a click to the derived class. A left press must win the focus before it sets
 * m_pressed and m_mouseDown; moves then toggle m_pressed as the cursor crosses the client edge,
 * and a release inside calls ChangeState. UpdateDisplay follows each change of m_pressed. Dispatch
 * keeps m_mouseOver, which is separate from the pressed state, and fills a transparent background
 * from the parent.
 */
#include <gui/widgets/TRzCustomButton.h>

#include <gui/widgets/drawing/ColorArithmetic.h>
#include <gui/widgets/drawing/ParentImage.h>

#include <platform/gdi/Gdi.h>
#include <platform/vcl/ControlMessages.h>
#include <platform/win32/Input.h>
#include <platform/win32/Window.h>

TRzCustomButton::TRzCustomButton(TComponent* AOwner) : TCustomControl(AOwner)
{
    // csCaptureMouse keeps moves and the release coming here after the cursor has left the
    // control, which MouseMove and MouseUp depend on.
    m_controlStyle = TControlStyle{csCaptureMouse, csSetCaption, csDoubleClicks, csReplicatable, csReflector};
    SetBounds(Left(), Top(), 115, 17);
    SetTabStop(true);
}

bool TRzCustomButton::themed() const
{
    return m_themeAware && VisualStylesActive();
}

namespace {

TRect Moved(const TRect& rect, int dx, int dy)
{
    return TRect(rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy);
}

} // namespace

void TRzCustomButton::DrawCaption(TCanvas* Canvas, TRect Rect, UINT Flags)
{
    Canvas->Brush()->SetStyle(bsClear);
    // Naming the face first makes the assignment below a change even when the fonts compare equal.
    Canvas->Font()->SetName(u"System");
    Canvas->Font()->Assign(Font());
    const String& caption = Caption();
    // DT_CALCRECT writes into this copy; only the height is taken from it, so Rect keeps its full
    // width.
    RECT measure = Rect;
    DrawTextW(Canvas->Handle(), caption.c_str(), int(caption.size()), &measure,
              DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK | DT_VCENTER | DT_CENTER);
    const int height = measure.bottom - measure.top;
    switch (m_alignmentVertical) {
    case avTop:
        Rect.Bottom = Rect.Top + height;
        break;
    case avCenter:
        // For Top 0, Bottom 17 and a text height of 13, Top becomes 2 and Bottom 15.
        Rect.Top = (Rect.Top + Rect.Bottom - height) / 2;
        Rect.Bottom = Rect.Top + height;
        break;
    case avBottom:
        Rect.Top = Rect.Bottom - height - 1;
        break;
    }
    if (UseRightToLeftAlignment())
        Flags |= DT_RTLREADING;
    auto draw = [&](const TRect& at, TColor color) {
        Canvas->Font()->SetColor(color);
        RECT rect = at;
        DrawTextW(Canvas->Handle(), caption.c_str(), int(caption.size()), &rect, Flags);
    };
    if (!Enabled()) {
        // The highlight copy goes first, so the shadow-coloured text covers it except for a rim at
        // the lower right. Text styles do not apply to a disabled caption.
        draw(Moved(Rect, 1, 1), clBtnHighlight);
        draw(Rect, clBtnShadow);
        Canvas->Brush()->SetStyle(bsSolid);
        return;
    }
    const bool right = (Flags & DT_RIGHT) != 0;
    switch (m_textStyle) {
    case tsRaised:
        if (!m_lightTextStyle)
            draw(Moved(Rect, 1, 1), m_textShadowColor);
        draw(Moved(Rect, -1, -1), m_textHighlightColor);
        break;
    case tsRecessed:
        draw(Moved(Rect, 1, 1), m_textHighlightColor);
        if (!m_lightTextStyle)
            draw(Moved(Rect, -1, -1), m_textShadowColor);
        break;
    case tsShadow:
        // Right-aligned text has no room for a shadow at its right, so the shadow only drops and
        // the text moves left below. With depth 2 they sit at (0, 2) and (-2, 0), still two pixels
        // apart each way.
        draw(Moved(Rect, right ? 0 : m_textShadowDepth, m_textShadowDepth), m_textShadowColor);
        break;
    case tsNormal:
        break;
    }
    draw(right ? Moved(Rect, -m_textShadowDepth, 0) : Rect, Font()->Color());
    Canvas->Brush()->SetStyle(bsSolid);
}

void TRzCustomButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled())
        return;
    ::SetFocus(Handle());
    // If the focus did not arrive, the press is dropped before any flag is set, and the later
    // release does nothing.
    if (!Focused())
        return;
    m_pressed = true;
    UpdateDisplay();
    m_mouseDown = true;
}

void TRzCustomButton::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (!m_mouseDown)
        return;
    // The right and bottom edges are exclusive: at a client width of 115, X 114 is inside and 115
    // outside.
    const bool inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight();
    if (inside == m_pressed)
        return;
    m_pressed = inside;
    UpdateDisplay();
}

void TRzCustomButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!m_mouseDown)
        return;
    // Both flags are cleared before ChangeState, so code it runs already finds the button
    // released.
    m_mouseDown = false;
    m_pressed = false;
    if (X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight())
        ChangeState();
    UpdateDisplay();
}

void TRzCustomButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TCustomControl::Dispatch(Message);
        UpdateFocus();
        return;
    case WM_ERASEBKGND:
        if (!m_transparent) {
            TCustomControl::Dispatch(Message);
            return;
        }
        DrawParentImage(this, reinterpret_cast<HDC>(Message.WParam), true);
        // A nonzero result tells Windows that the background is already erased.
        Message.Result = 1;
        return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
        const bool enter = Message.Msg == CM_MOUSEENTER;
        if (enter && ComponentState().Contains(csDesigning))
            return;
        m_mouseOver = enter;
        TCustomControl::Dispatch(Message);
        if (m_hotTrack || themed()) {
            TRect rect;
            GetHotTrackRect(rect);
            RECT area = rect;
            InvalidateRect(Handle(), &area, FALSE);
        }
        return;
    }
    case CM_ENABLEDCHANGED:
        // The framework's handling defocuses a disabled control and disables its window.
        TCustomControl::Dispatch(Message);
        Invalidate();
        return;
    case CM_TEXTCHANGED:
        TCustomControl::Dispatch(Message);
        Repaint();
        return;
    default:
        TCustomControl::Dispatch(Message);
    }
}

const TPropertyTable* TRzCustomButton::PublishedProperties() const
{
    return TransparentPropertyTable<TRzCustomButton>();
}
