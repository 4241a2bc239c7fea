/*
 * Draws a straight line from the left to the right side of the control, falling or rising, with
 * optional arrow heads, and limits mouse hits to a band around it. The end points are cached in
 * m_start and m_end, so each change of size, slope or arrow length has to run computeEndPoints
 * before the next paint or hit test. The margin is half the arrow length; enforceMinimumSize keeps
 * the control at least two margins wide and high.
 */
#include <gui/widgets/TRzLine.h>

#include <platform/win32/Window.h>

#include <algorithm>
#include <cmath>
#include <numbers>

TRzLine::TRzLine(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetBounds(0, 0, 243, 20);
    computeEndPoints();
}

// m_start is the left end for both slopes. With a margin of 4, a 243 by 20 control falls from (4,
// 4) to (239, 16) or rises from (4, 16) to (239, 4). At a width of 8 both ends have X 4, the
// vertical case that Paint and HitsLine treat apart.
void TRzLine::computeEndPoints()
{
    const int m = m_margin;
    if (m_lineSlope == lsDown) {
        m_start = TPoint(m, m);
        m_end = TPoint(Width() - m, Height() - m);
    } else {
        m_start = TPoint(m, Height() - m);
        m_end = TPoint(Width() - m, m);
    }
}

void TRzLine::enforceMinimumSize()
{
    const int least = 2 * m_margin;
    // Below two margins the end would lie left of the start. A control already large enough is
    // left alone, so a Resize caused by this SetBounds does not repeat it.
    if (Width() < least || Height() < least)
        SetBounds(Left(), Top(), std::max(Width(), least), std::max(Height(), least));
}

void TRzLine::Resize()
{
    TGraphicControl::Resize();
    // The size is corrected first, since the end points are worked out from it.
    enforceMinimumSize();
    computeEndPoints();
}

void TRzLine::Loaded()
{
    TGraphicControl::Loaded();
    computeEndPoints();
}

void TRzLine::SetArrowLength(int Value)
{
    if (m_arrowLength == Value)
        return;
    m_arrowLength = Value;
    m_margin = Value / 2;
    enforceMinimumSize();
    computeEndPoints();
    Invalidate();
}

void TRzLine::SetLineColor(TColor Value)
{
    if (m_lineColor == Value)
        return;
    m_lineColor = Value;
    Invalidate();
}

void TRzLine::SetLineSlope(TRzLineSlope Value)
{
    if (m_lineSlope == Value)
        return;
    m_lineSlope = Value;
    computeEndPoints();
    Invalidate();
}

void TRzLine::SetLineStyle(TPenStyle Value)
{
    if (m_lineStyle == Value)
        return;
    m_lineStyle = Value;
    Invalidate();
}

// With arrows shown, an even width moves on in the direction of the change: from 1, asking for 2
// gives 3; from 3, it gives 1.
void TRzLine::SetLineWidth(int Value)
{
    if (m_lineWidth == Value)
        return;
    // Arrow heads centre only on an odd width.
    if (m_showArrows != saNone && Value % 2 == 0)
        Value += Value > m_lineWidth ? 1 : -1;
    m_lineWidth = Value;
    Invalidate();
}

void TRzLine::SetShowArrows(TRzShowArrows Value)
{
    if (m_showArrows == Value)
        return;
    m_showArrows = Value;
    Invalidate();
}

