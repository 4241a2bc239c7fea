// The thread of an output pin that pushes its stream itself: started when the pin becomes active (or again after a
// seek), asked to stop and waited for when it becomes inactive (or before a seek). The stream function runs once on
// it: it checks StopRequested() between samples and returns at the end of its stream, on a failure, or when asked
// to stop. A worker blocked on a buffer or inside a downstream Receive is released by the pin's decommit and the
// downstream's stop, which come before Stop.
#pragma once

#include <platform/base/Export.h>

#include <atomic>
#include <functional>
#include <thread>

class TOVARI_EXPORT StreamWorker {
public:
    StreamWorker() = default;
    // Stops a worker still running.
    ~StreamWorker();
    StreamWorker(const StreamWorker&) = delete;
    StreamWorker& operator=(const StreamWorker&) = delete;

    // Runs `stream` on a new thread; false when a worker started before has not been stopped.
    bool Start(std::function<void()> stream);
    // Asks the stream to stop and waits for its thread; nothing without one. Never on the worker itself.
    void Stop();
    // From Start until Stop, whether or not the stream has returned already.
    bool Running() const { return m_thread.joinable(); }
    // On the worker: the owner wants the stream to end.
    bool StopRequested() const { return m_stop.load(); }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};
