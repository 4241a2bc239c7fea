// Running the real authoring program as an argument vector (never through a shell), reading its output lines
// as they come and stopping it when the tool's run is cancelled.
#pragma once

#include <functional>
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

struct ChildEnd {
    bool m_Started;      // false: the program could not be started
    std::string m_Error; // why it did not start
    bool m_Stopped;      // true: stopped because a callback said so
    int m_ExitCode;      // its exit code, or 128 + signal
};

// Runs the program until it ends. Each output line (ended by LF or CR; blank lines dropped) goes to `on_line`;
// `on_tick` is called at least twice a second, whether the program writes or not. When either returns false
// the program is killed and the run ends stopped.
ChildEnd RunChild(const ChildCommand& command, const std::function<bool(std::string_view)>& on_line,
                  const std::function<bool()>& on_tick);
