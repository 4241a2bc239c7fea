/*
 * Implements a small button without a window of its own that draws an arrow, a drop-down mark or a
 * glyph and can repeat its click while held. MouseDown sets the pressed state and starts the
 * timer, timerTick clicks during the hold, and MouseUp ends the press and clicks if the mouse is
 * still over the button. The pressed and hover flags set along the way decide which frame
 * drawFrame draws. Two free functions serve the controls around it: one brings the hover state in
 * line with the real cursor, the other moves the focus before a press.
 */
#include <gui/widgets/TRzControlButton.h>

#include <gui/widgets/drawing/ColorArithmetic.h>
#include <gui/widgets/drawing/FrameDrawing.h>
#include <gui/widgets/drawing/GlyphCells.h>
#include <gui/widgets/drawing/Glyphs.h>
#include <gui/widgets/drawing/TextRoutines.h>

#include <platform/vcl/ControlMessages.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/TWinControl.h>
#include <platform/win32/Input.h>

void UpdateButtonTracking(TControl* Button, bool& MouseInControl)
{
    POINT cursor{};
    GetCursorPos(&cursor);
    const bool over = FindDragTarget(TPoint(cursor.x, cursor.y), true) == Button;
    // The flag starts out as the opposite of the truth, and the message sent next lets the
    // button's Dispatch set it right and repaint.
    MouseInControl = !over;
    Button->Perform(over ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0);
}

// Returns quietly when there is nothing to focus or the target has the focus already, and the
// press goes on. Both buttons must exist, as either may be sent a message.
void FocusBeforePress(TWinControl* Owner, TWinControl* FocusControl, TRzControlButton* First, TRzControlButton* Second)
{
    TWinControl* target = FocusControl ? FocusControl : (Owner->TabStop() ? Owner : nullptr);
    if (!target || !target->TabStop() || !target->CanFocus() || target->Focused())
        return;
    target->SetFocus();
    // The focus stayed away (a handler refused to let it go): no press.
    if (!target->Focused()) {
        // The point (-1, -1) lies outside the button, so MouseUp ends the press without a click.
        // Abort then raises the VCL's silent exception, which stops the caller without an error
        // message.
        First->Perform(WM_LBUTTONUP, 0, MAKELONG(-1, -1));
        Second->Perform(WM_LBUTTONUP, 0, MAKELONG(-1, -1));
        Abort();
    }
}

TRzControlButton::TRzControlButton(TComponent* AOwner) : TGraphicControl(AOwner), m_glyph(std::make_unique<TBitmap>())
{
    // Assigning drops the inherited styles. Without csDoubleClicks a quick second click arrives as
    // another press, and csCaptureMouse brings the release here even when the mouse has left the
    // button.
    m_controlStyle = TControlStyle{csCaptureMouse};
    SetBounds(Left(), Top(), 17, 21);
    SetColor(clBtnFace);
    m_glyph->OnChange = [this](TObject*) { glyphChanged(); };
}

TRzControlButton::~TRzControlButton()
{
    // The handler holds this button's pointer, so it is detached before the bitmap is destroyed.
    m_glyph->OnChange = nullptr;
}

bool TRzControlButton::hotTracking() const
{
    return m_flat || VisualStylesActive();
}

void TRzControlButton::SetFlat(bool Value)
{
    if (m_flat == Value)
        return;
    m_flat = Value;
    Invalidate();
}

void TRzControlButton::SetGlyph(TBitmap* Value)
{
    m_glyph->Assign(Value);
}

void TRzControlButton::SetNumGlyphs(int Value)
{
    // A count outside 1 to 4 is ignored, which also keeps zero out of the division in
    // GetGlyphSize.
    if (Value < 1 || Value > 4 || Value == m_numGlyphs)
        return;
    m_numGlyphs = Value;
    Invalidate();
}

void TRzControlButton::SetStyle(TRzControlButtonStyle Value)
{
    if (m_style == Value)
        return;
    m_style = Value;
    Invalidate();
}

void TRzControlButton::glyphChanged()
{
    // A new bitmap may hold another number of cells, so the count is worked out again from its
    // size and the present count.
    m_numGlyphs = GlyphCellCount(m_glyph->Width(), m_glyph->Height(), m_numGlyphs);
    Invalidate();
}

// The cells lie side by side: a bitmap of 32 by 16 with two glyphs gives 16 by 16.
SIZE TRzControlButton::GetGlyphSize()
{
    return SIZE{m_glyph->Width() / m_numGlyphs, m_glyph->Height()};
}

