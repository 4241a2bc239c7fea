// A window for tests: a class of the asked class style and background, a procedure that is a std::function,
// and a log of the messages it got (those `logged` names; all when empty).
#pragma once

#include <platform/win32/Window.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using MessageHandler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// Links a window to its handler through the window's user data, so one static procedure serves
// every test window.
class TestWindowClass {
public:
    // Registers (once per name) a class with the style and background brush.
    static LPCWSTR Get(UINT class_style, HBRUSH background, const char16_t* name)
    {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.style = class_style;
        window_class.lpfnWndProc = Procedure;
        window_class.hbrBackground = background;
        window_class.lpszClassName = name;
        RegisterClassExW(&window_class); // a second registration fails harmlessly
        // The name keeps the style and brush of its first registration, so a window that wants
        // others needs a className of its own.
        return name;
    }
    static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The handler's address arrives with this message. Anything sent earlier, such as
        // WM_GETMINMAXINFO, finds no handler and gets default processing, so it is not logged.
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* handler = reinterpret_cast<MessageHandler*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (handler && *handler)
            return (*handler)(hwnd, message, wParam, lParam);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
};

class ScriptedWindow {
public:
    struct Options {
        DWORD style = WS_POPUP;
        DWORD exStyle = 0;
        RECT rect{0, 0, 100, 80};
        HWND parent = nullptr;
        UINT classStyle = 0;
        HBRUSH background = nullptr;
        const char16_t* className = u"Tovari Scripted Window";
    };

    // The wrapper sits on the heap so that its address stays valid for the window's life.
    explicit ScriptedWindow(const Options& options, MessageHandler handler = {})
        : m_handler(std::make_unique<MessageHandler>())
    {
        *m_handler = [this, handler](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (m_logged.empty() || std::find(m_logged.begin(), m_logged.end(), message) != m_logged.end())
                m_log.push_back(message);
            // A given handler replaces default processing altogether and must call DefWindowProcW
            // itself for what it leaves alone. Returning 0 for WM_NCCREATE makes the creation
            // fail.
            if (handler)
                return handler(hwnd, message, wParam, lParam);
            return DefWindowProcW(hwnd, message, wParam, lParam);
        };
        const LPCWSTR name = TestWindowClass::Get(options.classStyle, options.background, options.className);
        // Messages arrive during this call, while m_hwnd is still null, so a handler must use the
        // hwnd it is passed.
        m_hwnd = CreateWindowExW(options.exStyle, name, u"test", options.style, options.rect.left, options.rect.top,
                                 options.rect.right - options.rect.left, options.rect.bottom - options.rect.top,
                                 options.parent, nullptr, nullptr, m_handler.get());
    }
    ~ScriptedWindow()
    {
        // A test may already have destroyed the window. Otherwise the closing messages still reach
        // the handler and the log, which outlive this body.
        if (IsWindow(m_hwnd))
            DestroyWindow(m_hwnd);
    }
    // The wrapper captures this, so a copy would log into the original object.
    ScriptedWindow(const ScriptedWindow&) = delete;
    ScriptedWindow& operator=(const ScriptedWindow&) = delete;

    HWND hwnd() const { return m_hwnd; }
    // Only these messages go into the log from now on.
    void logOnly(std::vector<UINT> messages)
    {
        // An empty list makes every message logged again.
        m_logged = std::move(messages);
        m_log.clear();
    }
    // A live reference: it grows as messages arrive.
    const std::vector<UINT>& log() const { return m_log; }
    void clearLog() { m_log.clear(); }

private:
    std::unique_ptr<MessageHandler> m_handler;
    std::vector<UINT> m_logged;
    std::vector<UINT> m_log;
    HWND m_hwnd = nullptr;
};
