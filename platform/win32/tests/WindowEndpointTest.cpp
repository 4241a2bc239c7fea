#include "TestWindow.h"

#include <platform/win32/Errors.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Starts the peer program and services this thread's messages until it ends; returns its exit code.
DWORD RunPeer(const std::string& arguments, DWORD* process_id = nullptr)
{
    std::u16string command = ToUtf16("win32_window_peer " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        ADD_FAILURE() << "cannot start the peer: " << GetLastError();
        return 0xFFFF;
    }
    while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    DWORD exit_code = 0;
    GetExitCodeProcess(process.hProcess, &exit_code);
    if (process_id)
        *process_id = process.dwProcessId;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exit_code;
}

} // namespace

TEST(WindowEndpoint, AnotherProcessSendsNumbersAndCopyDataAndReadsTheAnswers)
{
    std::string copied;
    ULONG_PTR copied_kind = 0;
    std::vector<std::pair<WPARAM, LPARAM>> progress;
    std::vector<std::pair<WPARAM, LPARAM>> posted;
    TestWindow window([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        switch (message) {
        case WM_USER + 620:
            progress.emplace_back(wParam, lParam);
            return static_cast<LRESULT>(wParam + 1);
        case WM_USER + 640:
            posted.emplace_back(wParam, lParam);
            return 0;
        case WM_COPYDATA: {
            const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            copied_kind = copy->dwData;
            copied.assign(static_cast<const char*>(copy->lpData), copy->cbData);
            return 1234;
        }
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
    });
    const int number = static_cast<int>(reinterpret_cast<intptr_t>(window.hwnd()));
    EXPECT_EQ(RunPeer("report " + std::to_string(number)), 0u) << "1: number, 2: copy data, 4: post";
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0], std::make_pair(WPARAM{250}, LPARAM{-7}));
    EXPECT_EQ(copied_kind, 7u);
    EXPECT_EQ(copied, std::string("disc ready", sizeof "disc ready"));
    // The post may arrive after the peer ended; it is in the queue by then.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], std::make_pair(WPARAM{3}, LPARAM{0x100}));
}

TEST(WindowEndpoint, AWindowOfAnEndedProcessAnswersZeroAtOnce)
{
    DWORD process_id = 0;
    ASSERT_EQ(RunPeer("window", &process_id), 0u);
    // Its first window had slot 1.
    const auto hwnd = reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>((process_id << 10) | 1)));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(SendMessageW(hwnd, WM_USER, 1, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(PostMessageW(hwnd, WM_USER, 1, 2));
}
