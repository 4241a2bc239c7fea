/*
 * Wraps an edit window and keeps Text, the modified flag and OnChange in step with it. A change in
 * the window comes back as EN_CHANGE, which updates Text and then runs Change; WM_SETTEXT holds
 * m_settingText up meanwhile, so that text set from code does not count as modified. When Text is
 * set on the control, m_changeSeen tells textChanged whether the window announced the change
 * itself, and only if it did not does textChanged run Change.
 */
#include <platform/vcl/TCustomEdit.h>

#include <platform/gdi/Paint.h>
#include <platform/vcl/Colors.h>
#include <platform/win32/Edit.h>
#include <platform/win32/Input.h>

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner)
{
    m_controlStyle = TControlStyle{csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
}

void TCustomEdit::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, WindowClassName());
    Params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    if (m_borderStyle == bsSingleBorder) {
        if (Ctl3D())
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
    if (m_readOnly)
        Params.Style |= ES_READONLY;
    if (m_charCase == ecUpperCase)
        Params.Style |= ES_UPPERCASE;
    else if (m_charCase == ecLowerCase)
        Params.Style |= ES_LOWERCASE;
    // Edit windows take ES_PASSWORD for a single line only.
    if (m_passwordChar != 0 && !MultiLine())
        Params.Style |= ES_PASSWORD;
}

void TCustomEdit::CreateWnd()
{
    TWinControl::CreateWnd();
    const HWND hwnd = Handle();
    SendMessageW(hwnd, WM_SETFONT, WPARAM(Font()->Handle()), 0);
    // A limit of 0 asks for the largest the window can have, so it is sent too; leaving it out
    // would keep the window's smaller default.
    SendMessageW(hwnd, EM_LIMITTEXT, WPARAM(m_maxLength), 0);
}

void TCustomEdit::SetMaxLength(int value)
{
    m_maxLength = std::max(value, 0);
    if (HandleAllocated())
        SendMessageW(Handle(), EM_LIMITTEXT, WPARAM(m_maxLength), 0);
}

void TCustomEdit::SetReadOnly(bool value)
{
    if (value == m_readOnly)
        return;
    m_readOnly = value;
    if (HandleAllocated())
        SendMessageW(Handle(), EM_SETREADONLY, value, 0);
}

void TCustomEdit::SetCharCase(TEditCharCase value)
{
    if (value == m_charCase)
        return;
    m_charCase = value;
    RecreateWnd();
}

void TCustomEdit::SetPasswordChar(char16_t value)
{
    if (value == m_passwordChar)
        return;
    m_passwordChar = value;
    if (HandleAllocated()) {
        SendMessageW(Handle(), EM_SETPASSWORDCHAR, value, 0);
        Invalidate();
    }
}

void TCustomEdit::SetBorderStyle(TBorderStyle value)
{
    if (value == m_borderStyle)
        return;
    m_borderStyle = value;
    RecreateWnd();
}

void TCustomEdit::selection(int& start, int& end)
{
    start = end = 0;
    if (!HandleAllocated())
        return;
    DWORD first = 0;
    DWORD last = 0;
    // Both ends come back through pointers, because the return value has only 16 bits for each.
    SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
    start = int(first);
    end = int(last);
}

int TCustomEdit::SelStart()
{
    int start = 0;
    int end = 0;
    selection(start, end);
    return start;
}

void TCustomEdit::SetSelStart(int value)
{
    // Equal ends place the caret and drop any selection, so the length must be set after the
    // start.
    SendMessageW(Handle(), EM_SETSEL, WPARAM(value), LPARAM(value));
}

int TCustomEdit::SelLength()
{
    int start = 0;
    int end = 0;
    selection(start, end);
    return end - start;
}

void TCustomEdit::SetSelLength(int value)
{
    const int start = SelStart();
    SendMessageW(Handle(), EM_SETSEL, WPARAM(start), LPARAM(start + value));
}

