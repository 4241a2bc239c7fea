// A window for tests whose procedure is a std::function, created on the calling thread.
#pragma once

#include <platform/win32/Window.h>

#include <functional>
#include <memory>
#include <vector>

using WindowHandler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// The handler sits on the heap so that its address, which the window stores, stays the same for
// the window's whole life.
class TestWindow {
public:
    // `handler` answers every message; what it does not want it passes to DefWindowProcW.
    explicit TestWindow(WindowHandler handler, HWND parent = HWND_MESSAGE)
        : m_handler(std::make_unique<WindowHandler>(std::move(handler)))
    {
        // The first messages arrive before CreateWindowExW returns, so a handler must use the HWND
        // it is given: hwnd() is still null at that point.
        m_hwnd = CreateWindowExW(0, ClassName(), u"test", 0, 0, 0, 100, 50, parent, nullptr, nullptr, m_handler.get());
    }
    ~TestWindow()
    {
        // The window may already be gone, for instance after DefWindowProcW has handled WM_CLOSE.
        // DestroyWindow still sends messages to the handler, which is alive because members are
        // destroyed after this body.
        if (IsWindow(m_hwnd))
            DestroyWindow(m_hwnd);
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND hwnd() const { return m_hwnd; }

    static LPCWSTR ClassName()
    {
        // The static initializer registers the class on first use and once only, however many
        // windows follow.
        static const bool registered = [] {
            WNDCLASSEXW window_class{};
            window_class.cbSize = sizeof window_class;
            window_class.lpfnWndProc = Procedure;
            window_class.lpszClassName = u"Tovari Test Window";
            return RegisterClassExW(&window_class) != 0;
        }();
        (void)registered;
        return u"Tovari Test Window";
    }

private:
    static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Storing the pointer before the lookup below lets the handler see WM_NCCREATE itself. A
        // message sent earlier finds null and goes to DefWindowProcW.
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* handler = reinterpret_cast<WindowHandler*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (handler && *handler)
            return (*handler)(hwnd, message, wParam, lParam);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    std::unique_ptr<WindowHandler> m_handler;
    HWND m_hwnd = nullptr;
};

// The children of `parent` as EnumChildWindows lists them.
inline std::vector<HWND> ChildWindows(HWND parent)
{
    std::vector<HWND> found;
    // The callback captures nothing, so the vector travels through lParam; returning TRUE keeps
    // the enumeration going.
    EnumChildWindows(
        parent,
        [](HWND hwnd, LPARAM lParam) {
            reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}
