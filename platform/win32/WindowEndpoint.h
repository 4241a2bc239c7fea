// Inside this library only: messages between processes.
//
// Each process that owns windows listens on an abstract Unix socket named after its process id (through
// NamedObjectName, so $TOVARI_IPC_SUFFIX applies). A sender connects to the process that its window number
// names, writes one frame and, for a send, waits for the answer while delivering messages sent to its own
// thread. On the receiving side one thread per connection performs an ordinary cross-thread SendMessageW to
// the window's owner, so the procedure runs on the owning thread. WM_COPYDATA carries its bytes along; every
// other message carries its numbers only. Connections from another user are refused. The endpoint also answers
// the few window calls another process makes on this one's windows: finding a top-level window by its names,
// showing one and bringing one to the front.
#pragma once

#include <platform/win32/Types.h>

#include <string>

namespace win32 {

// Starts listening for this process's windows; later calls do nothing.
void StartWindowEndpoint();

// A process that ended, or a window that is gone: false with ERROR_INVALID_WINDOW_HANDLE and *result 0;
// the limit passed: false with ERROR_TIMEOUT.
bool SendToRemoteWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeout_ms, LRESULT* result);
bool PostToRemoteWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
bool IsRemoteWindow(HWND hwnd);
// The first top-level window of another process (of this user and this run's suffix) with that class and window
// name (null: any), compared without regard to case; processes are asked in the order of their ids. NULL when
// none has one.
HWND FindRemoteWindow(const std::u16string* class_name, const std::u16string* window_name);
// ShowWindow and SetForegroundWindow for another process's window, made there on the window's own thread.
// False with the error of the failure (ERROR_INVALID_WINDOW_HANDLE for a window or process that is gone).
bool ShowRemoteWindow(HWND hwnd, int command, BOOL* was_visible);
bool SetRemoteForegroundWindow(HWND hwnd);

} // namespace win32
