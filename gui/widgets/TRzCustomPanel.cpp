/*
 * Lays out, paints and erases the base panel that other containers build on. Border settings feed
 * both layout and painting, so their setters realign the children, while purely visual settings
 * only invalidate. Painting runs outside in: borders, fill, grid, caption, then the OnPaint
 * handler, each step working in the rectangle the borders leave. A transparent panel skips the
 * fill and relies on EraseBackground having put the parent's picture there first. Disabling the
 * panel disables its children and remembers which were enabled, so that enabling it can restore
 * them.
 */
#include <gui/widgets/TRzCustomPanel.h>

#include <gui/widgets/TRzPanelDockManager.h>
#include <gui/widgets/drawing/ColorArithmetic.h>
#include <gui/widgets/drawing/FrameDrawing.h>
#include <gui/widgets/drawing/Gradients.h>
#include <gui/widgets/drawing/ParentImage.h>

#include <platform/gdi/Gdi.h>
#include <platform/vcl/PropertyTable.h>
#include <platform/win32/Input.h>
#include <platform/win32/Window.h>

namespace {

// The position in this table is the Alignment() value: left, right, centre.
constexpr UINT kAlignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
constexpr UINT kThemeChanged = 0x031A;

} // namespace

TRzCustomPanel::TRzCustomPanel(TComponent* AOwner) : TCustomPanel(AOwner)
{
    m_controlStyle -= TControlStyle{csSetCaption, csParentBackground};
    // Matches the initial m_transparent of false; SetTransparent keeps the flag and the field in
    // step from then on.
    m_controlStyle += TControlStyle{csOpaque};
    // All framing is the library's own.
    SetBevelOuter(bvNone);
}

TRzCustomPanel::~TRzCustomPanel()
{
    // The controller must let go of this panel before it is gone. The pointer is already null if
    // the controller was removed first, see Notification.
    if (m_frameController)
        m_frameController->RemoveControl(this);
}

const TPropertyTable* TRzCustomPanel::PublishedProperties() const
{
    // Built on the first call and shared by all panels. The accessors cast their argument without
    // a check, so the table may only be used on objects of this class.
    static const TPropertyTable table(
        nullptr, {{u"Transparent",
                   [](const TPersistent& o) -> TPropValue {
                       return int64_t{static_cast<const TRzCustomPanel&>(o).Transparent()};
                   },
                   [](TPersistent& o, const TPropValue& v) {
                       // Booleans travel as integers, and any nonzero value counts as true.
                       static_cast<TRzCustomPanel&>(o).SetTransparent(std::get<int64_t>(v) != 0);
                   }},
                  {u"FrameControllerNotifications",
                   [](const TPersistent& o) -> TPropValue {
                       // The notification set is handed out as its raw bits, with no setter beside
                       // it.
                       return int64_t(static_cast<const TRzCustomPanel&>(o).m_notifications.Bits());
                   },
                   nullptr}});
    return &table;
}

void TRzCustomPanel::GetMousePosition(TPoint& Point)
{
    POINT cursor{};
    GetCursorPos(&cursor);
    Point = ScreenToClient(TPoint(cursor));
}

void TRzCustomPanel::AdjustClientRectForBorders(TRect& Rect, bool IncludeBorderWidth)
{
    if (IncludeBorderWidth) {
        // The band comes off all four sides, whatever m_borderSides says: a 100 by 50 rectangle
        // with width 4 becomes 4, 4, 96, 46 before the borders are taken off.
        const int w = BorderWidth();
        Rect = TRect(Rect.Left + w, Rect.Top + w, Rect.Right - w, Rect.Bottom - w);
    }
    Rect = InsideBorders(Rect, m_borderOuter, m_borderInner, m_borderSides, BevelWidth());
}

