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

// The same without the size and the small icon.
struct WNDCLASSW {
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
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr DWORD WS_POPUPWINDOW = 0x80880000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_LEFTSCROLLBAR = 0x00004000;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
constexpr DWORD WS_EX_LAYERED = 0x00080000;
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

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

constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_MAXIMIZE = 3;

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOSENDCHANGING = 0x0400;

// RedrawWindow's flags.
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;

// WM_NCHITTEST's answers.
constexpr LRESULT HTERROR = -2;
constexpr LRESULT HTTRANSPARENT = -1;
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTHSCROLL = 6;
constexpr LRESULT HTVSCROLL = 7;
constexpr LRESULT HTBORDER = 18;

constexpr int GCLP_HBRBACKGROUND = -10;
constexpr int GCLP_HCURSOR = -12;
constexpr int GCL_STYLE = -26;

// WM_WINDOWPOSCHANGING's and WM_WINDOWPOSCHANGED's lParam.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

// WM_NCCALCSIZE's lParam with wParam TRUE: rgrc[0] the new window rectangle, answered with the new client one.
struct NCCALCSIZE_PARAMS {
    RECT rgrc[3];
    WINDOWPOS* lppos;
};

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
TOVARI_EXPORT ATOM RegisterClassW(const WNDCLASSW* window_class);
// Fills `window_class` with what the class was registered with (whatever the instance), its name being the
// name asked for; lets a class be registered again under another name with changes. FALSE with
// ERROR_CLASS_DOES_NOT_EXIST for an unknown name, ERROR_INVALID_PARAMETER for a missing name or record.
TOVARI_EXPORT BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR class_name, WNDCLASSW* window_class);
// The calling thread owns the new window. Sends WM_NCCREATE (FALSE refuses) and WM_CREATE (-1 refuses) with a
// CREATESTRUCTW; a WS_VISIBLE window is then shown. parent HWND_MESSAGE makes a message-only window.
// NULL with ERROR_CANNOT_FIND_WND_CLASS, ERROR_INVALID_WINDOW_HANDLE (bad parent), ERROR_TOO_MANY_WINDOWS.
TOVARI_EXPORT HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y,
                                   int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Only the owning thread destroys a window (ERROR_ACCESS_DENIED otherwise). Sends WM_DESTROY, destroys the
