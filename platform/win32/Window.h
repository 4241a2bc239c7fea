// Window classes and window objects.
//
// An HWND names a window object of this layer: a window procedure, an owning thread (the creator), a
// position, a parent and a user value. Handle numbers are unique across the machine's processes and fit in
// a signed 32-bit number (process id << 10 | slot, sign-extended), because windows are handed to other
// programs as "%d"; a process holds at most 1023 windows at a time. A window of the GUI may be backed by a
// surface (a QWidget through the Qt bridge) that shows it; hidden and message-only windows have none and keep
// their geometry to themselves.
#pragma once

#include <platform/win32/Messages.h>

#include <cstdint>
#include <memory>
#include <vector>

typedef LRESULT (*WNDPROC)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
typedef BOOL (*WNDENUMPROC)(HWND hwnd, LPARAM lParam);

struct WNDCLASSEXW {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
    HICON hIconSm;
};

// WM_NCCREATE's and WM_CREATE's lParam.
struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_NOCLOSE = 0x0200;

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);
// The parent that makes a message-only window.
#define HWND_MESSAGE (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-3)))

constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_HWNDPARENT = -8;
constexpr int GWLP_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

#define HWND_TOP (reinterpret_cast<HWND>(static_cast<LONG_PTR>(0)))
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<LONG_PTR>(1)))
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-2)))

constexpr DWORD ERROR_INVALID_INDEX = 1413;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_TOO_MANY_WINDOWS = 1404; // more than a process's 1023 windows

extern "C" {
// Class names compare case-insensitively. Returns a nonzero atom, or 0 (ERROR_CLASS_ALREADY_EXISTS,
// ERROR_INVALID_PARAMETER for a missing name or procedure).
TOVARI_EXPORT ATOM RegisterClassExW(const WNDCLASSEXW* window_class);
// The calling thread owns the new window. Sends WM_NCCREATE (FALSE refuses) and WM_CREATE (-1 refuses) with a
// CREATESTRUCTW; a WS_VISIBLE window is then shown. parent HWND_MESSAGE makes a message-only window.
// NULL with ERROR_CANNOT_FIND_WND_CLASS, ERROR_INVALID_WINDOW_HANDLE (bad parent), ERROR_TOO_MANY_WINDOWS.
TOVARI_EXPORT HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x,
                                   int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                                   LPVOID param);
// Only the owning thread destroys a window (ERROR_ACCESS_DENIED otherwise). Sends WM_DESTROY, destroys the
// children, sends WM_NCDESTROY, kills the window's timers and frees the handle; messages still queued for it
// are dropped when they come up.
TOVARI_EXPORT BOOL DestroyWindow(HWND hwnd);
// WM_NCCREATE: TRUE; WM_CLOSE: DestroyWindow; WM_SETTEXT/WM_GETTEXT(LENGTH): the window's text; else 0.
TOVARI_EXPORT LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
TOVARI_EXPORT LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// TRUE for a live window of this or another process.
TOVARI_EXPORT BOOL IsWindow(HWND hwnd);
// GWLP_USERDATA, GWLP_WNDPROC (subclassing: returns the previous procedure), GWLP_ID, GWL_STYLE, GWL_EXSTYLE,
// GWLP_HWNDPARENT, GWLP_HINSTANCE. Set returns the previous value. 0 with ERROR_INVALID_WINDOW_HANDLE or
// ERROR_INVALID_INDEX.
TOVARI_EXPORT LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
TOVARI_EXPORT LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
// (0, 0, width, height) of the window's client area.
TOVARI_EXPORT BOOL GetClientRect(HWND hwnd, LPRECT rect);
// Returns whether the window was visible before.
TOVARI_EXPORT BOOL ShowWindow(HWND hwnd, int command);
// Position in the parent's client coordinates. Z-order and activation are left to the surface.
TOVARI_EXPORT BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int width, int height, UINT flags);
TOVARI_EXPORT BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
// Asks the surface to repaint (rect NULL: all of it); callable from any thread. TRUE for a window without one.
TOVARI_EXPORT BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
TOVARI_EXPORT HWND GetParent(HWND hwnd);
// Makes `parent` (NULL: none) the window's parent and returns the parent it had (NULL for none, and NULL with
// ERROR_INVALID_WINDOW_HANDLE when either handle names no window of this process, ERROR_INVALID_PARAMETER when
// the parent is the window itself or one of its children). The position stays in the new parent's coordinates.
TOVARI_EXPORT HWND SetParent(HWND hwnd, HWND parent);
// Calls `callback` for every child of `parent`, each child before its own children, until it answers FALSE.
// The children are listed first, so the callback may create or destroy windows. FALSE with
// ERROR_INVALID_WINDOW_HANDLE for no window of this process, else TRUE.
TOVARI_EXPORT BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam);
TOVARI_EXPORT BOOL IsWindowVisible(HWND hwnd);
TOVARI_EXPORT DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD process_id);
}

// What shows a window on screen: the Qt bridge implements it over a QWidget (see QtBridge.h). Geometry and
// visibility calls come on the window's own thread; invalidate() may come from any thread.
class WindowSurface {
public:
    virtual ~WindowSurface() = default;
    // In the parent's client coordinates.
    virtual void setGeometry(const RECT& rect) = 0;
    virtual RECT geometry() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    virtual void invalidate(const RECT* rect) = 0;
};

// Backs the window by `surface` (null detaches it); the window takes the surface's geometry and visibility.
// FALSE with ERROR_INVALID_WINDOW_HANDLE for no window of this process.
TOVARI_EXPORT BOOL SetWindowSurface(HWND hwnd, std::shared_ptr<WindowSurface> surface);
TOVARI_EXPORT std::shared_ptr<WindowSurface> GetWindowSurface(HWND hwnd);

// A window's retained surface: 32-bit 0xFFRRGGBB pixels of the whole window, non-client part included, kept
// across paints and resizes. `stride` counts pixels; `client` is the client area in the surface.
struct WindowPixels {
    uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    ptrdiff_t stride = 0;
    RECT client{};
};

// The window's surface as it is now (made on first use, replaced by a resize: ask again after one). On the
// window's own thread. False for no window of this process, a message-only window or an empty one.
TOVARI_EXPORT bool GetWindowPixels(HWND hwnd, WindowPixels* pixels);
// Drawing changed these pixels (window coordinates): the window's widget shows them. On the window's thread.
TOVARI_EXPORT void WindowPixelsChanged(HWND hwnd, const RECT& window_rect);

// A window's back buffer: the last picture drawn for the window off its own thread (a video renderer's frames),
// kept with the window for its surface to show, stretched over the client area, whenever it repaints.
// Top-down rows of `width` 32-bit B, G, R, A pixels without padding.
struct WindowBackBuffer {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Replaces the window's back buffer (null removes it), then asks its surface to repaint; any thread. The buffer
// is shared read-only from then on, so a drawer makes a new one for each picture. FALSE with
// ERROR_INVALID_WINDOW_HANDLE for no window of this process.
TOVARI_EXPORT BOOL SetWindowBackBuffer(HWND hwnd, std::shared_ptr<const WindowBackBuffer> buffer);
// The window's back buffer, or null (none, or no window); any thread.
TOVARI_EXPORT std::shared_ptr<const WindowBackBuffer> GetWindowBackBuffer(HWND hwnd);
