// The docking of a panel that is a dock site: clients get a grabber band of 14 pixels that shows their caption
// (when the panel's ShowDockClientCaptions is on) with a close mark, in the caption colours of the focus. While
// it exists it watches the panel's messages, repainting the panel when a command or a mouse activation may have
// moved the focus between clients. GUI thread.
#pragma once

#include <platform/vcl/TDockTree.h>
#include <platform/vcl/TFont.h>

#include <functional>

class TRzCustomPanel;
struct TMessage;

class TRzPanelDockManager : public TDockTree {
public:
    explicit TRzPanelDockManager(TRzCustomPanel* DockSite);
    ~TRzPanelDockManager() override;

protected:
    void PaintDockFrame(TCanvas* Canvas, TControl* Control, const TRect& ARect) override;

private:
    TRzCustomPanel* m_panel;
    TFont m_captionFont;
    // The panel's procedure before the hook, given back at the end; empty while designing (no hook).
    std::function<void(TMessage&)> m_oldWndProc;
    bool m_hooked = false;
};
