// A thread of idle priority that runs one job at a time for a caller who waits for it. Work done there takes only
// the processor time that threads of normal priority leave, such as the cores an encoder leaves while it joins the
// slices of a picture. A thread may always lower its own priority but, as an ordinary user, never raise it again:
// so this thread stays at idle priority, and work that must hurry runs on the caller's own thread instead.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class IdleTimeWorker {
public:
    IdleTimeWorker() = default;
    // Ends the thread (after the job it runs).
    ~IdleTimeWorker();
    IdleTimeWorker(const IdleTimeWorker&) = delete;
    IdleTimeWorker& operator=(const IdleTimeWorker&) = delete;

    // Runs `job` on the idle thread, made on first use, and returns once it has run. One caller at a time.
    void Run(const std::function<void()>& job);

private:
    void Loop();

    std::mutex m_Lock;
    std::condition_variable m_Changed;
    const std::function<void()>* m_Job = nullptr; // the job waiting or running; null once it has run
    bool m_End = false;
    std::thread m_Thread;
};