void TRzCustomPanel::AdjustClientRect(TRect& Rect)
{
    TCustomPanel::AdjustClientRect(Rect);
    // Panels that are not dock sites have their borders taken off in AlignControls.
    if (DockSite())
        AdjustClientRectForBorders(Rect, false);
}

std::unique_ptr<TDockTree> TRzCustomPanel::CreateDockManager()
{
    return std::make_unique<TRzPanelDockManager>(this);
}

void TRzCustomPanel::AlignControls(TControl* AControl, TRect& Rect)
{
    // Aligned children stay inside the library's borders.
    AdjustClientRectForBorders(Rect, false);
    TCustomPanel::AlignControls(AControl, Rect);
}

void TRzCustomPanel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // The top passed in is replaced when the height changes: top 100 and height 50 growing to 70
    // gives top 80, so the bottom edge stays at 150. With an unchanged height the caller's top is
    // used.
    if (Align() == alBottom && AHeight != Height())
        ATop = Top() - (AHeight - Height());
    // Likewise for the right edge: left 200 and width 100 shrinking to 80 gives left 220, and the
    // edge stays at 300.
    if (Align() == alRight && AWidth != Width())
        ALeft = Left() + (Width() - AWidth);
    TCustomPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TRzCustomPanel::BoundsChanged(const TRect& old_bounds)
{
    const bool resized = old_bounds.Width() != Width() || old_bounds.Height() != Height();
    if (resized && HandleAllocated() && !FullRepaint()) {
        // The caption's place depends on the panel's size, so with text the strips below would not
        // be enough.
        if (!Caption().empty()) {
            Invalidate();
        } else {
            // Only the old right and bottom borders move; the window layer repaints what the size uncovers.
            TRect inner(0, 0, old_bounds.Width(), old_bounds.Height());
            // Includes the band between the borders, as that is painted too and would leave
            // traces.
            AdjustClientRectForBorders(inner, true);
            if (old_bounds.Width() != Width()) {
                // Starts one pixel inside the old inner edge. If an old width of 100 leaves an
                // inner right edge of 98, columns 97 to 99 are repainted, over the greater of the
                // two heights.
                const RECT strip{inner.Right - 1, 0, old_bounds.Width(), std::max(old_bounds.Height(), Height())};
                InvalidateRect(Handle(), &strip, TRUE);
            }
            if (old_bounds.Height() != Height()) {
                const RECT strip{0, inner.Bottom - 1, std::max(old_bounds.Width(), Width()), old_bounds.Height()};
                InvalidateRect(Handle(), &strip, TRUE);
            }
        }
    }
    TCustomPanel::BoundsChanged(old_bounds);
}

void TRzCustomPanel::SetAlignmentVertical(TAlignmentVertical Value)
{
    // The change helper ignores an equal value and otherwise stores and repaints, without touching
    // the layout.
    change(m_alignmentVertical, Value);
}

void TRzCustomPanel::SetBorderColor(TColor Value)
{
    change(m_borderColor, Value);
}

void TRzCustomPanel::SetBorderInner(TFrameStyleEx Value)
{
    // Border styles and sides alter the room left for children, so these setters use the helper
    // that also realigns.
    changeFrame(m_borderInner, Value);
}

void TRzCustomPanel::SetBorderOuter(TFrameStyleEx Value)
{
    changeFrame(m_borderOuter, Value);
}

void TRzCustomPanel::SetBorderSides(TSides Value)
{
    changeFrame(m_borderSides, Value);
}

void TRzCustomPanel::SetBorderHighlight(TColor Value)
{
    change(m_borderHighlight, Value);
}

void TRzCustomPanel::SetBorderShadow(TColor Value)
{
    change(m_borderShadow, Value);
}

void TRzCustomPanel::SetFlatColor(TColor Value)
{
    change(m_flatColor, Value);
}

void TRzCustomPanel::SetFlatColorAdjustment(int Value)
{
    change(m_flatColorAdjustment, Value);
}