String TCustomEdit::SelText()
{
    int start = 0;
    int end = 0;
    selection(start, end);
    const String& text = Text();
    // substr throws for a start past the end of Text, so that case is answered here; an end too
    // far along is cut by substr itself.
    if (start >= int(text.size()))
        return {};
    return text.substr(size_t(start), size_t(end - start));
}

void TCustomEdit::SetSelText(const String& value)
{
    // The 1 lets the user undo the replacement. The change comes back as EN_CHANGE outside
    // WM_SETTEXT and so counts as a modification.
    SendMessageW(Handle(), EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(value.c_str()));
}

void TCustomEdit::SelectAll()
{
    if (HandleAllocated())
        SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

void TCustomEdit::Clear()
{
    SetText(u"");
}

void TCustomEdit::ClearSelection()
{
    // WM_CLEAR deletes the selected characters; it does not just take the highlight away.
    SendMessageW(Handle(), WM_CLEAR, 0, 0);
}

void TCustomEdit::CutToClipboard()
{
    SendMessageW(Handle(), WM_CUT, 0, 0);
}

void TCustomEdit::CopyToClipboard()
{
    SendMessageW(Handle(), WM_COPY, 0, 0);
}

void TCustomEdit::PasteFromClipboard()
{
    SendMessageW(Handle(), WM_PASTE, 0, 0);
}

void TCustomEdit::Undo()
{
    SendMessageW(Handle(), WM_UNDO, 0, 0);
}

void TCustomEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomEdit::textChanged(TMessage& Message)
{
    // If setting the text makes the window send EN_CHANGE, that handler sets the flag and has
    // already run Change. If none came, as when there is no window, Change is run below.
    m_changeSeen = false;
    TWinControl::Dispatch(Message);
    if (!m_changeSeen)
        Change();
}

void TCustomEdit::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CN_COMMAND:
        if (HIWORD(Message.WParam) == EN_CHANGE) {
            UpdateTextFromWindow();
            if (m_settingText)
                m_changeSeen = true;
            else
                m_modified = true;
            Change();
        }
        return;
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC: {
        const auto dc = reinterpret_cast<HDC>(Message.WParam);
        m_brush.SetColor(Color());
        SetTextColor(dc, ColorToRGB(Font()->Color()));
        SetBkColor(dc, ColorToRGB(Color()));
        Message.Result = reinterpret_cast<LRESULT>(m_brush.Handle());
        return;
    }
    case WM_SETTEXT: {
        // Whoever sets the window's text (the control or a caller of the window): Text follows it, and the
        // text counts as unmodified again.
        const bool outer = m_settingText;
        // The earlier value is put back rather than false, also on an exception: a handler run by
        // EN_CHANGE may set the text again while the outer WM_SETTEXT is still under way.
        m_settingText = true;
        try {
            DefaultHandler(Message);
        } catch (...) {
            m_settingText = outer;
            throw;
        }
        m_settingText = outer;
        UpdateTextFromWindow();
        m_modified = false;
        return;
    }
    case CM_TEXTCHANGED:
        textChanged(Message);
        return;
    case CM_ENTER:
        // A click places the caret itself; only coming in by the keyboard selects everything (of one line).
        if (m_autoSelect && !MultiLine() && GetKeyState(int(VK_LBUTTON)) >= 0)
            SelectAll();
        TWinControl::Dispatch(Message);
        return;
    case CM_CTL3DCHANGED:
        TWinControl::Dispatch(Message);
        // CreateParams uses Ctl3D only to choose between a client edge and a plain line, so
        // without a border there is nothing to re-make.
        if (m_borderStyle == bsSingleBorder)
            RecreateWnd();
        return;
    case CM_COLORCHANGED:
        TWinControl::Dispatch(Message);
        Invalidate();
        return;
    case WM_PAINT:
        // The window paints its own field; an edit holds no controls to paint over it.
        DefaultHandler(Message);
        return;
    default:
        TWinControl::Dispatch(Message);
    }
}
