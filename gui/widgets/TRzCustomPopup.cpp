/*
 * Sets up a panel that starts hidden with a popup frame, and takes its borders off the client area
 * whether or not it is a dock site.
 */
#include <gui/widgets/TRzCustomPopup.h>

TRzCustomPopup::TRzCustomPopup(TComponent* AOwner) : TRzCustomPanel(AOwner)
{
    SetBorderWidth(2);
    SetBorderOuter(fsPopup);
    SetFlatColorAdjustment(0);
    TControl::SetVisible(false);
}

void TRzCustomPopup::AdjustClientRect(TRect& Rect)
{
    TRzCustomPanel::AdjustClientRect(Rect);
    AdjustClientRectForBorders(Rect, false);
}

void TRzCustomPopup::AlignControls(TControl* AControl, TRect& Rect)
{
    AdjustClientRect(Rect);
    TRzCustomPanel::AlignControls(AControl, Rect);
}
