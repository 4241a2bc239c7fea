// The progress bar: a framed bar in one of three styles (solid with its percent text, segmented, gradient), its
// percentage set directly or computed from a count of parts, vertical when taller than wide. GUI thread only.
#pragma once

#include <gui/widgets/TRzFrameController.h>

#include <platform/vcl/TBitmap.h>
#include <platform/vcl/TGraphicControl.h>

#include <functional>
#include <memory>

using TProgressChangeEvent = std::function<void(TObject* Sender, int Percent)>;

class TRzCustomProgressBar : public TGraphicControl, public IFramingNotification {
public:
    explicit TRzCustomProgressBar(TComponent* AOwner);
    ~TRzCustomProgressBar() override;

    void CustomFramingChanged() override;

    TColor BackColor() const { return m_backColor; }
    virtual void SetBackColor(TColor Value);
    TColor BackColorStop() const { return m_backColorStop; }
    void SetBackColorStop(TColor Value);
    TColor BarColor() const { return m_barColor; }
    // Also the font's colour.
    virtual void SetBarColor(TColor Value);
    TColor BarColorStop() const { return m_barColorStop; }
    void SetBarColorStop(TColor Value);
    TBarStyle BarStyle() const { return m_barStyle; }
    // The LED style hides the percent and keeps a 1-pixel ring; the others show the percent without a ring.
    virtual void SetBarStyle(TBarStyle Value);
    int BevelWidth() const { return m_bevelWidth; }
    virtual void SetBevelWidth(int Value);
    TColor BorderColor() const { return m_borderColor; }
    virtual void SetBorderColor(TColor Value);
    TFrameStyleEx BorderInner() const { return m_borderInner; }
    virtual void SetBorderInner(TFrameStyleEx Value);
    TFrameStyleEx BorderOuter() const { return m_borderOuter; }
    virtual void SetBorderOuter(TFrameStyleEx Value);
    int BorderWidth() const { return m_borderWidth; }
    virtual void SetBorderWidth(int Value);
    TColor FlatColor() const { return m_flatColor; }
    virtual void SetFlatColor(TColor Value);
    int FlatColorAdjustment() const { return m_flatColorAdjustment; }
    virtual void SetFlatColorAdjustment(int Value);
    TRzFrameController* FrameController() const { return m_frameController; }
    virtual void SetFrameController(TRzFrameController* Value);
    TRzFrameControllerNotifications FrameControllerNotifications() const { return m_notifications; }
    void SetFrameControllerNotifications(TRzFrameControllerNotifications Value) { m_notifications = Value; }
    TGradientDirection GradientDirection() const { return m_gradientDirection; }
    void SetGradientDirection(TGradientDirection Value);
    BYTE InteriorOffset() const { return m_interiorOffset; }
    virtual void SetInteriorOffset(BYTE Value);
    int NumSegments() const { return m_numSegments; }
    // 1..100; any other count is refused and the old one stays.
    virtual void SetNumSegments(int Value);
    TOrientation Orientation() const { return m_orientation; }
    virtual void SetOrientation(TOrientation Value);
    uint32_t PartsComplete() const { return m_partsComplete; }
    // Clamped to TotalParts; sets Percent from the parts unless loading or TotalParts is 0.
    virtual void SetPartsComplete(uint32_t Value);
    int Percent() const { return m_percent; }
    // Stored as it is (150 stays 150; the bars draw it full).
    virtual void SetPercent(WORD Value);
    bool ShowPercent() const { return m_showPercent; }
    virtual void SetShowPercent(bool Value);
    uint32_t TotalParts() const { return m_totalParts; }
    // Unless loading, the parts and Percent go back to 0.
    virtual void SetTotalParts(uint32_t Value);
    bool ThemeAware() const { return m_themeAware; }
    virtual void SetThemeAware(bool Value);

    // The orientation follows the shape: vertical when taller than wide.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    TProgressChangeEvent OnChange;

protected:
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual void PercentChanged();
    bool UseThemes() const;

private:
    template<typename T>
    void change(T& field, T value, bool repaint = true)
    {
        if (field == value)
            return;
        field = value;
        if (repaint)
            Repaint();
        else
            Invalidate();
    }

    TColor m_backColor = clWhite;
    TColor m_backColorStop = clBtnFace;
    TColor m_barColor = clHighlight;
    TColor m_barColorStop = clHotLight;
    TBarStyle m_barStyle = bsTraditional;
    int m_bevelWidth = 1;
    TColor m_borderColor = clBtnFace;
    TFrameStyleEx m_borderInner = fsNone;
    TFrameStyleEx m_borderOuter = fsLowered;
    int m_borderWidth = 0;
    TColor m_flatColor = clBtnShadow;
    int m_flatColorAdjustment = 30;
    TGradientDirection m_gradientDirection = gdHorizontalCenter;
    BYTE m_interiorOffset = 0;
    int m_numSegments = 20;
    TOrientation m_orientation = orHorizontal;
    uint32_t m_partsComplete = 0;
    WORD m_percent = 0;
    bool m_showPercent = true;
    uint32_t m_totalParts = 0;
    bool m_themeAware = true;
    TRzFrameController* m_frameController = nullptr;
    TRzFrameControllerNotifications m_notifications = AllFrameControllerNotifications();
    // The picture is composed off screen and copied once; kept between paints, as a window repaints often.
    std::unique_ptr<TBitmap> m_offscreen;
};

class TRzProgressBar : public TRzCustomProgressBar {
public:
    using TRzCustomProgressBar::TRzCustomProgressBar;
};
