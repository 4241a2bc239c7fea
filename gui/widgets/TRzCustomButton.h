// The windowed base of the push-style controls (buttons and the check box): the caption drawn with vertical
// alignment and raised, recessed or shadowed text, the pressed state while the left button or the space bar is
// down, the hot state under the mouse and a transparent background. GUI thread only.
#pragma once

#include <gui/widgets/WidgetTypes.h>

#include <platform/vcl/TCustomControl.h>

class TRzCustomButton : public TCustomControl {
public:
    explicit TRzCustomButton(TComponent* AOwner);

    TAlignmentVertical AlignmentVertical() const { return m_alignmentVertical; }
    TColor HotTrackColor() const { return m_hotTrackColor; }
    void SetHotTrackColor(TColor Value) { change(m_hotTrackColor, Value); }
    TRzHotTrackColorType HotTrackColorType() const { return m_hotTrackColorType; }
    void SetHotTrackColorType(TRzHotTrackColorType Value) { change(m_hotTrackColorType, Value); }
    TColor HighlightColor() const { return m_highlightColor; }
    bool LightTextStyle() const { return m_lightTextStyle; }
    TTextStyle TextStyle() const { return m_textStyle; }
    TColor TextHighlightColor() const { return m_textHighlightColor; }
    TColor TextShadowColor() const { return m_textShadowColor; }
    int TextShadowDepth() const { return m_textShadowDepth; }
    bool HotTrack() const { return m_hotTrack; }
    bool ThemeAware() const { return m_themeAware; }
    bool Transparent() const { return m_transparent; }

    virtual void SetAlignmentVertical(TAlignmentVertical Value) { change(m_alignmentVertical, Value); }
    virtual void SetHotTrack(bool Value) { change(m_hotTrack, Value); }
    virtual void SetHighlightColor(TColor Value) { change(m_highlightColor, Value); }
    virtual void SetLightTextStyle(bool Value) { change(m_lightTextStyle, Value); }
    virtual void SetTextStyle(TTextStyle Value) { change(m_textStyle, Value); }
    virtual void SetTextHighlightColor(TColor Value) { change(m_textHighlightColor, Value); }
    virtual void SetTextShadowColor(TColor Value) { change(m_textShadowColor, Value); }
    virtual void SetTextShadowDepth(int Value) { change(m_textShadowDepth, Value); }
    virtual void SetThemeAware(bool Value) { change(m_themeAware, Value); }
    virtual void SetTransparent(bool Value) { change(m_transparent, Value); }

    bool Pressed() const { return m_pressed; }
    bool MouseOver() const { return m_mouseOver; }

    // "Transparent" by name, for the parent's repaint of its transparent children.
    const TPropertyTable* PublishedProperties() const override;
    void Dispatch(TMessage& Message) override;

protected:
    virtual void UpdateDisplay() {}
    virtual void UpdateFocus() { Repaint(); }
    virtual void GetHotTrackRect(TRect& Rect) { Rect = ClientRect(); }
    // Draws Caption inside Rect, placed by AlignmentVertical; Flags are DrawText's (DT_RIGHT shifts the last pass
    // left by TextShadowDepth).
    virtual void DrawCaption(TCanvas* Canvas, TRect Rect, UINT Flags);
    virtual void ChangeState() = 0;

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    template<typename T>
    void change(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        Invalidate();
    }
    // Visual styles are never active on this platform; the themed branches hang on this one answer.
    bool themed() const;

    bool m_mouseDown = false;
    bool m_mouseOver = false;
    bool m_pressed = false;

private:
    TAlignmentVertical m_alignmentVertical = avCenter;
    TColor m_hotTrackColor = TColor(0x149BF0);
    TRzHotTrackColorType m_hotTrackColorType = htctActual;
    TColor m_highlightColor = clHighlight;
    bool m_lightTextStyle = false;
    TTextStyle m_textStyle = tsNormal;
    TColor m_textHighlightColor = clBtnHighlight;
    TColor m_textShadowColor = clBtnShadow;
    int m_textShadowDepth = 2;
    bool m_hotTrack = false;
    bool m_transparent = false;
    bool m_themeAware = true;
};
