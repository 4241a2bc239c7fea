// Input, focus, activation, capture, cursors and the caret (see Input.h).
#include <platform/win32/Errors.h>
#include <platform/win32/Input.h>
#include <platform/win32/SystemMetrics.h>
#include <platform/win32/Time.h>
#include <platform/win32/WindowEndpoint.h>
#include <platform/win32/WindowInternal.h>

#include <array>
#include <list>
#include <map>
#include <utility>

namespace win32 {
namespace {

// Keeps one process-wide record of focus, activation, capture, key states, pointer, cursor and
// caret, and turns raw mouse, key and text events into window messages. An event first updates the
// record, then a target window is chosen, and key and mouse messages pass the thread's
// pre-translate hook before they are sent. Focus and activation call each other: SetFocus
// activates the top-level window, whose WM_ACTIVATE can come back through DefaultActivate to
// SetFocus. Code that sends messages copies what it needs and releases the lock first, because a
// window procedure may call straight back into these functions and the mutex is not recursive.
constexpr UINT_PTR kCaretTimer = 0xCA7E7;

struct Caret {
    HWND window = nullptr;
    int width = 0;
    int height = 0;
    POINT position{0, 0};
    // Counts outstanding hides; the caret is drawn and blinks only at 0. It starts at 1, so a new
    // caret stays off the surface until the first ShowCaret.
    int hidden = 1;
    // True while the caret's pixels are inverted on the surface. InvertCaret flips it only after
    // it has really touched pixels, so it tells whether another inversion is needed to erase the
    // caret.
    bool inverted = false;
};

// A cursor registered by the program, identified by its instance plus either a string name or an
// integer number. The address of its picture serves as the HCURSOR.
struct ProgramCursor {
    HINSTANCE instance;
    std::u16string name;
    UINT_PTR number;
    CursorPicture picture;
};

struct InputState {
    std::mutex lock;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    // The window waiting for WM_MOUSELEAVE. Tracking fires once: DeliverMouseInput clears this
    // before sending the message, and the window must call TrackMouseEvent again for the next one.
    HWND tracked = nullptr;
    bool application_active = false;
    // One byte per virtual key: 0x80 while the key is down, 0x01 toggled by each new press.
    std::array<BYTE, 256> keys{};
    POINT cursor{0, 0};
    HCURSOR cursor_handle = nullptr;
    HWND last_click_window = nullptr;
    UINT last_click_message = 0;
    DWORD last_click_time = 0;
    POINT last_click_point{0, 0};
    bool last_was_double = false;
    // SetFocus writes an entry and DefaultActivate reads it. A value can outlive its window, since
    // ForgetWindowInput erases by key only, so a reader must check the handle before using it.
    std::map<HWND, HWND> remembered_focus; // per top-level window
    Caret caret;
    // A list, because adding to it never moves existing entries: handles given out by LoadCursorW
    // are addresses inside them.
    std::list<ProgramCursor> cursors;
};

InputState& State()
{
    // Allocated once and never deleted, so calls made during static destruction still find it.
    static auto* state = new InputState;
    return *state;
}

// Per thread, so a hook sees only input delivered on the thread that set it.
thread_local std::function<bool(MSG&)> t_hook;

// A window counts as its own descendant, so callers need no separate test for the window itself. A
// null child gives false.
bool IsDescendant(HWND child, HWND ancestor)
{
    for (HWND at = child; at; at = GetParent(at)) {
        if (at == ancestor)
            return true;
    }
    return false;
}

// A disabled window, or one inside a disabled top-level window (a modal loop's owner), takes no input.
bool TakesInput(HWND hwnd)
{
    for (HWND at = hwnd; at; at = GetParent(at)) {
        if (!IsWindowEnabled(at))
            return false;
    }
    // A null handle skips the loop above and is turned down here.
    return IsWindow(hwnd) != FALSE;
}

// Builds the MK_ flags from the recorded key states. It takes the lock itself, so the caller must
// not hold it.
WPARAM MouseKeys()
{
    InputState& state = State();
    std::lock_guard guard(state.lock);
    WPARAM keys = 0;
    if (state.keys[VK_LBUTTON] & 0x80)
        keys |= MK_LBUTTON;
    if (state.keys[VK_RBUTTON] & 0x80)
        keys |= MK_RBUTTON;
    if (state.keys[VK_MBUTTON] & 0x80)
        keys |= MK_MBUTTON;
    if (state.keys[VK_SHIFT] & 0x80)
        keys |= MK_SHIFT;
    if (state.keys[VK_CONTROL] & 0x80)
        keys |= MK_CONTROL;
    return keys;
}

// Draws the caret by inverting its pixels, so the same call at the same place also erases it.
// Position, width and height must therefore not change while `inverted` is true.
void InvertCaret(Caret& caret)
{
    WindowPixels pixels{};
    if (!caret.window || !GetWindowPixels(caret.window, &pixels))
        return;
    const RECT rect{pixels.client.left + caret.position.x, pixels.client.top + caret.position.y,
                    pixels.client.left + caret.position.x + caret.width,
                    pixels.client.top + caret.position.y + caret.height};
    // A caret partly outside the client area is cut to it, so neither the frame nor memory outside
    // the client rectangle is written. With nothing left, the function returns without changing
    // `inverted`.
    const RECT clipped{std::max<LONG>(rect.left, pixels.client.left), std::max<LONG>(rect.top, pixels.client.top),
                       std::min<LONG>(rect.right, pixels.client.right),
                       std::min<LONG>(rect.bottom, pixels.client.bottom)};
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top)
        return;
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        // The stride counts 32-bit pixels, not bytes, as it is added to a uint32_t pointer.
        uint32_t* row = pixels.bits + pixels.stride * y;
        // Alpha is forced to opaque while the colour flips: 0xFF102030 becomes 0xFFEFDFCF, and a
        // second pass gives 0xFF102030 again.
        for (int x = clipped.left; x < clipped.right; ++x)
            row[x] = ~row[x] | 0xFF000000u;
    }
    caret.inverted = !caret.inverted;
    WindowPixelsChanged(caret.window, clipped);
}

