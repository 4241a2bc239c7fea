/*
 * Puts an edit control over a text on the designer, widens or heightens it as keys go down, and
 * tells the parent when the edit ends. Open must succeed first, because the sizing methods rely on
 * the parent, font, line height and opening width it stores. Messages then drive the rest through
 * HandleMessage. After the focus is lost the control is hidden but not destroyed, so Text can
 * still be read while the commit is handled.
 */
#include <menudesigner/TextEditor.h>

#include <menudesigner/CMenuDesignerWnd.h>

#include <platform/gdi/Paint.h>
#include <platform/win32/Edit.h>
#include <platform/win32/Input.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Window.h>

#include <algorithm>

namespace {
constexpr DWORD kEditStyle = 0x50800084;
constexpr int kMaxText = 255;
// The edit's border and inner margins around its text, in pixels.
constexpr LONG kFrameRoom = 8;
} // namespace

// WM_SETFONT does not hand the font over to the control, so this object has to delete it.
CTextEditor::~CTextEditor()
{
    if (m_font)
        DeleteObject(m_font);
}

bool CTextEditor::Open(HWND parent, const RECT& rect, const std::u16string& text, const LOGFONTW& font)
{
    m_parent = parent;
    HWND box = CreateWindowExW(0, u"edit", u"", kEditStyle, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!box)
        return false;
    Attach(box);
    m_font = CreateFontIndirectW(&font);
    // The opening height counts as one line and becomes the step by which GrowOneLine enlarges the
    // box.
    m_lineHeight = int(rect.bottom - rect.top);
    m_openWidth = rect.right - rect.left;
    SendMessageW(box, WM_SETFONT, WPARAM(m_font), TRUE);
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // Selects the whole text, so the first character typed replaces it.
    SendMessageW(box, EM_SETSEL, 0, -1);
    SetFocus(box);
    return true;
}

std::u16string CTextEditor::Text() const
{
    if (!m_window)
        return {};
    WCHAR buffer[kMaxText + 1] = {};
    // The size passed includes the terminator, the result does not. The clamp keeps a negative
    // result from becoming a huge length.
    const auto length = SendMessageW(m_window, WM_GETTEXT, kMaxText + 1, reinterpret_cast<LPARAM>(buffer));
    return std::u16string(buffer, std::size_t(std::max<LRESULT>(0, length)));
}

void CTextEditor::GrowOneLine(HWND window) const
{
    RECT box = BoxInParent(window);
    RECT client{};
    GetClientRect(m_parent, &client);
    // With a line height of 24 and a client height of 576, a box ending at 552 still grows; one
    // ending at 553 stays as it is.
    if (box.bottom + m_lineHeight <= client.bottom)
        MoveWindow(window, box.left, box.top, box.right - box.left, box.bottom - box.top + m_lineHeight, TRUE);
}

void CTextEditor::FitText(HWND window) const
{
    // Measured before the key's character arrives, so room for one more wide character is kept.
    const std::u16string text = Text() + u"w";
    HDC dc = GetDC(window);
    // A fresh device context has the default font selected, which would give the wrong width. The
    // previous object goes back before the release.
    HGDIOBJ previous = SelectObject(dc, m_font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &extent);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    RECT box = BoxInParent(window);
    RECT client{};
    GetClientRect(m_parent, &client);
    // The border and the edit's margins around the text; never narrower than it opened, never past the designer.
    const LONG wanted = std::max(m_openWidth, extent.cx + kFrameRoom);
    // A box opened 100 wide at x 700 in a 768 wide designer is limited to 68, as the right edge
    // takes precedence over the opening width.
    const LONG width = std::min(wanted, client.right - box.left);
    if (width > 0 && width != box.right - box.left)
        MoveWindow(window, box.left, box.top, width, box.bottom - box.top, TRUE);
}

RECT CTextEditor::BoxInParent(HWND window) const
{
    RECT box{};
    GetWindowRect(window, &box);
    // GetWindowRect answers in screen coordinates while MoveWindow expects the parent's client
    // coordinates for a child; the 2 converts both corners.
    MapWindowPoints(nullptr, m_parent, reinterpret_cast<POINT*>(&box), 2);
    return box;
}

// Every path returns FALSE and leaves the result unset, also for the messages acted on here.
BOOL CTextEditor::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT*, int reserved)
{
    if (reserved)
        return FALSE;
    switch (message) {
    case WM_SHOWWINDOW:
        if (wParam) {
            SetFocus(window);
            SendMessageW(window, EM_SETSEL, 0, -1);
        }
        return FALSE;
    case WM_KEYDOWN:
        // While a key is down the box keeps the mouse, so a click on the page cannot end the edit half-typed.
        SetCapture(window);
        if (wParam == VK_RETURN)
            GrowOneLine(window);
        else
            FitText(window);
        return FALSE;
    case WM_KEYUP:
        ReleaseCapture();
        return FALSE;
    case WM_KILLFOCUS:
        ShowWindow(window, SW_HIDE);
        // Posted rather than sent, so the focus change is finished before the designer handles the
        // commit.
        PostMessageW(m_parent, WM_MENUTEXT_COMMIT, 0, 0);
        return FALSE;
    default:
        return FALSE;
    }
}
