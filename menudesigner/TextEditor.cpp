#include <menudesigner/TextEditor.h>

#include <menudesigner/CMenuDesignerWnd.h>

#include <platform/win32/Edit.h>
#include <platform/win32/Input.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Window.h>

#include <algorithm>

namespace {
constexpr DWORD kEditStyle = 0x50800084;
constexpr int kMaxText = 255;
} // namespace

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
    m_lineHeight = int(rect.bottom - rect.top);
    SendMessageW(box, WM_SETFONT, WPARAM(m_font), TRUE);
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(box, EM_SETSEL, 0, -1);
    SetFocus(box);
    return true;
}

std::u16string CTextEditor::Text() const
{
    if (!m_window)
        return {};
    WCHAR buffer[kMaxText + 1] = {};
    const auto length = SendMessageW(m_window, WM_GETTEXT, kMaxText + 1, reinterpret_cast<LPARAM>(buffer));
    return std::u16string(buffer, std::size_t(std::max<LRESULT>(0, length)));
}

BOOL CTextEditor::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT*, int reserved)
{
    if (reserved)
        return FALSE;
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            // One line taller, as long as the box stays inside the designer.
            RECT box{}, client{};
            GetWindowRect(window, &box);
            MapWindowPoints(nullptr, m_parent, reinterpret_cast<POINT*>(&box), 2);
            GetClientRect(m_parent, &client);
            if (box.bottom + m_lineHeight <= client.bottom)
                MoveWindow(window, box.left, box.top, box.right - box.left, box.bottom - box.top + m_lineHeight, TRUE);
        }
        return FALSE;
    case WM_KILLFOCUS:
        ShowWindow(window, SW_HIDE);
        PostMessageW(m_parent, WM_MENUTEXT_COMMIT, 0, 0);
        return FALSE;
    default:
        return FALSE;
    }
}
