// The one or two small buttons inside a button edit's right edge: the main button and an alternate one beside it
// (hidden until asked for), laid out side by side at the pair's height. A press first gives the focus to
// FocusControl, as the spin buttons do.
//
// GUI thread only.
#pragma once

#include <gui/widgets/TRzControlButton.h>

#include <platform/vcl/TWinControl.h>

class TRzButtonPair : public TWinControl {
public:
    explicit TRzButtonPair(TComponent* AOwner);

    TRzControlButton* Button() const { return m_button; }
    TRzControlButton* AltButton() const { return m_altButton; }
    TWinControl* FocusControl() const { return m_focusControl; }
    void SetFocusControl(TWinControl* Value);
    bool Flat() const { return m_flat; }
    virtual void SetFlat(bool Value);
    void SetEnabled(bool Value) override;
    // The control and both buttons.
    virtual void SetButtonColor(TColor Value);

    // The visible buttons from the left, the main one first, each its own width wide and one pixel less than the
    // pair high. Not while loading.
    virtual void LayoutPair();
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Dispatch(TMessage& Message) override;

    TNotifyEvent OnAltBtnClick;
    TNotifyEvent OnButtonClick;

protected:
    virtual TRzControlButton* MakePairButton();
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void buttonClick(TObject* Sender);

    TRzControlButton* m_button = nullptr;
    TRzControlButton* m_altButton = nullptr;
    TWinControl* m_focusControl = nullptr;
    bool m_flat = false;
};
