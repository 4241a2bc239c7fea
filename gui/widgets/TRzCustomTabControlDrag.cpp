// Dragging a tab to another place in the row: the drop marker, automatic scrolling at the ends, the drop.
#include <gui/widgets/TRzCustomTabControl.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/vcl/TTimer.h>
#include <platform/win32/Input.h>
#include <platform/win32/Window.h>

// --- tab dragging ------------------------------------------------------------------------------------------

TRect TRzCustomTabControl::DropMarkerRect(int Target)
{
    const TRect r = TabControlRect(Target);
    // Integer division (19 gives 9). Adding or subtracting this half moves the marker to about the
    // middle of a slanting edge.
    const int f = m_fixedDimension / 2;
    const bool standard = m_tabSequence == tsStandard;
    // The marker goes on the target's edge that faces away from the dragged tab. In reverse
    // sequence the higher indexes lie towards the row's start, so the comparison turns round.
    const bool backwards = standard ? Target < m_tabIndex : Target > m_tabIndex;
    const bool slantsBack = m_tabStyle == tsDoubleSlant || m_tabStyle == tsBackSlant;
    const bool slantsForward = m_tabStyle == tsSingleSlant || m_tabStyle == tsDoubleSlant;
    const bool square = m_tabStyle == tsCutCorner || m_tabStyle == tsRoundCorners;
    TRect marker;
    switch (m_tabOrientation) {
    case toTop:
    case toBottom:
        if (m_tabOrientation == toTop) {
            // An unslanted target with its left at 100 and its top at 20 gets 92..107 by 18..26
            // for a move backwards: 15 by 8 pixels, two of them above the tab.
            marker.Top = r.Top - 2;
            marker.Bottom = r.Top + 6;
        } else {
            marker.Top = r.Bottom - 6;
            marker.Bottom = r.Bottom + 2;
        }
        if (backwards) {
            marker.Left = r.Left - 8 + (slantsBack ? f : 0);
            marker.Right = r.Left + 7 + (slantsBack ? f : 0);
        } else {
            const int shift = slantsForward ? -f : square ? 1 : 0;
            marker.Left = r.Right - 7 + shift;
            marker.Right = r.Right + 8 + shift;
        }
        break;
    case toLeft:
        marker.Left = r.Left - 2;
        marker.Right = r.Left + 6;
        // On the left side the standard sequence runs upwards, so a move backwards marks the
        // bottom edge, not the top one.
        if (backwards) {
            const int shift = slantsBack ? -f : square ? 1 : 0;
            marker.Top = r.Bottom - 7 + shift;
            marker.Bottom = r.Bottom + 8 + shift;
        } else {
            marker.Top = r.Top - 8 + (slantsForward ? f : 0);
            marker.Bottom = r.Top + 7 + (slantsForward ? f : 0);
        }
        break;
    case toRight:
        marker.Left = r.Right - 5;
        marker.Right = r.Right + 3;
        if (backwards) {
            marker.Top = r.Top - 8 + (slantsBack ? f + 1 : 0);
            marker.Bottom = r.Top + 7 + (slantsBack ? f + 1 : 0);
        } else {
            const int shift = slantsForward ? -f : square ? 1 : 0;
            marker.Top = r.Bottom - 7 + shift;
            marker.Bottom = r.Bottom + 8 + shift;
        }
        break;
    }
    return marker;
}

// Draws by inverting the screen's pixels, so a second call with the same rectangle takes the
// marker away again. That holds as long as nothing repaints the pixels beneath between the two
// calls.
void TRzCustomTabControl::DrawDropMarker(const TRect& Rect)
{
    const int w = Rect.Width();
    const int h = Rect.Height();
    if (w <= 0 || h <= 0)
        return;
    TBitmap mark;
    mark.SetSize(w, h);
    TCanvas* canvas = mark.Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBtnShadow);
    canvas->FillRect(TRect(0, 0, w, h));
    // Two black triangles cut the sides away; inverting with black changes nothing, so only the point shows.
    canvas->Brush()->SetColor(clBlack);
    canvas->Pen()->SetStyle(psClear);
    switch (m_tabOrientation) {
    case toTop:
        canvas->Polygon({TPoint(0, 0), TPoint(8, 8), TPoint(0, 8)});
        canvas->Polygon({TPoint(7, 8), TPoint(15, 0), TPoint(15, 8)});
        break;
    case toLeft:
        canvas->Polygon({TPoint(1, 0), TPoint(8, 0), TPoint(8, 8)});
        canvas->Polygon({TPoint(-1, 15), TPoint(8, 7), TPoint(8, 15)});
        break;
    case toBottom:
        canvas->Polygon({TPoint(-1, 8), TPoint(-1, -1), TPoint(8, -1)});
        canvas->Polygon({TPoint(7, -1), TPoint(15, 0), TPoint(15, 8)});
        break;
    case toRight:
        canvas->Polygon({TPoint(0, 0), TPoint(7, 0), TPoint(0, 7)});
        canvas->Polygon({TPoint(0, 7), TPoint(8, 15), TPoint(0, 15)});
        break;
    }
    // The DC of the whole screen takes screen coordinates and is not clipped to the control, so
    // the part of the marker that sticks out beyond the tab shows too.
    const TPoint at = ClientToScreen(TPoint(Rect.Left, Rect.Top));
    const HDC screen = GetDC(nullptr);
    BitBlt(screen, at.X, at.Y, w, h, canvas->Handle(), 0, 0, SRCINVERT);
    ReleaseDC(nullptr, screen);
}

