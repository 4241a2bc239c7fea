// The framed rich edit: the framing family over the rich edit, which reads the caret from its selection's end and
// disables its window by style, so that the text stays readable.
//
// GUI thread only.
#pragma once

#include <gui/widgets/FramedMemo.h>

#include <platform/vcl/TCustomRichEdit.h>

class TRzRichEdit : public FramedMemo<TRichEdit> {
public:
    using FramedMemo<TRichEdit>::FramedMemo;

    int CaretColumn() override;
    int CaretLine() override;

protected:
    void SelectionChange() override;
    void EnabledChanged(TMessage& Message) override;

private:
    // The character the selection ends at.
    int selectionEnd();
};
