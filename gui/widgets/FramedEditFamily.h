// The framing family of the text-entry widgets (the framed edit, the memo and the rich edit): a frame the control
// draws itself over its non-client edge in a chosen style, colour and set of sides, a hot look while the mouse is
// over it or it has the focus, and a background colour chosen by state (disabled > focused > read-only > normal).
// One implementation over each of the three standard bases, so the family behaves the same in all of them.
//
// GUI thread only.
#pragma once

#include <gui/widgets/TRzFrameController.h>

#include <platform/vcl/TCanvas.h>
#include <platform/vcl/TWinControl.h>

// The background a framed control shows in its state: disabled > focused > read-only > normal; a focused read-only
// control shows the read-only colour only with `readOnlyColorOnFocus`.
struct StateColors {
    TColor disabled = clBtnFace;
    TColor focus = clWindow;
    TColor normal = clWindow;
    TColor readOnly = clInfoBk;
    bool readOnlyColorOnFocus = false;

    TColor For(bool enabled, bool focused, bool read_only) const;
    // An outside change of Color becomes the normal colour; a focus colour that equalled the old one follows.
    void TakeOutsideColor(TColor color);
};

template<typename Base>
class FramedEditFamily : public Base {
public:
    explicit FramedEditFamily(TComponent* AOwner);
    ~FramedEditFamily() override;

    // Writes Color from the state (not while loading); the write is the control's own, not an outside change.
    virtual void ApplyStateColor();
    virtual void SetFrameHot(bool ByMouse, bool Hot);
    // Asks the window to repaint its frame (only when it shows).
    virtual void InvalidateFrame();
    // Never true here: visual styles are never active.
    virtual bool ThemedFraming() const;
    // Sends WM_NCPAINT when the window exists.
    void RepaintFrame();

    TColor DisabledColor() const { return m_colors.disabled; }
    virtual void SetDisabledColor(TColor Value);
    TColor FocusColor() const { return m_colors.focus; }
    virtual void SetFocusColor(TColor Value);
    TColor ReadOnlyColor() const { return m_colors.readOnly; }
    virtual void SetReadOnlyColor(TColor Value);
    bool ReadOnlyColorOnFocus() const { return m_colors.readOnlyColorOnFocus; }
    void SetReadOnlyColorOnFocus(bool Value);
    // The colour of the plain state.
    TColor NormalColor() const { return m_colors.normal; }
    TColor FrameColor() const { return m_frameColor; }
    virtual void SetFrameColor(TColor Value);
    TRzFrameController* FrameController() const { return m_frameController; }
    virtual void SetFrameController(TRzFrameController* Value);
    TRzFrameControllerNotifications FrameControllerNotifications() const { return m_notifications; }
    void SetFrameControllerNotifications(TRzFrameControllerNotifications Value) { m_notifications = Value; }
    TColor FrameHotColor() const { return m_frameHotColor; }
    virtual void SetFrameHotColor(TColor Value);
    // True also makes the frame visible and (unless loading) gives it all four sides.
    bool FrameHotTrack() const { return m_frameHotTrack; }
    virtual void SetFrameHotTrack(bool Value);
    TFrameStyle FrameHotStyle() const { return m_frameHotStyle; }
    virtual void SetFrameHotStyle(TFrameStyle Value);
    TSides FrameSides() const { return m_frameSides; }
    virtual void SetFrameSides(TSides Value);
    TFrameStyle FrameStyle() const { return m_frameStyle; }
    virtual void SetFrameStyle(TFrameStyle Value);
    // Makes the window again (True also turns Ctl3D on, whose edge the frame covers).
    bool FrameVisible() const { return m_frameVisible; }
    virtual void SetFrameVisible(bool Value);
    TFramingPreference FramingPreference() const { return m_framingPreference; }
    virtual void SetFramingPreference(TFramingPreference Value);
    // Enter moves the focus on as Tab does.
    bool TabOnEnter() const { return m_tabOnEnter; }
    void SetTabOnEnter(bool Value) { m_tabOnEnter = Value; }
    bool ReadOnly() const { return Base::ReadOnly(); }
    // A change runs AfterReadOnlyChange.
    void SetReadOnly(bool Value);

    // Hot means FrameHotTrack and (the mouse inside or the focus here).
    bool FrameHot() const { return m_frameHotTrack && (m_hotByMouse || m_hotByFocus); }

    void Dispatch(TMessage& Message) override;
    const TPropertyTable* PublishedProperties() const override;

protected:
    // The legacy "FrameFlat", "FrameFocusStyle" and "FrameFlatStyle" of old form files: read, never written.
    void DefineProperties(TFiler* Filer) override;
    virtual void AfterReadOnlyChange();
    virtual void ReadOnlyOn() {}
    virtual void ReadOnlyOff() {}
    // What a subclass paints on the window DC after the frame (the edit's drop button).
    virtual void PaintFrameExtras(TCanvas*) {}
    // CM_ENABLEDCHANGED: the inherited handling, then the state colour.
    virtual void EnabledChanged(TMessage& Message);
    void KeyPress(char16_t& Key) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    bool Loading() const { return this->ComponentState().Contains(csLoading); }
    bool HotByMouse() const { return m_hotByMouse; }
    bool HotByFocus() const { return m_hotByFocus; }

private:
    void paintFrame(TMessage& Message);
    void outsideColorChanged();
    template<typename T>
    void changeFrame(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        InvalidateFrame();
    }

    StateColors m_colors;
    TColor m_frameColor = clBtnShadow;
    TFrameStyle m_frameStyle = fsFlat;
    TColor m_frameHotColor = clBtnShadow;
    TFrameStyle m_frameHotStyle = fsFlatBold;
    bool m_frameHotTrack = false;
    TSides m_frameSides = sdAllSides;
    bool m_frameVisible = false;
    TFramingPreference m_framingPreference = fpXPThemes;
    TRzFrameController* m_frameController = nullptr;
    TRzFrameControllerNotifications m_notifications = AllFrameControllerNotifications();
    bool m_tabOnEnter = false;
    // While the control writes its own state colour into Color.
    bool m_updatingColor = false;
    bool m_hotByFocus = false;
    bool m_hotByMouse = false;
    // Bound to the window DC while the frame is painted.
    TCanvas m_frameCanvas;
};
