// Keyboard and mouse input, focus, activation, capture, cursors and the caret.
//
// Input arrives from the Qt bridge (or a test) through DeliverMouseInput and DeliverKeyInput, which turn it
// into window messages with the Windows rules and send them on the GUI thread: mouse messages in client
// coordinates with MK_* flags (or their non-client forms), to the capture window when there is one; double
// clicks only for CS_DBLCLKS classes; the wheel to the window under the cursor, whose default passes it to the
// parent; keys to the focus window with their virtual keys and lParam bits, each typed character as WM_CHAR
// per UTF-16 unit after the key-down, unless the thread's pre-translate hook took the key-down. A disabled
// window gets no input. Focus, activation and capture are the process's (one GUI thread).
#pragma once

#include <platform/win32/Window.h>

#include <functional>
#include <string>

// Virtual keys.
constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_RBUTTON = 0x02;
constexpr UINT VK_MBUTTON = 0x04;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_NUMPAD0 = 0x60;
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E;
constexpr UINT VK_DIVIDE = 0x6F;
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F4 = 0x73;
constexpr UINT VK_F10 = 0x79;
constexpr UINT VK_F12 = 0x7B;
constexpr UINT VK_NUMLOCK = 0x90;
constexpr UINT VK_LSHIFT = 0xA0;
constexpr UINT VK_RSHIFT = 0xA1;
constexpr UINT VK_LCONTROL = 0xA2;
constexpr UINT VK_RCONTROL = 0xA3;
constexpr UINT VK_LMENU = 0xA4;
constexpr UINT VK_RMENU = 0xA5;
// The punctuation keys by their place on a US keyboard.
constexpr UINT VK_OEM_1 = 0xBA; // ; :
constexpr UINT VK_OEM_PLUS = 0xBB;
constexpr UINT VK_OEM_COMMA = 0xBC;
constexpr UINT VK_OEM_MINUS = 0xBD;
constexpr UINT VK_OEM_PERIOD = 0xBE;
constexpr UINT VK_OEM_2 = 0xBF; // / ?
constexpr UINT VK_OEM_3 = 0xC0; // ` ~
constexpr UINT VK_OEM_4 = 0xDB; // [ {
constexpr UINT VK_OEM_5 = 0xDC; // \ |
constexpr UINT VK_OEM_6 = 0xDD; // ] }
constexpr UINT VK_OEM_7 = 0xDE; // ' "
// A key that types a character no other virtual key stands for.
constexpr UINT VK_PACKET = 0xE7;

// Mouse message wParam flags.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr int WHEEL_DELTA = 120;
#define GET_WHEEL_DELTA_WPARAM(w) static_cast<short>(HIWORD(w))

// WM_ACTIVATE's states and WM_MOUSEACTIVATE's answers.
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;
constexpr LRESULT MA_ACTIVATE = 1;
constexpr LRESULT MA_ACTIVATEANDEAT = 2;
constexpr LRESULT MA_NOACTIVATE = 3;
constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

// WM_SYSCOMMAND.
constexpr WPARAM SC_SIZE = 0xF000;
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_RESTORE = 0xF120;

// WM_GETDLGCODE's answers.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;

// TrackMouseEvent.
constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_CANCEL = 0x80000000;
struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};

// Cursors by number.
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(r) ((reinterpret_cast<ULONG_PTR>(r) >> 16) == 0)
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_CROSS MAKEINTRESOURCEW(32515)
#define IDC_UPARROW MAKEINTRESOURCEW(32516)
#define IDC_SIZENWSE MAKEINTRESOURCEW(32642)
#define IDC_SIZENESW MAKEINTRESOURCEW(32643)
#define IDC_SIZEWE MAKEINTRESOURCEW(32644)
#define IDC_SIZENS MAKEINTRESOURCEW(32645)
#define IDC_SIZEALL MAKEINTRESOURCEW(32646)
#define IDC_NO MAKEINTRESOURCEW(32648)
#define IDC_HAND MAKEINTRESOURCEW(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEW(32650)
#define IDC_HELP MAKEINTRESOURCEW(32651)

