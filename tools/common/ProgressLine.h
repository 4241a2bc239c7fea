// A run's progress as a person watching it wants it: on a terminal one line that is rewritten in place; into
// a pipe or a file, a line at each tenth of the way, so that a log of the run stays short.
//
// One thread.
#pragma once

#include <cstdio>
#include <string>

class ProgressLine {
public:
    // Writes to `out`, which is a terminal or not for the life of the object.
    explicit ProgressLine(FILE* out);
    // Writes to `out` as to a terminal or not, as `terminal` says.
    ProgressLine(FILE* out, bool terminal);
    // Ends a line left open.
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Shows `percent` (0 to 100) followed by `text`: on a terminal as the new content of the progress line
    // whenever either changed; otherwise as a line of its own when it is the first or has reached a tenth
    // (10, 20 ... 100) beyond the last one printed. Percentages that go back start the count again.
    void show(int percent, const std::string& text = {});
    // Ends the progress line so that other lines can follow; the next show starts a new one.
    void end();

    bool terminal() const { return m_terminal; }

private:
    FILE* m_out;
    bool m_terminal;
    bool m_open = false;
    int m_lastPercent = -1;
    std::string m_shown;
};
