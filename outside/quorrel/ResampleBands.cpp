// ResampleBands: a FrameResampler draw split over threads by bands of rows.
#include <outside/quorrel/ResampleBands.h>

#include <algorithm>

using namespace Gdiplus;

ResampleBands::ResampleBands(size_t bands, VectorLanes lanes)
    : m_resamplers(std::max<size_t>(bands, 1), FrameResampler(lanes)), m_results(m_resamplers.size(), Ok)
{
    // Band 0 gets no thread because the caller draws it. The threads start in the body, once the
    // members they use are constructed.
    m_threads.reserve(m_resamplers.size() - 1);
    for (size_t band = 1; band < m_resamplers.size(); ++band)
        m_threads.emplace_back([this, band] { Run(band); });
}

ResampleBands::~ResampleBands()
{
    {
        std::lock_guard lock(m_lock);
        // Set under the lock, so a thread between its check and its wait cannot miss the wake-up.
        m_quit = true;
    }
    m_asked.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

size_t ResampleBands::ForProcessors(size_t processors)
{
    if (processors < 6)
        return 1;
    // 6 cores give 2 bands, 9 give 3, and 12 or more give 4.
    return std::min<size_t>(processors / 3, 4);
}

Status ResampleBands::Draw(size_t band)
{
    const INT height = m_target->Height();
    const auto bands = INT(m_resamplers.size());
    // A band ends where the next begins, so rows are neither skipped nor drawn twice: 10 rows in 3
    // bands split at 0, 3, 6 and 10.
    const INT first_row = height * INT(band) / bands;
    const INT end_row = height * (INT(band) + 1) / bands;
    return m_resamplers[band].Resample(*m_target, *m_source, m_part, first_row, end_row);
}

void ResampleBands::Run(size_t band)
{
    size_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(m_lock);
            // Comparing generations lets a thread that arrives after the notification still find
            // its draw, and keeps it from repeating one.
            m_asked.wait(lock, [&] { return m_quit || m_generation != seen; });
            if (m_quit)
                return;
            seen = m_generation;
        }
        // The draw's target, source and part stay as they are until every band reported back.
        const Status result = Draw(band);
        bool last = false;
        {
            std::lock_guard lock(m_lock);
            m_results[band] = result;
            last = --m_pending == 0;
        }
        if (last)
            m_done.notify_one();
    }
}

Status ResampleBands::Resample(CBitMapEx& target, const CBitMapEx& source, const RectF& part)
{
    if (m_threads.empty())
        return m_resamplers.front().Resample(target, source, part, 0, target.Height());
    {
        std::lock_guard lock(m_lock);
        m_target = &target;
        m_source = &source;
        m_part = part;
        m_pending = m_threads.size();
        ++m_generation;
    }
    m_asked.notify_all();
    Status result = Draw(0);
    std::unique_lock lock(m_lock);
    // Waits even when band 0 failed, since the threads may still be using the caller's target and
    // source.
    m_done.wait(lock, [&] { return m_pending == 0; });
    // Failures are ranked by band number, not by time.
    for (size_t band = 1; band < m_results.size(); ++band) {
        if (result == Ok)
            result = m_results[band];
    }
    return result;
}
