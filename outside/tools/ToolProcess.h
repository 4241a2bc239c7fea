// Running the real authoring program as an argument vector (never through a shell), reading its output lines
// as they come and stopping it when the tool's run is cancelled.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ChildCommand {
    std::vector<std::string> m_Arguments;   // the program first, looked up in PATH
    std::string m_Input;                    // file for standard input; empty: /dev/null
    std::string m_Output;                   // file for standard output; empty: read with standard error
    std::string m_Folder;                   // working folder; empty: the tool's own
    std::vector<std::string> m_Environment; // "NAME=value" added to the tool's environment
};

// A file's name as a program's argument: one starting with '-' gets "./" before it, so the program reads a file
// where it would otherwise read an option.
std::string FileArgument(const std::string& name);

struct ChildEnd {
    bool m_Started;      // false: the program could not be started
    std::string m_Error; // why it did not start
    bool m_Stopped;      // true: stopped because a callback said so
    int m_ExitCode;      // its exit code, or 128 + signal; of a pipeline, the first program's that is not 0
    std::vector<int> m_ExitCodes = {}; // of a pipeline, each program's in order
    bool m_TimedOut = false;           // true: killed because it ran past its time limit
};

// The longest output line passed on, in bytes. A longer one is passed on cut to this size and the rest of it, up
// to its end, is dropped: a program that writes without line ends cannot make the reader hold more than this.
constexpr size_t kLongestToolLine = 4096;

// Runs the program until it ends. Each output line (ended by LF or CR; blank lines dropped; cut to
// kLongestToolLine) goes to `on_line`; `on_tick` is called at least twice a second, whether the program writes or
// not. When either returns false the program is killed and the run ends stopped. With `time_limit` a program still
// running that long after its start is killed and the run ends timed out (and stopped).
ChildEnd RunChild(const ChildCommand& command, const std::function<bool(std::string_view)>& on_line,
                  const std::function<bool()>& on_tick,
                  std::optional<std::chrono::milliseconds> time_limit = std::nullopt);

// Runs the programs as a pipeline, each one's standard output feeding the next one's standard input (the first
// reads its m_Input, the last writes its m_Output or to the lines); the standard errors of all go to `on_line`.
// As RunChild otherwise: a false callback kills every program. When one cannot start, none runs.
ChildEnd RunPipeline(const std::vector<ChildCommand>& commands, const std::function<bool(std::string_view)>& on_line,
                     const std::function<bool()>& on_tick,
                     std::optional<std::chrono::milliseconds> time_limit = std::nullopt);
