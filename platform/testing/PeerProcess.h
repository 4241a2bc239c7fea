// Running a program of ours that sends to a window of the test's process (a tool, a stand-in peer) and
// delivering this thread's messages until it ends, as the window's owning thread would.
#pragma once

#include <platform/win32/Errors.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Processes.h>

#include <gtest/gtest.h>

#include <string>

// The program's exit code; the test fails when it does not start.
inline DWORD RunDelivering(std::u16string command_line)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        ADD_FAILURE() << "cannot start the peer program (error " << GetLastError() << ")";
        return 0xFFFFFFFFu;
    }
    while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    DWORD exit_code = 0;
    GetExitCodeProcess(process.hProcess, &exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exit_code;
}
