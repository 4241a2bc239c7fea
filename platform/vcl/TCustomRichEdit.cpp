/*
 * Gives a rich edit window one background and one character format for all its text. CreateWnd
 * sets the event mask and the first format, Dispatch applies the format again after colour or font
 * changes, and selection notices go to OnSelectionChange.
 */
#include <platform/vcl/TCustomRichEdit.h>

#include <platform/vcl/Colors.h>
#include <platform/win32/Edit.h>

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner) : TCustomMemo(AOwner) {}

void TCustomRichEdit::CreateWnd()
{
    TCustomMemo::CreateWnd();
    SendMessageW(Handle(), EM_SETEVENTMASK, 0, LPARAM(ENM_CHANGE | ENM_SELCHANGE));
    applyFormat();
}

void TCustomRichEdit::applyFormat()
{
    // Without a window there is nothing to format; CreateWnd applies the current values later.
    if (!HandleAllocated())
        return;
    SendMessageW(Handle(), EM_SETBKGNDCOLOR, 0, LPARAM(ColorToRGB(Color())));
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    // Bold and italic are in the mask even when off, so that a cleared style is removed from the
    // text.
    format.dwMask = CFM_COLOR | CFM_BOLD | CFM_ITALIC;
    format.dwEffects =
        (Font()->Style().Contains(fsBold) ? CFE_BOLD : 0) | (Font()->Style().Contains(fsItalic) ? CFE_ITALIC : 0);
    format.crTextColor = ColorToRGB(Font()->Color());
    SendMessageW(Handle(), EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
}

void TCustomRichEdit::SelectionChange()
{
    if (OnSelectionChange)
        OnSelectionChange(this);
}

void TCustomRichEdit::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CN_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(Message.LParam)->code == EN_SELCHANGE)
            SelectionChange();
        return;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
        TCustomMemo::Dispatch(Message);
        applyFormat();
        return;
    default:
        TCustomMemo::Dispatch(Message);
    }
}
