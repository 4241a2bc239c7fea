// What the output driver prints of a run: the engine's job messages, in the words a person reads, and what
// the run achieved.
//
// The engine calls the report's procedure on the thread that started it (the driver's main thread).
#pragma once

#include <tools/common/ProgressLine.h>

#include <platform/win32/Types.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

class OutputReport {
public:
    // Prints to `out`; progress as ProgressLine shows it there.
    explicit OutputReport(FILE* out);

    // The GUI message procedure's work: prints the message and notes what it says of the run. Always 1.
    int handle(UINT message, WPARAM wParam, LPARAM lParam);

    // The run has sent its completion.
    bool complete() const { return m_complete; }
    // Every job succeeded and the main output was made.
    bool succeeded() const;
    bool cancelled() const;
    // Whether any job began.
    bool begun() const { return m_begun.has_value(); }
    // The job that failed, as "job N, TITLE": the first one reported failed, else the one that began last and
    // did not finish (a run that fails in its first job may end without reporting it). Empty when none.
    std::string failedJob() const;

    // Ends an open progress line, so that other text can follow it.
    void endProgress() { m_progress.end(); }

private:
    std::string title(WPARAM job) const;
    std::string named(WPARAM job) const;

    FILE* m_out;
    ProgressLine m_progress;
    std::vector<std::string> m_titles;
    std::optional<WPARAM> m_begun;
    bool m_begunFinished = false;
    std::optional<WPARAM> m_failed;
    bool m_complete = false;
    LPARAM m_result = 0;
};
