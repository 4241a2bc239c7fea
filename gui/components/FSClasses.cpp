// The photo view's threads (see FSClasses.h).
#include <gui/components/FSClasses.h>

#include <platform/vcl/Exception.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Sync.h>
#include <platform/win32/Time.h>

#include <algorithm>

namespace {

constexpr int kDefaultWaitTimeout = 15000;
constexpr DWORD kWaitSlice_ms = 100;
constexpr int kStillActive = 259;

} // namespace

TFSThread::TFSThread(bool CreateSuspended) : TThread(CreateSuspended) {}

TFSThread::~TFSThread()
{
    if (!Finished() && Handle()) {
        Terminate();
        WaitFor();
    }
}

void TFSThread::AfterConstruction()
{
    if (WaitTimeout == 0)
        WaitTimeout = kDefaultWaitTimeout;
    TThread::AfterConstruction();
}

int TFSThread::WaitFor()
{
    if (!IsMainThread())
        return TThread::WaitFor();
    const HANDLE handles[] = {Handle(), SyncEvent()};
    const DWORD start_ms = GetTickCount();
    const DWORD limit_ms = DWORD(WaitTimeout > 0 ? WaitTimeout : kDefaultWaitTimeout);
    for (;;) {
        const DWORD result = MsgWaitForMultipleObjects(2, handles, FALSE, kWaitSlice_ms, QS_SENDMESSAGE);
        if (result == WAIT_OBJECT_0)
            break;
        if (result == WAIT_OBJECT_0 + 1) {
            CheckSynchronize();
        } else if (result == WAIT_OBJECT_0 + 2) {
            // Sent messages are delivered by the peek; nothing is taken from the queue.
            MSG message{};
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
        } else if (result == WAIT_FAILED) {
            if (GetLastError() == ERROR_INVALID_HANDLE)
                break;
            throw EThread(u"Thread error: the wait for the thread failed");
        }
        if (GetTickCount() - start_ms >= limit_ms)
            return kStillActive;
    }
    // Calls queued just before the end still run here, in order.
    CheckSynchronize();
    return ReturnValue();
}

struct TThumbThread::Shared {
    Deliver deliver;
    BuildEvent buildEvent;
    Timing timing;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable ended;
    std::deque<ThumbRequest> queue;
    // The run that takes requests now; null when none does (none started, it ended, or it was let go).
    class ThumbRun* active = nullptr;
    int started = 0;
};

namespace {

using Shared = TThumbThread::Shared;

} // namespace

// One run of the worker: builds queued requests until it waited the idle time for none or is terminated.
class ThumbRun : public TFSThread {
public:
    explicit ThumbRun(std::shared_ptr<Shared> shared) : TFSThread(true), m_shared(std::move(shared)) {}

    // Under the shared lock: the build in progress, and whether Remove or Clear cancelled it.
    uintptr_t current = 0;
    bool building = false;
    bool cancelled = false;
    // Under the shared lock: Execute is over (nothing of the working set is used any more).
    bool executeDone = false;
    // Under the shared lock: the owner let this run go; it frees itself when it ends.
    bool abandoned = false;

protected:
    void Execute() override;

private:
    ThumbBuildEvents eventsFor(const ThumbRequest& request);

    std::shared_ptr<Shared> m_shared;
};

ThumbBuildEvents ThumbRun::eventsFor(const ThumbRequest& request)
{
    ThumbBuildEvents events;
    if (!m_shared->buildEvent)
        return events;
    const uintptr_t key = request.key;
    // The events run on the GUI thread while this thread waits, so they may draw on this thread's canvas.
    if (request.beforeEvent) {
        events.before = [this, key](TCanvas* canvas, TRect& rect, bool& default_draw) {
            ThumbBuildEvent event{ThumbBuildEvent::Kind::Before, key, canvas, rect, default_draw};
            Synchronize([&] { m_shared->buildEvent(event); });
            rect = event.rect;
            default_draw = event.defaultDraw;
        };
    }
    if (request.afterEvent) {
        events.after = [this, key](TCanvas* canvas, const TRect& rect) {
            ThumbBuildEvent event{ThumbBuildEvent::Kind::After, key, canvas, rect, true};
            Synchronize([&] { m_shared->buildEvent(event); });
        };
    }
    return events;
}

