// The borderless window a popup panel shows its children in: a no-activate popup window of its own that runs
// a modal loop until a click elsewhere, Escape, a lost focus or the application's deactivation ends it, or the
// panel closes it as accepted.
#pragma once

#include <gui/widgets/TRzCustomPopup.h>

class TRzPopupPanel;

class TRzPopup : public TRzCustomPopup {
public:
    TRzPopup(TRzPopupPanel* Panel, TControl* Control);

    // Shows the panel's children under the control and loops until the popup ends; True when Close ended it.
    bool Popup(TAlignment Alignment);
    // Ends the loop as accepted.
    void Close();
    void Dispatch(TMessage& Message) override;

    // Where a popup of Size goes under (or over) the control's screen rectangle, within the monitor's work area.
    static TPoint Place(const TRect& Control, SIZE Size, TAlignment Alignment, const TRect& WorkArea);

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    void hidePopup();
    bool isOwnWindow(HWND Window);

    TRzPopupPanel* m_panel;
    TControl* m_control;
    TWinControl* m_keyboardTarget = nullptr;
    bool m_accepted = false;
    bool m_open = false;
    std::vector<TControl*> m_children;
};
