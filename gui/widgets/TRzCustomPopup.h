// The framed panel under both the popup panel and the window it shows its children in.
#pragma once

#include <gui/widgets/TRzCustomPanel.h>

// Posted to a popup window to close it; the window ends its own life on it.
constexpr UINT CM_POPUPCLOSE = 9251;

class TRzCustomPopup : public TRzCustomPanel {
public:
    explicit TRzCustomPopup(TComponent* AOwner);

protected:
    // The panel's, then always the borders.
    void AdjustClientRect(TRect& Rect) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
};
