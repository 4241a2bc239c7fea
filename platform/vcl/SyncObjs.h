// Locks and events for threads of the framework: a re-entrant critical section, an event with a timed wait,
// and a lock for many readers or one writer. Any thread.
#pragma once

#include <platform/vcl/TObject.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <shared_mutex>

class TOVARI_EXPORT TCriticalSection : public TObject {
public:
    void Enter() { m_lock.lock(); }
    void Leave() { m_lock.unlock(); }
    void Acquire() { Enter(); }
    void Release() { Leave(); }
    bool TryEnter() { return m_lock.try_lock(); }

private:
    std::recursive_mutex m_lock;
};

enum TWaitResult { wrSignaled, wrTimeout, wrAbandoned, wrError };

class TOVARI_EXPORT TEvent : public TObject {
public:
    explicit TEvent(bool manual_reset = true, bool initial_state = false)
        : m_manualReset(manual_reset), m_signaled(initial_state)
    {
    }
    void SetEvent()
    {
        std::lock_guard guard(m_lock);
        m_signaled = true;
        m_changed.notify_all();
    }
    void ResetEvent()
    {
        std::lock_guard guard(m_lock);
        m_signaled = false;
    }
    // INFINITE waits for ever. An automatic-reset event is reset by the wait it ends.
    TWaitResult WaitFor(DWORD timeout_ms)
    {
        std::unique_lock guard(m_lock);
        auto signaled = [this] { return m_signaled; };
        if (timeout_ms == INFINITE)
            m_changed.wait(guard, signaled);
        else if (!m_changed.wait_for(guard, std::chrono::milliseconds(timeout_ms), signaled))
            return wrTimeout;
        if (!m_manualReset)
            m_signaled = false;
        return wrSignaled;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_manualReset;
    bool m_signaled;
};

class TOVARI_EXPORT TMultiReadExclusiveWriteSynchronizer : public TObject {
public:
    void BeginRead() { m_lock.lock_shared(); }
    void EndRead() { m_lock.unlock_shared(); }
    // True: no other writer came between the call and the lock (a reader never upgrades here, so none can).
    bool BeginWrite()
    {
        m_lock.lock();
        return true;
    }
    void EndWrite() { m_lock.unlock(); }

private:
    std::shared_mutex m_lock;
};
