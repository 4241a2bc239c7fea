// The text label of the windows: the framework's label with borders, raised, recessed and shadowed text, rotated
// and curved captions, ellipses, blinking on the process's blink timer, a fly-by colour and frame-controller
// support. GUI thread only.
#pragma once

#include <gui/widgets/TRzFrameController.h>

#include <platform/vcl/TCustomLabel.h>

#include <functional>

enum TRzCondenseCaption { ccNone, ccAtEnd, ccWithinPath };
enum TCenterPoint {
    cpUpperLeft,
    cpUpperCenter,
    cpUpperRight,
    cpLeftCenter,
    cpCenter,
    cpRightCenter,
    cpLowerLeft,
    cpLowerCenter,
    cpLowerRight
};
enum TRotation { roNone, roFlat, roCurve };

class TRzLabel : public TCustomLabel, public IFramingNotification {
public:
    explicit TRzLabel(TComponent* AOwner);
    ~TRzLabel() override;

    void CustomFramingChanged() override;
    virtual void BlinkPhase(bool On);
    // Adds the borders (and a shadow, or the turn of a rotated caption) to the size of the text.
    virtual void AdjustSizeForBorders(SIZE& Size);
    // Takes the borders (and with IncludeBorderWidth the band between them) off the rectangle.
    virtual void AdjustClientRectForBorders(TRect& Rect, bool IncludeBorderWidth);

    int Angle() const { return m_angle; }
    // Kept in 0..359 (-30 is 330); a turned caption on a straight label makes it a flat rotated one.
    virtual void SetAngle(int Value);
    bool Blinking() const { return m_blinking; }
    virtual void SetBlinking(bool Value);
    TColor BlinkColor() const { return m_blinkColor; }
    virtual void SetBlinkColor(TColor Value);
    // The process-wide pair of blink intervals, shared by every label.
    virtual WORD BlinkIntervalOff() const;
    virtual void SetBlinkIntervalOff(WORD Value);
    virtual WORD BlinkIntervalOn() const;
    virtual void SetBlinkIntervalOn(WORD Value);
    int BevelWidth() const { return m_bevelWidth; }
    virtual void SetBevelWidth(int Value);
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
    int BorderWidth() const { return m_borderWidth; }
    virtual void SetBorderWidth(int Value);
    TRzCondenseCaption CondenseCaption() const { return m_condenseCaption; }
    // Ellipses need a fixed size: anything but ccNone turns AutoSize off.
    virtual void SetCondenseCaption(TRzCondenseCaption Value);
    TColor FlatColor() const { return m_flatColor; }
    virtual void SetFlatColor(TColor Value);
    int FlatColorAdjustment() const { return m_flatColorAdjustment; }
    virtual void SetFlatColorAdjustment(int Value);
    TRzFrameController* FrameController() const { return m_frameController; }
    virtual void SetFrameController(TRzFrameController* Value);
    TRzFrameControllerNotifications FrameControllerNotifications() const { return m_notifications; }
    void SetFrameControllerNotifications(TRzFrameControllerNotifications Value) { m_notifications = Value; }
    TCenterPoint CenterPoint() const { return m_centerPoint; }
    virtual void SetCenterPoint(TCenterPoint Value);
    TColor FlyByColor() const { return m_flyByColor; }
    virtual void SetFlyByColor(TColor Value);
    bool FlyByEnabled() const { return m_flyByEnabled; }
    virtual void SetFlyByEnabled(bool Value);
    bool LightTextStyle() const { return m_lightTextStyle; }
    virtual void SetLightTextStyle(bool Value);
    TRotation Rotation() const { return m_rotation; }
    // roNone and roFlat put the angle back to 0; roFlat also centres the caption.
    virtual void SetRotation(TRotation Value);
    int TextMargin() const { return m_textMargin; }
    virtual void SetTextMargin(int Value);
    TTextStyle TextStyle() const { return m_textStyle; }
    virtual void SetTextStyle(TTextStyle Value);
    TColor HighlightColor() const { return m_highlightColor; }
    virtual void SetHighlightColor(TColor Value);
    TColor ShadowColor() const { return m_shadowColor; }
    virtual void SetShadowColor(TColor Value);
    int ShadowDepth() const { return m_shadowDepth; }
    virtual void SetShadowDepth(int Value);

    // The colour the caption is painted in now (BlinkColor during an on phase).
    TColor CaptionColor() const { return m_currentColor; }

    void Dispatch(TMessage& Message) override;
    const TPropertyTable* PublishedProperties() const override;

protected:
    void Paint() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void AdjustBounds() override;

private:
    template<typename T>
    void change(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        Invalidate();
    }
    void useTrueTypeFont();
    UINT textFlags() const;
    // The raised, recessed or shadow passes drawn before the caption itself, each an offset and a colour.
    void styledPasses(const std::function<void(int, int, TColor)>& pass, int shadow_offset) const;
    void paintStraight(TCanvas* canvas);
    void paintRotated(TCanvas* canvas);
    void paintCurved(TCanvas* canvas);

    int m_angle = 0;
    bool m_blinking = false;
    TColor m_blinkColor = clHighlight;
    int m_bevelWidth = 1;
    TFrameStyleEx m_borderInner = fsNone;
    TFrameStyleEx m_borderOuter = fsNone;
    TSides m_borderSides = sdAllSides;
    TColor m_borderColor = clBtnFace;
    TColor m_borderHighlight = clBtnHighlight;
    TColor m_borderShadow = clBtnShadow;
    int m_borderWidth = 0;
    TRzCondenseCaption m_condenseCaption = ccNone;
    TColor m_flatColor = clBtnShadow;
    int m_flatColorAdjustment = 30;
    TRzFrameController* m_frameController = nullptr;
    TRzFrameControllerNotifications m_notifications = AllFrameControllerNotifications();
    TCenterPoint m_centerPoint = cpCenter;
    TColor m_flyByColor = clHighlight;
    bool m_flyByEnabled = false;
    bool m_lightTextStyle = false;
    TRotation m_rotation = roNone;
    TColor m_highlightColor = clBtnHighlight;
    TColor m_shadowColor = clBtnShadow;
    int m_shadowDepth = 2;
    int m_textMargin = 0;
    TTextStyle m_textStyle = tsNormal;

    TColor m_normalColor = clWindowText;
    TColor m_currentColor = clWindowText;
    TColor m_flyByRemembered = clWindowText;
    bool m_constructing = false;
};
