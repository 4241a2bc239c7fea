/*
 * Keeps the windows of this process in one locked table and implements the window calls on it,
 * from class registration through creation and messages to destruction. A handle carries its
 * process ID and a table slot, so a lookup can tell a local window from a foreign one before it
 * touches the table. Most calls fetch a shared pointer with Find and then take the table's lock
 * again to read or change fields. Messages are sent with that lock released, since window
 * procedures call back into these functions. Where a window has a surface, its geometry and
 * visibility come from there, otherwise from the record.
 */
#include <platform/win32/Errors.h>
#include <platform/win32/Input.h>
#include <platform/win32/KernelObject.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Text.h>
#include <platform/win32/Threads.h>
#include <platform/win32/WindowEndpoint.h>
#include <platform/win32/WindowInternal.h>
#include <platform/win32/WindowText.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace win32 {
namespace {

// The low 10 bits of a handle number are the slot, the upper 22 the process ID. Linux process IDs
// stay below 2^22, so they fit.
constexpr int kSlotBits = 10;
// 1024, so kSlotCount - 1 doubles as the mask that takes the slot out of a handle number. Slot 0
// is never given out, which leaves 1023 windows per process.
constexpr uint32_t kSlotCount = 1u << kSlotBits;

// Drops the upper 32 bits, which loses nothing only for handles that pass IsWindowNumber.
uint32_t HandleNumber(HWND hwnd)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd));
}

// A window handle is the sign extension of its 32-bit number; anything else names no window.
bool IsWindowNumber(HWND hwnd)
{
    // The signed comparison demands that the upper half repeats bit 31: 0xFFFFFFFF80000403 passes,
    // 0x0000000080000403 does not.
    const auto value = static_cast<intptr_t>(reinterpret_cast<uintptr_t>(hwnd));
    return hwnd && value == static_cast<int32_t>(value);
}

// Process 5 and slot 3 give 5 * 1024 + 3 = 5123. From process ID 2^21 on, bit 31 is set, and the
// cast through int32_t extends the sign as IsWindowNumber requires.
HWND MakeHandle(uint32_t slot)
{
    const uint32_t number = (static_cast<uint32_t>(GetCurrentProcessId()) << kSlotBits) | slot;
    return reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(number)));
}

} // namespace

WindowTable& Table()
{
    // Allocated on first use and never freed, so the table stays valid for threads and static
    // destructors that still run at exit.
    static auto* table = new WindowTable;
    return *table;
}

// The caller holds the table's lock. The process check comes first because the slot bits of a
// foreign handle could match a local window. The last error is left alone.
std::shared_ptr<WindowObject> FindLocked(HWND hwnd)
{
    if (!IsWindowOfThisProcess(hwnd))
        return nullptr;
    auto found = Table().windows.find(HandleNumber(hwnd) & (kSlotCount - 1));
    return found == Table().windows.end() ? nullptr : found->second;
}

