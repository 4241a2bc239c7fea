// The push button of the skinned forms: a windowed control whose face is one of six bitmaps chosen by its state
// (up, disabled, down, stay-down, with hot and focused variants), with a caption beside or over it, keyboard
// operation and groups of buttons that stay down. GUI thread only.
#pragma once

#include <gui/widgets/WidgetTypes.h>

#include <platform/vcl/TBitmap.h>
#include <platform/vcl/TCustomControl.h>
#include <platform/vcl/TCustomForm.h>

#include <memory>

// The six pictures of one button, owned; any change of any of them, or of the transparent colour, calls OnChange.
class TRzButtonBitmaps : public TPersistent {
public:
    TRzButtonBitmaps();
    ~TRzButtonBitmaps() override;

    TBitmap* Up() { return m_up.get(); }
    TBitmap* UpAndFocused() { return m_upAndFocused.get(); }
    TBitmap* Disabled() { return m_disabled.get(); }
    TBitmap* Down() { return m_down.get(); }
    TBitmap* StayDown() { return m_stayDown.get(); }
    TBitmap* Hot() { return m_hot.get(); }
    // Each copies the picture into the owned bitmap.
    virtual void SetUp(TBitmap* Value) { m_up->Assign(Value); }
    virtual void SetUpAndFocused(TBitmap* Value) { m_upAndFocused->Assign(Value); }
    virtual void SetDisabled(TBitmap* Value) { m_disabled->Assign(Value); }
    virtual void SetDown(TBitmap* Value) { m_down->Assign(Value); }
    virtual void SetStayDown(TBitmap* Value) { m_stayDown->Assign(Value); }
    virtual void SetHot(TBitmap* Value) { m_hot->Assign(Value); }
    TColor TransparentColor() const { return m_transparentColor; }
    virtual void SetTransparentColor(TColor Value);

    TNotifyEvent OnChange;

private:
    std::unique_ptr<TBitmap> make();
    void changed();

    std::unique_ptr<TBitmap> m_up;
    std::unique_ptr<TBitmap> m_upAndFocused;
    std::unique_ptr<TBitmap> m_disabled;
    std::unique_ptr<TBitmap> m_down;
    std::unique_ptr<TBitmap> m_stayDown;
    std::unique_ptr<TBitmap> m_hot;
    TColor m_transparentColor = clOlive;
};

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonStyle { bsAutoDetect, bsWin31, bsNew };
enum TButtonBorder { bbNone, bbSingle, bbButton };
enum TBtnSize { bszNeither, bszButtonToBitmap, bszStretchToButton, bszTileToButton };
enum class BmpButtonState { Up, Disabled, Down, StayDown };

// Where the bitmap and the caption go inside `client`: margin -1 centres them together, spacing -1 spreads them
// evenly; divisions truncate toward zero.
struct BmpButtonLayout {
    TPoint glyph;  // top-left of the bitmap
    TRect caption; // the caption's rectangle
};
BmpButtonLayout LayoutBitmapAndCaption(const TRect& client, SIZE glyph, SIZE text, TButtonLayout layout, int margin,
                                       int spacing);

class TRzBmpButton : public TCustomControl {
public:
    explicit TRzBmpButton(TComponent* AOwner);
    ~TRzBmpButton() override;

    TRzButtonBitmaps* Bitmaps() { return &m_bitmaps; }
    bool AllowAllUp() const { return m_allowAllUp; }
    virtual void SetAllowAllUp(bool Value);
    TButtonBorder ButtonBorder() const { return m_buttonBorder; }
    virtual void SetButtonBorder(TButtonBorder Value);
    TBtnSize ButtonSize() const { return m_buttonSize; }
    virtual void SetButtonSize(TBtnSize Value);
    TButtonStyle ButtonStyle() const { return m_buttonStyle; }
    virtual void SetButtonStyle(TButtonStyle Value);
    bool Down() const { return m_down; }
    // Forced up outside a group; the last down button of a group stays down unless AllowAllUp.
    virtual void SetDown(bool Value);
    int CaptionDownOffset() const { return m_captionDownOffset; }
    virtual void SetCaptionDownOffset(int Value);
    int GroupIndex() const { return m_groupIndex; }
    virtual void SetGroupIndex(int Value);
    TButtonLayout Layout() const { return m_layout; }
    virtual void SetLayout(TButtonLayout Value);
    int Margin() const { return m_margin; }
    // Values below -1 are ignored.
    virtual void SetMargin(int Value);
    bool ShowDownPattern() const { return m_showDownPattern; }
    virtual void SetShowDownPattern(bool Value);
    bool ShowFocus() const { return m_showFocus; }
    virtual void SetShowFocus(bool Value);
    int Spacing() const { return m_spacing; }
    virtual void SetSpacing(int Value);
    TModalResult ModalResult() const { return m_modalResult; }
    void SetModalResult(TModalResult Value) { m_modalResult = Value; }

    BmpButtonState State() const { return m_state; }
    bool Hot() const { return m_hot; }

    // Sets the parent form's ModalResult to the button's, then fires OnClick.
    void Click() override;
    // Snaps back to the Up bitmap's size when sized to it.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;
    void Loaded() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;

private:
    template<typename T>
    void change(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        Invalidate();
    }
    bool newStyle() const;
    void adjustBounds();
    void updateGroup();
    void finishPress(bool click);
    bool inside(int x, int y);
    TBitmap* chooseFace(std::unique_ptr<TBitmap>& generated);

    TRzButtonBitmaps m_bitmaps;
    int m_groupIndex = 0;
    bool m_down = false;
    int m_captionDownOffset = 1;
    bool m_pressed = false;
    bool m_allowAllUp = false;
    TButtonLayout m_layout = blGlyphLeft;
    int m_spacing = 4;
    int m_margin = -1;
    TButtonStyle m_buttonStyle = bsAutoDetect;
    TButtonBorder m_buttonBorder = bbNone;
    TBtnSize m_buttonSize = bszButtonToBitmap;
    bool m_showFocus = true;
    bool m_showDownPattern = true;
    bool m_hasFocus = false;
    TModalResult m_modalResult = mrNone;
    BmpButtonState m_state = BmpButtonState::Up;
    bool m_hot = false;
    // The picture is composed off screen and copied once; kept between paints, as a window repaints often.
    std::unique_ptr<TBitmap> m_offscreen;
};

// The embossed picture of a disabled button made from its Up bitmap.
std::unique_ptr<TBitmap> CreateDisabledPicture(TBitmap* up);
