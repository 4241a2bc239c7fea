// Rich edits: a memo over the "RichEdit20W" class, all of its text plain in one format taken from the control
// (Font, its colour, Color behind). Its line breaks are single CRs in Text; Lines read and write it as a memo's.
// OnSelectionChange fires when the window reports a new selection (EN_SELCHANGE, reflected as CN_NOTIFY).
//
// GUI thread only.
#pragma once

#include <platform/vcl/TCustomMemo.h>

class TOVARI_EXPORT TCustomRichEdit : public TCustomMemo {
public:
    explicit TCustomRichEdit(TComponent* AOwner);

    TNotifyEvent OnSelectionChange;

protected:
    void CreateWnd() override;
    void Dispatch(TMessage& Message) override;
    virtual void SelectionChange();
    const char16_t* WindowClassName() const override { return u"RichEdit20W"; }

private:
    // The one character format and the background, from Font and Color.
    void applyFormat();
};

class TOVARI_EXPORT TRichEdit : public TCustomRichEdit {
public:
    using TCustomRichEdit::TCustomRichEdit;
};