// Sets the last error when there is no such window. The returned pointer keeps the object alive
// even after DestroyWindow takes it out of the table, but the lock is released on return, so
// callers lock again to use guarded fields.
std::shared_ptr<WindowObject> Find(HWND hwnd)
{
    std::lock_guard guard(Table().lock);
    std::shared_ptr<WindowObject> window = FindLocked(hwnd);
    if (!window)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

// The surface knows the real place; the stored rect counts only while there is none.
// SetWindowSurface refreshes the rect when it replaces a surface. Callers in this file hold the
// table's lock.
RECT GeometryOf(WindowObject& window)
{
    return window.surface ? window.surface->geometry() : window.rect;
}

// Undoes MakeHandle: 5123 >> 10 is 5. NULL and malformed handles give 0.
DWORD ProcessOfWindow(HWND hwnd)
{
    return IsWindowNumber(hwnd) ? HandleNumber(hwnd) >> kSlotBits : 0;
}

// Looks at the number alone; the slot it names may be empty.
bool IsWindowOfThisProcess(HWND hwnd)
{
    return ProcessOfWindow(hwnd) == GetCurrentProcessId();
}

// A null name matches every window, and letter case is ignored. Of several matches the one with
// the largest z is returned.
HWND FindTopLevelWindowOfThisProcess(const std::u16string* class_name, const std::u16string* window_name)
{
    std::lock_guard guard(Table().lock);
    const WindowObject* found = nullptr;
    for (const auto& [slot, window] : Table().windows) {
        // A window stays in the table until the end of DestroyWindow, so one on its way out has to
        // be skipped here.
        if (window->message_only || window->destroying || (window->style & WS_CHILD))
            continue;
        if (class_name && _wcsicmp(window->class_name.c_str(), class_name->c_str()) != 0)
            continue;
        if (window_name && _wcsicmp(window->text.c_str(), window_name->c_str()) != 0)
            continue;
        if (!found || window->z > found->z)
            found = window.get();
    }
    return found ? found->hwnd : nullptr;
}

// Copies the procedure and the queue under the lock, so the caller can use both after it is
// released. An unknown window gives an empty target and no last error; TimerQueue, for one, sets
// its own.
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

namespace {
// Atomic because windows may be created on one thread while another sets the factory. With
// nullptr, windows are created without a surface.
std::atomic<WindowSurfaceFactory> s_surfaceFactory{nullptr};
}

// Windows that already exist keep the surface they have.
void SetWindowSurfaceFactory(WindowSurfaceFactory factory)
{
    s_surfaceFactory = factory;
}

// The buffer size counts the terminator, the result does not. A missing or empty buffer gets
// nothing written, not even the terminator.
LRESULT AnswerGetText(std::u16string_view text, WPARAM buffer_size, LPARAM buffer)
{
    auto* out = reinterpret_cast<LPWSTR>(buffer);
    if (!out || buffer_size == 0)
        return 0;
    // The limit is one less than the buffer, 4 units for a buffer of 5, which leaves room for the
    // terminator.
    const size_t copied = CodePointCut(text, buffer_size - 1);
    std::copy_n(text.data(), copied, out);
    out[copied] = 0;
    return static_cast<LRESULT>(copied);
}

// Answers from the class values copied into the window at creation. A result of 0 can be a real
// value, such as a class without a brush, or a failure with the last error set.
ULONG_PTR GetClassLongPtrW(HWND hwnd, int index)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return 0;
    std::lock_guard guard(Table().lock);
    switch (index) {
    case GCLP_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(window->class_background);
    case GCLP_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(window->class_cursor);
    case GCL_STYLE:
        return window->class_style;
    default:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

// The name alone identifies a class; the instance is stored but does not separate two classes of
// the same name. The extra byte counts, the icons and the menu name are not kept.
ATOM RegisterClassExW(const WNDCLASSEXW* window_class)
{
    // The pointers are tested before the first character is read, so a null name and an empty one
    // both end here.
    if (!window_class || !window_class->lpfnWndProc || !window_class->lpszClassName || !*window_class->lpszClassName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowTable& table = Table();
    std::lock_guard guard(table.lock);
    // The table owns its copy of the name; the caller's string may go away after the call.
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

ATOM RegisterClassW(const WNDCLASSW* window_class)
{
    // Tested here because the fields are read below, before RegisterClassExW could look at them.
    if (!window_class) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Positional, in the field order of WNDCLASSEXW; the final nullptr is the small icon, which
    // WNDCLASSW does not have.
    const WNDCLASSEXW extended{sizeof(WNDCLASSEXW),        window_class->style,         window_class->lpfnWndProc,
                               window_class->cbClsExtra,   window_class->cbWndExtra,    window_class->hInstance,
                               window_class->hIcon,        window_class->hCursor,       window_class->hbrBackground,
                               window_class->lpszMenuName, window_class->lpszClassName, nullptr};
    return RegisterClassExW(&extended);
}

// The instance is ignored. Fields the table does not hold come back as 0 or null, and the class
// name in the result is the caller's own pointer, valid only as long as that string.
BOOL GetClassInfoW(HINSTANCE, LPCWSTR class_name, WNDCLASSW* window_class)
{
    if (!class_name || !window_class) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WindowTable& table = Table();
    std::lock_guard guard(table.lock);
    const auto found = table.classes.find(class_name);
    if (found == table.classes.end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    const WindowClass& known = found->second;
    *window_class = WNDCLASSW{known.style,  known.proc,       0,       0,         known.instance, nullptr,
                              known.cursor, known.background, nullptr, class_name};
    return TRUE;
}

// The steps run in a fixed order: table entry, surface, WM_NCCREATE, client area, WM_CREATE,
// WM_SIZE and WM_MOVE, then showing. Either creation message can refuse the window, which is then
// destroyed again and NULL returned.
HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    // HWND_MESSAGE is a marker and not a window, so it becomes a flag before the parent is checked
    // and stored.
    const bool message_only = parent == HWND_MESSAGE;
    if (message_only)
        parent = nullptr;
    else if (parent && !IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto window = std::make_shared<WindowObject>();
    // The window belongs to the calling thread from now on; DestroyWindow refuses any other
    // thread.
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
        // Slot 0 doubles as "none found yet". After 1023 tries every slot has been seen once and
        // the table is full.
        for (uint32_t tried = 0; tried < kSlotCount - 1 && !slot; ++tried) {
            const uint32_t candidate = table.next_slot;
            // Cycles through 1 to 1023: 1 leads to 2, 1022 to 1023, and 1023 back to 1.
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
        // The style never stores WS_VISIBLE, because visibility is kept apart; GetWindowLongPtrW
        // adds the bit to its answer. The caller's wish to show the window is honoured at the end.
        window->style = style & ~WS_VISIBLE;
        window->ex_style = ex_style;
        window->parent = parent;
        // Each CW_USEDEFAULT counts as 0, and right and bottom are position plus size: a default x
        // with width 300 gives left 0 and right 300.
        window->rect = RECT{x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y,
                            (x == CW_USEDEFAULT ? 0 : x) + (width == CW_USEDEFAULT ? 0 : width),
                            (y == CW_USEDEFAULT ? 0 : y) + (height == CW_USEDEFAULT ? 0 : height)};
        window->text = window_name ? window_name : u"";
        window->z = table.next_z++;
        // From here the handle resolves, which the messages below need, since a window procedure
        // calls back with it.
        table.windows[slot] = window;
    }
    // Tools address windows by number; the endpoint answers for this process's windows from now on.
    StartWindowEndpoint();
    const HWND hwnd = window->hwnd;
    // Positional as well: height comes before width and y before x. The style is the one passed
    // in, with WS_VISIBLE still in it.
    CREATESTRUCTW create{param,
                         instance,
                         menu,
                         parent,
                         window->rect.bottom - window->rect.top,
                         window->rect.right - window->rect.left,
                         window->rect.top,
                         window->rect.left,
                         static_cast<LONG>(style),
                         window_name,
                         class_name,
                         ex_style};
    // The factory is loaded once, so the pointer tested is the pointer called even if another
    // thread changes it. The surface is attached before the first message, so handlers already
    // find it.
    if (const WindowSurfaceFactory factory = s_surfaceFactory.load(); factory && !message_only) {
        if (std::shared_ptr<WindowSurface> surface = factory(hwnd, create))
            SetWindowSurface(hwnd, std::move(surface));
    }
    // Zero refuses the window. The last error is set after DestroyWindow, whose handlers may
    // change it.
    if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        DestroyWindow(hwnd);
        SetLastError(ERROR_GEN_FAILURE);
        return nullptr;
    }
    // A message-only window has no frame, no client area and no place.
    if (!message_only) {
        RecalculateClient(hwnd);
        if (std::shared_ptr<WindowSurface> surface = GetWindowSurface(hwnd))
            surface->scrollBarsChanged();
    }
    // Here -1 refuses and 0 accepts, so the 0 that DefWindowProcW returns for WM_CREATE lets
    // creation go on.
    if (SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(hwnd);
        SetLastError(ERROR_GEN_FAILURE);
        return nullptr;
    }
    // The WM_CREATE handler may have destroyed the window, hence the second look at the handle.
    if (!message_only && IsWindow(hwnd)) {
        RECT client{};
        GetClientRect(hwnd, &client);
        // Width goes in the low word and height in the high one; the client rectangle starts at
        // 0,0, so right and bottom are the size.
        SendMessageW(hwnd, WM_SIZE, 0, MAKELONG(client.right, client.bottom));
        SendMessageW(hwnd, WM_MOVE, 0, MAKELONG(create.x, create.y));
    }
    // Tests the argument, because the stored style has lost the bit.
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    SetLastError(ERROR_SUCCESS);
    return hwnd;
}

// The handle keeps working through WM_DESTROY, the destruction of the children and WM_NCDESTROY,
// and is freed only after them. Children go between the two messages, each through its own full
// DestroyWindow.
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
        // A repeated call, for instance from the window's own WM_DESTROY handler, succeeds without
        // sending the messages twice. Test and mark share one hold of the lock.
        if (window->destroying)
            return TRUE;
        window->destroying = true;
    }
    if (window->surface)
        window->surface->setVisible(false);
    ForgetWindowInput(hwnd);
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    // Gathered after WM_DESTROY, so children its handler already destroyed are not listed. A
    // separate list is needed because destroying a child erases from the table being walked.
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
        // The local shared pointer still holds the object, which the queue access below relies on.
        Table().windows.erase(HandleNumber(hwnd) & (kSlotCount - 1));
    }
    // The queue has its own lock, taken once the table's is released. Leftover messages must go,
    // because a later window in the same slot gets the same handle number and would receive them.
    std::lock_guard guard(WaitLock());
    window->queue->dropMessagesForLocked(hwnd);
    return TRUE;
}

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        // CreateWindowExW takes 0 as a refusal, so the default has to be nonzero.
        return TRUE;
    case WM_CLOSE:
        // Closing destroys unless the window's procedure handles WM_CLOSE itself, for example to
        // ask first.
        DestroyWindow(hwnd);
        return 0;
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_NCPAINT:
    case WM_PRINTCLIENT:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        return CallDefaultPaint(hwnd, message, wParam, lParam);
    case WM_ACTIVATE:
        DefaultActivate(hwnd, wParam);
        return 0;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_MOUSEWHEEL:
    case WM_MOUSEACTIVATE:
    case WM_SETCURSOR: {
        // The wheel goes on to the parent; activation and the cursor ask the parent first.
        const HWND parent = (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr;
        // A parent that also ends up here passes the wheel on in turn, so it climbs until a
        // procedure handles it or a window that is no child is reached.
        if (message == WM_MOUSEWHEEL)
            return parent ? SendMessageW(parent, message, wParam, lParam) : 0;
        if (parent) {
            // A nonzero answer from the parent is final; 0 leaves the decision to this window.
            if (const LRESULT answer = SendMessageW(parent, message, wParam, lParam))
                return answer;
        }
        if (message == WM_MOUSEACTIVATE)
            return MA_ACTIVATE;
        // The low word is the hit-test code. The class cursor applies to the client area only.
        if (LOWORD(lParam) == HTCLIENT) {
            if (const auto cursor = reinterpret_cast<HCURSOR>(GetClassLongPtrW(hwnd, GCLP_HCURSOR))) {
                SetCursor(cursor);
                return TRUE;
            }
        }
        if (!parent)
            SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        return FALSE;
    }
    case WM_NCLBUTTONDOWN:
        if (wParam == static_cast<WPARAM>(HTCAPTION))
            SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
        return 0;
    // Bit 29 of lParam tells that Alt is down.
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the window the focused control lies in, never the control itself. Posted, so the
        // close question comes once the key's handlers are done with the control.
        if (wParam == VK_F4 && (lParam & (LPARAM(1) << 29)))
            PostMessageW(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND: {
        std::shared_ptr<WindowSurface> surface = GetWindowSurface(hwnd);
        // The low four bits may carry extra data, such as the HTCAPTION added above, so they are
        // masked off before comparing.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            // Sent as WM_CLOSE and not destroyed directly, which lets the procedure refuse.
            SendMessageW(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            break;
        case SC_MOVE:
            if (surface)
                surface->startSystemMove();
            break;
        default:
            break;
        }
        return 0;
    }
    // Replaces the window rectangle in place by the client rectangle. The styles are copied under
    // the lock and the calculation runs without it.
    case WM_NCCALCSIZE: {
        std::shared_ptr<WindowObject> window = Find(hwnd);
        if (!window || !lParam)
            return 0;
        DWORD style = 0;
        DWORD ex_style = 0;
        bool child = false;
        {
            std::lock_guard guard(Table().lock);
            style = window->style;
            ex_style = window->ex_style;
            child = window->parent != nullptr && (style & WS_CHILD);
        }
        // With a nonzero wParam, lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the
        // one to change; otherwise it points to a plain RECT.
        RECT* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
        *rect = DefaultClientRect(*rect, style, ex_style, child);
        return 0;
    }
    case WM_NCHITTEST: {
        std::shared_ptr<WindowObject> window = Find(hwnd);
        if (!window)
            return HTNOWHERE;
        std::lock_guard guard(Table().lock);
        const POINT origin = ScreenOriginLocked(*window);
        const RECT place = GeometryOf(*window);
        // Turns screen coordinates into window ones: a mouse at 250 over a window starting at 200
        // gives 50. The right and bottom edges are exclusive, so a width of 100 accepts 0 to 99.
        const int x = GET_X_LPARAM(lParam) - origin.x;
        const int y = GET_Y_LPARAM(lParam) - origin.y;
        if (x < 0 || y < 0 || x >= place.right - place.left || y >= place.bottom - place.top)
            return HTNOWHERE;
        const RECT client = ClientOf(*window);
        if (x >= client.left && x < client.right && y >= client.top && y < client.bottom)
            return HTCLIENT;
        // Each bar is the strip beside the client area, no longer than the client edge it follows.
        // The corner where both would meet fails both tests and counts as border.
        if ((window->style & WS_VSCROLL) && x >= client.right && y >= client.top && y < client.bottom)
            return HTVSCROLL;
        if ((window->style & WS_HSCROLL) && y >= client.bottom && x >= client.left && x < client.right)
            return HTHSCROLL;
        return HTBORDER;
    }
    // WM_MOVE and WM_SIZE arise here, so a procedure that keeps this message to itself does not
    // get them from this step. WM_SIZE carries the client size, not the window's.
    case WM_WINDOWPOSCHANGED: {
        const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
        RECT client{};
        if (!position || !GetClientRect(hwnd, &client))
            return 0;
        if (!(position->flags & SWP_NOMOVE))
            SendMessageW(hwnd, WM_MOVE, 0, MAKELONG(position->x, position->y));
        if (!(position->flags & SWP_NOSIZE))
            SendMessageW(hwnd, WM_SIZE, 0, MAKELONG(client.right, client.bottom));
        return 0;
    }
    case WM_SETTEXT: {
        std::shared_ptr<WindowObject> window = Find(hwnd);
        if (!window)
            return FALSE;
        std::lock_guard guard(Table().lock);
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        // A null text empties the title; otherwise the characters are copied.
        window->text = text ? text : u"";
        return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        std::shared_ptr<WindowObject> window = Find(hwnd);
        if (!window)
            return 0;
        // Held while the text is copied out, so a WM_SETTEXT on another thread cannot change it
        // midway.
        std::lock_guard guard(Table().lock);
        if (message == WM_GETTEXTLENGTH)
            return static_cast<LRESULT>(window->text.size());
        return AnswerGetText(window->text, wParam, lParam);
    }
    default:
        return 0;
    }
}

// Calls the procedure directly on the current thread. Subclassing code passes the earlier
// procedure that SetWindowLongPtrW returned.
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// Searches this process first and asks others only if nothing matches.
HWND FindWindowW(LPCWSTR class_name, LPCWSTR window_name)
{
    // The optional keeps a null name, which matches all, apart from an empty one, which matches
    // only empty text.
    const std::optional<std::u16string> wanted_class =
        class_name ? std::optional<std::u16string>(class_name) : std::nullopt;
    const std::optional<std::u16string> wanted_name =
        window_name ? std::optional<std::u16string>(window_name) : std::nullopt;
    const std::u16string* by_class = wanted_class ? &*wanted_class : nullptr;
    const std::u16string* by_name = wanted_name ? &*wanted_name : nullptr;
    if (const HWND own = FindTopLevelWindowOfThisProcess(by_class, by_name)) {
        SetLastError(ERROR_SUCCESS);
        return own;
    }
    return FindRemoteWindow(by_class, by_name);
}

// Unlike Find, a failed local lookup leaves the last error alone. A window being destroyed still
// counts until it leaves the table.
BOOL IsWindow(HWND hwnd)
{
    if (IsWindowOfThisProcess(hwnd)) {
        std::lock_guard guard(Table().lock);
        return FindLocked(hwnd) ? TRUE : FALSE;
    }
    // Process 0 marks NULL and malformed handles, which are turned away before any other process
    // is asked.
    return ProcessOfWindow(hwnd) && IsRemoteWindow(hwnd) ? TRUE : FALSE;
}

// A result of 0 may be a stored value or a failure; on success the last error is not reset.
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

namespace {

// A window's surface follows a new parent or a change between child and top-level window, as the desktop moves
// the window there. Only the window's own thread may touch its surface; the table's lock is not held.
void PlaceChanged(const WindowObject& window, bool inside)
{
    if (window.surface && window.queue->threadId() == GetCurrentThreadId())
        window.surface->placeChanged(inside);
}

} // namespace

// Returns the value that was replaced. An unknown index or a null procedure changes nothing.
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return 0;
    std::unique_lock guard(Table().lock);
    LONG_PTR previous = 0;
    switch (index) {
    case GWLP_WNDPROC:
        // Messages would have no procedure to go to.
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
    case GWL_STYLE: {
        previous = static_cast<LONG_PTR>(window->style | (window->visible ? WS_VISIBLE : 0));
        // The XOR leaves the bits that differ, so this is true only if WS_CHILD is switched on or
        // off.
        const bool place_changed = ((window->style ^ static_cast<DWORD>(value)) & WS_CHILD) != 0;
        // WS_VISIBLE in the new value is dropped; visibility does not change through this call.
        window->style = static_cast<DWORD>(value) & ~WS_VISIBLE;
        if (place_changed) {
            // Worked out before unlocking, because both fields are guarded. A window placed by
            // SetParent stays inside even without WS_CHILD.
            const bool inside = window->adopted || (window->style & WS_CHILD) != 0;
            guard.unlock();
            PlaceChanged(*window, inside);
        }
        break;
    }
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

// NULL means either no parent or no such window; only the second sets the last error. The parent
// of a message-only window reads as NULL.
HWND GetParent(HWND hwnd)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return nullptr;
    std::lock_guard guard(Table().lock);
    return window->parent;
}

// A null parent detaches the window. The WS_CHILD style is left as it is. The lock is held from
// the check to the change, so no other thread can alter the chain in between.
HWND SetParent(HWND hwnd, HWND parent)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return nullptr;
    std::unique_lock guard(Table().lock);
    if (parent) {
        // Walking up from the new parent must not meet the window, or the tree would become a loop.
        for (HWND ancestor = parent; ancestor;) {
            // If A is the parent of B, SetParent(A, B) starts at B, reaches A and is refused. A
            // window as its own parent fails on the first step.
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
    const HWND previous = std::exchange(window->parent, parent);
    // Marks a parent given here, as opposed to one given at creation.
    window->adopted = parent != nullptr;
    const bool inside = window->adopted || (window->style & WS_CHILD) != 0;
    guard.unlock();
    // The surface is told after unlocking, and only if the parent really changed.
    if (previous != parent)
        PlaceChanged(*window, inside);
    SetLastError(ERROR_SUCCESS);
    return previous;
}

// Collects all descendants first and calls back with the lock released, so a callback may create
// or destroy windows. A handle may therefore be gone when its turn comes. The result is TRUE even
// if the callback stops early.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam)
{
    if (!Find(parent))
        return FALSE;
    std::vector<HWND> listed;
    {
        std::lock_guard guard(Table().lock);
        // Takes itself as a parameter because a lambda cannot name itself. Each child is followed
        // by its own descendants. The recursion ends because SetParent refuses loops.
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

BOOL IsIconic(HWND hwnd)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return FALSE;
    std::lock_guard guard(Table().lock);
    // A window without a surface never counts as minimized.
    return window->surface && window->surface->isMinimized() ? TRUE : FALSE;
}

// Knows only this process's windows; for others it returns 0 and leaves process_id untouched.
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD process_id)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return 0;
    if (process_id)
        *process_id = GetCurrentProcessId();
    return window->queue->threadId();
}

// Passing null removes the surface, and the window goes on with its stored rect and visibility.
BOOL SetWindowSurface(HWND hwnd, std::shared_ptr<WindowSurface> surface)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return FALSE;
    std::lock_guard guard(Table().lock);
    // The old surface's last state has to be saved before it is replaced, or the window would fall
    // back to outdated values.
    if (window->surface) {
        window->rect = window->surface->geometry();
        window->visible = window->surface->isVisible();
    }
    window->surface = std::move(surface);
    return TRUE;
}

