// The push button of the dialogs: a classic, a flat hot-tracking or a themed face, the default (Enter) and cancel
// (Escape) roles, the form's modal result, and groups of buttons of which one stays down. GUI thread only.
#pragma once

#include <gui/widgets/TRzCustomButton.h>

#include <platform/vcl/TBitmap.h>
#include <platform/vcl/TCustomForm.h>

class TRzButton : public TRzCustomButton {
public:
    explicit TRzButton(TComponent* AOwner);

    TAlignment Alignment() const { return m_alignment; }
    virtual void SetAlignment(TAlignment Value) { change(m_alignment, Value); }
    bool Default() const { return m_default; }
    virtual void SetDefault(bool Value);
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool Value) { m_cancel = Value; }
    TModalResult ModalResult() const { return m_modalResult; }
    void SetModalResult(TModalResult Value) { m_modalResult = Value; }
    bool AllowAllUp() const { return m_allowAllUp; }
    virtual void SetAllowAllUp(bool Value);
    bool Down() const { return m_down; }
    // Forced up outside a group; the last down button of a group stays down unless AllowAllUp.
    virtual void SetDown(bool Value);
    int GroupIndex() const { return m_groupIndex; }
    virtual void SetGroupIndex(int Value);
    bool ShowDownPattern() const { return m_showDownPattern; }
    virtual void SetShowDownPattern(bool Value) { change(m_showDownPattern, Value); }
    bool ShowFocusRect() const { return m_showFocusRect; }
    virtual void SetShowFocusRect(bool Value) { change(m_showFocusRect, Value); }
    bool DropDownOnEnter() const { return m_dropDownOnEnter; }
    void SetDropDownOnEnter(bool Value) { m_dropDownOnEnter = Value; }
    TColor FrameColor() const { return m_frameColor; }
    virtual void SetFrameColor(TColor Value) { change(m_frameColor, Value); }

    // 0 up, 2 down, 3 a grouped button that is Down.
    int State() const { return m_state; }
    // The dialog's current Enter button.
    bool Active() const { return m_active; }

    // Sets the parent form's ModalResult to the button's, then fires OnClick.
    void Click() override;
    void Dispatch(TMessage& Message) override;

protected:
    void DefineProperties(TFiler* Filer) override;
    void CreateWnd() override;
    void Paint() override;
    void UpdateDisplay() override { Invalidate(); }
    void ChangeState() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;

    virtual void GetCaptionRect(TRect& Rect);
    virtual void PaintCaption();
    // An 8 x 8 checkerboard of Color and a grey that shows on it.
    virtual void MakeDownPattern(TBitmap* Bitmap);
    // What Paint and its helpers draw on: the off-screen picture during Paint, else Canvas.
    TCanvas* PaintCanvas() { return m_paintCanvas ? m_paintCanvas : Canvas(); }

private:
    void broadcastGroup();
    void paintHotTrack(TRect& r);
    void paintClassic(TRect& r);
    void faceFill(TRect& r);

    TAlignment m_alignment = taCenter;
    bool m_clicking = false;
    bool m_default = false;
    bool m_cancel = false;
    bool m_active = false;
    TModalResult m_modalResult = mrNone;
    bool m_spaceDown = false;
    bool m_allowAllUp = false;
    bool m_down = false;
    int m_groupIndex = 0;
    bool m_showDownPattern = true;
    bool m_showFocusRect = true;
    bool m_dropDownOnEnter = true;
    TColor m_frameColor = cl3DDkShadow;
    int m_state = 0;
    bool m_keyClick = false;
    // The face is composed off screen and copied once: drawing call by call on the window costs far more.
    TBitmap m_buffer;
    TCanvas* m_paintCanvas = nullptr;
};