void TRzCustomPanel::SetFrameController(TRzFrameController* Value)
{
    ReferFrameController(this, m_frameController, Value);
}

void TRzCustomPanel::SetGradientColorStyle(TRzGradientColorStyle Value)
{
    change(m_gradientColorStyle, Value);
}

void TRzCustomPanel::SetGradientColorStart(TColor Value)
{
    if (m_gradientColorStart == Value)
        return;
    m_gradientColorStart = Value;
    Invalidate();
    // Transparent children show this panel's face behind them, so they have to be redrawn along
    // with the gradient.
    InvalidateTransparentChildren(this);
}

void TRzCustomPanel::SetGradientColorStop(TColor Value)
{
    if (m_gradientColorStop == Value)
        return;
    m_gradientColorStop = Value;
    Invalidate();
    InvalidateTransparentChildren(this);
}

void TRzCustomPanel::SetGradientDirection(TGradientDirection Value)
{
    if (m_gradientDirection == Value)
        return;
    m_gradientDirection = Value;
    Invalidate();
    InvalidateTransparentChildren(this);
}

void TRzCustomPanel::SetGridColor(TColor Value)
{
    change(m_gridColor, Value);
}

void TRzCustomPanel::SetGridStyle(TRzGridStyle Value)
{
    change(m_gridStyle, Value);
}

void TRzCustomPanel::SetGridXSize(WORD Value)
{
    change(m_gridXSize, Value);
}

void TRzCustomPanel::SetGridYSize(WORD Value)
{
    change(m_gridYSize, Value);
}

void TRzCustomPanel::SetShowGrid(bool Value)
{
    change(m_showGrid, Value);
}

void TRzCustomPanel::SetTransparent(bool Value)
{
    if (m_transparent == Value)
        return;
    m_transparent = Value;
    // csOpaque promises that the control covers its whole area, which a transparent panel does
    // not, so the flag must change with the field.
    if (Value)
        m_controlStyle -= TControlStyle{csOpaque};
    else
        m_controlStyle += TControlStyle{csOpaque};
    Invalidate();
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->Invalidate();
}

void TRzCustomPanel::SetTextMargin(int Value)
{
    change(m_textMargin, Value);
}

void TRzCustomPanel::SetWordWrap(bool Value)
{
    change(m_wordWrap, Value);
}

void TRzCustomPanel::SetVisualStyle(TRzVisualStyle Value)
{
    change(m_visualStyle, Value);
}

void TRzCustomPanel::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomPanel::Notification(AComponent, Operation);
    // Clears the pointer when the controller goes away, so neither the destructor nor later
    // framing calls touch a dead object.
    if (Operation == opRemove && AComponent == m_frameController)
        m_frameController = nullptr;
}

void TRzCustomPanel::CustomFramingChanged()
{
    ApplyFraming();
}

void TRzCustomPanel::ApplyFraming()
{
    CopyControllerFraming(
        m_frameController, m_notifications, this,
        {m_borderOuter, m_borderSides, m_flatColor, m_flatColorAdjustment, m_borderHighlight, m_borderShadow});
}

void TRzCustomPanel::GetPaintRect(TRect& Rect)
{
    // PaintPanelFace starts from this rectangle, so an override can confine the borders, fill and
    // grid to part of the panel.
    Rect = TRect(0, 0, Width(), Height());
}

void TRzCustomPanel::GetGradientColors(TColor& Start, TColor& Stop)
{
    if (m_gradientColorStyle == gcsCustom) {
        Start = m_gradientColorStart;
        Stop = m_gradientColorStop;
    } else {
        GetXPFaceColors(m_gradientColorStyle, Start, Stop);
    }
}

