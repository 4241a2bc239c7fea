/*
 * Tracks one press from MouseDown to MouseUp and paints the face used without visual styles.
 * MouseDown sets both flags and captures the mouse, MouseMove lets m_down follow whether the mouse
 * is inside, and MouseUp calls Click only if it still is.
 */
#include <gui/widgets/TRzTabButton.h>

#include <gui/widgets/TRzCustomTabControl.h>
#include <gui/widgets/drawing/Gradients.h>

TRzTabButton::TRzTabButton(TRzCustomTabControl* AOwner) : TCustomControl(AOwner), m_tabControl(AOwner)
{
    // The buttons click on their own terms (only when released while down), not the framework's.
    m_controlStyle = TControlStyle{csCaptureMouse, csOpaque, csNoDesignVisible};
    SetParent(AOwner);
}

void TRzTabButton::SetFrameColor(TColor Value)
{
    if (m_frameColor == Value)
        return;
    m_frameColor = Value;
    Invalidate();
}

void TRzTabButton::PaintFace(const TRect& Rect, bool Pressed)
{
    TCanvas* canvas = Canvas();
    TRzTabColors* colors = m_tabControl->TabColors();
    if (m_tabControl->UseGradients()) {
        // The gradient stays one pixel inside, leaving the edge to the frame.
        const TRect inner(Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1);
        const TColor from = Pressed ? colors->Shadow() : colors->Unselected();
        const TColor to = Pressed ? colors->Unselected() : colors->Shadow();
        PaintGradient(canvas, inner, gdHorizontalEnd, from, to);
        // A clear brush makes the Rectangle call below draw just the outline; a solid one would
        // cover the gradient.
        canvas->Brush()->SetStyle(bsClear);
    } else {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(colors->Unselected());
    }
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(m_frameColor);
    canvas->Rectangle(Rect);
}

void TRzTabButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    m_pressed = true;
    m_down = true;
    Invalidate();
    // Capture brings moves and the release here even when the mouse is outside the button.
    SetMouseCapture(true);
}

void TRzTabButton::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (!m_pressed)
        return;
    const bool inside = ClientRect().Contains(TPoint(X, Y));
    // Repaints only when the mouse crosses the edge.
    if (inside == m_down)
        return;
    m_down = inside;
    Invalidate();
}

void TRzTabButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!m_pressed)
        return;
    SetMouseCapture(false);
    m_pressed = false;
    if (!m_down)
        return;
    // Both flags are reset before Click, so a handler finds the button up.
    m_down = false;
    Click();
    Invalidate();
}
