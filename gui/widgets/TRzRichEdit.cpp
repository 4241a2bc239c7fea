/*
 * Works out the caret's line and column from the end of the selection with rich edit messages, and
 * carries enabled changes over to the window.
 */
#include <gui/widgets/TRzRichEdit.h>

#include <platform/vcl/TCustomForm.h>
#include <platform/win32/Edit.h>

int TRzRichEdit::selectionEnd()
{
    CHARRANGE range{};
    SendMessageW(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return int(range.cpMax);
}

int TRzRichEdit::CaretLine()
{
    return int(SendMessageW(Handle(), EM_EXLINEFROMCHAR, 0, LPARAM(selectionEnd()))) + 1;
}

int TRzRichEdit::CaretColumn()
{
    const int end = selectionEnd();
    const auto line = WPARAM(SendMessageW(Handle(), EM_EXLINEFROMCHAR, 0, LPARAM(end)));
    // Columns count from 1: a selection ending at character 12 in a line that starts at 10 gives
    // column 3.
    return end - int(SendMessageW(Handle(), EM_LINEINDEX, line, 0)) + 1;
}

void TRzRichEdit::SelectionChange()
{
    FramedMemo<TRichEdit>::SelectionChange();
    ClipboardChange();
}

void TRzRichEdit::EnabledChanged(TMessage&)
{
    if (!Enabled()) {
        // The focus moves away first, since setting the style bit alone would leave it here.
        if (TCustomForm* form = GetParentForm(this))
            form->DefocusControl(this, false);
    }
    if (HandleAllocated() && !ComponentState().Contains(csDesigning)) {
        if (Enabled()) {
            EnableWindow(Handle(), TRUE);
        } else {
            // Unlike EnableWindow, this sends the control no WM_ENABLE.
            const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
            SetWindowLongPtrW(Handle(), GWL_STYLE, style | WS_DISABLED);
        }
    }
    ApplyStateColor();
}