// The caller shares ownership, so the surface outlives a replacement while it is being used
// outside the lock.
std::shared_ptr<WindowSurface> GetWindowSurface(HWND hwnd)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return nullptr;
    std::lock_guard guard(Table().lock);
    return window->surface;
}

// Without a surface the call succeeds and the pictures are not kept.
BOOL SetWindowIconPictures(HWND hwnd, const std::vector<std::vector<uint8_t>>& pictures)
{
    if (!Find(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (const std::shared_ptr<WindowSurface> surface = GetWindowSurface(hwnd))
        surface->setIcon(pictures);
    return TRUE;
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
    // Called after unlocking; the null rectangle asks for the whole window.
    if (surface)
        surface->invalidate(nullptr);
    return TRUE;
}

// The caller's share keeps this picture alive when SetWindowBackBuffer puts another in its place.
std::shared_ptr<const WindowBackBuffer> GetWindowBackBuffer(HWND hwnd)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return nullptr;
    std::lock_guard guard(Table().lock);
    return window->back_buffer;
}

// The pixels cover the whole window, with the client rectangle given inside them. The returned
// pointer goes into the window's own storage: it holds until a call finds a different size or the
// window object is freed.
bool GetWindowPixels(HWND hwnd, WindowPixels* pixels)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window || !pixels)
        return false;
    RECT rect{};
    RECT client{};
    {
        std::lock_guard guard(Table().lock);
        if (window->message_only)
            return false;
        rect = GeometryOf(*window);
        client = ClientOf(*window);
    }
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return false;
    if (window->pixels_width != width || window->pixels_height != height) {
        // Going from 100x50 to 120x40 keeps 40 rows of 100 pixels, and the 20 new columns hold the
        // fill value. Widening to size_t before multiplying avoids int overflow.
        std::vector<uint32_t> resized(size_t(width) * size_t(height), 0xFF000000u);
        // The pixels that both sizes hold stay.
        for (int y = 0; y < std::min(height, window->pixels_height); ++y)
            std::copy_n(window->pixels.data() + size_t(y) * size_t(window->pixels_width),
                        std::min(width, window->pixels_width), resized.data() + size_t(y) * size_t(width));
        window->pixels = std::move(resized);
        window->pixels_width = width;
        window->pixels_height = height;
    }
    *pixels = WindowPixels{window->pixels.data(), width, height, width, client};
    return true;
}

