/*
 * Turns mouse input on a button split in two into repeated scroll clicks. MouseDown records the
 * half, captures the mouse and starts the timer; MouseMove keeps m_down true only while the
 * pointer is on that half; timerTick and MouseUp fire the half's event through clickHalf.
 * m_pressedHalf, m_pressed and m_down carry the state between them, and Paint reads it to draw the
 * halves.
 */
#include <gui/widgets/TRzTabScroller.h>

#include <gui/widgets/TRzCustomTabControl.h>
#include <gui/widgets/drawing/Glyphs.h>

#include <platform/vcl/ControlMessages.h>
#include <platform/vcl/TTimer.h>

TRzTabScroller::TRzTabScroller(TRzCustomTabControl* AOwner) : TRzTabButton(AOwner) {}

void TRzTabScroller::SetOrientation(TOrientation Value)
{
    if (m_orientation == Value)
        return;
    m_orientation = Value;
    Invalidate();
}

TRzTabScroller::Half TRzTabScroller::halfAt(int X, int Y)
{
    if (m_orientation == orHorizontal)
        return X < Width() / 2 ? Half::DownLeft : Half::UpRight;
    // Y grows downwards, so the upper half is UpRight.
    return Y < Height() / 2 ? Half::UpRight : Half::DownLeft;
}

TRect TRzTabScroller::halfRect(Half Which)
{
    // The halves share the frame line at the split, so each looks like a whole button.
    const int w = Width();
    const int h = Height();
    // At width 31 the split is 15: the left half spans 0 to 16 and the right one 15 to 31, so
    // column 15 lies in both.
    if (m_orientation == orHorizontal)
        return Which == Half::DownLeft ? TRect(0, 0, w / 2 + 1, h) : TRect(w / 2, 0, w, h);
    return Which == Half::UpRight ? TRect(0, 0, w, h / 2 + 1) : TRect(0, h / 2, w, h);
}

void TRzTabScroller::Paint()
{
    TRzCustomTabControl* tabs = TabControl();
    const bool upRightForward = tabs->UpRightScrollsForward();
    for (const Half half : {Half::DownLeft, Half::UpRight}) {
        const TRect rect = halfRect(half);
        const bool held = m_pressedHalf == half && m_down;
        // True when this half scrolls forward: UpRight if upRightForward is set, DownLeft if it is
        // not.
        const bool forward = (half == Half::UpRight) == upRightForward;
        PaintFace(rect, held);
        int direction = 0;
        if (m_orientation == orHorizontal)
            direction = half == Half::UpRight ? kArrowRight : kArrowLeft;
        else
            direction = half == Half::UpRight ? kArrowUp : kArrowDown;
        DrawArrow(Canvas(), rect, kClassicLook, direction, held, tabs->CanScrollTabs(forward));
    }
}

void TRzTabScroller::clickHalf(Half Which)
{
    const TNotifyEvent& event = Which == Half::UpRight ? OnUpRightClick : OnDownLeftClick;
    if (event)
        event(this);
}

void TRzTabScroller::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    m_pressedHalf = halfAt(X, Y);
    m_pressed = true;
    m_down = true;
    Invalidate();
    SetMouseCapture(true);
    if (!m_timer) {
        m_timer = New<TTimer>(this);
        m_timer->SetEnabled(false);
        m_timer->SetOnTimer([this](TObject*) { timerTick(); });
    }
    // Set at each press, because timerTick leaves the shorter repeat interval behind.
    m_timer->SetInterval(kFirstDelay_ms);
    m_timer->SetEnabled(true);
}

void TRzTabScroller::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (!m_pressed)
        return;
    // Contains alone would accept the shared column for both halves; halfAt gives it to one.
    const bool inside = halfRect(m_pressedHalf).Contains(TPoint(X, Y)) && halfAt(X, Y) == m_pressedHalf;
    if (inside == m_down)
        return;
    m_down = inside;
    Invalidate();
}

void TRzTabScroller::timerTick()
{
    m_timer->SetInterval(kRepeatDelay_ms);
    // The timer runs on while the pointer is off the half, so repeating resumes when it returns.
    if (m_down && MouseCapture())
        clickHalf(m_pressedHalf);
}

void TRzTabScroller::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (m_timer)
        m_timer->SetEnabled(false);
    if (!m_pressed)
        return;
    SetMouseCapture(false);
    m_pressed = false;
    // Kept because m_pressedHalf is reset before the handler runs.
    const Half released = m_pressedHalf;
    m_pressedHalf = Half::None;
    if (!m_down)
        return;
    m_down = false;
    // The release clicks too: held through three ticks, a half fires four times.
    clickHalf(released);
    Invalidate();
}

void TRzTabScroller::Dispatch(TMessage& Message)
{
    // The halves work in the form designer too.
    if (Message.Msg == CM_DESIGNHITTEST) {
        Message.Result = 1;
        return;
    }
    TRzTabButton::Dispatch(Message);
}
