// Inside this library only: what the message functions need to know about a window.
#pragma once

#include <platform/win32/MessageQueue.h>
#include <platform/win32/Window.h>

#include <memory>

namespace win32 {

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
