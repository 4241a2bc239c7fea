// The container of the windows: a panel framed by the library's borders, filled with its colour or a gradient,
// with an optional grid and a caption, transparent on request, and remembering its children's own enabled states
// while it is disabled. GUI thread only.
#pragma once

#include <gui/widgets/TRzFrameController.h>

#include <platform/vcl/TCustomPanel.h>

#include <map>

enum TRzGridStyle { gsDots, gsDottedLines, gsSolidLines };

class TRzCustomPanel : public TCustomPanel, public IFramingNotification {
public:
    explicit TRzCustomPanel(TComponent* AOwner);
    ~TRzCustomPanel() override;

    void CustomFramingChanged() override;
    virtual void GetMousePosition(TPoint& Point);
    // Takes the borders (and with IncludeBorderWidth the band between them) off the rectangle.
    virtual void AdjustClientRectForBorders(TRect& Rect, bool IncludeBorderWidth);

    TAlignmentVertical AlignmentVertical() const { return m_alignmentVertical; }
    virtual void SetAlignmentVertical(TAlignmentVertical Value);
    TColor BorderColor() const { return m_borderColor; }
    virtual void SetBorderColor(TColor Value);
    TFrameStyleEx BorderInner() const { return m_borderInner; }
    virtual void SetBorderInner(TFrameStyleEx Value);
    TFrameStyleEx BorderOuter() const { return m_borderOuter; }
    virtual void SetBorderOuter(TFrameStyleEx Value);
    TSides BorderSides() const { return m_borderSides; }
    virtual void SetBorderSides(TSides Value);
    TColor BorderHighlight() const { return m_borderHighlight; }
    virtual void SetBorderHighlight(TColor Value);
    TColor BorderShadow() const { return m_borderShadow; }
    virtual void SetBorderShadow(TColor Value);
    TColor FlatColor() const { return m_flatColor; }
    virtual void SetFlatColor(TColor Value);
    int FlatColorAdjustment() const { return m_flatColorAdjustment; }
    virtual void SetFlatColorAdjustment(int Value);
    TRzFrameController* FrameController() const { return m_frameController; }
    virtual void SetFrameController(TRzFrameController* Value);
    TRzFrameControllerNotifications FrameControllerNotifications() const { return m_notifications; }
    void SetFrameControllerNotifications(TRzFrameControllerNotifications Value) { m_notifications = Value; }
    TRzGradientColorStyle GradientColorStyle() const { return m_gradientColorStyle; }
    virtual void SetGradientColorStyle(TRzGradientColorStyle Value);
    TColor GradientColorStart() const { return m_gradientColorStart; }
    virtual void SetGradientColorStart(TColor Value);
    TColor GradientColorStop() const { return m_gradientColorStop; }
    virtual void SetGradientColorStop(TColor Value);
    TGradientDirection GradientDirection() const { return m_gradientDirection; }
    virtual void SetGradientDirection(TGradientDirection Value);
    TColor GridColor() const { return m_gridColor; }
    virtual void SetGridColor(TColor Value);
    TRzGridStyle GridStyle() const { return m_gridStyle; }
    virtual void SetGridStyle(TRzGridStyle Value);
    WORD GridXSize() const { return m_gridXSize; }
    virtual void SetGridXSize(WORD Value);
    WORD GridYSize() const { return m_gridYSize; }
    virtual void SetGridYSize(WORD Value);
    bool ShowGrid() const { return m_showGrid; }
    virtual void SetShowGrid(bool Value);
    bool Transparent() const { return m_transparent; }
    // Also repaints every child, as what shows behind them changes.
    virtual void SetTransparent(bool Value);
    int TextMargin() const { return m_textMargin; }
    virtual void SetTextMargin(int Value);
    bool WordWrap() const { return m_wordWrap; }
    virtual void SetWordWrap(bool Value);
    TRzVisualStyle VisualStyle() const { return m_visualStyle; }
    virtual void SetVisualStyle(TRzVisualStyle Value);
    bool ShowDockClientCaptions() const { return m_showDockClientCaptions; }
    void SetShowDockClientCaptions(bool Value) { change(m_showDockClientCaptions, Value); }

    // A bottom-aligned panel keeps its bottom edge when its height changes, a right-aligned one its right edge.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Dispatch(TMessage& Message) override;
    const TPropertyTable* PublishedProperties() const override;

    TNotifyEvent OnPaint;

protected:
    virtual void GetPaintRect(TRect& Rect);
    virtual void GetGradientColors(TColor& Start, TColor& Stop);
    virtual void DrawCaption(TRect Rect);
    virtual void DrawGrid(const TRect& Rect);
    void Paint() override;
    // A dock site also keeps its clients inside the library's borders.
    void AdjustClientRect(TRect& Rect) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    std::unique_ptr<TDockTree> CreateDockManager() override;
    void BoundsChanged(const TRect& old_bounds) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Fills the background: the parent's picture for a transparent panel (when it repaints fully).
    virtual void EraseBackground(TMessage& Message);
    // The panel's own painting, shared by the group box's custom style: borders, fill, grid.
    TRect PaintPanelFace();
    // Applies what the frame controller holds (the group box only in its custom style).
    void ApplyFraming();

private:
    template<typename T>
    void change(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        Invalidate();
    }
    template<typename T>
    void changeFrame(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        Realign();
        Invalidate();
    }
    void enabledChanged();

    TAlignmentVertical m_alignmentVertical = avCenter;
    TColor m_borderColor = clBtnFace;
    TFrameStyleEx m_borderInner = fsNone;
    TFrameStyleEx m_borderOuter = fsRaised;
    TSides m_borderSides = sdAllSides;
    TColor m_borderHighlight = clBtnHighlight;
    TColor m_borderShadow = clBtnShadow;
    TColor m_flatColor = clBtnShadow;
    int m_flatColorAdjustment = 30;
    TRzFrameController* m_frameController = nullptr;
    TRzFrameControllerNotifications m_notifications = AllFrameControllerNotifications();
    TRzGradientColorStyle m_gradientColorStyle = gcsSystem;
    TColor m_gradientColorStart = clWhite;
    TColor m_gradientColorStop = clBtnFace;
    TGradientDirection m_gradientDirection = gdHorizontalEnd;
    TColor m_gridColor = clBtnShadow;
    TRzGridStyle m_gridStyle = gsDots;
    WORD m_gridXSize = 8;
    WORD m_gridYSize = 8;
    bool m_showGrid = false;
    bool m_transparent = false;
    int m_textMargin = 0;
    bool m_wordWrap = true;
    TRzVisualStyle m_visualStyle = vsWinXP;
    bool m_showDockClientCaptions = true;
    // The children's own enabled states while the panel is disabled.
    std::map<TControl*, bool> m_childStates;
};

class TRzPanel : public TRzCustomPanel {
public:
    using TRzCustomPanel::TRzCustomPanel;
};
