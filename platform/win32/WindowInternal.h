// Inside this library only: what the message functions need to know about a window.
#pragma once

#include <platform/win32/MessageQueue.h>
#include <platform/win32/Region.h>
#include <platform/win32/Text.h>
#include <platform/win32/Window.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace win32 {

struct NameLess {
    bool operator()(const std::u16string& a, const std::u16string& b) const
    {
        return _wcsicmp(a.c_str(), b.c_str()) < 0;
    }
};

struct WindowClass {
    std::u16string name;
    WNDPROC proc = nullptr;
    UINT style = 0;
    HINSTANCE instance = nullptr;
    HBRUSH background = nullptr;
    HCURSOR cursor = nullptr;
    ATOM atom = 0;
};

struct WindowObject {
    HWND hwnd = nullptr;
    std::shared_ptr<MessageQueue> queue;
    std::u16string class_name;
    // The rest under the table lock.
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    LONG_PTR user_data = 0;
    LONG_PTR id = 0;
    DWORD style = 0;
    DWORD ex_style = 0;
    HWND parent = nullptr;
    RECT rect{};
    bool visible = false;
    bool destroying = false;
    std::u16string text;
    std::shared_ptr<WindowSurface> surface;
    std::shared_ptr<const WindowBackBuffer> back_buffer;
    UINT class_style = 0;
    HBRUSH class_background = nullptr;
    HCURSOR class_cursor = nullptr;
    bool message_only = false;
    // The client area in window coordinates, as WM_NCCALCSIZE last answered.
    RECT client{};
    // What is to be painted: the update region in client coordinates, whether the background is to be erased
    // and whether the frame is to be drawn again.
    Region update;
    bool update_erase = false;
    bool update_frame = false;
    // The window's shape (SetWindowRgn) in window coordinates; none: its rectangle.
    std::optional<Region> shape;
    // The retained surface, on the window's own thread only.
    std::vector<uint32_t> pixels;
    int pixels_width = 0;
    int pixels_height = 0;
};

struct WindowTable {
    std::mutex lock;
    std::map<std::u16string, WindowClass, NameLess> classes;
    std::map<uint32_t, std::shared_ptr<WindowObject>> windows; // by slot
    uint32_t next_slot = 1;
    ATOM next_atom = 0xC000;
};

WindowTable& Table();
// Under the table lock.
std::shared_ptr<WindowObject> FindLocked(HWND hwnd);
// Sets ERROR_INVALID_WINDOW_HANDLE when there is no such window of this process.
std::shared_ptr<WindowObject> Find(HWND hwnd);
// The window's rectangle in its parent's client coordinates (its widget's, when it has one). Under the lock.
RECT GeometryOf(WindowObject& window);

// Where a message for a window of this process goes. `queue` is null for no such window.
struct WindowTarget {
    WNDPROC proc = nullptr;
    std::shared_ptr<MessageQueue> queue;
};
WindowTarget FindWindowTarget(HWND hwnd);

// The process whose window the handle number names (see Window.h); 0 for a number no window can have.
DWORD ProcessOfWindow(HWND hwnd);
bool IsWindowOfThisProcess(HWND hwnd);

} // namespace win32