void CaretBlink(HWND, UINT, UINT_PTR, DWORD)
{
    InvertCaret(State().caret);
}

// Takes the caret off the surface and stops its blinking.
void StopCaret(Caret& caret)
{
    if (caret.inverted)
        InvertCaret(caret);
    if (caret.window)
        KillTimer(caret.window, kCaretTimer);
}

// Draws at once instead of waiting for the first tick, so the caret appears as soon as it is
// shown.
void StartCaret(Caret& caret)
{
    if (!caret.inverted)
        InvertCaret(caret);
    SetTimer(caret.window, kCaretTimer, GetCaretBlinkTime(), CaretBlink);
}

// Relies on each button's messages being numbered down, up, double click in a row: WM_LBUTTONDOWN
// is 0x0201, so a release gives 0x0202 and a double click 0x0203.
UINT MouseMessage(MouseAction action, MouseButton button, bool double_click)
{
    if (action == MouseAction::Move)
        return WM_MOUSEMOVE;
    const UINT base = button == MouseButton::Right    ? WM_RBUTTONDOWN
                      : button == MouseButton::Middle ? WM_MBUTTONDOWN
                                                      : WM_LBUTTONDOWN;
    if (action == MouseAction::Release)
        return base + 1;
    return double_click ? base + 2 : base;
}

UINT ButtonKey(MouseButton button)
{
    return button == MouseButton::Right ? VK_RBUTTON : button == MouseButton::Middle ? VK_MBUTTON : VK_LBUTTON;
}

} // namespace

HWND TopLevelOf(HWND hwnd)
{
    for (HWND at = hwnd; at;) {
        const LONG_PTR style = GetWindowLongPtrW(at, GWL_STYLE);
        const HWND parent = GetParent(at);
        // A window without WS_CHILD ends the climb even if GetParent returns something for it.
        // IsDescendant does not look at the style, so it can climb further than this function
        // does.
        if (!(style & WS_CHILD) || !parent)
            return at;
        at = parent;
    }
    return nullptr;
}

