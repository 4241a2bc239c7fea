// Inside this library only: what the message functions need to know about a window.
#pragma once

#include <platform/win32/MessageQueue.h>
#include <platform/win32/Region.h>
#include <platform/win32/ScrollBars.h>
#include <platform/win32/Text.h>
#include <platform/win32/Window.h>

#include <functional>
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
    // Given its parent by SetParent: it shows inside the parent as a child does, whatever its style says.
    bool adopted = false;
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
    // How far the client area lies inside each side of the window, as WM_NCCALCSIZE last answered; a surface
    // resized by its own widget keeps them.
    RECT nc_insets{};
    // What is to be painted: the update region in client coordinates, whether the background is to be erased
    // and whether the frame is to be drawn again.
    Region update;
    bool update_erase = false;
    bool update_frame = false;
    // The window's shape (SetWindowRgn) in window coordinates; none: its rectangle.
    std::optional<Region> shape;
    WindowLayering layering;
    // The horizontal and vertical scroll bars' state (the style bits say whether they are shown).
    struct ScrollBar {
        int minimum = 0;
        int maximum = 100;
        UINT page = 0;
        int position = 0;
        int track = 0;
        UINT disabled = 0;
    } scroll[2];
    std::optional<ScrollBarColors> scrollColors;
    // Stacking among siblings: higher is nearer the top.
    int64_t z = 0;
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
    int64_t next_z = 1;
    ATOM next_atom = 0xC000;
};

WindowTable& Table();
// Under the table lock.
std::shared_ptr<WindowObject> FindLocked(HWND hwnd);
// Sets ERROR_INVALID_WINDOW_HANDLE when there is no such window of this process.
std::shared_ptr<WindowObject> Find(HWND hwnd);
// The window's rectangle in its parent's client coordinates (its widget's, when it has one). Under the lock.
RECT GeometryOf(WindowObject& window);
// The client area in window coordinates. Under the lock.
RECT ClientOf(WindowObject& window);
// Where the window's top-left corner lies on the screen. Under the lock.
POINT ScreenOriginLocked(WindowObject& window);
// The children of `parent` (NULL: the top-level windows), bottom of the stack first. Under the lock.
std::vector<std::shared_ptr<WindowObject>> ChildrenLocked(HWND parent);

// Asks the window's procedure for its client area (WM_NCCALCSIZE) for the window's current rectangle.
void RecalculateClient(HWND hwnd);
// The client area DefWindowProcW gives a window of these styles: inside its border, client edge and scroll bars.
RECT DefaultClientRect(const RECT& window_rect, DWORD style, DWORD ex_style, bool child);
// Offers WM_PAINT for the window while it has something to paint and is shown; takes it back otherwise.
void SchedulePaint(const std::shared_ptr<WindowObject>& window);
// The window is being disabled or destroyed: it loses the focus and the capture. On its thread.
void WindowDisabled(HWND hwnd);
// DefWindowProcW's WM_ACTIVATE: gives the focus back to where it was in the window, or to the window.
void DefaultActivate(HWND hwnd, WPARAM wParam);
// A window goes away: it keeps no focus, activation, capture or tracking.
void ForgetWindowInput(HWND hwnd);
// DefWindowProcW's painting: the canvas's procedure when it is loaded.
LRESULT CallDefaultPaint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Where a message for a window of this process goes. `queue` is null for no such window.
struct WindowTarget {
    WNDPROC proc = nullptr;
    std::shared_ptr<MessageQueue> queue;
};
WindowTarget FindWindowTarget(HWND hwnd);
// Runs `task` on the thread that owns the window, as a sent message would run there, and gives its answer;
// false with ERROR_INVALID_WINDOW_HANDLE for no window of this process. For the calls another process asks
// for, which only the owning thread may make.
bool CallOnWindowThread(HWND hwnd, std::function<LRESULT()> task, LRESULT* result);

// The topmost top-level window of this process (message-only windows aside) whose class and text match the
// names given (null: any), compared without regard to case; NULL for none.
HWND FindTopLevelWindowOfThisProcess(const std::u16string* class_name, const std::u16string* window_name);

// The window itself for a top-level window, else the top-level window its chain of parents ends in.
HWND TopLevelOf(HWND hwnd);

// The process whose window the handle number names (see Window.h); 0 for a number no window can have.
DWORD ProcessOfWindow(HWND hwnd);
bool IsWindowOfThisProcess(HWND hwnd);

// The calling thread's pre-translate hook (see SetPreTranslateHook); true when it took the message.
bool PreTranslate(MSG& msg);

} // namespace win32
