// W32Wnd: a window object. Each editor library registers its window classes with W32Wnd::ClassWindowProc and
// creates windows with the object as the creation parameter; from WM_CREATE on, every message of the window
// goes to the object: FilterMessage may swallow it, HandleMessage may answer it, and whatever is left goes to
// the procedure the window had before the object took it over, or to DefWindowProcW.
//
// Threads: the window's owning thread only, as for every window.
#pragma once

#include <platform/win32/Window.h>

class W32Wnd {
public:
    W32Wnd() = default;
    // Destroys the window (see DestroyWnd).
    virtual ~W32Wnd();
    W32Wnd(const W32Wnd&) = delete;
    W32Wnd& operator=(const W32Wnd&) = delete;

    // Answers a message: returns TRUE with *result set when handled. The class procedure presets *result to 0
    // and passes reserved 0; an implementation reports a message with another reserved value as not handled.
    // The base handles nothing.
    virtual BOOL HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, int reserved);
    // FALSE swallows the message (the window procedure returns 0); the base lets everything through.
    virtual BOOL FilterMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // The window procedure of every window class of a library whose windows are W32Wnd objects.
    static LRESULT ClassWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Takes over an existing window: its messages come to this object, then to its previous procedure.
    void Attach(HWND window);
    // Puts a taken-over window's previous procedure back, destroys the window if it still exists and forgets
    // both. Does nothing without a window.
    void DestroyWnd();

    HWND GetHwnd() const { return m_window; }

protected:
    // NULL before creation and after destruction.
    HWND m_window = nullptr;
    // The procedure before Attach; NULL for a window created with the class procedure.
    WNDPROC m_previousProcedure = nullptr;
};
