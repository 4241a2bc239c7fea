#include <platform/win32/Errors.h>
#include <platform/win32/KernelObject.h>
#include <platform/win32/Text.h>
#include <platform/win32/Threads.h>
#include <platform/win32/WindowEndpoint.h>
#include <platform/win32/WindowInternal.h>

#include <algorithm>
#include <utility>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

namespace win32 {
namespace {

constexpr int kSlotBits = 10;
constexpr uint32_t kSlotCount = 1u << kSlotBits;

uint32_t HandleNumber(HWND hwnd)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd));
}

// A window handle is the sign extension of its 32-bit number; anything else names no window.
bool IsWindowNumber(HWND hwnd)
{
    const auto value = static_cast<intptr_t>(reinterpret_cast<uintptr_t>(hwnd));
    return hwnd && value == static_cast<int32_t>(value);
}

HWND MakeHandle(uint32_t slot)
{
    const uint32_t number = (static_cast<uint32_t>(getpid()) << kSlotBits) | slot;
    return reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(number)));
}

} // namespace

WindowTable& Table()
{
    static auto* table = new WindowTable;
    return *table;
}

std::shared_ptr<WindowObject> FindLocked(HWND hwnd)
{
    if (!IsWindowOfThisProcess(hwnd))
        return nullptr;
    auto found = Table().windows.find(HandleNumber(hwnd) & (kSlotCount - 1));
    return found == Table().windows.end() ? nullptr : found->second;
}

std::shared_ptr<WindowObject> Find(HWND hwnd)
{
    std::lock_guard guard(Table().lock);
    std::shared_ptr<WindowObject> window = FindLocked(hwnd);
    if (!window)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

RECT GeometryOf(WindowObject& window)
{
    return window.surface ? window.surface->geometry() : window.rect;
}

DWORD ProcessOfWindow(HWND hwnd)
{
    return IsWindowNumber(hwnd) ? HandleNumber(hwnd) >> kSlotBits : 0;
}

bool IsWindowOfThisProcess(HWND hwnd)
{
    return ProcessOfWindow(hwnd) == static_cast<DWORD>(getpid());
}

WindowTarget FindWindowTarget(HWND hwnd)
{
    std::lock_guard guard(Table().lock);
    std::shared_ptr<WindowObject> window = FindLocked(hwnd);
    if (!window)
        return {};
    return WindowTarget{window->proc, window->queue};
}

} // namespace win32

using namespace win32;

ATOM RegisterClassExW(const WNDCLASSEXW* window_class)
{
    if (!window_class || !window_class->lpfnWndProc || !window_class->lpszClassName ||
        !*window_class->lpszClassName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowTable& table = Table();
    std::lock_guard guard(table.lock);
    const std::u16string name = window_class->lpszClassName;
    if (table.classes.count(name)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    const ATOM atom = table.next_atom++;
    table.classes[name] = WindowClass{name,
                                      window_class->lpfnWndProc,
                                      window_class->style,
                                      window_class->hInstance,
                                      window_class->hbrBackground,
                                      window_class->hCursor,
                                      atom};
    return atom;
}

HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    const bool message_only = parent == HWND_MESSAGE;
    if (message_only)
        parent = nullptr;
    else if (parent && !IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto window = std::make_shared<WindowObject>();
    window->queue = MessageQueue::current();
    {
        WindowTable& table = Table();
        std::lock_guard guard(table.lock);
        auto found = class_name ? table.classes.find(class_name) : table.classes.end();
        if (found == table.classes.end()) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        // Slots go round, so a freed handle number comes back only after all others were used.
        uint32_t slot = 0;
        for (uint32_t tried = 0; tried < kSlotCount - 1 && !slot; ++tried) {
            const uint32_t candidate = table.next_slot;
            table.next_slot = candidate % (kSlotCount - 1) + 1;
            if (!table.windows.count(candidate))
                slot = candidate;
        }
        if (!slot) {
            SetLastError(ERROR_TOO_MANY_WINDOWS);
            return nullptr;
        }
        window->hwnd = MakeHandle(slot);
        window->class_name = found->second.name;
        window->proc = found->second.proc;
        window->class_style = found->second.style;
        window->class_background = found->second.background;
        window->class_cursor = found->second.cursor;
        window->message_only = message_only;
        window->instance = instance;
        window->id = reinterpret_cast<LONG_PTR>(menu);
        window->style = style & ~WS_VISIBLE;
        window->ex_style = ex_style;
        window->parent = parent;
        window->rect = RECT{x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y,
                            (x == CW_USEDEFAULT ? 0 : x) + (width == CW_USEDEFAULT ? 0 : width),
                            (y == CW_USEDEFAULT ? 0 : y) + (height == CW_USEDEFAULT ? 0 : height)};
        window->text = window_name ? window_name : u"";
        table.windows[slot] = window;
    }
    // Tools address windows by number; the endpoint answers for this process's windows from now on.
    StartWindowEndpoint();
    const HWND hwnd = window->hwnd;
    CREATESTRUCTW create{param,   instance, menu, parent, window->rect.bottom - window->rect.top,
                         window->rect.right - window->rect.left, window->rect.top, window->rect.left,
                         static_cast<LONG>(style), window_name, class_name, ex_style};
    if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) ||
        SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(hwnd);
        SetLastError(ERROR_GEN_FAILURE);
        return nullptr;
    }
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    SetLastError(ERROR_SUCCESS);
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return FALSE;
    if (window->queue->threadId() != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    {
        std::lock_guard guard(Table().lock);
        if (window->destroying)
            return TRUE;
        window->destroying = true;
    }
    if (window->surface)
        window->surface->setVisible(false);
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        std::lock_guard guard(Table().lock);
        for (const auto& [slot, other] : Table().windows) {
            if (other->parent == hwnd)
                children.push_back(other->hwnd);
        }
    }
    for (HWND child : children)
        DestroyWindow(child);
    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    {
        std::lock_guard guard(Table().lock);
        Table().windows.erase(HandleNumber(hwnd) & (kSlotCount - 1));
    }
    std::lock_guard guard(WaitLock());
    window->queue->dropMessagesForLocked(hwnd);
    return TRUE;
}

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SETTEXT: {
        std::shared_ptr<WindowObject> window = Find(hwnd);
        if (!window)
            return FALSE;
        std::lock_guard guard(Table().lock);
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        window->text = text ? text : u"";
        return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        std::shared_ptr<WindowObject> window = Find(hwnd);
        if (!window)
            return 0;
        std::lock_guard guard(Table().lock);
        if (message == WM_GETTEXTLENGTH)
            return static_cast<LRESULT>(window->text.size());
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        const size_t copied = CodePointCut(window->text, wParam - 1);
        std::copy_n(window->text.data(), copied, buffer);
        buffer[copied] = 0;
        return static_cast<LRESULT>(copied);
    }
    default:
        return 0;
    }
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

