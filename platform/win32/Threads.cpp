#include <platform/win32/Errors.h>
#include <platform/win32/KernelObject.h>
#include <platform/win32/Threads.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <cerrno>

#include <sys/resource.h>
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
    bool m_handedOver = false; // m_worker holds the thread, so the reaper can join it
    DWORD m_exit_code = STILL_ACTIVE;
    std::thread m_worker;
};

// Signalled once the thread may run its routine: it is no longer suspended and its creator has handed it over.
class Resumed final : public KernelObject {
public:
    explicit Resumed(std::shared_ptr<Thread> thread) : m_thread(std::move(thread)) {}
    bool isWaitable() const override { return true; }
    bool isSignaledLocked() const override { return !m_thread->m_suspended && m_thread->m_handedOver; }

private:
    std::shared_ptr<Thread> m_thread;
};

// A thread's handle is signalled only once the thread is gone entirely. After its routine returns, a thread still
// runs its thread-local clean-ups (Qt's per-thread font cache among them, for a thread that drew text); a waiter
// woken before those ran could go on to end the process under them, which crashed it. So a thread that ends
// hands itself to the reaper, which joins it and only then signals the handle.
class Reaper {
public:
    static Reaper& instance()
    {
        // Never destroyed: threads may still end while the process exits.
        static Reaper* reaper = new Reaper;
        return *reaper;
    }

    void reap(std::shared_ptr<Thread> thread, DWORD exit_code)
    {
        std::lock_guard guard(m_lock);
        m_ended.push_back({std::move(thread), exit_code});
        m_changed.notify_one();
    }

private:
    struct Ended {
        std::shared_ptr<Thread> thread;
        DWORD exit_code;
    };

    Reaper()
    {
        std::thread([this] { serve(); }).detach();
    }

    [[noreturn]] void serve()
    {
        for (;;) {
            Ended ended;
            {
                std::unique_lock guard(m_lock);
                m_changed.wait(guard, [this] { return !m_ended.empty(); });
                ended = std::move(m_ended.front());
                m_ended.pop_front();
            }
            std::thread worker;
            {
                std::lock_guard guard(WaitLock());
                worker = std::move(ended.thread->m_worker);
            }
            worker.join();
            std::lock_guard guard(WaitLock());
            ended.thread->m_exit_code = ended.exit_code;
            ended.thread->m_ended = true;
            NotifyWaitersLocked();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Ended> m_ended;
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
        Reaper& reaper = Reaper::instance();
        std::thread worker([thread, start, parameter, &started_id, &reaper] {
            started_id.store(GetCurrentThreadId());
            started_id.notify_one();
            // A suspended thread waits for ResumeThread before running the routine.
            const std::shared_ptr<KernelObject> resumed = std::make_shared<Resumed>(thread);
            WaitForObjects(std::span(&resumed, 1), false, INFINITE, {});
            reaper.reap(thread, start(parameter));
        });
        std::lock_guard guard(WaitLock());
        thread->m_worker = std::move(worker);
        thread->m_handedOver = true;
        NotifyWaitersLocked();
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

HANDLE GetCurrentThread()
{
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));
}

BOOL SetThreadPriority(HANDLE thread, int priority)
{
    if (thread != GetCurrentThread()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    int nice_value = 0;
    switch (priority) {
    case THREAD_PRIORITY_IDLE:
        nice_value = 19;
        break;
    case THREAD_PRIORITY_LOWEST:
        nice_value = 10;
        break;
    case THREAD_PRIORITY_BELOW_NORMAL:
        nice_value = 5;
        break;
    case THREAD_PRIORITY_NORMAL:
        nice_value = 0;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A thread's nice value is its own on Linux: PRIO_PROCESS with the thread's id sets that thread alone.
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice_value) != 0) {
        SetLastError(errno == EPERM || errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

int GetThreadPriority(HANDLE thread)
{
    if (thread != GetCurrentThread()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    const int nice_value = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    if (nice_value <= 0)
        return THREAD_PRIORITY_NORMAL;
    if (nice_value <= 5)
        return THREAD_PRIORITY_BELOW_NORMAL;
    return nice_value <= 10 ? THREAD_PRIORITY_LOWEST : THREAD_PRIORITY_IDLE;
}