extern "C" {
// Sends WM_KILLFOCUS to the window losing the focus, then WM_SETFOCUS to the one getting it, activating its
// top-level window first. Returns the window that had it; NULL (ERROR_INVALID_WINDOW_HANDLE) for a bad or
// disabled window. NULL takes the focus away.
TOVARI_EXPORT HWND SetFocus(HWND hwnd);
TOVARI_EXPORT HWND GetFocus();
// Activation of top-level windows: WM_NCACTIVATE and WM_ACTIVATE to the one losing it and the one getting it,
// WM_ACTIVATEAPP when the program as a whole gains or loses it. A window activated again gets back the focus
// it had (DefWindowProcW's WM_ACTIVATE).
TOVARI_EXPORT HWND SetActiveWindow(HWND hwnd);
TOVARI_EXPORT HWND GetActiveWindow();
TOVARI_EXPORT BOOL SetForegroundWindow(HWND hwnd);
TOVARI_EXPORT HWND GetForegroundWindow();
// The window that gets every mouse message, wherever the mouse is; WM_CAPTURECHANGED tells the one losing it.
TOVARI_EXPORT HWND SetCapture(HWND hwnd);
TOVARI_EXPORT BOOL ReleaseCapture();
TOVARI_EXPORT HWND GetCapture();
// High bit: down; low bit: toggled (Caps Lock, Num Lock). Both from the input delivered so far.
TOVARI_EXPORT SHORT GetKeyState(int virtual_key);
TOVARI_EXPORT SHORT GetAsyncKeyState(int virtual_key);
TOVARI_EXPORT BOOL GetCursorPos(LPPOINT point);
TOVARI_EXPORT BOOL SetCursorPos(int x, int y);
TOVARI_EXPORT BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
// IDC_* cursors, or a program cursor registered under the module and name (RegisterProgramCursor); NULL when
// there is none.
TOVARI_EXPORT HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
// The cursor shown now; returns the previous one.
TOVARI_EXPORT HCURSOR SetCursor(HCURSOR cursor);
TOVARI_EXPORT HCURSOR GetCursor();
// The caret: one per process, in the window that made it, blinking every GetCaretBlinkTime() ms on the tick
// clock by inverting its rectangle on the window's surface. ShowCaret and HideCaret nest.
TOVARI_EXPORT BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
TOVARI_EXPORT BOOL DestroyCaret();
TOVARI_EXPORT BOOL ShowCaret(HWND hwnd);
TOVARI_EXPORT BOOL HideCaret(HWND hwnd);
TOVARI_EXPORT BOOL SetCaretPos(int x, int y);
TOVARI_EXPORT BOOL GetCaretPos(LPPOINT point);
}

// A program cursor: a picture of 32-bit 0xAARRGGBB pixels with its hot spot, kept under the module and name
// (a number made with MAKEINTRESOURCEW, or a string).
struct CursorPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    POINT hotSpot{0, 0};
};
TOVARI_EXPORT void RegisterProgramCursor(HINSTANCE instance, LPCWSTR name, CursorPicture picture);
// What a cursor handle stands for: an IDC_* number (`standard`), or a program cursor's picture.
struct CursorShape {
    int standard = 0;
    const CursorPicture* picture = nullptr;
};
TOVARI_EXPORT bool GetCursorShape(HCURSOR cursor, CursorShape* shape);

// The pre-translate hook of the calling thread: sees each key and mouse message before its window does and
// answers true to take it (the window then never gets it, nor the characters of a key-down). Empty removes it.
TOVARI_EXPORT void SetPreTranslateHook(std::function<bool(MSG& msg)> hook);

// What the Qt bridge (or a test) delivers, on the GUI thread.
enum class MouseAction { Invalid, Move, Press, Release, Wheel, Leave };
enum class MouseButton { None, Left, Right, Middle };
struct MouseInput {
    MouseAction action = MouseAction::Invalid;
    MouseButton button = MouseButton::None;
    POINT screen{0, 0};
    // Modifier keys and buttons held, as MK_* flags (the button of a press included).
    WPARAM keys = 0;
    int wheelDelta = 0;
    // A leave that knows where the pointer went (`screen`): GetCursorPos tells it from then on, since no window
    // of this process hears of the pointer until it comes back.
    bool leftTo = false;
};
// Sends the mouse messages for the input to the capture window, or to the window under the point (or `target`
// when given, as a widget knows which window it is).
TOVARI_EXPORT void DeliverMouseInput(const MouseInput& input, HWND target = nullptr);

struct KeyInput {
    UINT virtualKey = 0;
    UINT scanCode = 0;
    bool down = true;
    bool autoRepeat = false;
    bool extended = false;
    // The characters the key typed (empty for none), sent as WM_CHAR (WM_SYSCHAR with Alt) per UTF-16 unit.
    std::u16string text;
};
// Sends the key to the focus window (the active window when none has the focus): WM_SYSKEYDOWN/WM_SYSKEYUP
// while Alt is down (and for F10), WM_KEYDOWN/WM_KEYUP otherwise.
TOVARI_EXPORT void DeliverKeyInput(const KeyInput& input);
// Text from an input method: WM_CHAR per UTF-16 unit to the focus window.
TOVARI_EXPORT void DeliverText(const std::u16string& text);
// Notes a modifier or lock key's state without sending anything (the bridge syncs Qt's modifiers).
TOVARI_EXPORT void SetKeyDown(UINT virtual_key, bool down);
// Forgets every key and button held, the focus, activation, capture and tracked windows (tests).
TOVARI_EXPORT void ResetInputState();
