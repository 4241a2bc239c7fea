/*
 * Reports the caret and clipboard state after the control's own events, moves the caret with edit
 * messages, and scrolls on the wheel. Most overrides run the inherited handling first, then
 * LineColChange, which reads the position back from the window and goes on to ClipboardChange.
 * Nothing is remembered between events, so a handler can be told the same place twice.
 */
#include <gui/widgets/FramedMemo.h>

#include <platform/vcl/TCustomMemo.h>
#include <platform/vcl/TCustomRichEdit.h>
#include <platform/vcl/TMouse.h>
#include <platform/win32/Clipboard.h>
#include <platform/win32/Edit.h>
#include <platform/win32/Input.h>
#include <platform/win32/ScrollBars.h>

#include <cstdlib>

namespace {

// The answer of EM_CHARFROMPOS for a point beside the text.
constexpr LRESULT kNoPosition = -1;
constexpr int kWheelDelta = 120;
// The system's wheel setting for "a page per notch".
constexpr int kWheelPageMode = 65535;

LRESULT Send(TWinControl* control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return SendMessageW(control->Handle(), message, wParam, lParam);
}

} // namespace

template<typename Base>
int FramedMemo<Base>::CaretColumn()
{
    POINT caret{};
    GetCaretPos(&caret);
    // The answer is read as a character index in the low word and a zero-based line in the high
    // word. Index 25 on a line that starts at 20 is column 6.
    const LRESULT found = Send(this, EM_CHARFROMPOS, 0, MAKELONG(caret.x, caret.y));
    if (found == kNoPosition)
        return 1;
    return int(LOWORD(found)) - int(Send(this, EM_LINEINDEX, HIWORD(found))) + 1;
}

template<typename Base>
int FramedMemo<Base>::CaretLine()
{
    // With a selection, SelStart is its beginning while the caret may stand at its other end, so
    // the caret's point decides.
    if (this->SelLength() != 0) {
        POINT caret{};
        GetCaretPos(&caret);
        const LRESULT found = Send(this, EM_CHARFROMPOS, 0, MAKELONG(caret.x, caret.y));
        return found == kNoPosition ? 1 : int(HIWORD(found)) + 1;
    }
    return int(Send(this, EM_LINEFROMCHAR, WPARAM(this->SelStart()))) + 1;
}

template<typename Base>
void FramedMemo<Base>::SetCaretColumn(int Value)
{
    const auto start = int(Send(this, EM_LINEINDEX, WPARAM(CaretLine() - 1)));
    // Length + 1 is the place after the last character: on a line of 5, column 6 is taken and 7
    // refused.
    if (Value > int(Send(this, EM_LINELENGTH, WPARAM(start))) + 1)
        return;
    Send(this, EM_SETSEL, WPARAM(start + Value - 1), LPARAM(start + Value - 1));
    LineColChange();
}

template<typename Base>
void FramedMemo<Base>::SetCaretLine(int Value)
{
    const auto start = Send(this, EM_LINEINDEX, WPARAM(Value - 1));
    Send(this, EM_SETSEL, WPARAM(start), start);
    if (CaretLine() == Value)
        Send(this, EM_LINESCROLL, 0, LPARAM(Value - int(Send(this, EM_GETFIRSTVISIBLELINE)) - 1));
    LineColChange();
}

template<typename Base>
void FramedMemo<Base>::LineColChange()
{
    if (OnLineColChange)
        OnLineColChange(this, CaretLine(), CaretColumn());
    ClipboardChange();
}

template<typename Base>
void FramedMemo<Base>::ClipboardChange()
{
    if (OnClipboardChange)
        OnClipboardChange(this, this->SelLength() != 0, IsClipboardFormatAvailable(CF_TEXT) != FALSE);
}

template<typename Base>
void FramedMemo<Base>::CreateWnd()
{
    FramedEditFamily<Base>::CreateWnd();
    LineColChange();
}

template<typename Base>
void FramedMemo<Base>::Change()
{
    FramedEditFamily<Base>::Change();
    if (this->HandleAllocated())
        LineColChange();
}

template<typename Base>
void FramedMemo<Base>::Click()
{
    FramedEditFamily<Base>::Click();
    LineColChange();
}

template<typename Base>
void FramedMemo<Base>::KeyDown(WORD& Key, TShiftState Shift)
{
    FramedEditFamily<Base>::KeyDown(Key, Shift);
    LineColChange();
}

template<typename Base>
void FramedMemo<Base>::KeyUp(WORD& Key, TShiftState Shift)
{
    FramedEditFamily<Base>::KeyUp(Key, Shift);
    LineColChange();
}

template<typename Base>
void FramedMemo<Base>::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FramedEditFamily<Base>::MouseUp(Button, Shift, X, Y);
    ClipboardChange();
}

template<typename Base>
bool FramedMemo<Base>::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    if (this->OnMouseWheel)
        return FramedEditFamily<Base>::DoMouseWheel(Shift, WheelDelta, MousePos);
    int notches = WheelDelta / kWheelDelta;
    const int lines = Mouse->WheelScrollLines();
    const bool pages = lines == kWheelPageMode;
    if (!pages)
        notches *= lines;
    const bool up = notches > 0;
    const WPARAM action = pages ? (up ? SB_PAGEUP : SB_PAGEDOWN) : (up ? SB_LINEUP : SB_LINEDOWN);
    // A delta of -120 at 3 lines per notch gives -3, so SB_LINEDOWN is sent three times; a zero
    // high word means nothing scrolled, and the loop ends early.
    for (int i = 0; i < std::abs(notches); ++i) {
        if (HIWORD(Send(this, EM_SCROLL, action)) == 0)
            break;
    }
    return true;
}

// The template bodies live in this .cpp, so another base needs its own instantiation here.
template class FramedMemo<TMemo>;
template class FramedMemo<TRichEdit>;
