/*
 * Turns the engine's job messages into printed lines and keeps what the run's outcome is judged
 * by. Titles are stored in the order jobs are added, and later messages find them by a zero-based
 * index, printed plus one. The queries only read the noted state, so success cannot be reported
 * before the completion message.
 */
#include "OutputReport.h"

#include <engine/Pictrelle.h>
#include <platform/win32/Text.h>

OutputReport::OutputReport(FILE* out) : m_out(out), m_progress(out) {}

std::string OutputReport::title(WPARAM job) const
{
    // An index without a stored title still gets a name: 2 with two titles gives "job 3".
    return job < m_titles.size() ? m_titles[job] : "job " + std::to_string(job + 1);
}

std::string OutputReport::named(WPARAM job) const
{
    return "job " + std::to_string(job + 1) + ", " + title(job);
}

int OutputReport::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Successive progress messages share one open line; other messages must close it before
    // printing.
    if (message != CM_SET_PROGRESS)
        m_progress.end();
    switch (message) {
    case CM_JOB_ADD:
        m_titles.push_back(ToUtf8(reinterpret_cast<const WCHAR*>(wParam)));
        std::fprintf(m_out, "Job %zu: %s (about %ld s)\n", m_titles.size(), m_titles.back().c_str(),
                     static_cast<long>(lParam));
        break;
    case CM_JOB_BEGIN:
        m_begun = wParam;
        m_begunFinished = false;
        std::fprintf(m_out, "Job %zu begins: %s\n", static_cast<size_t>(wParam) + 1, title(wParam).c_str());
        break;
    case CM_JOB_MESSAGE:
        std::fprintf(m_out, "  %s\n", reinterpret_cast<const char*>(wParam));
        break;
    case CM_SET_PROGRESS:
        m_progress.show(static_cast<int>(wParam));
        break;
    case CM_JOB_OK:
        // Only the end of the job begun last counts, and it stays noted until another begins.
        m_begunFinished = m_begunFinished || m_begun == wParam;
        std::fprintf(m_out, "Job %zu done: %s\n", static_cast<size_t>(wParam) + 1, title(wParam).c_str());
        break;
    case CM_JOB_FAIL:
        m_begunFinished = m_begunFinished || m_begun == wParam;
        // Tests for presence, not value, so a failure of job 0 is kept too.
        if (!m_failed)
            m_failed = wParam;
        std::fprintf(m_out, "Job %zu FAILED: %s (error %ld)\n", static_cast<size_t>(wParam) + 1, title(wParam).c_str(),
                     static_cast<long>(lParam));
        break;
    case CM_JOB_COMPLETE:
        m_complete = true;
        m_result = lParam;
        break;
    default:
        break;
    }
    std::fflush(m_out);
    return 1;
}

bool OutputReport::succeeded() const
{
    return m_complete && !m_failed && !cancelled() && (m_result & static_cast<LPARAM>(kResultMainOutput));
}

bool OutputReport::cancelled() const
{
    return (m_result & static_cast<LPARAM>(kResultCancelled)) != 0;
}

std::string OutputReport::failedJob() const
{
    if (m_failed)
        return named(*m_failed);
    // Job 0 begun without an end gives "job 1, " and its title.
    if (m_begun && !m_begunFinished)
        return named(*m_begun);
    return {};
}
