// The thumbnail worker of the photo view and the locked queue it takes its requests from.
//
// TThumbThread builds thumbnail cells (FSThumbnail.h) for requests queued from the GUI thread, in order, on
// one thread that starts with the first request and ends by itself once it waited IdleTimeout without one; the
// next request starts a new thread, also one that arrives while the old one is ending. A request holds
// copies of what the build needs (the file name and the cell style), so the worker never touches an item:
// Remove takes a request out of the queue, and the result of a build in progress for it is dropped. Results
// go to the Deliver function on the worker thread; once Stop returned true none is delivered. Stop waits
// WaitTimeout for a build or delivery in progress (pumping the calling thread's sent messages, so a Deliver
// that sends to the GUI gets through); past it the worker is let go (Stop returns false): it ends on its own
// with its working set, which it keeps alive, and may finish the delivery in progress but starts no other.
#pragma once

#include <gui/components/FSThumbnail.h>

#include <platform/vcl/VclTypes.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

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
};

struct ThumbResult {
    uintptr_t key = 0;
    ThumbCell cell;
};

class TOVARI_EXPORT TThumbThread {
public:
    using Deliver = std::function<void(ThumbResult&& result)>;
    // How long a wait for a request lasts before the thread ends; a wait for the worker in Stop.
    struct Timing {
        std::chrono::milliseconds idleTimeout{20000};
        std::chrono::milliseconds waitTimeout{15000};
    };

    explicit TThumbThread(Deliver deliver);
    TThumbThread(Deliver deliver, Timing timing);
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
    // Whether a worker thread runs now, and how many were started so far.
    bool Running() const;
    int ThreadsStarted() const;
    // Waits until the running worker ended by itself (after its idle time); for tests.
    void WaitForIdleEnd();

    // The working set the worker shares with this object (outliving it when the worker was let go).
    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};
