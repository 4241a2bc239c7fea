// The framed single-line edit: the framing family over the masked edit, with its text alignment, Enter passed on
// as Tab on request, a validation-error callback, and a drop button in a non-client column at its right edge
// (hidden unless a subclass shows it; the colour edit does).
//
// GUI thread only.
#pragma once

#include <gui/widgets/FramedEditFamily.h>

#include <platform/vcl/TCustomMaskEdit.h>

// Message in: empty. A message given back makes the edit beep and raise EDBEditError with it.
using TRzValidateErrorEvent = std::function<void(TObject* Sender, String& Message)>;

class TRzCustomEdit : public FramedEditFamily<TCustomMaskEdit> {
public:
    explicit TRzCustomEdit(TComponent* AOwner);

    // taLeftJustify or taRightJustify; makes the window again.
    TAlignment Alignment() const { return m_alignment; }
    virtual void SetAlignment(TAlignment Value);
    // Makes the window again: the column changes the client width.
    bool DropButtonVisible() const { return m_dropButtonVisible; }
    virtual void SetDropButtonVisible(bool Value);
    bool FlatButtons() const { return m_flatButtons; }
    virtual void SetFlatButtons(bool Value);
    // The face of a flat drop button while the edit is hot.
    TColor FlatButtonColor() const { return m_flatButtonColor; }
    void SetFlatButtonColor(TColor Value);

    // Runs the drop-down with the button pressed: DoDropDown, then DoCloseUp. Nothing without the button; pumps
    // messages for as long as a subclass's drop-down runs a popup.
    void DropDown();
    bool Dropping() const { return m_dropping; }

    void SetFrameHot(bool ByMouse, bool Hot) override;
    const TPropertyTable* PublishedProperties() const override;
    void Dispatch(TMessage& Message) override;

    TRzValidateErrorEvent OnValidateError;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

protected:
    // The drop button's face in `Rect` of the non-client canvas (valid only while the frame is painted).
    virtual void PaintDropButton(const TRect& Rect);
    // The button state, 0 up or 2 pressed; repaints the column. Nothing without a drop button.
    virtual void SetDropButtonLook(int State);
    // Fire OnDropDown and OnCloseUp; a subclass adds what drops down.
    virtual void DoDropDown();
    virtual void DoCloseUp();
    // Set by the last hit test: the pointer is over the button column (or, for a subclass, over the button).
    bool OverButton() const { return m_overButton; }
    void SetOverButton(bool Value) { m_overButton = Value; }
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void PaintFrameExtras(TCanvas* Canvas) override;
    // Puts `buttons`, `width` wide, at the right edge inside the frame (the left edge right to left). False while
    // loading, or when the edit first grows to its font's height (the new bounds place the buttons again).
    bool PlaceSideButtons(TWinControl* buttons, int width);
    // The text margins (EM_SETMARGINS) that keep `margin` pixels free on the side buttons' side.
    LPARAM SideMargins(int margin) const;
    void CreateParams(TCreateParams& Params) override;
    void ValidateError() override;
    void EnabledChanged(TMessage& Message) override;

private:
    void releaseDropButton();

    TAlignment m_alignment = taLeftJustify;
    bool m_dropButtonVisible = false;
    bool m_flatButtons = false;
    TColor m_flatButtonColor = clBtnFace;
    bool m_overButton = false;
    bool m_dropping = false;
    int m_buttonState = 0;
    // The window DC's canvas while the frame is painted.
    TCanvas* m_ncCanvas = nullptr;
};

class TRzEdit : public TRzCustomEdit {
public:
    using TRzCustomEdit::TRzCustomEdit;
};