BOOL IsWindow(HWND hwnd)
{
    if (IsWindowOfThisProcess(hwnd)) {
        std::lock_guard guard(Table().lock);
        return FindLocked(hwnd) ? TRUE : FALSE;
    }
    return ProcessOfWindow(hwnd) && IsRemoteWindow(hwnd) ? TRUE : FALSE;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return 0;
    std::lock_guard guard(Table().lock);
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(window->parent);
    case GWLP_ID:
        return window->id;
    case GWL_STYLE:
        return static_cast<LONG_PTR>(window->style | (window->visible ? WS_VISIBLE : 0));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(window->ex_style);
    case GWLP_USERDATA:
        return window->user_data;
    default:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return 0;
    std::lock_guard guard(Table().lock);
    LONG_PTR previous = 0;
    switch (index) {
    case GWLP_WNDPROC:
        if (!value) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        previous = reinterpret_cast<LONG_PTR>(window->proc);
        window->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_HINSTANCE:
        previous = reinterpret_cast<LONG_PTR>(window->instance);
        window->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWLP_ID:
        previous = std::exchange(window->id, value);
        break;
    case GWL_STYLE:
        previous = static_cast<LONG_PTR>(window->style | (window->visible ? WS_VISIBLE : 0));
        window->style = static_cast<DWORD>(value) & ~WS_VISIBLE;
        break;
    case GWL_EXSTYLE:
        previous = static_cast<LONG_PTR>(window->ex_style);
        window->ex_style = static_cast<DWORD>(value);
        break;
    case GWLP_USERDATA:
        previous = std::exchange(window->user_data, value);
        break;
    default:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    // A previous value of 0 is a success too; callers tell them apart by the last error.
    SetLastError(ERROR_SUCCESS);
    return previous;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window || !rect) {
        if (window)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard guard(Table().lock);
    const RECT geometry = GeometryOf(*window);
    *rect = RECT{0, 0, geometry.right - geometry.left, geometry.bottom - geometry.top};
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int command)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return FALSE;
    const bool show = command != SW_HIDE && command != SW_MINIMIZE;
    std::shared_ptr<WindowSurface> surface;
    bool was_visible = false;
    {
        std::lock_guard guard(Table().lock);
        surface = window->surface;
        was_visible = surface ? surface->isVisible() : window->visible;
        window->visible = show;
    }
    if (surface)
        surface->setVisible(show);
    if (was_visible != show)
        SendMessageW(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    return was_visible ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int width, int height, UINT flags)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return FALSE;
    std::shared_ptr<WindowSurface> surface;
    RECT rect{};
    {
        std::lock_guard guard(Table().lock);
        surface = window->surface;
        rect = GeometryOf(*window);
        if (!(flags & SWP_NOMOVE)) {
            rect = RECT{x, y, x + rect.right - rect.left, y + rect.bottom - rect.top};
        }
        if (!(flags & SWP_NOSIZE)) {
            rect.right = rect.left + std::max(width, 0);
            rect.bottom = rect.top + std::max(height, 0);
        }
        window->rect = rect;
    }
    if (surface)
        surface->setGeometry(rect);
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, SW_SHOWNA);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL)
{
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return FALSE;
    std::shared_ptr<WindowSurface> surface;
    {
        std::lock_guard guard(Table().lock);
        surface = window->surface;
    }
    if (surface)
        surface->invalidate(rect);
    return TRUE;
}