// children, sends WM_NCDESTROY, kills the window's timers and frees the handle; messages still queued for it
// are dropped when they come up.
TOVARI_EXPORT BOOL DestroyWindow(HWND hwnd);
// WM_NCCREATE: TRUE; WM_CLOSE: DestroyWindow; WM_SETTEXT/WM_GETTEXT(LENGTH): the window's text; else 0.
TOVARI_EXPORT LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
TOVARI_EXPORT LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// TRUE for a live window of this or another process.
TOVARI_EXPORT BOOL IsWindow(HWND hwnd);
// A top-level window (message-only windows aside) with that class name and window text, either NULL for any,
// both compared without regard to case: this process's topmost match first, then the first match of the other
// processes of this user that have windows (and this run's $TOVARI_IPC_SUFFIX), in the order of their ids.
// The handle works with the message, show and foreground calls across processes. NULL (last error 0) for
// none. Asks each other process in turn and waits for its answer, up to 5 s each; services no messages.
TOVARI_EXPORT HWND FindWindowW(LPCWSTR class_name, LPCWSTR window_name);
// GWLP_USERDATA, GWLP_WNDPROC (subclassing: returns the previous procedure), GWLP_ID, GWL_STYLE, GWL_EXSTYLE,
// GWLP_HWNDPARENT, GWLP_HINSTANCE. Set returns the previous value. 0 with ERROR_INVALID_WINDOW_HANDLE or
// ERROR_INVALID_INDEX.
TOVARI_EXPORT LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
TOVARI_EXPORT LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
// (0, 0, width, height) of the window's client area.
TOVARI_EXPORT BOOL GetClientRect(HWND hwnd, LPRECT rect);
// The window's rectangle in screen coordinates (a top-level window's frame from the window manager excluded).
TOVARI_EXPORT BOOL GetWindowRect(HWND hwnd, LPRECT rect);
TOVARI_EXPORT BOOL ClientToScreen(HWND hwnd, LPPOINT point);
TOVARI_EXPORT BOOL ScreenToClient(HWND hwnd, LPPOINT point);
// Maps points from one window's client coordinates to another's (NULL: the screen); returns the offset, x in the
// low word and y in the high word.
TOVARI_EXPORT int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
// The deepest shown window under the screen point (disabled children and layered transparent windows
// excepted), NULL for none.
TOVARI_EXPORT HWND WindowFromPoint(POINT point);
// A disabled window gets no input; disabling the focus window takes the focus away. Returns whether the window
// was disabled before. WM_ENABLE tells the window.
TOVARI_EXPORT BOOL EnableWindow(HWND hwnd, BOOL enable);
TOVARI_EXPORT BOOL IsWindowEnabled(HWND hwnd);
// The class's background brush, cursor or style.
TOVARI_EXPORT ULONG_PTR GetClassLongPtrW(HWND hwnd, int index);
// Adds to the update region (rect NULL: the whole client area); the window gets WM_PAINT when its thread's queue
// holds nothing else. Any thread.
TOVARI_EXPORT BOOL ValidateRect(HWND hwnd, const RECT* rect);
// The update region's bounds (client coordinates); FALSE when it is empty. `erase` erases now if asked.
TOVARI_EXPORT BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
// Sends WM_PAINT at once when the window has something to paint.
TOVARI_EXPORT BOOL UpdateWindow(HWND hwnd);
// Returns whether the window was visible before.
TOVARI_EXPORT BOOL ShowWindow(HWND hwnd, int command);
// Position in the parent's client coordinates; `insert_after` HWND_TOP, HWND_BOTTOM, HWND_TOPMOST,
// HWND_NOTOPMOST or a sibling to go under. Sends WM_WINDOWPOSCHANGING (the procedure may change the position),
// WM_NCCALCSIZE on a new size, WM_WINDOWPOSCHANGED (whose default sends WM_MOVE and WM_SIZE). A new size keeps
// the pixels and invalidates the new strips, or all of the client area with CS_HREDRAW or CS_VREDRAW.
TOVARI_EXPORT BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int width, int height, UINT flags);
TOVARI_EXPORT BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
// Adds the rectangle (client coordinates; NULL: the whole client area) to the window's update region and asks
// for the background to be erased when `erase` is set. Any thread.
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
// TRUE while the desktop shows the window minimised (its surface says so); FALSE for a window of another process.
TOVARI_EXPORT BOOL IsIconic(HWND hwnd);
TOVARI_EXPORT DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD process_id);
}

// What shows a window on screen: the Qt bridge implements it over a QWidget (see platform/qt/QtBridge.h).
// Geometry and visibility calls come on the window's own thread; invalidate() may come from any thread.
class WindowSurface {
public:
    virtual ~WindowSurface() = default;
    // In the parent's client coordinates.
    virtual void setGeometry(const RECT& rect) = 0;
    virtual RECT geometry() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    virtual bool isMinimized() const { return false; }
    // Shows the window's pixels again (rect in window coordinates; NULL: all of them). Any thread.
    virtual void invalidate(const RECT* rect) = 0;
    // ShowWindow's command (minimise, maximise, restore, show without activating); by default shown or hidden.
    virtual void showCommand(int command)
    {
        setVisible(command != SW_HIDE && command != SW_MINIMIZE && command != SW_SHOWMINIMIZED &&
                   command != SW_SHOWMINNOACTIVE);
    }
    // Puts the surface above its siblings (SetWindowPos restacks by raising each sibling, bottom first).
    virtual void raise() {}
    // A top-level window asks the desktop for the input focus.
    virtual void activate() {}
    virtual void setTopmost(bool) {}
    // Moving by the caption (WM_SYSCOMMAND SC_MOVE): the window manager takes over the mouse.
    virtual void startSystemMove() {}
    // The window's shape changed (GetWindowShape) or its layering (GetWindowLayering).
    virtual void shapeChanged() {}
    virtual void layeringChanged() {}
    // The window's scroll bars changed (see ScrollBars.h), or where they go.
    virtual void scrollBarsChanged() {}
    // The window's parent or its WS_CHILD style changed (SetParent, SetWindowLongPtrW): `inside` (a child, or a
    // window given its parent by SetParent) lies in its parent's surface, any other stands on its own. On the
    // window's own thread.
    virtual void placeChanged(bool /*inside*/) {}
    // The picture the desktop shows for a top-level window (task bar, switcher): encoded pictures (PNG, BMP ...)
    // of one drawing at several sizes; none clears it. Pictures that do not decode are left out.
    virtual void setIcon(const std::vector<std::vector<uint8_t>>&) {}
};

