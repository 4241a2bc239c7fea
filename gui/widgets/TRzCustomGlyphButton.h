// The base of the check box: a windowed control that draws its whole face itself, a small glyph (classic, a
// hot-tracked flat box, or cells of a custom bitmap) beside the caption, over a cached background, with the
// framing colours a frame controller may set. GUI thread only.
#pragma once

#include <gui/widgets/TRzCustomButton.h>
#include <gui/widgets/TRzFrameController.h>

#include <platform/vcl/TBitmap.h>

#include <memory>

class TRzCustomGlyphButton : public TRzCustomButton, public IFramingNotification {
public:
    explicit TRzCustomGlyphButton(TComponent* AOwner);
    ~TRzCustomGlyphButton() override;

    // taRightJustify: the caption right of the glyph; taLeftJustify puts the glyph at the right edge.
    TAlignment Alignment() const { return m_alignment; }
    virtual void SetAlignment(TAlignment Value) { change(m_alignment, Value); }
    TColor FrameColor() const { return m_frameColor; }
    virtual void SetFrameColor(TColor Value) { change(m_frameColor, Value); }
    TBitmap* CustomGlyphs() { return m_customGlyphs.get(); }
    virtual void SetCustomGlyphs(TBitmap* Value) { m_customGlyphs->Assign(Value); }
    bool UseCustomGlyphs() const { return m_useCustomGlyphs; }
    virtual void SetUseCustomGlyphs(bool Value);
    TColor TransparentColor() const { return m_transparentColor; }
    virtual void SetTransparentColor(TColor Value) { change(m_transparentColor, Value); }
    TColor WinMaskColor() const { return m_winMaskColor; }
    virtual void SetWinMaskColor(TColor Value) { change(m_winMaskColor, Value); }
    TColor FillColor() const { return m_fillColor; }
    virtual void SetFillColor(TColor Value) { change(m_fillColor, Value); }
    TColor FocusColor() const { return m_focusColor; }
    virtual void SetFocusColor(TColor Value) { change(m_focusColor, Value); }
    TColor DisabledColor() const { return m_disabledColor; }
    virtual void SetDisabledColor(TColor Value) { change(m_disabledColor, Value); }
    bool ReadOnly() const { return m_readOnly; }
    virtual void SetReadOnly(bool Value) { change(m_readOnly, Value); }
    bool ReadOnlyColorOnFocus() const { return m_readOnlyColorOnFocus; }
    void SetReadOnlyColorOnFocus(bool Value) { change(m_readOnlyColorOnFocus, Value); }
    TColor ReadOnlyColor() const { return m_readOnlyColor; }
    virtual void SetReadOnlyColor(TColor Value) { change(m_readOnlyColor, Value); }
    bool TabOnEnter() const { return m_tabOnEnter; }
    void SetTabOnEnter(bool Value) { m_tabOnEnter = Value; }
    TRzButtonHotTrackStyle HotTrackStyle() const { return m_hotTrackStyle; }
    void SetHotTrackStyle(TRzButtonHotTrackStyle Value) { change(m_hotTrackStyle, Value); }
    TRzFrameController* FrameController() const { return m_frameController; }
    virtual void SetFrameController(TRzFrameController* Value);
    TRzFrameControllerNotifications FrameControllerNotifications() const { return m_notifications; }
    void SetFrameControllerNotifications(TRzFrameControllerNotifications Value) { m_notifications = Value; }
    void SetTransparent(bool Value) override;

    int GlyphWidth() const { return m_glyphWidth; }
    int GlyphHeight() const { return m_glyphHeight; }
    // Where the glyph sits in the client area (also the hot-track rectangle).
    TRect GlyphRect();

    void CustomFramingChanged() override;
    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;
    // Both paint at once on a window DC, without waiting for WM_PAINT.
    void UpdateDisplay() override { paintNow(); }
    void UpdateFocus() override { paintNow(); }
    void GetHotTrackRect(TRect& Rect) override { Rect = GlyphRect(); }
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DefineProperties(TFiler* Filer) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyPress(char16_t& Key) override;

    // The glyph of the current state, glyph-sized.
    virtual void DrawGlyphImage(TBitmap* Bitmap) = 0;
    virtual void DrawGlyph(TCanvas* Canvas);
    virtual void CopyGlyphCell(int Index, TBitmap* Bitmap, int Height, int Width, TBitmap* Source);

    // The cells in CustomGlyphs: 2 here, 9 in the check box.
    int m_glyphCells = 2;
    bool m_mouseUsed = false;
    bool m_actionUpdate = false;

private:
    void paintNow();
    void customGlyphsChanged();

    TAlignment m_alignment = taRightJustify;
    TColor m_frameColor = clBtnShadow;
    std::unique_ptr<TBitmap> m_customGlyphs;
    bool m_useCustomGlyphs = false;
    TColor m_transparentColor = clOlive;
    TColor m_winMaskColor = clLime;
    TColor m_fillColor = clWindow;
    TColor m_focusColor = clWindow;
    TColor m_disabledColor = clBtnFace;
    bool m_readOnly = false;
    bool m_readOnlyColorOnFocus = false;
    TColor m_readOnlyColor = clInfoBk;
    int m_glyphWidth = 13;
    int m_glyphHeight = 13;
    bool m_tabOnEnter = false;
    TRzButtonHotTrackStyle m_hotTrackStyle = htsInterior;
    TRzFrameController* m_frameController = nullptr;
    TRzFrameControllerNotifications m_notifications = AllFrameControllerNotifications();
    TBitmap m_background;
    bool m_backgroundStale = true;
    TBitmap m_buffer;
};
