/*
 * Wraps one std::thread whose joinable state doubles as the running flag, so only Stop's join
 * permits another Start.
 */
#include <platform/dshow/StreamWorker.h>

#include <utility>

StreamWorker::~StreamWorker()
{
    Stop();
}

bool StreamWorker::Start(std::function<void()> stream)
{
    if (m_thread.joinable())
        return false;
    m_stop = false;
    m_thread = std::thread(std::move(stream));
    return true;
}

void StreamWorker::Stop()
{
    if (!m_thread.joinable())
        return;
    m_stop = true;
    m_thread.join();
}
