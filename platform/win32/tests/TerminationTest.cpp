/*
 * Checks that a SIGTERM raised in the process arrives as a WM_CLOSE at the window last passed to
 * PostCloseOnTermination. Two windows on the test's own thread count the closes they receive while
 * the test pumps messages.
 */
#include "TestWindow.h"

#include <platform/win32/Handles.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Termination.h>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Handles this thread's messages until `done` or until nothing has arrived for a long while.
template<typename Predicate>
void PumpUntil(Predicate done)
{
    while (!done()) {
        MSG msg{};
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&msg);
            continue;
        }
        // The ten seconds start again after each message handled, so they bound silence and not
        // the total time. A timeout just returns, and the caller's expectations then report the
        // failure.
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 10000, QS_ALLINPUT) == WAIT_TIMEOUT)
            return;
    }
}

TEST(Termination, SigtermClosesTheGivenWindowOnce)
{
    int closes = 0;
    int others = 0;
    TestWindow first([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_CLOSE)
            ++others;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    });
    TestWindow window([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_CLOSE) {
            ++closes;
            // Answering here keeps the message from DefWindowProcW, which would destroy the
            // window.
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    });
    PostCloseOnTermination(first.hwnd());
    PostCloseOnTermination(window.hwnd());

    std::raise(SIGTERM);
    PumpUntil([&] { return closes > 0; });
    EXPECT_EQ(closes, 1) << "the process survives SIGTERM and the window hears of it";
    EXPECT_EQ(others, 0) << "only the window given last";
    PostCloseOnTermination(nullptr);
}

} // namespace
