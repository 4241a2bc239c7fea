// What the three authoring tools share around their program: the command line and link, a scratch folder, and
// running the program with its lines split into progress and log.
#pragma once

#include <outside/tools/ToolLink.h>
#include <outside/tools/ToolOptions.h>
#include <outside/tools/ToolProcess.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Exit codes of the tools: 0 only when the program made its output.
enum ToolExit {
    kToolDone = 0,
    kToolBadCommandLine = 1,
    kToolBadInput = 2,
    kToolNotStarted = 3,
    kToolProgramFailed = 4,
    kToolCancelled = 5,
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

// Runs the program; `progress_of` reads a line's progress (null: the line goes to the log). Progress is
// reported as it rises and twice a second while the program is silent. The tool's exit code; on failure
// the reason is logged.
int RunToolProgram(ToolLink& link, const ChildCommand& command,
                   const std::function<std::optional<int>(std::string_view)>& progress_of);
