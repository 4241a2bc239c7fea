// A pair of arrow buttons that repeat while held (up and down, or left and right), for the spin edit. A press
// first gives the focus to FocusControl (or the pair itself when it is a tab stop); a press that cannot take the
// focus there is abandoned silently.
//
// GUI thread only.
#pragma once

#include <gui/widgets/TRzControlButton.h>

#include <platform/vcl/TWinControl.h>

enum TSpinDirection { sdUpDown, sdLeftRight };

class TRzSpinButtons : public TWinControl {
public:
    explicit TRzSpinButtons(TComponent* AOwner);

    TRzControlButton* UpRightButton() const { return m_upRight; }
    TRzControlButton* DownLeftButton() const { return m_downLeft; }
    TSpinDirection Direction() const { return m_direction; }
    // Gives both buttons their arrows again and repaints.
    virtual void SetDirection(TSpinDirection Value);
    TOrientation Orientation() const { return m_orientation; }
    // Halves the width for vertical, doubles it for horizontal.
    virtual void SetOrientation(TOrientation Value);
    bool Flat() const { return m_flat; }
    virtual void SetFlat(bool Value);
    TWinControl* FocusControl() const { return m_focusControl; }
    void SetFocusControl(TWinControl* Value);
    uint16_t Delay() const { return m_upRight->Delay(); }
    void SetDelay(uint16_t Value);
    uint16_t InitialDelay() const { return m_upRight->InitialDelay(); }
    void SetInitialDelay(uint16_t Value);
    // A picture on the button (its arrow style goes); an empty one brings the arrow back.
    void SetGlyphUpRight(TBitmap* Value);
    void SetGlyphDownLeft(TBitmap* Value);
    void SetEnabled(bool Value) override;
    // The control and both buttons.
    void SetButtonColor(TColor Value);

    // Up: (0, 0, W, H div 2), down: the rest less a pixel; horizontal: left half and right half.
    virtual void LayoutButtons(int& Width, int& Height);
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Dispatch(TMessage& Message) override;

    TNotifyEvent OnUpRightClick;
    TNotifyEvent OnDownLeftClick;

protected:
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TRzControlButton* makeButton();
    void buttonClick(TObject* Sender);
    void buttonMouseDown(TMouseButton Button);
    void resetGlyph(TRzControlButton* button);

    TRzControlButton* m_upRight = nullptr;
    TRzControlButton* m_downLeft = nullptr;
    TSpinDirection m_direction = sdUpDown;
    TOrientation m_orientation = orVertical;
    bool m_flat = false;
    TWinControl* m_focusControl = nullptr;
};
