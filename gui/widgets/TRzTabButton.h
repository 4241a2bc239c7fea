// What the tab control's three small companion buttons share: they live on the tab control (their parent and
// owner) and take its tab colours, a frame colour set by it, and one press-and-release mouse model: pressed
// while the button is held, down while the mouse is also over it, a click when it is released down. The
// scroller replaces the mouse model with its two halves. GUI thread only.
#pragma once

#include <platform/vcl/TCustomControl.h>

class TRzCustomTabControl;

class TRzTabButton : public TCustomControl {
public:
    // The tab control owns the button and is its parent; it must outlive it.
    explicit TRzTabButton(TRzCustomTabControl* AOwner);

    TColor FrameColor() const { return m_frameColor; }
    void SetFrameColor(TColor Value);
    bool Pressed() const { return m_pressed; }
    bool Down() const { return m_down; }

protected:
    // DrawArrow's directions and the glyphs' look without visual styles.
    static constexpr int kArrowUp = 0;
    static constexpr int kArrowDown = 1;
    static constexpr int kArrowLeft = 2;
    static constexpr int kArrowRight = 3;
    static constexpr int kClassicLook = 0;

    TRzCustomTabControl* TabControl() const { return m_tabControl; }
    // The face of a button without visual styles: the tab colours as a gradient (turned round while
    // `Pressed`) or flat, framed with FrameColor.
    void PaintFace(const TRect& Rect, bool Pressed);

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    bool m_pressed = false;
    bool m_down = false;

private:
    TRzCustomTabControl* m_tabControl;
    TColor m_frameColor = clBtnShadow;
};