// Gives the window its desktop icon (see WindowSurface::setIcon). FALSE with ERROR_INVALID_WINDOW_HANDLE for no
// window of this process; TRUE, changing nothing, for a window nothing shows.
TOVARI_EXPORT BOOL SetWindowIconPictures(HWND hwnd, const std::vector<std::vector<uint8_t>>& pictures);

// How a layered window (WS_EX_LAYERED) blends with what lies under it: one alpha for all of it and a colour
// key, or the alpha of each of its pixels (UpdateLayeredWindow).
struct WindowLayering {
    bool perPixelAlpha = false;
    BYTE alpha = 255;
    bool colorKeyed = false;
    COLORREF colorKey = 0;
};
TOVARI_EXPORT BOOL SetWindowLayering(HWND hwnd, const WindowLayering& layering);
TOVARI_EXPORT bool GetWindowLayering(HWND hwnd, WindowLayering* layering);

namespace win32 {
class Region;
}

// The update region in the window layer's own terms, for the canvas (RedrawWindow, InvalidateRgn, BeginPaint).
// `area` in client coordinates, null for the whole client area; `flags` RDW_*. Any thread but for
// RDW_UPDATENOW and RDW_ERASENOW, which paint on the window's thread. FALSE with ERROR_INVALID_WINDOW_HANDLE.
TOVARI_EXPORT BOOL RedrawWindowArea(HWND hwnd, const win32::Region* area, UINT flags);
// BeginPaint's first step: hands over the update region (client coordinates) and whether the background and
// the frame are to be drawn, and validates the window. FALSE for no window.
TOVARI_EXPORT BOOL TakeUpdateRegion(HWND hwnd, win32::Region* update, bool* erase, bool* frame);
TOVARI_EXPORT BOOL GetUpdateRegion(HWND hwnd, win32::Region* update);
// The window's shape in window coordinates (SetWindowRgn); null or an absent shape: its whole rectangle.
TOVARI_EXPORT BOOL SetWindowShape(HWND hwnd, const win32::Region* shape);
TOVARI_EXPORT bool GetWindowShape(HWND hwnd, win32::Region* shape);

// What DefWindowProcW does about painting (WM_PAINT, WM_ERASEBKGND, WM_NCPAINT, WM_PRINTCLIENT) and the
// non-client frame; the canvas installs it when it loads, since only it can draw. Without it those messages
// only validate.
using DefaultPaintProc = LRESULT (*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
TOVARI_EXPORT void SetDefaultPaintProc(DefaultPaintProc proc);

// Backs the window by `surface` (null detaches it); the window takes the surface's geometry and visibility.
// FALSE with ERROR_INVALID_WINDOW_HANDLE for no window of this process.
TOVARI_EXPORT BOOL SetWindowSurface(HWND hwnd, std::shared_ptr<WindowSurface> surface);
TOVARI_EXPORT std::shared_ptr<WindowSurface> GetWindowSurface(HWND hwnd);

// Makes the surface of each new window of the calling thread (not message-only ones): the Qt bridge's widgets
// on the GUI thread. Called inside CreateWindowExW before WM_NCCREATE; a null answer leaves the window without.
using WindowSurfaceFactory = std::shared_ptr<WindowSurface> (*)(HWND hwnd, const CREATESTRUCTW& create);
TOVARI_EXPORT void SetWindowSurfaceFactory(WindowSurfaceFactory factory);

struct WindowBackBuffer;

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
// A copy of the client area's pixels as they are now, or null; on the window's thread. For tests and grabs.
TOVARI_EXPORT std::shared_ptr<const WindowBackBuffer> CopyWindowClientPixels(HWND hwnd);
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
