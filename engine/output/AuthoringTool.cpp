// Starting the authoring tools.
#include <engine/output/AuthoringTool.h>

#include <engine/base/JobFailure.h>
#include <engine/base/MainWindow.h>
#include <engine/output/ShareBuffer.h>
#include <outside/kxlog/KxLog.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Processes.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A tool that fails leaves its reason as its last log line (the program it ran, and why it failed or did not
// end): the line in the log area once the tool is gone.
void noteToolReason()
{
    if (!g_pShareBuffer)
        return;
    const char* line = reinterpret_cast<const char*>(g_pShareBuffer + kToolLogOffset);
    const std::string reason(line, strnlen(line, kToolLogBytes));
    if (!reason.empty())
        NoteJobFailure(reason);
}

} // namespace

ToolRun RunAuthoringTool(const std::u16string& command_line)
{
    std::vector<WCHAR> command(command_line.begin(), command_line.end());
    command.push_back(0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = 0; // SW_HIDE
    PROCESS_INFORMATION process{};
    // An earlier tool's last line must not pass for this one's reason.
    if (g_pShareBuffer)
        g_pShareBuffer[kToolLogOffset] = 0;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &process))
        return {false, GetLastError(), -1};
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exit_code = 0;
    int result = 0;
    if (GetExitCodeProcess(process.hProcess, &exit_code)) {
        result = static_cast<int>(exit_code);
    } else {
        PRINTF("FAILED(%d) to GetExitCodeProcess", static_cast<int>(GetLastError()));
        result = -1;
    }
    CloseHandle(process.hProcess);
    if (result != 0)
        noteToolReason();
    return {true, 0, result};
}

int MainWindowNumber()
{
    return static_cast<int>(reinterpret_cast<intptr_t>(g_hwndMain));
}