TRect TRzCustomPanel::PaintPanelFace()
{
    TCanvas* canvas = Canvas();
    TRect r;
    GetPaintRect(r);
    // A panel without a parent takes the standard button face colour instead.
    const TColor parentColor = Parent() ? Parent()->Color() : clBtnFace;
    // What comes back is the area inside all borders; the fill, the grid and the caption are
    // limited to it.
    r = DrawInnerOuterBorders(canvas, r, m_borderOuter, m_borderInner, BorderWidth(), m_borderSides, BevelWidth(),
                              m_borderColor, m_borderHighlight, m_borderShadow, m_flatColor, m_flatColorAdjustment,
                              Color(), parentColor, m_transparent, false);
    // The borders above are drawn even when transparent; only the fill is skipped, which keeps the
    // background already there visible.
    if (!m_transparent) {
        if (m_visualStyle == vsGradient) {
            TColor start, stop;
            GetGradientColors(start, stop);
            PaintGradient(canvas, r, m_gradientDirection, start, stop);
        } else {
            canvas->Brush()->SetStyle(bsSolid);
            canvas->Brush()->SetColor(Color());
            canvas->FillRect(r);
        }
    }
    // Has to follow the fill, which would otherwise paint over it.
    if (m_showGrid)
        DrawGrid(r);
    return r;
}

void TRzCustomPanel::Paint()
{
    const TRect r = PaintPanelFace();
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsClear);
    DrawCaption(r);
    // The brush is solid again before the handler runs, and the handler comes last so that it can
    // draw over everything else.
    canvas->Brush()->SetStyle(bsSolid);
    if (OnPaint)
        OnPaint(this);
}

void TRzCustomPanel::DrawCaption(TRect Rect)
{
    const String& caption = Caption();
    if (caption.empty())
        return;
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    Rect =
        TRect(Rect.Left + m_textMargin, Rect.Top + m_textMargin, Rect.Right - m_textMargin, Rect.Bottom - m_textMargin);
    // DrawText honours DT_VCENTER only for single lines, so the vertical place is worked out by
    // hand below.
    const UINT flags = kAlignments[Alignment()] | DT_EXPANDTABS | DT_VCENTER | (m_wordWrap ? DT_WORDBREAK : 0);
    const HDC dc = canvas->Handle();
    // DT_CALCRECT overwrites the rectangle it is given, so the measuring is done on a copy.
    RECT calc = Rect;
    DrawTextW(dc, caption.c_str(), int(caption.size()), &calc, flags | DT_CALCRECT);
    const int h = calc.bottom - calc.top;
    switch (m_alignmentVertical) {
    case avTop:
        // Text taller than the room is cut at the bottom edge.
        Rect.Bottom = std::min<LONG>(Rect.Bottom, Rect.Top + h);
        break;
    case avCenter:
        // In a room from 0 to 100, text 20 high lands at 40 to 60.
        Rect.Top = (Rect.Top + Rect.Bottom - h) / 2;
        Rect.Bottom = std::min<LONG>(Rect.Bottom, Rect.Top + h);
        break;
    case avBottom:
        // One row stays free below the text: in a room from 0 to 100, a height of 20 gives a top
        // of 79. Text that is too tall starts at the upper edge.
        Rect.Top = std::max<LONG>(Rect.Top, Rect.Bottom - h - 1);
        break;
    }
    SetBkMode(dc, TRANSPARENT);
    auto draw = [&](const TRect& r, TColor color) {
        RECT text = r;
        SetTextColor(dc, ColorToRGB(color));
        DrawTextW(dc, caption.c_str(), int(caption.size()), &text, flags);
    };
    if (!Enabled()) {
        // The highlight copy goes first, one pixel down and right, so the shadow copy covers most
        // of it and the text looks engraved.
        draw(TRect(Rect.Left + 1, Rect.Top + 1, Rect.Right + 1, Rect.Bottom + 1), clBtnHighlight);
        draw(Rect, clBtnShadow);
    } else {
        draw(Rect, Font()->Color());
    }
}