void TRzControlButton::Paint()
{
    TRect r = ClientRect();
    switch (m_style) {
    case cbsLeft:
    case cbsUp:
    case cbsRight:
    case cbsDown:
        DrawArrowButton(r);
        break;
    case cbsDropDown:
        DrawDropDownButton(r);
        break;
    case cbsNone:
        // DrawFace shrinks r to the inside of the frame, so the glyph is centred in what remains.
        DrawFace(r);
        if (!m_glyph->Empty()) {
            r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
            const SIZE size = GetGlyphSize();
            TRect target = CenterRect(r, size.cx, size.cy);
            if (m_down) {
                const int dy = VisualStylesActive() ? 0 : 1;
                // A pressed glyph moves one pixel right and, in the classic look, one down.
                target = TRect(target.Left + 1, target.Top + dy, target.Right + 1, target.Bottom + dy);
            }
            DrawGlyph(target);
        }
        break;
    }
}

// Reduces Rect to the inside of the frame it draws. A flat button at rest gets no frame and keeps
// the full Rect, so the caller's fill covers all of it.
void TRzControlButton::drawFrame(TRect& Rect, bool plainFace)
{
    TCanvas* canvas = Canvas();
    if (m_flat) {
        const bool hot = m_mouseInControl && Enabled();
        if (m_down || hot || ComponentState().Contains(csDesigning))
            Rect = DrawBorder(canvas, Rect, m_down ? fsStatus : fsPopup);
    } else if (m_down) {
        Rect = DrawBox(canvas, Rect, clBtnShadow);
    } else {
        Rect = DrawBorder(canvas, Rect, plainFace ? fsRaised : fsButtonUp);
    }
}

void TRzControlButton::DrawFace(TRect& Rect)
{
    // Visual styles are never active here: only the classic and flat faces.
    drawFrame(Rect, true);
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(m_flat ? Color() : clBtnFace);
    canvas->FillRect(Rect);
}

void TRzControlButton::DrawArrowButton(TRect& Rect)
{
    drawFrame(Rect, false);
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(Rect);
    // The arrow routine counts up, down, left, right.
    int direction = 0;
    switch (m_style) {
    case cbsLeft:
        direction = 2;
        break;
    case cbsUp:
        direction = 0;
        break;
    case cbsRight:
        direction = 3;
        break;
    default:
        direction = 1;
        break;
    }
    DrawArrow(canvas, Rect, 0, direction, m_down, Enabled());
}

void TRzControlButton::DrawDropDownButton(TRect& Rect)
{
    drawFrame(Rect, false);
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(m_flat ? Color() : clBtnFace);
    canvas->FillRect(Rect);
    DrawDropDownArrow(canvas, Rect, 0, m_down, Enabled());
}

void TRzControlButton::DrawGlyph(TRect Rect)
{
    // The second cell is the disabled picture; a bitmap with a single cell uses that one for both
    // states.
    const int cell = !Enabled() && m_numGlyphs > 1 ? 1 : 0;
    DrawGlyphCell(Canvas(), m_glyph.get(), m_numGlyphs, cell, Rect, Color());
}

void TRzControlButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The inherited call comes first, so an exception from a mouse handler leaves before the
    // button goes down or the timer starts.
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled())
        return;
    if (!m_down) {
        m_down = true;
        Invalidate();
    }
    m_dragging = true;
    if (!m_repeatClicks)
        return;
    if (!m_repeatTimer) {
        m_repeatTimer = New<TTimer>(this);
        // A new TTimer is enabled from the start, so it is held back until the interval is set.
        m_repeatTimer->SetEnabled(false);
        m_repeatTimer->SetOnTimer([this](TObject*) { timerTick(); });
    }
    m_repeatTimer->SetInterval(m_initialDelay_ms);
    m_repeatTimer->SetEnabled(true);
}

void TRzControlButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (m_dragging) {
        // The state is cleared and painted before Click, so the button already looks released
        // while the handler runs. The hover flag is put right afterwards by updateTracking.
        m_dragging = false;
        m_down = false;
        m_mouseInControl = false;
        Repaint();
        if (X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight())
            Click();
        updateTracking();
    }
    if (m_repeatTimer)
        m_repeatTimer->SetEnabled(false);
}

void TRzControlButton::timerTick()
{
    // The first tick comes after the initial delay; from here on the repeat delay applies.
    m_repeatTimer->SetInterval(m_delay_ms);
    if (!m_down || !MouseCapture())
        return;
    try {
        Click();
    } catch (...) {
        // A click that fails once would fail at every tick: stop, and let the application report it.
        m_repeatTimer->SetEnabled(false);
        throw;
    }
}

void TRzControlButton::updateTracking()
{
    if (hotTracking() && Enabled())
        UpdateButtonTracking(this, m_mouseInControl);
}

void TRzControlButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        // In the designer the hover state is left alone, so a button there does not turn hot.
        if (ComponentState().Contains(csDesigning)) {
            TGraphicControl::Dispatch(Message);
            return;
        }
        m_mouseInControl = true;
        TGraphicControl::Dispatch(Message);
        if (hotTracking())
            Repaint();
        return;
    case CM_MOUSELEAVE:
        m_mouseInControl = false;
        TGraphicControl::Dispatch(Message);
        if (hotTracking())
            Repaint();
        return;
    default:
        TGraphicControl::Dispatch(Message);
    }
}
