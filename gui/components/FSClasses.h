// The photo view's threads: TFSThread, whose wait on the GUI thread keeps it responsive and gives up in time,
// the locked queue, and the thumbnail worker.
//
// TThumbThread builds thumbnail cells (FSThumbnail.h) for requests queued from the GUI thread, in order, on
// one TFSThread that starts with the first request and ends by itself once it waited IdleTimeout without one;
// the next request starts a new thread, also one that arrives while the old one is ending. A request holds
// copies of what the build needs (the file name and the cell style), so the worker never touches an item:
// Remove takes a request out of the queue, and the result of a build in progress for it is dropped. Results
// go to the Deliver function on the worker thread; the build events go to the BuildEvent function on the GUI
// thread (Synchronize) while the worker waits. Once Stop returned true nothing more is delivered. Stop waits
// WaitTimeout for a build or delivery in progress (delivering the calling thread's sent messages and
// synchronised calls, so a Deliver that sends to the GUI gets through); past it the worker is let go (Stop
// returns false): it ends on its own with its working set, which it keeps alive, and frees itself; it may
// finish the delivery in progress but starts no other.
#pragma once

#include <gui/components/FSThumbnail.h>

#include <platform/vcl/TThread.h>
#include <platform/vcl/VclTypes.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// A thread that may be waited for from the GUI thread without freezing it.
class TOVARI_EXPORT TFSThread : public TThread {
public:
    explicit TFSThread(bool CreateSuspended);
    // Terminates a running thread and waits for it (WaitFor); one still running once WaitFor gave up is then
    // waited for without limit, so that nothing is freed under it. Owners that cannot wait that long hand the
    // thread over instead (as TThumbThread does).
    ~TFSThread() override;
    void AfterConstruction() override;

    // How long WaitFor waits on the GUI thread, in GetTickCount milliseconds; 0 is taken as 15000.
    int WaitTimeout = 15000;
    // On the GUI thread: waits in 100 ms slices, delivering sent messages and running synchronised calls,
    // and gives up once WaitTimeout passed, returning STILL_ACTIVE (259). Elsewhere: waits without limit.
    // Otherwise the thread's ReturnValue. EThread when the wait fails.
    int WaitFor();
};

// A first-in first-out queue behind one lock.
template<typename T>
class TThreadedQueue {
public:
    void Push(T item)
    {
        std::lock_guard lock(m_mutex);
        m_items.push_back(std::move(item));
    }
    // The oldest item; the queue must hold one.
    T Pop()
    {
        std::lock_guard lock(m_mutex);
        T item = std::move(m_items.front());
        m_items.pop_front();
        return item;
    }
    int Count() const
    {
        std::lock_guard lock(m_mutex);
        return int(m_items.size());
    }
    template<typename Match>
    bool Contains(Match match) const
    {
        std::lock_guard lock(m_mutex);
        return std::any_of(m_items.begin(), m_items.end(), match);
    }
    template<typename Match>
    void Remove(Match match)
    {
        std::lock_guard lock(m_mutex);
        m_items.erase(std::remove_if(m_items.begin(), m_items.end(), match), m_items.end());
    }
    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_items.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::deque<T> m_items;
};

struct ThumbRequest {
    uintptr_t key = 0; // the item's identity, never dereferenced by the worker
    String fileName;
    ThumbCellStyle style;
    // Which build events the view had when it asked (read on the worker, so copied here).
    bool beforeEvent = false;
    bool afterEvent = false;
};

// One build event for the item of `key`: before (rect and default_draw may be changed) or after the drawing.
struct ThumbBuildEvent {
    enum class Kind { None, Before, After };
    Kind kind = Kind::None;
    uintptr_t key = 0;
    TCanvas* canvas = nullptr;
    TRect rect;
    bool defaultDraw = true;
};

struct ThumbResult {
    uintptr_t key = 0;
    ThumbCell cell;
};

class TOVARI_EXPORT TThumbThread {
public:
    using Deliver = std::function<void(ThumbResult&& result)>;
    // Runs on the GUI thread; the worker waits meanwhile.
    using BuildEvent = std::function<void(ThumbBuildEvent& event)>;
    // How long a wait for a request lasts before the thread ends; a wait for the worker in Stop.
    struct Timing {
        std::chrono::milliseconds idleTimeout{20000};
        std::chrono::milliseconds waitTimeout{15000};
    };

    explicit TThumbThread(Deliver deliver);
    TThumbThread(Deliver deliver, Timing timing, BuildEvent build_event = {});
    // Stops the worker (see Stop).
    ~TThumbThread();
    TThumbThread(const TThumbThread&) = delete;
    TThumbThread& operator=(const TThumbThread&) = delete;

    // Queues a request unless one for the key is queued; starts a thread when none runs.
    void Add(ThumbRequest request);
    // Forgets the key: out of the queue, and a build in progress for it delivers nothing.
    void Remove(uintptr_t key);
    void Clear();
    // Ends the worker: nothing is delivered once it returns. False when the worker outlasted WaitTimeout.
    bool Stop();
    // Whether a worker thread runs now, and how many were started so far. GUI thread, as are Add, Remove,
    // Clear and Stop.
    bool Running() const;
    int ThreadsStarted() const;
    // Waits until the running worker ended by itself (after its idle time); for tests.
    void WaitForIdleEnd();

    // The working set the worker shares with this object (outliving it when the worker was let go).
    struct Shared;

private:
    // The worker's run (the TFSThread), finished or ended; waited for and freed before another starts.
    void disposeRun();

    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<TFSThread> m_run;
};