// Unlike GetWindowPixels, the result is independent of the window and stays as it is when the
// window is drawn again or destroyed.
std::shared_ptr<const WindowBackBuffer> CopyWindowClientPixels(HWND hwnd)
{
    WindowPixels pixels{};
    if (!GetWindowPixels(hwnd, &pixels))
        return nullptr;
    auto copy = std::make_shared<WindowBackBuffer>();
    copy->width = pixels.client.right - pixels.client.left;
    copy->height = pixels.client.bottom - pixels.client.top;
    copy->pixels.resize(size_t(copy->width) * size_t(copy->height));
    // Rows are cut out of the wider window picture: with stride 200, client top 30 and left 4, the
    // first row starts at pixel 200 * 30 + 4 = 6004. The copy has no gap between rows.
    for (int y = 0; y < copy->height; ++y)
        std::copy_n(pixels.bits + pixels.stride * (pixels.client.top + y) + pixels.client.left, copy->width,
                    copy->pixels.data() + size_t(y) * size_t(copy->width));
    return copy;
}

// Call after drawing into the pixels from GetWindowPixels, so the surface shows the given part
// again. Without a surface nothing happens.
void WindowPixelsChanged(HWND hwnd, const RECT& window_rect)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return;
    // Copied under the lock and used after it, so the surface stays alive during the call without
    // the table being blocked.
    std::shared_ptr<WindowSurface> surface;
    {
        std::lock_guard guard(Table().lock);
        surface = window->surface;
    }
    if (surface)
        surface->invalidate(&window_rect);
}
