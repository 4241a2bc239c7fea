/*
 * Hands a job to a lazily started thread through the pointer m_Job, with one condition variable
 * signalling both its arrival and its completion.
 */
#include <filters/stillspring/IdleTimeWorker.h>

#include <platform/win32/Threads.h>

IdleTimeWorker::~IdleTimeWorker()
{
    if (!m_Thread.joinable())
        return;
    {
        std::lock_guard lock(m_Lock);
        m_End = true;
    }
    m_Changed.notify_all();
    m_Thread.join();
}

void IdleTimeWorker::Run(const std::function<void()>& job)
{
    if (!m_Thread.joinable())
        m_Thread = std::thread([this] { Loop(); });
    std::unique_lock lock(m_Lock);
    // Storing only the address is enough, because this call keeps waiting until Loop has finished
    // with the job.
    m_Job = &job;
    m_Changed.notify_all();
    m_Changed.wait(lock, [&] { return m_Job == nullptr; });
}

void IdleTimeWorker::Loop()
{
    // Refused only where the system forbids even lowering a priority; the jobs then run at the caller's.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE);
    std::unique_lock lock(m_Lock);
    for (;;) {
        m_Changed.wait(lock, [&] { return m_Job != nullptr || m_End; });
        if (m_End)
            return;
        // m_Job stays set while the job runs unlocked, so Run cannot return early.
        lock.unlock();
        (*m_Job)();
        lock.lock();
        m_Job = nullptr;
        m_Changed.notify_all();
    }
}