void ThumbRun::Execute()
{
    Shared& shared = *m_shared;
    std::unique_lock lock(shared.mutex);
    while (!Terminated()) {
        // A request may come while the worker waits, or after it timed out but before it ended: both are
        // seen under the lock, so none is left unbuilt.
        const bool woken = shared.wake.wait_for(lock, shared.timing.idleTimeout,
                                                [&] { return Terminated() || !shared.queue.empty(); });
        if (Terminated() || !woken)
            break;
        ThumbRequest request = std::move(shared.queue.front());
        shared.queue.pop_front();
        current = request.key;
        building = true;
        cancelled = false;
        lock.unlock();
        const ThumbBuildEvents events = eventsFor(request);
        ThumbResult result{request.key, BuildThumbnailCell(request.fileName, request.style, events)};
        lock.lock();
        const bool wanted = !Terminated() && !cancelled;
        building = false;
        if (wanted && shared.deliver) {
            // Stop waits for this delivery: the worker is still running until it is back.
            lock.unlock();
            shared.deliver(std::move(result));
            lock.lock();
        }
    }
    if (shared.active == this)
        shared.active = nullptr;
    executeDone = true;
    // Read by the thread's own ending, on this thread: nobody else holds this run any more.
    if (abandoned)
        FreeOnTerminate = true;
    shared.ended.notify_all();
    lock.unlock();
    m_shared.reset();
}

TThumbThread::TThumbThread(Deliver deliver) : TThumbThread(std::move(deliver), Timing{}) {}

TThumbThread::TThumbThread(Deliver deliver, Timing timing, BuildEvent build_event)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->deliver = std::move(deliver);
    m_shared->buildEvent = std::move(build_event);
    m_shared->timing = timing;
}

TThumbThread::~TThumbThread()
{
    Stop();
}

void TThumbThread::disposeRun()
{
    if (!m_run)
        return;
    // The run has left Execute, so only its thread's last steps remain.
    m_run->TThread::WaitFor();
    m_run.reset();
}

void TThumbThread::Add(ThumbRequest request)
{
    std::unique_lock lock(m_shared->mutex);
    const uintptr_t key = request.key;
    const bool queued = std::any_of(m_shared->queue.begin(), m_shared->queue.end(),
                                    [key](const ThumbRequest& other) { return other.key == key; });
    if (!queued)
        m_shared->queue.push_back(std::move(request));
    if (m_shared->active) {
        m_shared->wake.notify_one();
        return;
    }
    lock.unlock();
    // No worker, or one that is ending: a new one takes the queue.
    disposeRun();
    auto run = std::unique_ptr<ThumbRun>(New<ThumbRun>(m_shared));
    run->WaitTimeout = int(m_shared->timing.waitTimeout.count());
    lock.lock();
    m_shared->active = run.get();
    ++m_shared->started;
    lock.unlock();
    run->Start();
    m_run = std::move(run);
}

void TThumbThread::Remove(uintptr_t key)
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->queue.erase(std::remove_if(m_shared->queue.begin(), m_shared->queue.end(),
                                         [key](const ThumbRequest& request) { return request.key == key; }),
                          m_shared->queue.end());
    if (ThumbRun* run = m_shared->active; run && run->building && run->current == key)
        run->cancelled = true;
}

void TThumbThread::Clear()
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->queue.clear();
    if (ThumbRun* run = m_shared->active; run && run->building)
        run->cancelled = true;
}

bool TThumbThread::Stop()
{
    std::unique_lock lock(m_shared->mutex);
    m_shared->queue.clear();
    auto* run = static_cast<ThumbRun*>(m_run.get());
    if (!run)
        return true;
    run->Terminate();
    m_shared->wake.notify_all();
    lock.unlock();
    // A delivery in progress may be sending to this thread: the wait serves its sent messages.
    run->WaitFor();
    lock.lock();
    if (!run->executeDone) {
        // It outlasted the wait: it keeps its working set and frees itself when it ends.
        run->abandoned = true;
        if (m_shared->active == run)
            m_shared->active = nullptr;
        m_run.release();
        return false;
    }
    lock.unlock();
    disposeRun();
    return true;
}

bool TThumbThread::Running() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->active != nullptr;
}

int TThumbThread::ThreadsStarted() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->started;
}

void TThumbThread::WaitForIdleEnd()
{
    std::unique_lock lock(m_shared->mutex);
    m_shared->ended.wait(lock, [&] { return m_shared->active == nullptr; });
    lock.unlock();
    disposeRun();
}
