// What the output driver prints of a run: the engine's job messages, in the words a person reads, and what
// the run achieved.
//
// The engine calls the report's procedure on the thread that started it (the driver's main thread).
#pragma once

#include <platform/win32/Types.h>

#include <cstdio>
#include <string>
#include <vector>

class OutputReport {
public:
    // Prints to `out`.
    explicit OutputReport(FILE* out);

    // The GUI message procedure's work: prints the message and notes what it says of the run. Always 1.
    int handle(UINT message, WPARAM wParam, LPARAM lParam);

    // The run has sent its completion.
    bool complete() const { return m_complete; }
    // Every job succeeded and the main output was made.
    bool succeeded() const;
    bool cancelled() const;
    // The titles of the jobs that failed.
    const std::vector<std::string>& failedJobs() const { return m_failed; }

private:
    std::string title(WPARAM job) const;

    FILE* m_out;
    std::vector<std::string> m_titles;
    std::vector<std::string> m_failed;
    int m_lastPercent = -1;
    bool m_complete = false;
    LPARAM m_result = 0;
};