void TRzCustomTabControl::eraseDropMarker()
{
    if (!m_dropMarkerShown)
        return;
    // Needs the very rectangle that was drawn last, so m_dropMarkerRect may change only after this
    // call.
    DrawDropMarker(m_dropMarkerRect);
    m_dropMarkerShown = false;
}

void TRzCustomTabControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    if (Source != this) {
        TCustomControl::DragOver(Source, X, Y, State, Accept);
        return;
    }
    if (State == dsDragLeave) {
        eraseDropMarker();
        m_dropTarget = -1;
        Accept = false;
        return;
    }
    const int target = TabAtPos(X, Y);
    if (target == -1) {
        if (!m_scrollTimer) {
            m_scrollTimer = New<TTimer>(this);
            m_scrollTimer->SetEnabled(false);
            m_scrollTimer->SetOnTimer([this](TObject*) { autoScrollTick(); });
        }
        // Drag events keep coming while the cursor is over no tab. Without this test they would
        // put a running timer back to its first delay.
        if (!m_scrollTimer->Enabled()) {
            m_scrollTimer->SetInterval(kFirstScrollDelay_ms);
            m_scrollTimer->SetEnabled(true);
        }
    }
    // Set before the early return below, because the caller reads the answer on each call, not
    // just when the target changes.
    Accept = target != -1 && target != m_tabIndex;
    // Drawing the marker again on an unchanged target would invert it away.
    if (target == m_dropTarget)
        return;
    eraseDropMarker();
    m_dropTarget = target;
    if (Accept) {
        m_dropMarkerRect = DropMarkerRect(target);
        DrawDropMarker(m_dropMarkerRect);
        m_dropMarkerShown = true;
    }
}

void TRzCustomTabControl::autoScrollTick()
{
    m_scrollTimer->SetInterval(kScrollDelay_ms);
    // The timer also ends itself once the drag is over.
    if (!Dragging()) {
        m_scrollTimer->SetEnabled(false);
        return;
    }
    // The cursor is read afresh, since it may rest outside the control, where no drag events
    // arrive.
    POINT cursor{};
    GetCursorPos(&cursor);
    const TPoint at = ScreenToClient(TPoint(cursor.x, cursor.y));
    int direction = 0;
    switch (m_tabOrientation) {
    case toTop:
    case toBottom:
        direction = at.X < 0 ? -1 : at.X >= Width() ? 1 : 0;
        break;
    case toLeft:
        // The signs are swapped against toRight because the standard row runs upwards here: above
        // the control means towards higher indexes.
        direction = at.Y < 0 ? 1 : at.Y >= Height() ? -1 : 0;
        break;
    case toRight:
        direction = at.Y < 0 ? -1 : at.Y >= Height() ? 1 : 0;
        break;
    }
    if (m_tabSequence == tsReverse)
        direction = -direction;
    if (direction != 0)
        ScrollTabs(direction > 0);
}

void TRzCustomTabControl::DragDrop(TObject* Source, int X, int Y)
{
    if (Source == this) {
        if (m_scrollTimer)
            m_scrollTimer->SetEnabled(false);
        // The marker has to go before MoveTab changes the tabs under it.
        eraseDropMarker();
        m_dropTarget = -1;
        const int target = TabAtPos(X, Y);
        if (target != -1)
            MoveTab(target);
    }
    // Runs for the control's own drags and for foreign ones, after the tabs have moved.
    TCustomControl::DragDrop(Source, X, Y);
}

void TRzCustomTabControl::DoEndDrag(TObject* Target, int X, int Y)
{
    // A drag that ends without a drop (cancelled, or dropped elsewhere) leaves no marker or timer behind.
    if (m_scrollTimer)
        m_scrollTimer->SetEnabled(false);
    // After a drop DragDrop has already cleared m_dropMarkerShown, and this call does nothing.
    eraseDropMarker();
    m_dropTarget = -1;
    TCustomControl::DoEndDrag(Target, X, Y);
}
