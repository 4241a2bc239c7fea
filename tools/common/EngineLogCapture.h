// Keeps the engine's log lines off the terminal and remembers those that report a problem, so that a program
// can say why its run failed in the engine's own words.
//
// While a capture lives, every line the engine writes with PRINTF, and every house diagnostic (as "module:
// level: text"), goes only to the open log file (when one is open) and to the capture; nothing reaches
// standard error. One capture at a time, made and ended on the main thread; the lines may come from any thread.
#pragma once

#include <outside/kxlog/KxLog.h>
#include <platform/base/Diagnostics.h>
#include <tools/common/CommandLine.h>

#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class EngineLogCapture {
public:
    EngineLogCapture();
    // Puts back the sink it replaced.
    ~EngineLogCapture();
    EngineLogCapture(const EngineLogCapture&) = delete;
    EngineLogCapture& operator=(const EngineLogCapture&) = delete;

    // How many lines have been written so far: a mark for problemsSince.
    size_t lineCount() const;
    // The lines from mark `since` on that report a problem, in order, each text once.
    std::vector<std::string> problemsSince(size_t since) const;

    // Says "<name>: <text>" on standard error, then the problem lines from mark `since` on and, unless
    // `logFile` is empty, where the whole log is. Returns `code`.
    int fail(const ToolDescription& tool, int code, const std::string& text, size_t since,
             const std::string& logFile) const;

    // Prints `lines` to `out`, each indented by two blanks; of many, the first and the last few, with a note
    // of how many are left out between them.
    static void print(FILE* out, const std::vector<std::string>& lines);

    // Whether the line reports a problem: its first word, or the word after a library's "Name:" prefix, is
    // one of the words the engine and its libraries start an error or warning with ("ERROR", "FAILED",
    // "Failed", "WARNING", "Cannot", "Invalid", "NOT" ... in their spellings), case aside. The engine's
    // softer notes ("WARN:", "HINT:") and its progress lines are not problems.
    static bool isProblem(std::string_view line);

private:
    void take(std::string_view line);

    mutable std::mutex m_lock;
    size_t m_count = 0;
    // Each problem line with its number among all lines.
    std::vector<std::pair<size_t, std::string>> m_problems;
    KxLogSink m_previous;
    DiagnosticSink m_previousDiagnostics;
};