// The hook gets the message by reference and may alter it; callers send the fields of `msg`
// afterwards, so such changes take effect.
bool PreTranslate(MSG& msg)
{
    return t_hook && t_hook(msg);
}

void WindowDisabled(HWND hwnd)
{
    InputState& state = State();
    HWND focus = nullptr;
    HWND capture = nullptr;
    {
        // Only copies are taken under the lock, since SetFocus and ReleaseCapture below lock it
        // again and send messages.
        std::lock_guard guard(state.lock);
        focus = state.focus;
        capture = state.capture;
    }
    if (focus && IsDescendant(focus, hwnd))
        SetFocus(nullptr);
    if (capture && IsDescendant(capture, hwnd))
        ReleaseCapture();
}

// DefWindowProcW's WM_ACTIVATE: a window activated gets back the focus it had, or takes it itself.
void DefaultActivate(HWND hwnd, WPARAM wParam)
{
    if (LOWORD(wParam) == WA_INACTIVE)
        return;
    HWND restore = nullptr;
    HWND focus = nullptr;
    {
        InputState& state = State();
        std::lock_guard guard(state.lock);
        auto found = state.remembered_focus.find(hwnd);
        restore = found == state.remembered_focus.end() ? nullptr : found->second;
        focus = state.focus;
    }
    // The focus is already inside the window, so it stays where it is rather than jumping to the
    // remembered place.
    if (focus && IsDescendant(focus, hwnd))
        return;
    // The remembered window may since have been destroyed, moved to another parent or disabled. In
    // each case the activated window itself is tried instead.
    if (restore && IsWindow(restore) && IsDescendant(restore, hwnd) && TakesInput(restore))
        SetFocus(restore);
    else
        SetFocus(hwnd);
}

// Drops every reference to the handle without sending messages. A cleared last-click window also
// keeps a later press from being paired with this one as a double click.
void ForgetWindowInput(HWND hwnd)
{
    InputState& state = State();
    std::lock_guard guard(state.lock);
    if (state.focus == hwnd)
        state.focus = nullptr;
    if (state.active == hwnd)
        state.active = nullptr;
    if (state.capture == hwnd)
        state.capture = nullptr;
    if (state.tracked == hwnd)
        state.tracked = nullptr;
    if (state.last_click_window == hwnd)
        state.last_click_window = nullptr;
    state.remembered_focus.erase(hwnd);
    if (state.caret.window == hwnd)
        state.caret = Caret{};
}

} // namespace win32

using namespace win32;

