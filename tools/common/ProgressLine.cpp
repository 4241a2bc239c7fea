/*
 * Writes progress to a FILE, either by rewriting one terminal line after a carriage return or by
 * printing separate lines at tenths. show decides by the text and percentage it last wrote; end,
 * which the destructor also calls, closes an open line and forgets both.
 */
#include <tools/common/ProgressLine.h>

#include <platform/win32/Console.h>

namespace {

constexpr int kLineStep = 10;

} // namespace

ProgressLine::ProgressLine(FILE* out) : ProgressLine(out, _isatty(_fileno(out)) != 0) {}

ProgressLine::ProgressLine(FILE* out, bool terminal) : m_out(out), m_terminal(terminal) {}

ProgressLine::~ProgressLine()
{
    end();
}

void ProgressLine::show(int percent, const std::string& text)
{
    char number[8];
    std::snprintf(number, sizeof number, "%3d%%", percent);
    const std::string line = "  " + std::string(number) + (text.empty() ? "" : " " + text);
    if (percent < m_lastPercent)
        m_lastPercent = -1;
    if (m_terminal) {
        if (line == m_shown)
            return;
        // Blanks over what a longer previous line left on the terminal.
        const size_t leftOver = m_shown.size() > line.size() ? m_shown.size() - line.size() : 0;
        std::fprintf(m_out, "\r%s%s", line.c_str(), std::string(leftOver, ' ').c_str());
        m_open = true;
    } else {
        // Integer division gives the tenth: after 19, 20 prints (2 > 1), but 29 after 20 does not.
        // A jump from 5 to 37 prints one line.
        const bool nextTenth = m_lastPercent < 0 || percent / kLineStep > m_lastPercent / kLineStep;
        if (!nextTenth)
            return;
        std::fprintf(m_out, "%s\n", line.c_str());
    }
    m_shown = line;
    m_lastPercent = percent;
    std::fflush(m_out);
}

void ProgressLine::end()
{
    if (m_open) {
        std::fputc('\n', m_out);
        std::fflush(m_out);
    }
    m_open = false;
    m_shown.clear();
    m_lastPercent = -1;
}
