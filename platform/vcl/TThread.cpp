/*
 * Runs Execute on a system thread and carries calls from other threads to the GUI thread.
 * Synchronize and Queue put a request in one shared queue, set its event and post a message to the
 * utility window; CheckSynchronize takes the requests out in order and runs them. A synchronised
 * caller sleeps until its request is marked done, then rethrows what the method threw. The queue's
 * lock guards the pending list, the done marks and the event's state.
 */
#include <platform/vcl/TThread.h>

#include <platform/vcl/ExceptionGuard.h>
#include <platform/vcl/UtilityWindow.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Sync.h>
#include <platform/win32/Threads.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace {

const DWORD s_mainThreadId = GetCurrentThreadId();

struct SyncRequest {
    TThreadMethod method;
    bool waited = false;
    bool done = false;
    std::exception_ptr error;
};

struct SyncQueue {
    std::mutex lock;
    std::condition_variable done;
    std::deque<std::shared_ptr<SyncRequest>> pending;
    // Signalled while calls are pending, so that WaitFor on the GUI thread wakes for them.
    HANDLE signal = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HWND window = nullptr;
};

SyncQueue& Pending()
{
    // Never deleted, so a thread still running during static destruction keeps a valid queue.
    static SyncQueue* queue = new SyncQueue;
    return *queue;
}

// The GUI thread's utility window hears of new calls; it is made there before any other thread can ask.
const bool s_windowMade = [] {
    Pending().window = UtilityWindow();
    return true;
}();

void Post(std::shared_ptr<SyncRequest> request)
{
    SyncQueue& queue = Pending();
    {
        std::lock_guard guard(queue.lock);
        queue.pending.push_back(std::move(request));
        // Set under the lock, as CheckSynchronize resets it under the same lock; otherwise a reset
        // could wipe out the signal of a call just added.
        SetEvent(queue.signal);
    }
    PostMessageW(queue.window, kSynchronizeMessage, 0, 0);
}

} // namespace

HANDLE SyncEvent()
{
    return Pending().signal;
}

bool IsMainThread()
{
    return GetCurrentThreadId() == s_mainThreadId;
}

bool CheckSynchronize()
{
    if (!IsMainThread())
        throw EThread(u"CheckSynchronize called from a thread that is not the main one");
    SyncQueue& queue = Pending();
    bool ran = false;
    for (;;) {
        std::shared_ptr<SyncRequest> request;
        {
            std::lock_guard guard(queue.lock);
            if (queue.pending.empty()) {
                ResetEvent(queue.signal);
                return ran;
            }
            // The request leaves the queue before it runs, and runs without the lock, so the
            // method may itself post calls or enter CheckSynchronize.
            request = queue.pending.front();
            queue.pending.pop_front();
        }
        ran = true;
        if (request->waited) {
            try {
                request->method();
            } catch (...) {
                request->error = std::current_exception();
            }
            // Marked under the lock the waiter tests it with, so the wake-up cannot fall between
            // its test and its sleep.
            std::lock_guard guard(queue.lock);
            request->done = true;
            queue.done.notify_all();
        } else {
            GuardedCall(request->method);
        }
    }
}

void TThread::Synchronize(TThread*, const TThreadMethod& method)
{
    if (IsMainThread()) {
        method();
        return;
    }
    auto request = std::make_shared<SyncRequest>();
    request->method = method;
    request->waited = true;
    Post(request);
    SyncQueue& queue = Pending();
    std::unique_lock guard(queue.lock);
    queue.done.wait(guard, [&] { return request->done; });
    if (request->error)
        std::rethrow_exception(request->error);
}

void TThread::Queue(TThread*, TThreadMethod method)
{
    if (IsMainThread()) {
        GuardedCall(method);
        return;
    }
    auto request = std::make_shared<SyncRequest>();
    request->method = std::move(method);
    Post(std::move(request));
}

TThread::TThread(bool CreateSuspended) : m_createSuspended(CreateSuspended)
{
    // Made suspended whatever the argument says: the derived constructor has not run yet, and run
    // would call its Execute. AfterConstruction or Start resumes it.
    m_handle = CreateThread(nullptr, 0, run, this, 0x4 /* CREATE_SUSPENDED */, &m_threadId);
    if (!m_handle)
        throw EThread(u"Thread creation error");
}

TThread::~TThread()
{
    if (m_started && !m_finished && GetCurrentThreadId() != m_threadId) {
        Terminate();
        WaitFor();
    }
    if (!m_started) {
        // Never started: let the suspended thread run out without calling Execute.
        m_finished = true;
        ResumeThread(m_handle);
        WaitForSingleObject(m_handle, INFINITE);
    }
    CloseHandle(m_handle);
}

void TThread::AfterConstruction()
{
    TObject::AfterConstruction();
    if (!m_createSuspended)
        Start();
}

void TThread::Start()
{
    if (m_started)
        throw EThread(u"Cannot call Start on a running or suspended thread");
    m_started = true;
    ResumeThread(m_handle);
}

DWORD TThread::run(LPVOID parameter)
{
    auto* thread = static_cast<TThread*>(parameter);
    if (thread->m_finished)
        return 0;
    try {
        thread->Execute();
    } catch (...) {
        thread->m_fatal = std::current_exception();
    }
    // Both values are copied while the object surely exists: once m_finished is set, the
    // destructor no longer waits for this thread. The exit code is thus the value from before
    // OnTerminate.
    const bool free_thread = thread->FreeOnTerminate;
    const DWORD result = DWORD(thread->m_returnValue);
    try {
        thread->DoTerminate();
    } catch (...) {
        if (!thread->m_fatal)
            thread->m_fatal = std::current_exception();
    }
    thread->m_finished = true;
    if (free_thread)
        Queue(nullptr, [thread] { thread->Free(); });
    return result;
}

void TThread::DoTerminate()
{
    // Waits for the GUI thread, so m_finished becomes true only after OnTerminate has returned.
    if (OnTerminate)
        Synchronize([this] { OnTerminate(this); });
}

int TThread::WaitFor()
{
    if (GetCurrentThreadId() == m_threadId)
        throw EThread(u"Thread cannot wait for itself");
    if (!IsMainThread()) {
        WaitForSingleObject(m_handle, INFINITE);
        return m_returnValue;
    }
    // The thread may be blocked in Synchronize, so the GUI thread waits for the queue's event as
    // well and runs calls as they come.
    const HANDLE handles[] = {m_handle, SyncEvent()};
    for (;;) {
        const DWORD result = MsgWaitForMultipleObjects(2, handles, FALSE, INFINITE, QS_SENDMESSAGE);
        if (result == WAIT_OBJECT_0)
            break;
        if (result == WAIT_OBJECT_0 + 1)
            CheckSynchronize();
    }
    // Calls queued just before the end still run here, in order.
    CheckSynchronize();
    return m_returnValue;
}