HWND SetFocus(HWND hwnd)
{
    InputState& state = State();
    if (hwnd && (!IsWindow(hwnd) || !TakesInput(hwnd))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HWND previous = nullptr;
    {
        std::lock_guard guard(state.lock);
        previous = state.focus;
    }
    if (previous == hwnd)
        return previous;
    // Kept apart from `previous`, which is read again below. If activation alone brings the focus
    // to `hwnd`, the caller still gets the holder from before the call.
    const HWND original = previous;
    if (hwnd) {
        const HWND top = TopLevelOf(hwnd);
        // Must come before the focus is stored: activation can itself move the focus, through
        // DefaultActivate, to the child remembered for that window.
        if (GetActiveWindow() != top)
            SetActiveWindow(top);
    }
    {
        std::lock_guard guard(state.lock);
        // Read again because of the activation above. If it gave the focus to a sibling A, then A,
        // not the earlier holder, must get WM_KILLFOCUS now.
        previous = state.focus;
        state.focus = hwnd;
        if (hwnd)
            state.remembered_focus[TopLevelOf(hwnd)] = hwnd;
    }
    // Activating the window may have moved the focus there already.
    if (previous == hwnd)
        return original;
    if (previous && IsWindow(previous))
        SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus elsewhere; then `hwnd` no longer has it
    // and must not be told that it does.
    if (hwnd && GetFocus() == hwnd)
        SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus()
{
    InputState& state = State();
    std::lock_guard guard(state.lock);
    return state.focus;
}

HWND SetActiveWindow(HWND hwnd)
{
    InputState& state = State();
    if (hwnd) {
        if (!IsWindow(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // Activation belongs to top-level windows, so a child handle stands for the window it lies
        // in.
        hwnd = TopLevelOf(hwnd);
    }
    HWND previous = nullptr;
    bool application_was_active = false;
    {
        std::lock_guard guard(state.lock);
        previous = state.active;
        application_was_active = state.application_active;
        // Nothing changes, so no messages are sent.
        if (previous == hwnd)
            return previous;
        // Stored before any message goes out. When WM_ACTIVATE leads back to SetFocus, the window
        // already counts as active and is not activated a second time, which would otherwise
        // recurse.
        state.active = hwnd;
        state.application_active = hwnd != nullptr;
    }
    // Sent only when the application goes from inactive to active, and before the window's own
    // messages; switching between two of its windows skips it.
    if (hwnd && !application_was_active)
        SendMessageW(hwnd, WM_ACTIVATEAPP, TRUE, 0);
    // The old window is deactivated before the new one is activated, and each is given the other's
    // handle.
    if (previous && IsWindow(previous)) {
        SendMessageW(previous, WM_NCACTIVATE, FALSE, 0);
        SendMessageW(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
    }
    if (hwnd) {
        SendMessageW(hwnd, WM_NCACTIVATE, TRUE, 0);
        SendMessageW(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
    } else {
        if (previous && IsWindow(previous))
            SendMessageW(previous, WM_ACTIVATEAPP, FALSE, 0);
        // SetFocus(nullptr) leaves remembered_focus alone, so the next activation can put the
        // focus back where it was.
        SetFocus(nullptr);
    }
    return previous;
}

HWND GetActiveWindow()
{
    InputState& state = State();
    std::lock_guard guard(state.lock);
    return state.active;
}

BOOL SetForegroundWindow(HWND hwnd)
{
    // A window of another process is not in this process's input record, so the request is handed
    // over instead.
    if (!IsWindowOfThisProcess(hwnd) && ProcessOfWindow(hwnd))
        return SetRemoteForegroundWindow(hwnd) ? TRUE : FALSE;
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    SetActiveWindow(hwnd);
    // Activation above changes only the record and sends messages; the surface, when there is one,
    // is raised and activated separately.
    if (std::shared_ptr<WindowSurface> surface = GetWindowSurface(TopLevelOf(hwnd))) {
        surface->raise();
        surface->activate();
    }
    return TRUE;
}

HWND GetForegroundWindow()
{
    return GetActiveWindow();
}

HWND SetCapture(HWND hwnd)
{
    InputState& state = State();
    HWND previous = nullptr;
    {
        std::lock_guard guard(state.lock);
        previous = state.capture;
        // Recorded before WM_CAPTURECHANGED is sent, so a handler calling GetCapture sees the new
        // holder.
        state.capture = hwnd;
    }
    if (previous && previous != hwnd && IsWindow(previous))
        SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return previous;
}

BOOL ReleaseCapture()
{
    InputState& state = State();
    HWND previous = nullptr;
    {
        std::lock_guard guard(state.lock);
        previous = state.capture;
        state.capture = nullptr;
    }
    if (previous && IsWindow(previous))
        SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    InputState& state = State();
    std::lock_guard guard(state.lock);
    return state.capture;
}

SHORT GetKeyState(int virtual_key)
{
    if (virtual_key < 0 || virtual_key > 255)
        return 0;
    InputState& state = State();
    std::lock_guard guard(state.lock);
    const BYTE value = state.keys[static_cast<size_t>(virtual_key)];
    // Moves the down bit to the sign bit and keeps the toggle bit: 0x81 becomes 0x8001, which is
    // negative as a SHORT, and 0x01 stays 1.
    return static_cast<SHORT>(((value & 0x80) ? 0x8000 : 0) | (value & 0x01));
}

// Reads the same record as GetKeyState and drops the toggle bit, so the low bit of the answer is
// always 0.
SHORT GetAsyncKeyState(int virtual_key)
{
    return static_cast<SHORT>(GetKeyState(virtual_key) & 0x8000);
}

BOOL GetCursorPos(LPPOINT point)
{
    if (!point) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    InputState& state = State();
    std::lock_guard guard(state.lock);
    *point = state.cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    InputState& state = State();
    std::lock_guard guard(state.lock);
    state.cursor = POINT{x, y};
    return TRUE;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track)
{
    if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT) || (track->hwndTrack && !IsWindow(track->hwndTrack))) {
        // A null pointer or wrong size gives ERROR_INVALID_PARAMETER; with the size right, the
        // window handle is what failed. The size test must come first, as the other fields are
        // read only after it.
        SetLastError(track && track->cbSize == sizeof(TRACKMOUSEEVENT) ? ERROR_INVALID_WINDOW_HANDLE
                                                                       : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    InputState& state = State();
    std::lock_guard guard(state.lock);
    if (track->dwFlags & TME_LEAVE) {
        if (track->dwFlags & TME_CANCEL) {
            // Cancelling for one window leaves another window's tracking in place.
            if (state.tracked == track->hwndTrack)
                state.tracked = nullptr;
        } else {
            state.tracked = track->hwndTrack;
        }
    }
    return TRUE;
}

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name)
{
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const auto number = reinterpret_cast<ULONG_PTR>(name);
    if (!instance && IS_INTRESOURCE(name)) {
        // For these numbers the handle is the number itself, with no entry in the list.
        // GetCursorShape tests the same range, so the two must be changed together: 32512 comes
        // back there as shape number 32512.
        if (number >= 32512 && number <= 32651)
            return reinterpret_cast<HCURSOR>(number);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    InputState& state = State();
    std::lock_guard guard(state.lock);
    for (ProgramCursor& cursor : state.cursors) {
        // An integer name is compared as a number, since it is no pointer and must not be read as
        // a string. String names must match exactly, including case.
        const bool same = IS_INTRESOURCE(name) ? cursor.number == number : cursor.name == std::u16string(name);
        if (cursor.instance == instance && same)
            return reinterpret_cast<HCURSOR>(&cursor.picture);
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

void RegisterProgramCursor(HINSTANCE instance, LPCWSTR name, CursorPicture picture)
{
    InputState& state = State();
    std::lock_guard guard(state.lock);
    ProgramCursor cursor{instance, {}, 0, std::move(picture)};
    // The same split as in LoadCursorW. Registering a name twice adds a second entry, but lookups
    // run from the front and keep finding the first.
    if (IS_INTRESOURCE(name))
        cursor.number = reinterpret_cast<ULONG_PTR>(name);
    else
        cursor.name = name;
    state.cursors.push_back(std::move(cursor));
}

bool GetCursorShape(HCURSOR cursor, CursorShape* shape)
{
    if (!cursor || !shape)
        return false;
    const auto number = reinterpret_cast<ULONG_PTR>(cursor);
    if (number >= 32512 && number <= 32651) {
        *shape = CursorShape{static_cast<int>(number), nullptr};
        return true;
    }
    InputState& state = State();
    std::lock_guard guard(state.lock);
    for (const ProgramCursor& entry : state.cursors) {
        // Compares addresses without reading through the handle, so an unknown handle just gives
        // false. The returned pointer stays usable after the lock is released, as entries are
        // never removed.
        if (reinterpret_cast<HCURSOR>(const_cast<CursorPicture*>(&entry.picture)) == cursor) {
            *shape = CursorShape{0, &entry.picture};
            return true;
        }
    }
    return false;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    InputState& state = State();
    std::lock_guard guard(state.lock);
    return std::exchange(state.cursor_handle, cursor);
}

HCURSOR GetCursor()
{
    InputState& state = State();
    std::lock_guard guard(state.lock);
    return state.cursor_handle;
}

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height)
{
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Erases and stops the old caret first. It has to run before the lock is taken, because
    // DestroyCaret takes it too.
    DestroyCaret();
    InputState& state = State();
    std::lock_guard guard(state.lock);
    // A width or height of zero or less falls back to the border width or 16 pixels.
    state.caret =
        Caret{hwnd, width > 0 ? width : GetSystemMetrics(SM_CXBORDER), height > 0 ? height : 16, POINT{0, 0}, 1, false};
    return TRUE;
}

BOOL DestroyCaret()
{
    InputState& state = State();
    Caret caret;
    {
        std::lock_guard guard(state.lock);
        // The shared caret is emptied first and the copy is erased afterwards. A blink arriving in
        // between finds no window and draws nothing.
        caret = std::exchange(state.caret, Caret{});
    }
    if (!caret.window)
        return FALSE;
    StopCaret(caret);
    return TRUE;
}

BOOL ShowCaret(HWND hwnd)
{
    InputState& state = State();
    Caret& caret = state.caret;
    if (!caret.window || (hwnd && hwnd != caret.window))
        return FALSE;
    // Shows balance hides: after two HideCaret calls, the first ShowCaret goes from 2 to 1 and
    // only the second reaches 0 and draws. Further calls at 0 do nothing.
    if (caret.hidden > 0 && --caret.hidden == 0)
        StartCaret(caret);
    return TRUE;
}

BOOL HideCaret(HWND hwnd)
{
    InputState& state = State();
    Caret& caret = state.caret;
    if (!caret.window || (hwnd && hwnd != caret.window))
        return FALSE;
    // Only the step from 0 to 1 takes the caret down; deeper hides just count.
    if (caret.hidden++ == 0)
        StopCaret(caret);
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    InputState& state = State();
    Caret& caret = state.caret;
    if (!caret.window)
        return FALSE;
    // A visible caret is erased at the old place before the position changes and then drawn at the
    // new one. Otherwise the old pixels would stay inverted. In the dark half of a blink only the
    // position changes.
    const bool shown = caret.inverted;
    if (shown)
        InvertCaret(caret);
    caret.position = POINT{x, y};
    if (shown)
        InvertCaret(caret);
    return TRUE;
}

BOOL GetCaretPos(LPPOINT point)
{
    InputState& state = State();
    if (!point || !state.caret.window)
        return FALSE;
    *point = state.caret.position;
    return TRUE;
}

void SetPreTranslateHook(std::function<bool(MSG& msg)> hook)
{
    t_hook = std::move(hook);
}

void SetKeyDown(UINT virtual_key, bool down)
{
    InputState& state = State();
    std::lock_guard guard(state.lock);
    BYTE& value = state.keys[virtual_key & 0xFF];
    // The toggle bit flips only when the key was up, so auto-repeat leaves it alone. From 0x00, a
    // press gives 0x81, a repeat 0x81, a release 0x01, and the next press 0x80.
    if (down && !(value & 0x80))
        value ^= 0x01;
    value = static_cast<BYTE>((value & 0x01) | (down ? 0x80 : 0));
}

// Clears the record without telling any window. The caret, the registered cursors, the current
// cursor and the pointer position are kept.
void ResetInputState()
{
    InputState& state = State();
    std::lock_guard guard(state.lock);
    state.focus = state.active = state.capture = state.tracked = nullptr;
    state.application_active = false;
    state.keys.fill(0);
    state.last_click_window = nullptr;
    state.last_was_double = false;
    state.remembered_focus.clear();
}

void DeliverMouseInput(const MouseInput& input, HWND target)
{
    InputState& state = State();
    if (input.action == MouseAction::Leave) {
        HWND tracked = nullptr;
        {
            std::lock_guard guard(state.lock);
            // Taken and cleared in one step, before sending, so a handler that calls
            // TrackMouseEvent again is not undone.
            tracked = std::exchange(state.tracked, nullptr);
            if (input.leftTo)
                state.cursor = input.screen;
        }
        if (tracked && IsWindow(tracked))
            SendMessageW(tracked, WM_MOUSELEAVE, 0, 0);
        return;
    }
    HWND capture = nullptr;
    {
        std::lock_guard guard(state.lock);
        state.cursor = input.screen;
        capture = state.capture;
    }
    const auto hold = [](UINT key, bool down) { SetKeyDown(key, down); };
    // The button states are first brought in line with the event's own flags, which makes up for
    // changes seen elsewhere. The pressed or released button is applied last, so it wins whatever
    // the flags say about it.
    hold(VK_LBUTTON, (input.keys & MK_LBUTTON) != 0);
    hold(VK_RBUTTON, (input.keys & MK_RBUTTON) != 0);
    hold(VK_MBUTTON, (input.keys & MK_MBUTTON) != 0);
    if (input.action == MouseAction::Press)
        hold(ButtonKey(input.button), true);
    if (input.action == MouseAction::Release)
        hold(ButtonKey(input.button), false);
    HWND window = capture ? capture : nullptr;
    if (!window) {
        window = WindowFromPoint(input.screen);
        // The given target takes the event unless the window found under the pointer is the target
        // or lies inside it.
        if (target && (!window || !IsDescendant(window, target)))
            window = target;
    }
    // A window holding the capture gets the mouse without the enabled test.
    if (!window || (!capture && !TakesInput(window)))
        return;
    // Each coordinate keeps its low 16 bits, so negative ones survive as signed words: x = -5, y =
    // 10 packs to 0x000AFFFB.
    const LPARAM screen_point = MAKELONG(input.screen.x, input.screen.y);
    // Under capture there is no hit test: everything counts as client area, even outside the
    // window, so the holder gets client messages only.
    const LRESULT hit = capture ? HTCLIENT : SendMessageW(window, WM_NCHITTEST, 0, screen_point);
    // Leaving the tracked window ends its tracking with WM_MOUSELEAVE.
    HWND left = nullptr;
    {
        std::lock_guard guard(state.lock);
        if (state.tracked && state.tracked != window)
            left = std::exchange(state.tracked, nullptr);
    }
    if (left && IsWindow(left))
        SendMessageW(left, WM_MOUSELEAVE, 0, 0);
    const WPARAM keys = MouseKeys();
    if (input.action == MouseAction::Wheel) {
        MSG msg{window,
                WM_MOUSEWHEEL,
                static_cast<WPARAM>(MAKELONG(static_cast<WORD>(keys), static_cast<WORD>(input.wheelDelta))),
                screen_point,
                GetTickCount(),
                input.screen};
        if (!PreTranslate(msg))
            SendMessageW(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        return;
    }
    if (input.action == MouseAction::Move && !capture)
        SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELONG(hit, WM_MOUSEMOVE));
    bool double_click = false;
    if (input.action == MouseAction::Press) {
        const HWND top = TopLevelOf(window);
        // The first press in an inactive top-level window asks the window whether to activate
        // before the press itself is delivered.
        if (!capture && top && GetActiveWindow() != top) {
            const LRESULT answer = SendMessageW(window, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                                MAKELONG(hit, MouseMessage(MouseAction::Press, input.button, false)));
            const bool no_activate = (GetWindowLongPtrW(top, GWL_EXSTYLE) & WS_EX_NOACTIVATE) != 0;
            // An answer of 0 counts as MA_ACTIVATE. WS_EX_NOACTIVATE on the top-level window
            // overrules either.
            if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT || answer == 0) && !no_activate)
                SetActiveWindow(top);
            // An eaten press is not delivered, nor recorded below, so it cannot become the first
            // half of a double click.
            if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT)
                return;
        }
        const UINT plain = MouseMessage(MouseAction::Press, input.button, false);
        const DWORD now = GetTickCount();
        std::lock_guard guard(state.lock);
        // A class without CS_DBLCLKS gets plain presses only. The distance allowed is half the
        // metric to each side: a metric of 4 lets the pointer move 2 pixels either way.
        const bool wants = (GetClassLongPtrW(window, GCL_STYLE) & CS_DBLCLKS) != 0;
        // Tick differences are unsigned, so a double click across the 32-bit wrap still counts.
        double_click = wants && !state.last_was_double && state.last_click_window == window &&
                       state.last_click_message == plain && now - state.last_click_time <= GetDoubleClickTime() &&
                       std::abs(input.screen.x - state.last_click_point.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                       std::abs(input.screen.y - state.last_click_point.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        // Keeps a third quick press from pairing with the second: four fast presses arrive as
        // down, double, down, double.
        state.last_was_double = double_click;
        state.last_click_window = window;
        state.last_click_message = plain;
        state.last_click_time = now;
        state.last_click_point = input.screen;
    }
    UINT message = MouseMessage(input.action, input.button, double_click);
    MSG msg{window, message, keys, 0, GetTickCount(), input.screen};
    if (hit == HTCLIENT) {
        POINT client = input.screen;
        ScreenToClient(window, &client);
        msg.lParam = MAKELONG(client.x, client.y);
    } else {
        // The non-client messages run in the same order as the client ones, so one offset converts
        // them: WM_LBUTTONDOWN, 0x0201, becomes 0x00A1, WM_NCLBUTTONDOWN. They carry the hit code
        // in place of the key flags.
        msg.message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        msg.wParam = static_cast<WPARAM>(hit);
        msg.lParam = screen_point;
    }
    if (!PreTranslate(msg))
        SendMessageW(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

void DeliverKeyInput(const KeyInput& input)
{
    InputState& state = State();
    SetKeyDown(input.virtualKey, input.down);
    // Programs ask for either the sided or the general key, so a sided one updates both.
    if (input.virtualKey == VK_LSHIFT || input.virtualKey == VK_RSHIFT)
        SetKeyDown(VK_SHIFT, input.down);
    if (input.virtualKey == VK_LCONTROL || input.virtualKey == VK_RCONTROL)
        SetKeyDown(VK_CONTROL, input.down);
    if (input.virtualKey == VK_LMENU || input.virtualKey == VK_RMENU)
        SetKeyDown(VK_MENU, input.down);
    HWND target = nullptr;
    {
        std::lock_guard guard(state.lock);
        // With no focus set, keys go to the active window.
        target = state.focus ? state.focus : state.active;
    }
    if (!target || !TakesInput(target))
        return;
    // Read after the update above, so a press of Alt itself already counts as Alt being down.
    const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    // Alt together with Control is not a system key, so characters typed with AltGr, which arrives
    // as that pair, come as ordinary WM_CHAR.
    const bool system = (alt && !control) || input.virtualKey == VK_F10;
    // Packs the repeat count 1 and the scan code; the flags follow. Scan code 0x1E without Alt
    // gives 0x001E0001 on first press, 0x401E0001 on repeat and 0xC01E0001 on release.
    LPARAM bits = 1 | (static_cast<LPARAM>(input.scanCode & 0xFF) << 16);
    if (input.extended)
        bits |= LPARAM(1) << 24;
    if (alt)
        bits |= LPARAM(1) << 29;
    if (!input.down || input.autoRepeat)
        bits |= LPARAM(1) << 30;
    if (!input.down)
        bits |= LPARAM(1) << 31;
    const UINT message = input.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    MSG msg{target, message, input.virtualKey, bits, GetTickCount(), {}};
    // A message the hook takes also produces no characters, because the text is sent only further
    // down.
    if (PreTranslate(msg))
        return;
    SendMessageW(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    if (!input.down)
        return;
    for (char16_t unit : input.text) {
        // Looked up for each unit, because the key message or an earlier character may have moved
        // the focus; the rest of the text follows it. The target may also have been destroyed,
        // which ends the loop.
        const HWND now = GetFocus() ? GetFocus() : target;
        if (!IsWindow(now))
            break;
        SendMessageW(now, system ? WM_SYSCHAR : WM_CHAR, unit, bits);
    }
}

// Sends text that belongs to no key press, one WM_CHAR per UTF-16 unit, so a surrogate pair
// arrives as two messages. Unlike DeliverKeyInput it does not fall back to the active window:
// without a focus, the remaining text is dropped.
void DeliverText(const std::u16string& text)
{
    for (char16_t unit : text) {
        const HWND target = GetFocus();
        if (!target || !TakesInput(target))
            return;
        SendMessageW(target, WM_CHAR, unit, 1);
    }
}
