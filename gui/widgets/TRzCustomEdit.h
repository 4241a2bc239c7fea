// The framed single-line edit: the framing family over the masked edit, with its text alignment, Enter passed on
// as Tab on request, a validation-error callback, and the slots of the drop button that the colour edit fills.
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
    // The drop button shows only in the colour edit.
    bool DropButtonVisible() const { return m_dropButtonVisible; }
    virtual void SetDropButtonVisible(bool Value);
    bool FlatButtons() const { return m_flatButtons; }
    virtual void SetFlatButtons(bool Value);

    const TPropertyTable* PublishedProperties() const override;

    TRzValidateErrorEvent OnValidateError;

protected:
    // The drop button's face in `Rect` of the non-client canvas; nothing here.
    virtual void PaintDropButton(const TRect&) {}
    // State 0 normal, 1 hot, 2 pressed; nothing without a drop button.
    virtual void SetDropButtonLook(int) {}
    // Puts `buttons`, `width` wide, at the right edge inside the frame. False while loading, or when the edit first
    // grows to its font's height (the new bounds place the buttons again).
    bool PlaceSideButtons(TWinControl* buttons, int width);
    void CreateParams(TCreateParams& Params) override;
    void ValidateError() override;
    void EnabledChanged(TMessage& Message) override;

private:
    TAlignment m_alignment = taLeftJustify;
    bool m_dropButtonVisible = false;
    bool m_flatButtons = false;
};

class TRzEdit : public TRzCustomEdit {
public:
    using TRzCustomEdit::TRzCustomEdit;
};
