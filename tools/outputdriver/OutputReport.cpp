#include "OutputReport.h"

#include <engine/base/EngineMessages.h>
#include <engine/base/JobState.h>
#include <platform/win32/Text.h>

namespace {

// Progress is printed in steps of this many percent, so a log of the run stays short.
constexpr int kPercentStep = 10;

} // namespace

OutputReport::OutputReport(FILE* out)
    : m_out(out)
{
}

std::string OutputReport::title(WPARAM job) const
{
    return job < m_titles.size() ? m_titles[job] : "job " + std::to_string(job + 1);
}

int OutputReport::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CM_JOB_ADD:
        m_titles.push_back(ToUtf8(reinterpret_cast<const WCHAR*>(wParam)));
        std::fprintf(m_out, "Job %zu: %s (about %ld s)\n", m_titles.size(), m_titles.back().c_str(),
                     static_cast<long>(lParam));
        break;
    case CM_JOB_BEGIN:
        m_lastPercent = -1;
        std::fprintf(m_out, "Job %zu begins: %s\n", static_cast<size_t>(wParam) + 1, title(wParam).c_str());
        break;
    case CM_JOB_MESSAGE:
        std::fprintf(m_out, "  %s\n", reinterpret_cast<const char*>(wParam));
        break;
    case CM_SET_PROGRESS: {
        const int percent = static_cast<int>(wParam);
        if (percent >= m_lastPercent + kPercentStep || (percent == 100 && m_lastPercent != 100)) {
            m_lastPercent = percent;
            std::fprintf(m_out, "  %3d%%\n", percent);
        }
        break;
    }
    case CM_JOB_OK:
        std::fprintf(m_out, "Job %zu done: %s\n", static_cast<size_t>(wParam) + 1, title(wParam).c_str());
        break;
    case CM_JOB_FAIL:
        m_failed.push_back(title(wParam));
        std::fprintf(m_out, "Job %zu FAILED: %s (error %ld)\n", static_cast<size_t>(wParam) + 1,
                     title(wParam).c_str(), static_cast<long>(lParam));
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
    return m_complete && m_failed.empty() && !cancelled() && (m_result & static_cast<LPARAM>(kResultMainOutput));
}

bool OutputReport::cancelled() const
{
    return (m_result & static_cast<LPARAM>(kResultCancelled)) != 0;
}
