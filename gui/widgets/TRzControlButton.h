// The small window-less button inside composite controls (the arrows of spin edits, the buttons of button edits):
// an arrow, a drop-down arrow or a glyph on a classic or flat face, with optional click repeat while held.
// GUI thread only.
#pragma once

#include <gui/widgets/WidgetTypes.h>

#include <platform/vcl/TBitmap.h>
#include <platform/vcl/TGraphicControl.h>
#include <platform/vcl/TTimer.h>

#include <cstdint>
#include <memory>

class TWinControl;

enum TRzControlButtonStyle { cbsNone, cbsLeft, cbsUp, cbsRight, cbsDown, cbsDropDown };

class TRzControlButton : public TGraphicControl {
public:
    explicit TRzControlButton(TComponent* AOwner);
    ~TRzControlButton() override;

    bool Flat() const { return m_flat; }
    virtual void SetFlat(bool Value);
    TBitmap* Glyph() { return m_glyph.get(); }
    // Copies the picture; its size may change NumGlyphs (see GlyphCellCount).
    virtual void SetGlyph(TBitmap* Value);
    int NumGlyphs() const { return m_numGlyphs; }
    // Values outside 1..4 are refused: the cell width divides by it.
    virtual void SetNumGlyphs(int Value);
    TRzControlButtonStyle Style() const { return m_style; }
    virtual void SetStyle(TRzControlButtonStyle Value);
    bool RepeatClicks() const { return m_repeatClicks; }
    void SetRepeatClicks(bool Value) { m_repeatClicks = Value; }
    uint16_t InitialDelay() const { return m_initialDelay_ms; }
    void SetInitialDelay(uint16_t Value) { m_initialDelay_ms = Value; }
    uint16_t Delay() const { return m_delay_ms; }
    void SetDelay(uint16_t Value) { m_delay_ms = Value; }

    // Drawn down: pressed and the mouse over it.
    bool DownLook() const { return m_down; }
    bool MouseInControl() const { return m_mouseInControl; }
    // The repeat timer; null until the first press with RepeatClicks.
    TTimer* RepeatTimer() const { return m_repeatTimer; }

    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    virtual void DrawFace(TRect& Rect);
    virtual void DrawArrowButton(TRect& Rect);
    virtual void DrawDropDownButton(TRect& Rect);
    virtual void DrawGlyph(TRect Rect);
    virtual SIZE GetGlyphSize();

private:
    bool hotTracking() const;
    // The classic and flat frames shared by the arrow and drop-down faces.
    void drawFrame(TRect& Rect, bool plainFace);
    void glyphChanged();
    void timerTick();
    void updateTracking();

    bool m_down = false;
    bool m_dragging = false;
    bool m_flat = false;
    bool m_mouseInControl = false;
    std::unique_ptr<TBitmap> m_glyph;
    int m_numGlyphs = 1;
    bool m_repeatClicks = false;
    TTimer* m_repeatTimer = nullptr; // owned by the button as a component
    uint16_t m_initialDelay_ms = 400;
    uint16_t m_delay_ms = 100;
    TRzControlButtonStyle m_style = cbsNone;
};

// Shared by the tool and control buttons: tells the button whether the cursor is over it now, through
// CM_MOUSEENTER or CM_MOUSELEAVE, after presetting its flag to the opposite so the handler sees a change.
void UpdateButtonTracking(TControl* Button, bool& MouseInControl);

// Shared by the spin buttons and the button pair: before a left press on one of `Buttons`, the focus goes to
// FocusControl (or to `Owner` when it is a tab stop). When it cannot be moved there the press is abandoned: both
// buttons are released and a silent abort (EAbort) ends the press, its click repeat included.
void FocusBeforePress(TWinControl* Owner, TWinControl* FocusControl, TRzControlButton* First, TRzControlButton* Second);
