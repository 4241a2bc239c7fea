// The button that closes the selected tab: its click calls OnClose, which the tab control points at its close
// handler.
#pragma once

#include <gui/widgets/TRzTabButton.h>

class TRzTabCloseButton : public TRzTabButton {
public:
    explicit TRzTabCloseButton(TRzCustomTabControl* AOwner) : TRzTabButton(AOwner) {}

    TNotifyEvent OnClose;

protected:
    void Paint() override;
    void Click() override;
};
