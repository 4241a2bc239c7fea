// The window object and its class procedure.
#include <editorwindow/W32Wnd.h>

W32Wnd::~W32Wnd()
{
    // By now the derived part of the object is gone, so a virtual call made from here would reach
    // only the base versions.
    DestroyWnd();
}

BOOL W32Wnd::HandleMessage(HWND, UINT, WPARAM, LPARAM, LRESULT*, int)
{
    return FALSE;
}

BOOL W32Wnd::FilterMessage(UINT, WPARAM, LPARAM)
{
    return TRUE;
}

LRESULT W32Wnd::ClassWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window created with this procedure gets its object here; messages before WM_CREATE find
    // none and go to DefWindowProcW. m_window is set before HandleMessage sees WM_CREATE.
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (auto* object = create ? static_cast<W32Wnd*>(create->lpCreateParams) : nullptr) {
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
            object->m_window = window;
        }
    }
    auto* object = reinterpret_cast<W32Wnd*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!object)
        return DefWindowProcW(window, message, wParam, lParam);
    if (!object->FilterMessage(message, wParam, lParam))
        return 0;
    LRESULT result = 0;
    if (object->HandleMessage(window, message, wParam, lParam, &result, 0))
        return result;
    // The object is read again after HandleMessage, so a handler that returns FALSE must leave the
    // object alive.
    const WNDPROC previous = object->m_previousProcedure;
    // If Attach took over a window that already ran this procedure, calling the previous one would
    // recurse without end.
    if (!previous || previous == &W32Wnd::ClassWindowProc)
        return DefWindowProcW(window, message, wParam, lParam);
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

void W32Wnd::Attach(HWND window)
{
    if (!window || !IsWindow(window))
        return;
    m_window = window;
    // The object is stored before the procedure is swapped, so the first message through
    // ClassWindowProc already finds it.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_previousProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&W32Wnd::ClassWindowProc)));
}

void W32Wnd::DestroyWnd()
{
    HWND window = m_window;
    if (window && IsWindow(window)) {
        // Restored before DestroyWindow, so the previous procedure still gets the window's last
        // messages.
        if (m_previousProcedure)
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProcedure));
        // Messages of the dying window (WM_DESTROY, WM_NCDESTROY) no longer reach a half-destroyed object.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
    m_window = nullptr;
    m_previousProcedure = nullptr;
}
