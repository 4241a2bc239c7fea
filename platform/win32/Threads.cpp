#include <platform/win32/Errors.h>
#include <platform/win32/KernelObject.h>
#include <platform/win32/Threads.h>

#include <atomic>
#include <thread>

#include <unistd.h>

namespace win32 {
namespace {

class Thread final : public KernelObject {
public:
    bool isWaitable() const override { return true; }
    bool isSignaledLocked() const override { return m_ended; }

    // All under WaitLock().
    bool m_ended = false;
    bool m_suspended = false;
    DWORD m_exit_code = STILL_ACTIVE;
};

// Signalled once the thread is no longer suspended.
class Resumed final : public KernelObject {
public:
    explicit Resumed(std::shared_ptr<Thread> thread) : m_thread(std::move(thread)) {}
    bool isWaitable() const override { return true; }
    bool isSignaledLocked() const override { return !m_thread->m_suspended; }

private:
    std::shared_ptr<Thread> m_thread;
};

} // namespace
} // namespace win32

using namespace win32;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD creation_flags,
                    LPDWORD thread_id)
{
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto thread = std::make_shared<Thread>();
    thread->m_suspended = (creation_flags & CREATE_SUSPENDED) != 0;
    std::atomic<DWORD> started_id{0};
    try {
        std::thread worker([thread, start, parameter, &started_id] {
            started_id.store(GetCurrentThreadId());
            started_id.notify_one();
            // A suspended thread waits for ResumeThread before running the routine.
            const std::shared_ptr<KernelObject> resumed = std::make_shared<Resumed>(thread);
            WaitForObjects(std::span(&resumed, 1), false, INFINITE, {});
            const DWORD exit_code = start(parameter);
            std::lock_guard guard(WaitLock());
            thread->m_exit_code = exit_code;
            thread->m_ended = true;
            NotifyWaitersLocked();
        });
        worker.detach();
    } catch (const std::system_error&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    started_id.wait(0);
    if (thread_id)
        *thread_id = started_id.load();
    return AddHandle(thread);
}

DWORD ResumeThread(HANDLE handle)
{
    auto thread = LookupHandleAs<Thread>(handle);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<DWORD>(-1);
    }
    std::lock_guard guard(WaitLock());
    const DWORD previous = thread->m_suspended ? 1 : 0;
    thread->m_suspended = false;
    NotifyWaitersLocked();
    return previous;
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exit_code)
{
    auto thread = LookupHandleAs<Thread>(handle);
    if (!thread || !exit_code) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard guard(WaitLock());
    *exit_code = thread->m_exit_code;
    return TRUE;
}

DWORD GetCurrentThreadId()
{
    thread_local const DWORD id = static_cast<DWORD>(gettid());
    return id;
}
