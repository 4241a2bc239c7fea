// Running one of the authoring tool programs of the program folder and waiting for it.
//
// Disc-image thread. The wait has no time limit of its own (each tool bounds its program's time) and does not pump
// messages: the tool talks to the hidden window, which the GUI thread serves, and a cancelled run reaches the tool
// as a 0 answer to its progress.
#pragma once

#include <platform/win32/Types.h>

#include <string>

struct ToolRun {
    bool m_Started;     // false: the program could not be started
    DWORD m_StartError; // GetLastError of the failed start
    int m_ExitCode;     // the program's exit code; -1 when it could not be read (logged)
};

// Starts `command_line` hidden, with handles inherited, as the tools expect, and waits for its end. The tools bound
// their programs' time themselves. A tool that ends with a failure notes its last log line as the job's failure.
ToolRun RunAuthoringTool(const std::u16string& command_line);

// The hidden window as the number the tools take after -W.
int MainWindowNumber();
