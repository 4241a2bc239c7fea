/*
 * Paints a framed container and hands part of its layout and painting to an optional dock manager.
 * AdjustClientRect and Paint reckon with the same outer bevel, border and inner bevel, so a change
 * to one needs the other. The manager is made once both dock flags are set; from then on
 * AlignControls gives it the area the base leaves, and PaintWindow lets it draw last.
 */
#include <platform/vcl/TCustomPanel.h>

#include <platform/gdi/Gdi.h>

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner)
{
    m_controlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                                   csOpaque,          csDoubleClicks, csReplicatable};
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

void TCustomPanel::SetBorderStyle(TBorderStyle value)
{
    if (value == m_borderStyle)
        return;
    m_borderStyle = value;
    RecreateWnd();
}

void TCustomPanel::SetDockSite(bool value)
{
    m_dockSite = value;
    makeDockManager();
}

void TCustomPanel::SetUseDockManager(bool value)
{
    m_useDockManager = value;
    makeDockManager();
}

void TCustomPanel::makeDockManager()
{
    // Either setter may complete the pair, and an existing manager is kept. Clearing a flag later
    // only makes AlignControls and PaintWindow pass it by.
    if (!m_dockSite || !m_useDockManager || m_dockManager)
        return;
    m_dockManager = CreateDockManager();
    Realign();
}

std::unique_ptr<TDockTree> TCustomPanel::CreateDockManager()
{
    return std::make_unique<TDockTree>(this);
}

void TCustomPanel::AlignControls(TControl* AControl, TRect& Rect)
{
    TCustomControl::AlignControls(AControl, Rect);
    if (m_dockSite && m_useDockManager && m_dockManager)
        m_dockManager->ResetBounds(Rect);
}

void TCustomPanel::PaintWindow(HDC DC)
{
    TCustomControl::PaintWindow(DC);
    // The panel's own painting fills its interior, so bands drawn earlier would be covered.
    if (m_dockSite && m_useDockManager && m_dockManager)
        m_dockManager->PaintSite(DC);
}

void TCustomPanel::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    if (m_borderStyle == bsSingleBorder)
        Params.Style |= WS_BORDER;
    Params.WindowClassStyle &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomPanel::AdjustClientRect(TRect& Rect)
{
    TCustomControl::AdjustClientRect(Rect);
    // Each bevel other than bvNone adds its width: a border of 3 and two bevels of 2 give 7 on
    // every side.
    int inset = m_borderWidth;
    if (m_bevelOuter != bvNone)
        inset += m_bevelWidth;
    if (m_bevelInner != bvNone)
        inset += m_bevelWidth;
    Rect = TRect(Rect.Left + inset, Rect.Top + inset, Rect.Right - inset, Rect.Bottom - inset);
}

void TCustomPanel::BoundsChanged(const TRect& old_bounds)
{
    TCustomControl::BoundsChanged(old_bounds);
    // Without the class's redraw styles only the uncovered strips would repaint; the frame and the centred
    // caption move with the size.
    if (m_fullRepaint && (old_bounds.Width() != Width() || old_bounds.Height() != Height()))
        Invalidate();
}

void TCustomPanel::Paint()
{
    TCanvas* canvas = Canvas();
    TRect rect = ClientRect();
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone)
            return;
        const TColor top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
        const TColor bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
        Frame3D(canvas, rect, top, bottom, m_bevelWidth);
    };
    // Frame3D shrinks rect each time, so these calls must run from the outside in.
    bevel(m_bevelOuter);
    Frame3D(canvas, rect, Color(), Color(), m_borderWidth);
    bevel(m_bevelInner);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(rect);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->Assign(Font());
    const int font_height = canvas->TextHeight(u"W");
    // Centres one line of text: between 1 and 40, a height of 13 gives a top of (40 + 1 - 13) / 2
    // = 14 and a bottom of 27.
    rect.Top = (rect.Bottom + rect.Top - font_height) / 2;
    rect.Bottom = rect.Top + font_height;
    const UINT alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    RECT r = rect;
    DrawTextW(canvas->Handle(), Caption().c_str(), int(Caption().size()), &r,
              DT_EXPANDTABS | DT_VCENTER | alignments[m_alignment]);
}