HWND GetParent(HWND hwnd)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return nullptr;
    std::lock_guard guard(Table().lock);
    return window->parent;
}

HWND SetParent(HWND hwnd, HWND parent)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return nullptr;
    std::lock_guard guard(Table().lock);
    if (parent) {
        // Walking up from the new parent must not meet the window, or the tree would become a loop.
        for (HWND ancestor = parent; ancestor;) {
            if (ancestor == hwnd) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return nullptr;
            }
            std::shared_ptr<WindowObject> above = FindLocked(ancestor);
            if (!above) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            ancestor = above->parent;
        }
    }
    SetLastError(ERROR_SUCCESS);
    return std::exchange(window->parent, parent);
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam)
{
    if (!Find(parent))
        return FALSE;
    std::vector<HWND> listed;
    {
        std::lock_guard guard(Table().lock);
        const auto list_children = [&](auto& self, HWND of) -> void {
            for (const auto& [slot, window] : Table().windows) {
                if (window->parent == of) {
                    listed.push_back(window->hwnd);
                    self(self, window->hwnd);
                }
            }
        };
        list_children(list_children, parent);
    }
    for (HWND child : listed) {
        if (callback && !callback(child, lParam))
            break;
    }
    return TRUE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return FALSE;
    std::lock_guard guard(Table().lock);
    return (window->surface ? window->surface->isVisible() : window->visible) ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD process_id)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return 0;
    if (process_id)
        *process_id = static_cast<DWORD>(getpid());
    return window->queue->threadId();
}

BOOL SetWindowSurface(HWND hwnd, std::shared_ptr<WindowSurface> surface)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return FALSE;
    std::lock_guard guard(Table().lock);
    if (window->surface) {
        window->rect = window->surface->geometry();
        window->visible = window->surface->isVisible();
    }
    window->surface = std::move(surface);
    return TRUE;
}

std::shared_ptr<WindowSurface> GetWindowSurface(HWND hwnd)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return nullptr;
    std::lock_guard guard(Table().lock);
    return window->surface;
}

BOOL SetWindowBackBuffer(HWND hwnd, std::shared_ptr<const WindowBackBuffer> buffer)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return FALSE;
    std::shared_ptr<WindowSurface> surface;
    {
        std::lock_guard guard(Table().lock);
        window->back_buffer = std::move(buffer);
        surface = window->surface;
    }
    if (surface)
        surface->invalidate(nullptr);
    return TRUE;
}

std::shared_ptr<const WindowBackBuffer> GetWindowBackBuffer(HWND hwnd)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return nullptr;
    std::lock_guard guard(Table().lock);
    return window->back_buffer;
}

bool GetWindowPixels(HWND hwnd, WindowPixels* pixels)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window || !pixels)
        return false;
    RECT rect{};
    {
        std::lock_guard guard(Table().lock);
        rect = GeometryOf(*window);
    }
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return false;
    if (window->pixels_width != width || window->pixels_height != height) {
        std::vector<uint32_t> resized(size_t(width) * size_t(height), 0xFF000000u);
        // The pixels that both sizes hold stay.
        for (int y = 0; y < std::min(height, window->pixels_height); ++y)
            std::copy_n(window->pixels.data() + size_t(y) * size_t(window->pixels_width),
                        std::min(width, window->pixels_width), resized.data() + size_t(y) * size_t(width));
        window->pixels = std::move(resized);
        window->pixels_width = width;
        window->pixels_height = height;
    }
    *pixels = WindowPixels{window->pixels.data(), width, height, width, RECT{0, 0, width, height}};
    return true;
}

void WindowPixelsChanged(HWND hwnd, const RECT& window_rect)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return;
    std::shared_ptr<WindowSurface> surface;
    {
        std::lock_guard guard(Table().lock);
        surface = window->surface;
    }
    if (surface)
        surface->invalidate(&window_rect);
}
