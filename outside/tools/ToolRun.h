// What the three authoring tools share around their program: the command line and link, a scratch folder, and
// running the program with its lines split into progress and log.
#pragma once

#include <outside/tools/ToolLink.h>
#include <outside/tools/ToolOptions.h>
#include <outside/tools/ToolProcess.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Exit codes of the tools: 0 only when the program made its output.
enum ToolExit {
    kToolDone = 0,
    kToolBadCommandLine = 1,
    kToolBadInput = 2,
    kToolNotStarted = 3,
    kToolProgramFailed = 4,
    kToolCancelled = 5,
    kToolTimedOut = 6,
};

// How long a program may take for `work_bytes` of work (what it reads or writes): a minute, and a second for each
// `bytes_per_second` more, times TOVARI_TOOL_TIME_SCALE (a positive number, 1 when unset or not one), which
// lets tests meet the limit of a program that hangs at once.
std::chrono::milliseconds ToolTimeLimit(unsigned long long work_bytes, unsigned long long bytes_per_second);
// The limit in seconds as the log and the reasons say it: "0.6 s", "312 s".
std::string ToolTimeText(std::chrono::milliseconds limit);

// What a program wrote for the log, within bounds whatever it writes: the first lines as they come, up to
// kFirstBytes, and the last ones, up to kLastBytes, when it ends, with how many were left out between.
class ToolOutputLog {
public:
    static constexpr size_t kFirstBytes = 4096;
    static constexpr size_t kLastBytes = 4096;

    explicit ToolOutputLog(std::function<void(std::string_view)> say) : m_say(std::move(say)) {}
    void add(std::string_view line);
    // Says the last lines and how many lines were left out.
    void finish();
    // "its first line: '...'; its last line: '...'", each cut to a few hundred bytes; empty with no lines.
    std::string summary() const;

private:
    std::function<void(std::string_view)> m_say;
    size_t m_firstBytes = 0;
    std::deque<std::string> m_last; // oldest first, kLastBytes at most in all
    size_t m_lastBytes = 0;
    unsigned long long m_leftOut = 0;
    std::string m_firstLine;
    std::string m_lastLine;
};

// The tool's main: reads the command line (the options of `required` once each, those of `repeated` any number of
// times) and runs `run` with it; a faulty command line is told on standard error.
int RunTool(int argc, const char* const* argv, const char* name, const char* required, const char* repeated,
            int (*run)(const ToolOptions&));

// The options -W, -P, -u and -x, and the link they name with its log area at the offset of `log_option`.
// Null with the reason written to standard error.
std::unique_ptr<ToolLink> OpenToolLink(const ToolOptions& options, char log_option);

// A folder of the tool's own under the temporary folder, removed with what it holds.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // Empty when it could not be made.
    const std::string& path() const { return m_path; }
    // Writes `text` to `name` inside it; the file's path, or empty on failure.
    std::string write(const std::string& name, const std::string& text) const;

private:
    std::string m_path;
};

// Runs the program under the time limit of `work_bytes` (said in the log); `progress_of` reads the progress of a
// well-formed line (null: the line goes to the log, within ToolOutputLog's bounds). Progress is reported as it
// rises and twice a second while the program is silent. The tool's exit code; on failure the reason is logged,
// last, with the first and last lines the program wrote.
int RunToolProgram(ToolLink& link, const ChildCommand& command,
                   const std::function<std::optional<int>(std::string_view)>& progress_of,
                   unsigned long long work_bytes);

// A line fit to read progress from: not cut, and text (no control characters but tabs).
bool WellFormedLine(std::string_view line);
