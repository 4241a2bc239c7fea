// Panels: a windowed container with a raised or lowered bevel, a border and a caption drawn in the middle.
// Its window repaints only what a resize uncovers (no CS_HREDRAW or CS_VREDRAW), unless FullRepaint.
#pragma once

#include <platform/vcl/TCustomControl.h>
#include <platform/vcl/TDockTree.h>

#include <memory>

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TOVARI_EXPORT TCustomPanel : public TCustomControl {
public:
    explicit TCustomPanel(TComponent* AOwner);

    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment value) { change(m_alignment, value); }
    TBevelCut BevelInner() const { return m_bevelInner; }
    void SetBevelInner(TBevelCut value) { change(m_bevelInner, value, true); }
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TBevelCut value) { change(m_bevelOuter, value, true); }
    int BevelWidth() const { return m_bevelWidth; }
    void SetBevelWidth(int value) { change(m_bevelWidth, value, true); }
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int value) { change(m_borderWidth, value, true); }
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle value);
    bool FullRepaint() const { return m_fullRepaint; }
    void SetFullRepaint(bool value) { m_fullRepaint = value; }
    bool Locked() const { return m_locked; }
    void SetLocked(bool value) { m_locked = value; }
    // A dock site that uses a dock manager makes one (CreateDockManager) when it first needs it; the manager
    // lays the docked clients out and paints their bands after the panel.
    bool DockSite() const { return m_dockSite; }
    void SetDockSite(bool value);
    bool UseDockManager() const { return m_useDockManager; }
    void SetUseDockManager(bool value);
    // Null until the panel is a dock site using one.
    TDockTree* DockManager() const { return m_dockManager.get(); }

protected:
    void CreateParams(TCreateParams& Params) override;
    void AdjustClientRect(TRect& Rect) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Paint() override;
    void PaintWindow(HDC DC) override;
    void BoundsChanged(const TRect& old_bounds) override;
    virtual std::unique_ptr<TDockTree> CreateDockManager();

private:
    void makeDockManager();
    // A frame change moves the children's area too.
    template<typename T>
    void change(T& field, T value, bool frame = false)
    {
        if (field == value)
            return;
        field = value;
        if (frame)
            Realign();
        Invalidate();
    }

    TAlignment m_alignment = taCenter;
    TBevelCut m_bevelInner = bvNone;
    TBevelCut m_bevelOuter = bvRaised;
    int m_bevelWidth = 1;
    int m_borderWidth = 0;
    TBorderStyle m_borderStyle = bsNoBorder;
    bool m_fullRepaint = true;
    bool m_locked = false;
    bool m_dockSite = false;
    bool m_useDockManager = true;
    std::unique_ptr<TDockTree> m_dockManager;
};

class TOVARI_EXPORT TPanel : public TCustomPanel {
public:
    using TCustomPanel::TCustomPanel;
};
