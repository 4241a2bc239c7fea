// The framing family over a multi-line edit (the memo and the rich edit), which also reports where the caret is
// (line and column, both from 1; writing them moves the caret) and whether there is a selection and text on the
// clipboard, and scrolls itself with the wheel unless OnMouseWheel is set.
//
// GUI thread only.
#pragma once

#include <gui/widgets/FramedEditFamily.h>

using TLineColChangeEvent = std::function<void(TObject* Sender, int Line, int Column)>;
using TClipboardChangeEvent = std::function<void(TObject* Sender, bool HasSelection, bool HasText)>;

template<typename Base>
class FramedMemo : public FramedEditFamily<Base> {
public:
    using FramedEditFamily<Base>::FramedEditFamily;

    // Read from the caret's place in the window (the thread's caret, so the control should have the focus).
    virtual int CaretColumn();
    // A column beyond the end of the line leaves the caret where it is.
    virtual void SetCaretColumn(int Value);
    virtual int CaretLine();
    // Also scrolls the line to the top when the caret got there.
    virtual void SetCaretLine(int Value);

    TLineColChangeEvent OnLineColChange;
    TClipboardChangeEvent OnClipboardChange;

protected:
    void CreateWnd() override;
    void Change() override;
    void Click() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    // OnLineColChange, then the clipboard change.
    void LineColChange();
    void ClipboardChange();
};
