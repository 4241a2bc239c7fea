// A panel whose children drop down under a control in a popup window: Popup returns once the popup has
// closed, True when Close accepted it.
#pragma once

#include <gui/widgets/TRzCustomPopup.h>

class TRzPopup;

class TRzPopupPanel : public TRzCustomPopup {
public:
    explicit TRzPopupPanel(TComponent* AOwner);
    ~TRzPopupPanel() override;

    // False at once while a popup of this panel is open.
    bool Popup(TControl* Control);
    // Closes the open popup as accepted.
    void Close();

    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment Value) { m_alignment = Value; }
    TControl* PopupControl() const { return m_control; }
    TRzPopup* PopupWindow() const { return m_popup; }

    TNotifyEvent OnPopup;
    TNotifyEvent OnClose;

private:
    TAlignment m_alignment = taRightJustify;
    TControl* m_control = nullptr;
    TRzPopup* m_popup = nullptr;
};