void TRzCustomPanel::DrawGrid(const TRect& Rect)
{
    // Counts the whole steps that fit: a width of 100 with size 8 gives 12. A size of zero gives
    // no steps in that direction, which also avoids the division.
    const int nx = m_gridXSize ? Rect.Width() / m_gridXSize : 0;
    const int ny = m_gridYSize ? Rect.Height() / m_gridYSize : 0;
    TCanvas* canvas = Canvas();
    canvas->Pen()->SetColor(m_gridColor);
    if (m_gridStyle == gsDots) {
        for (int i = 1; i <= nx; ++i) {
            // Dots sit only where a column and a row meet, so a zero size in either direction
            // leaves no dots.
            for (int j = 1; j <= ny; ++j)
                canvas->SetPixels(Rect.Left - 1 + m_gridXSize * i, Rect.Top - 1 + m_gridYSize * j, m_gridColor);
        }
        return;
    }
    auto line = [&](int x1, int y1, int x2, int y2) {
        if (m_gridStyle == gsSolidLines) {
            canvas->MoveTo(x1, y1);
            canvas->LineTo(x2, y2);
            return;
        }
        // Every second pixel, from the one after the start.
        const int dx = x2 > x1 ? 1 : 0;
        const int dy = y2 > y1 ? 1 : 0;
        for (int x = x1 + dx, y = y1 + dy; (dx && x < x2) || (dy && y < y2); x += 2 * dx, y += 2 * dy)
            canvas->SetPixels(x, y, m_gridColor);
    };
    for (int i = 1; i <= nx; ++i) {
        // The line takes the last pixel of its cell: with size 8 and the left edge at 0, the first
        // is at 7 and the next at 15.
        const int x = Rect.Left - 1 + m_gridXSize * i;
        line(x, Rect.Top, x, Rect.Bottom);
    }
    for (int j = 1; j <= ny; ++j) {
        const int y = Rect.Top - 1 + m_gridYSize * j;
        line(Rect.Left, y, Rect.Right, y);
    }
}

void TRzCustomPanel::EraseBackground(TMessage& Message)
{
    if (!m_transparent) {
        // The call names the base class, so the message does not come back to this class's
        // Dispatch and loop.
        TCustomPanel::Dispatch(Message);
        return;
    }
    if (FullRepaint())
        DrawParentImage(this, reinterpret_cast<HDC>(Message.WParam), true);
    // Reported as erased even when nothing was drawn, so that Windows does not fill the background
    // itself.
    Message.Result = 1;
}

void TRzCustomPanel::enabledChanged()
{
    if (!Enabled()) {
        // Every disabling takes a fresh snapshot, so states from an earlier round cannot leak into
        // this one.
        m_childStates.clear();
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* child = Controls(i);
            // The state must be read before the next line overwrites it.
            m_childStates[child] = child->Enabled();
            child->SetEnabled(false);
        }
        return;
    }
    // A child that was disabled before the panel stays disabled.
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* child = Controls(i);
        const auto found = m_childStates.find(child);
        // A child added while the panel was disabled has no entry and is enabled. Stored pointers
        // serve only as keys and are not followed, so an entry for a destroyed child does no harm
        // here.
        if (found == m_childStates.end() || found->second)
            child->SetEnabled(true);
    }
}

void TRzCustomPanel::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        EraseBackground(Message);
        return;
    case CM_ENABLEDCHANGED:
        TCustomPanel::Dispatch(Message);
        // The caption is drawn differently when disabled, so the panel repaints before the change
        // is passed on to its children.
        Repaint();
        enabledChanged();
        return;
    case CM_MOUSEENTER:
        // In the designer the message is swallowed and the base never sees it.
        if (!ComponentState().Contains(csDesigning))
            TCustomPanel::Dispatch(Message);
        return;
    case kThemeChanged:
        TCustomPanel::Dispatch(Message);
        RefreshXPColorScheme();
        return;
    default:
        TCustomPanel::Dispatch(Message);
    }
}
