/*
 * Measures and paints nested borders. ClientRect takes the control's full size through
 * GetInnerRect, and Paint hands the same widths, styles and sides to DrawInnerOuterBorders.
 */
#include <gui/widgets/TRzBorder.h>

#include <gui/widgets/drawing/FrameDrawing.h>

#include <platform/vcl/TWinControl.h>

TRzBorder::TRzBorder(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetBounds(Left(), Top(), 50, 50);
}

void TRzBorder::GetInnerRect(TRect& Rect)
{
    Rect.Left += m_borderWidth;
    Rect.Top += m_borderWidth;
    Rect.Right -= m_borderWidth;
    Rect.Bottom -= m_borderWidth;
    Rect = InsideBorders(Rect, m_borderOuter, m_borderInner, m_borderSides, m_bevelWidth);
    // Borders aside, a band of 30 in a 50 by 50 control gives Left 30 and Right 20, so the crossed
    // result collapses. Equal edges pass.
    if (Rect.Left > Rect.Right || Rect.Top > Rect.Bottom)
        Rect = TRect();
}

TRect TRzBorder::ClientRect()
{
    TRect rect(0, 0, Width(), Height());
    GetInnerRect(rect);
    return rect;
}

void TRzBorder::Paint()
{
    const TColor parentColor = Parent() ? Parent()->Color() : clBtnFace;
    DrawInnerOuterBorders(Canvas(), TRect(0, 0, Width(), Height()), m_borderOuter, m_borderInner, m_borderWidth,
                          m_borderSides, m_bevelWidth, m_borderColor, m_borderHighlight, m_borderShadow, m_flatColor,
                          m_flatColorAdjustment, GetFillColor(), parentColor, !ControlStyle().Contains(csOpaque),
                          false);
}
