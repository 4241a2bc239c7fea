// Window messages and thread message queues with the Windows semantics.
//
// Every thread that uses this layer gets a message queue on first use. A message sent to a window of the
// calling thread is a direct call of the window procedure. A message sent to a window of another thread waits
// in that thread's queue until the thread delivers it, inside GetMessageW, PeekMessageW (whatever the flags
// and filter), MsgWaitForMultipleObjects, SendMessageW or a Qt event loop serviced by the Qt bridge; while the
// sender waits it delivers messages sent to its own thread, so two threads that send to each other never
// deadlock. A window of another process is reached from its handle number alone (see WindowEndpoint.h).
// Sent messages go before posted ones; messages of one sender keep their order.
#pragma once

#include <platform/win32/Handles.h>

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

// WM_COPYDATA's lParam. Across processes lpData points to a copy that lives until the procedure returns.
struct COPYDATASTRUCT {
    ULONG_PTR dwData;
    DWORD cbData;
    PVOID lpData;
};
typedef COPYDATASTRUCT* PCOPYDATASTRUCT;

typedef void (*TIMERPROC)(HWND hwnd, UINT message, UINT_PTR id, DWORD time);

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_DELETEITEM = 0x002D;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_COPYDATA = 0x004A;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCRBUTTONUP = 0x00A5;
constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
constexpr UINT WM_NCMBUTTONUP = 0x00A8;
constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_DEADCHAR = 0x0103;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_SYSDEADCHAR = 0x0107;
constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
constexpr UINT WM_IME_COMPOSITION = 0x010F;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_DROPFILES = 0x0233;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_UNDO = 0x0304;
constexpr UINT WM_PRINTCLIENT = 0x0318;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

constexpr UINT WM_KEYFIRST = WM_KEYDOWN;
constexpr UINT WM_KEYLAST = 0x0109;
constexpr UINT WM_MOUSEFIRST = WM_MOUSEMOVE;
constexpr UINT WM_MOUSELAST = 0x020E;

// A mouse message's client coordinates, signed (a captured mouse may be left of or above the window).
#define GET_X_LPARAM(lp) static_cast<int>(static_cast<short>(LOWORD(lp)))
#define GET_Y_LPARAM(lp) static_cast<int>(static_cast<short>(HIWORD(lp)))

// PeekMessageW flags.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// Kinds of queue input for GetQueueStatus and MsgWaitForMultipleObjects.
constexpr UINT QS_KEY = 0x0001;
constexpr UINT QS_MOUSEMOVE = 0x0002;
constexpr UINT QS_MOUSEBUTTON = 0x0004;
constexpr UINT QS_POSTMESSAGE = 0x0008;
constexpr UINT QS_TIMER = 0x0010;
constexpr UINT QS_PAINT = 0x0020;
constexpr UINT QS_SENDMESSAGE = 0x0040;
constexpr UINT QS_HOTKEY = 0x0080;
constexpr UINT QS_ALLPOSTMESSAGE = 0x0100;
constexpr UINT QS_MOUSE = QS_MOUSEMOVE | QS_MOUSEBUTTON;
constexpr UINT QS_INPUT = QS_MOUSE | QS_KEY;
constexpr UINT QS_ALLEVENTS = QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY;
constexpr UINT QS_ALLINPUT = QS_ALLEVENTS | QS_SENDMESSAGE;

// SendMessageTimeoutW flags. SMTO_BLOCK: the sender does not deliver messages sent to it while it waits.
constexpr UINT SMTO_NORMAL = 0x0000;
constexpr UINT SMTO_BLOCK = 0x0001;
constexpr UINT SMTO_ABORTIFHUNG = 0x0002;

// The hwnd filter of PeekMessageW/GetMessageW that selects thread messages only.
#define HWND_THREAD_MESSAGES (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)))

extern "C" {
// Calls the window's procedure and returns its result. On the window's own thread this is a direct,
// re-entrant call; otherwise the caller blocks until the owning thread has handled the message, delivering
// messages sent to its own thread meanwhile. 0 with ERROR_INVALID_WINDOW_HANDLE for no window, 0 when the
// owning thread or process ends before answering.
TOVARI_EXPORT LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// As SendMessageW with a limit on the wait. Returns nonzero with *result set, or 0 (ERROR_TIMEOUT when the
// limit passed; the message is then withdrawn if the owner has not started it, and its answer is discarded).
TOVARI_EXPORT LRESULT SendMessageTimeoutW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                                          UINT timeout_ms, DWORD_PTR* result);
// Queues the message for the window's thread and returns at once. Another process's window takes numeric
// messages only (lParam is not a pointer there). FALSE with ERROR_INVALID_WINDOW_HANDLE for no window.
TOVARI_EXPORT BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Queues a message with no window for the thread. FALSE with ERROR_INVALID_THREAD_ID when no thread of this
// process has that id (an ended thread included). A live thread that has not used messages yet gets its
// queue now, so a thread may be posted to right after CreateThread.
TOVARI_EXPORT BOOL PostThreadMessageW(DWORD thread_id, UINT message, WPARAM wParam, LPARAM lParam);
// Blocks until a message matching the filter is available (delivering sent messages meanwhile) and removes
// it. Returns 0 for WM_QUIT, -1 for an invalid window filter, nonzero otherwise. hwnd NULL: any message of
// the thread; HWND_THREAD_MESSAGES: thread messages only; min == max == 0: every number.
TOVARI_EXPORT BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT min_message, UINT max_message);
// Delivers pending sent messages, then looks for a posted message matching the filter (WM_QUIT always
// matches; due timers give WM_TIMER). TRUE when one was found; PM_REMOVE takes it out of the queue.
TOVARI_EXPORT BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT min_message, UINT max_message, UINT remove_flags);
// Calls the procedure of msg->hwnd (which must belong to the calling thread) or the TIMERPROC of a WM_TIMER.
// Thread messages (hwnd NULL) are not dispatched; the result is then 0.
TOVARI_EXPORT LRESULT DispatchMessageW(const MSG* msg);
// There is no keyboard input in this layer: always FALSE.
TOVARI_EXPORT BOOL TranslateMessage(const MSG* msg);
// High word: the kinds of input in the queue now; low word: those added since the last GetQueueStatus,
// GetMessageW or PeekMessageW. Both masked by `flags`.
TOVARI_EXPORT DWORD GetQueueStatus(UINT flags);
// Waits for the handles (as WaitForMultipleObjects) or for queue input of a kind in `wake_mask`, delivering
// sent messages while it waits. Returns WAIT_OBJECT_0 + i for a handle, WAIT_OBJECT_0 + count for input,
// WAIT_TIMEOUT or WAIT_FAILED. Input already in the queue counts, so a loop that dispatches one message per
// return never sleeps on a full queue.
TOVARI_EXPORT DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD timeout_ms,
                                              DWORD wake_mask);
// Makes the calling thread's next GetMessageW return 0 (WM_QUIT, wParam = exit_code) once posted messages
// before it are taken.
TOVARI_EXPORT void PostQuitMessage(int exit_code);

// WM_TIMER every `elapse_ms` (10 at least) on the calling thread, which must own hwnd (ERROR_ACCESS_DENIED
// otherwise); lParam = proc, which DispatchMessageW calls instead of the window procedure.
// With hwnd: returns `id` (an existing timer of that window and id restarts); without: a new id. 0 on failure.
// Time is GetTickCount's, so tests move it with its hook.
TOVARI_EXPORT UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc);
TOVARI_EXPORT BOOL KillTimer(HWND hwnd, UINT_PTR id);
}
