#include <platform/win32/Errors.h>
#include <platform/win32/KernelObject.h>
#include <platform/win32/Threads.h>
#include <platform/win32/Time.h>
#include <platform/win32/WindowInternal.h>

using namespace win32;

namespace {

// The queue that holds the timers of `hwnd` (NULL: the calling thread's), or null with the last error set.
std::shared_ptr<MessageQueue> TimerQueue(HWND hwnd)
{
    if (!hwnd)
        return MessageQueue::current();
    const WindowTarget target = FindWindowTarget(hwnd);
    if (!target.queue) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // A timer fires on its window's thread, so only that thread may set or kill it.
    if (target.queue->threadId() != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return target.queue;
}

} // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc)
{
    const std::shared_ptr<MessageQueue> queue = TimerQueue(hwnd);
    if (!queue)
        return 0;
    std::lock_guard guard(WaitLock());
    return queue->setTimerLocked(hwnd, id, elapse_ms, reinterpret_cast<void*>(proc), GetTickCount());
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    const std::shared_ptr<MessageQueue> queue = TimerQueue(hwnd);
    if (!queue)
        return FALSE;
    std::lock_guard guard(WaitLock());
    if (!queue->killTimerLocked(hwnd, id)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
