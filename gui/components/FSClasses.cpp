// The thumbnail worker (see FSClasses.h).
#include <gui/components/FSClasses.h>

#include <platform/win32/Messages.h>

#include <algorithm>

struct TThumbThread::Shared {
    Deliver deliver;
    Timing timing;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable ended;
    std::deque<ThumbRequest> queue;
    // The build in progress, and whether Remove cancelled it.
    uintptr_t current = 0;
    bool building = false;
    bool currentCancelled = false;
    // A worker runs (it may be ending: then `ending` is set and a new request starts another).
    bool running = false;
    bool ending = false;
    bool stopped = false;
    int started = 0;
    std::thread thread;
};

namespace {

void Work(std::shared_ptr<TThumbThread::Shared> shared)
{
    std::unique_lock lock(shared->mutex);
    for (;;) {
        // A request may come while the worker waits, or after it timed out but before it ended: both are
        // seen under the lock, so none is left unbuilt.
        const bool woken = shared->wake.wait_for(lock, shared->timing.idleTimeout,
                                                 [&] { return shared->stopped || !shared->queue.empty(); });
        if (shared->stopped || !woken)
            break;
        ThumbRequest request = std::move(shared->queue.front());
        shared->queue.pop_front();
        shared->current = request.key;
        shared->building = true;
        shared->currentCancelled = false;
        lock.unlock();
        ThumbResult result{request.key, BuildThumbnailCell(request.fileName, request.style)};
        lock.lock();
        const bool wanted = !shared->stopped && !shared->currentCancelled;
        shared->building = false;
        if (wanted && shared->deliver) {
            // Stop waits for this delivery: the worker is still running until it is back.
            lock.unlock();
            shared->deliver(std::move(result));
            lock.lock();
        }
    }
    shared->ending = true;
    shared->running = false;
    shared->ended.notify_all();
}

} // namespace

TThumbThread::TThumbThread(Deliver deliver) : TThumbThread(std::move(deliver), Timing{}) {}

TThumbThread::TThumbThread(Deliver deliver, Timing timing) : m_shared(std::make_shared<Shared>())
{
    m_shared->deliver = std::move(deliver);
    m_shared->timing = timing;
}

TThumbThread::~TThumbThread()
{
    Stop();
}

void TThumbThread::Add(ThumbRequest request)
{
    std::unique_lock lock(m_shared->mutex);
    if (m_shared->stopped)
        m_shared->stopped = false;
    const uintptr_t key = request.key;
    const bool queued = std::any_of(m_shared->queue.begin(), m_shared->queue.end(),
                                    [key](const ThumbRequest& other) { return other.key == key; });
    if (!queued)
        m_shared->queue.push_back(std::move(request));
    if (m_shared->running) {
        m_shared->wake.notify_one();
        return;
    }
    // No worker, or one that is ending: a new one takes the queue.
    std::thread old = std::move(m_shared->thread);
    m_shared->running = true;
    m_shared->ending = false;
    ++m_shared->started;
    m_shared->thread = std::thread(Work, m_shared);
    lock.unlock();
    if (old.joinable())
        old.join();
}

void TThumbThread::Remove(uintptr_t key)
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->queue.erase(std::remove_if(m_shared->queue.begin(), m_shared->queue.end(),
                                         [key](const ThumbRequest& request) { return request.key == key; }),
                          m_shared->queue.end());
    if (m_shared->building && m_shared->current == key)
        m_shared->currentCancelled = true;
}

void TThumbThread::Clear()
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->queue.clear();
    if (m_shared->building)
        m_shared->currentCancelled = true;
}

bool TThumbThread::Stop()
{
    std::unique_lock lock(m_shared->mutex);
    m_shared->stopped = true;
    m_shared->queue.clear();
    m_shared->wake.notify_all();
    const auto deadline = std::chrono::steady_clock::now() + m_shared->timing.waitTimeout;
    // A delivery in progress may be sending to this thread: its sent messages are served while waiting.
    while (m_shared->running && std::chrono::steady_clock::now() < deadline) {
        m_shared->ended.wait_for(lock, std::chrono::milliseconds(10));
        lock.unlock();
        MSG message{};
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
        lock.lock();
    }
    const bool finished = !m_shared->running;
    std::thread thread = std::move(m_shared->thread);
    lock.unlock();
    if (thread.joinable()) {
        if (finished)
            thread.join();
        else
            thread.detach(); // it ends on its own; the shared working set stays with it
    }
    return finished;
}

bool TThumbThread::Running() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->running;
}

int TThumbThread::ThreadsStarted() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->started;
}

void TThumbThread::WaitForIdleEnd()
{
    std::unique_lock lock(m_shared->mutex);
    m_shared->ended.wait(lock, [&] { return !m_shared->running; });
    std::thread thread = std::move(m_shared->thread);
    lock.unlock();
    if (thread.joinable())
        thread.join();
}