void TRzLine::Paint()
{
    const int x1 = m_start.X;
    const int y1 = m_start.Y;
    const int x2 = m_end.X;
    const int y2 = m_end.Y;
    const bool vertical = x1 == x2;
    // A vertical line has no finite slope, so its angle is set directly instead of dividing by
    // zero.
    const double theta = vertical ? std::numbers::pi / 2 : std::atan(double(y2 - y1) / double(x2 - x1));
    // The heads of a vertical rising line point the other way round.
    const int sign = vertical && m_lineSlope == lsUp ? -1 : 1;
    const bool atStart = m_showArrows == saStart || m_showArrows == saBoth;
    const bool atEnd = m_showArrows == saEnd || m_showArrows == saBoth;
    TPoint from(x1, y1);
    TPoint to(x2, y2);
    if (m_showArrows != saNone) {
        // The line stops half an arrow length short of the tip, under the head, so a thick line
        // does not show beside the point.
        const int half = m_arrowLength / 2;
        const int dx = sign * int(std::nearbyint(std::cos(theta) * half));
        const int dy = sign * int(std::nearbyint(std::sin(theta) * half));
        if (atStart)
            from = TPoint(x1 + dx, y1 + dy);
        if (atEnd)
            to = TPoint(x2 - dx, y2 - dy);
    }
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetColor(m_lineColor);
    canvas->Pen()->SetStyle(m_lineStyle);
    canvas->Pen()->SetWidth(m_lineWidth);
    canvas->MoveTo(from.X, from.Y);
    canvas->LineTo(to.X, to.Y);
    if (m_showArrows == saNone)
        return;
    // The sides of a head lie 22.5 degrees either side of the line. On a level line with length 10
    // the corners are 9 along and 4 up or down; the end head subtracts the same offsets, as it
    // points the other way.
    const double a1 = theta - std::numbers::pi / 8;
    const double a2 = theta + std::numbers::pi / 8;
    const int p = sign * int(std::nearbyint(std::cos(a1) * m_arrowLength));
    const int q = sign * int(std::nearbyint(std::sin(a1) * m_arrowLength));
    const int r = sign * int(std::nearbyint(std::cos(a2) * m_arrowLength));
    const int s = sign * int(std::nearbyint(std::sin(a2) * m_arrowLength));
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(m_lineColor);
    // The outline goes back to a thin solid pen, or the line's width and dash pattern would
    // distort the heads.
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psSolid);
    if (atStart)
        canvas->Polygon({TPoint(x1, y1), TPoint(x1 + r, y1 + s), TPoint(x1 + p, y1 + q)});
    if (atEnd)
        canvas->Polygon({TPoint(x2, y2), TPoint(x2 - r, y2 - s), TPoint(x2 - p, y2 - q)});
}

bool TRzLine::HitsLine(int X, int Y)
{
    // Half the line width, but at least 4: widths up to 9 share 4, and 10 gives 5.
    const int t = std::max(m_lineWidth / 2, 4);
    // The margin already surrounds the line, so the outer box grows only by what the tolerance
    // needs beyond it, and shrinks if the margin is larger.
    const int grow = t - m_margin;
    if (X < -grow || Y < -grow || X >= Width() + grow || Y >= Height() + grow)
        return false;
    const int x1 = m_start.X;
    const int y1 = m_start.Y;
    const int x2 = m_end.X;
    const int y2 = m_end.Y;
    if (x1 == x2)
        return std::abs(X - x1) <= t;
    const double k = double(y2 - y1) / double(x2 - x1);
    auto lineY = [&](int ox, int oy) { return int(std::nearbyint(k * (X - x1 + ox) + y1 + oy)); };
    int ya = m_lineSlope == lsDown ? lineY(t, -t) : lineY(-t, -t);
    int yb = m_lineSlope == lsDown ? lineY(-t, t) : lineY(t, t);
    // On a steep line the two bounds change places: with k 2, t 4 and lsDown they lie 4 below and
    // 4 above the line, so they are put in order before the test.
    if (ya > yb)
        std::swap(ya, yb);
    return ya <= Y && Y <= yb;
}

void TRzLine::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_HITTEST:
        // HTNOWHERE makes the control count as not hit at that point, so the mouse goes to
        // whatever lies beneath.
        Message.Result = HitsLine(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)) ? HTCLIENT : HTNOWHERE;
        return;
    case CM_MOUSEENTER:
        if (!ComponentState().Contains(csDesigning))
            TGraphicControl::Dispatch(Message);
        return;
    default:
        TGraphicControl::Dispatch(Message);
    }
}
