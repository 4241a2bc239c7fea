/*
 * Runs one popup at a time: Popup keeps a TRzPopup alive for as long as its loop runs, and
 * m_popup, set for that time only, is how Close reaches it.
 */
#include <gui/widgets/TRzPopupPanel.h>

#include <gui/widgets/TRzPopup.h>

#include <platform/vcl/TApplication.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/win32/Input.h>

TRzPopupPanel::TRzPopupPanel(TComponent* AOwner) : TRzCustomPopup(AOwner)
{
    m_controlStyle += TControlStyle{csAcceptsControls};
    SetBounds(Left(), Top(), 100, 100);
    SetAutoSize(true);
    SetParentColor(false);
    SetColor(clBtnFace);
}

TRzPopupPanel::~TRzPopupPanel()
{
    Close();
}

bool TRzPopupPanel::Popup(TControl* Control)
{
    if (m_popup)
        return false;
    m_control = Control;
    const HWND focused = GetFocus();
    if (OnPopup)
        OnPopup(this);
    bool accepted = false;
    {
        auto popup = std::make_unique<TRzPopup>(this, Control);
        m_popup = popup.get();
        try {
            accepted = m_popup->Popup(m_alignment);
        } catch (...) {
            // Cleared before unwinding destroys the popup; a stale pointer would make later calls
            // return False at once.
            m_popup = nullptr;
            m_control = nullptr;
            throw;
        }
        m_popup = nullptr;
    }
    if (OnClose)
        OnClose(this);
    // The window focused before OnPopup gets the focus back, unless the application was
    // deactivated meanwhile.
    if (Application->Active() && focused)
        ::SetFocus(focused);
    m_control = nullptr;
    return accepted;
}

void TRzPopupPanel::Close()
{
    if (m_popup)
        m_popup->Close();
}
