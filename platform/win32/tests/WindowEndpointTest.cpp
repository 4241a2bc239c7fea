/*
 * Checks that windows answer across process boundaries, by starting a second program and comparing
 * what reached this side with what that program reports back. Each test that needs a live receiver
 * creates a window whose handler records into local variables, then runs the peer while this
 * thread keeps servicing messages. The peer's exit code is a sum of failure bits, so 0 means each
 * answer it got was the expected one. The recorded values are compared after the peer has ended.
 */
#include "TestWindow.h"

#include <platform/win32/Errors.h>
#include <platform/win32/Input.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Starts the peer program and services this thread's messages until it ends; returns its exit code.
DWORD RunPeer(const std::string& arguments, DWORD* process_id = nullptr)
{
    // CreateProcessW may write into its command line, so it gets the buffer of a non-const string.
    std::u16string command = ToUtf16("win32_window_peer " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        ADD_FAILURE() << "cannot start the peer: " << GetLastError();
        // Differs from every exit code of the peer, so a failed start cannot pass for one of its
        // results.
        return 0xFFFF;
    }
    // With one handle, WAIT_OBJECT_0 + 1 means messages are waiting and WAIT_OBJECT_0 that the
    // peer ended. A plain wait on the process would deadlock: the peer blocks in SendMessageW
    // until this thread answers.
    while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    DWORD exit_code = 0;
    GetExitCodeProcess(process.hProcess, &exit_code);
    // Written only once the peer has started; after a failed start the caller's value stays.
    if (process_id)
        *process_id = process.dwProcessId;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exit_code;
}

} // namespace

TEST(WindowEndpoint, AnotherProcessSendsNumbersAndCopyDataAndReadsTheAnswers)
{
    // The handler captures these by reference, so they are declared before the window and outlive
    // it.
    std::string copied;
    ULONG_PTR copied_kind = 0;
    std::vector<std::pair<WPARAM, LPARAM>> progress;
    std::vector<std::pair<WPARAM, LPARAM>> posted;
    TestWindow window([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        switch (message) {
        case WM_USER + 620:
            progress.emplace_back(wParam, lParam);
            // The peer sends 250 and expects 251, which shows that the answer was computed here
            // from its number.
            return static_cast<LRESULT>(wParam + 1);
        case WM_USER + 640:
            posted.emplace_back(wParam, lParam);
            return 0;
        case WM_COPYDATA: {
            const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            copied_kind = copy->dwData;
            // The data is valid only while the message is handled, so it is copied now, by its
            // byte count and not up to a zero.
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
    // The peer sends sizeof its array, so the terminating zero counts: 10 characters and the zero
    // make 11 bytes.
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

TEST(WindowEndpoint, AnotherProcessFindsATopLevelWindowBringsItToTheFrontAndHandsOverAFile)
{
    std::vector<std::string> calls;
    // The null parent makes this a top-level window, the kind FindWindowW searches.
    TestWindow window(
        [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            switch (message) {
            case WM_SHOWWINDOW:
                calls.push_back("show " + std::to_string(wParam));
                break;
            case WM_COPYDATA: {
                const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
                // The peer puts the handle it found into dwData, so "copy 1" means both processes
                // use the same value for this window.
                calls.push_back("copy " + std::to_string(copy->dwData == reinterpret_cast<ULONG_PTR>(hwnd)) + " " +
                                std::string(static_cast<const char*>(copy->lpData), copy->cbData));
                return 1;
            }
            default:
                break;
            }
            return DefWindowProcW(hwnd, message, wParam, lParam);
        },
        nullptr);
    ASSERT_NE(window.hwnd(), nullptr);
    EXPECT_EQ(RunPeer("hand-over \"tovari TEST window\" /home/me/Trip.pss"), 0u)
        << "1: foreground, 2: show, 4: copy data";
    // Comparing the whole list also fixes the order, show before copy, and that neither came
    // twice.
    EXPECT_EQ(calls, (std::vector<std::string>{"show 1", "copy 1 /home/me/Trip.pss"}));
    EXPECT_TRUE(IsWindowVisible(window.hwnd()));
    EXPECT_EQ(GetForegroundWindow(), window.hwnd());

    EXPECT_EQ(RunPeer("hand-over TFrmMain /home/me/Trip.pss"), 10u);
}

TEST(WindowEndpoint, FindWindowMatchesTopLevelWindowsByNamesWithoutRegardToCase)
{
    const auto plain = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    };
    // The message-only window and the child stand beside the top-level one as candidates the
    // search has to pass over.
    TestWindow message_only(plain);
    TestWindow top(plain, nullptr);
    // DefWindowProcW stores the text, so the handler has to pass WM_SETTEXT on for the name to be
    // found.
    SendMessageW(top.hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Tovari"));
    TestWindow child(plain, top.hwnd());
    SetWindowLongPtrW(child.hwnd(), GWL_STYLE, WS_CHILD);
    struct Case {
        const char* name;
        LPCWSTR class_name;
        LPCWSTR window_name;
        HWND found;
    };
    // A null class or window name matches anything; when both are given, both have to match.
    const Case cases[] = {
        {"class in another case", u"TOVARI test WINDOW", nullptr, top.hwnd()},
        {"class and name", u"Tovari Test Window", u"tovari", top.hwnd()},
        {"name alone", nullptr, u"TOVARI", top.hwnd()},
        {"another name", u"Tovari Test Window", u"Tovari 2", nullptr},
        {"another class", u"TFrmMain", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindWindowW(c.class_name, c.window_name), c.found);
    }
}
