// A second start while this test's own window, of the main window's class, stands minimised on the offscreen
// screen: the start that hands over brings the running window back.
#include <gui/app/startup/Startup.h>

#include <platform/testing/GuiTestKit.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Sync.h>
#include <platform/win32/Window.h>

#include <gtest/gtest.h>

namespace {

TEST(SingleInstanceWindow, ASecondStartBringsBackAMinimisedWindow)
{
    testkit::EnsureGuiApplication();
    const HANDLE running_copy = CreateMutexW(nullptr, TRUE, u"Tovari");
    ASSERT_NE(running_copy, nullptr);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.lpszClassName = u"TFrmMain";
    ASSERT_NE(RegisterClassExW(&window_class), 0);
    const HWND main_window = CreateWindowExW(0, u"TFrmMain", u"Tovari", WS_POPUP | WS_VISIBLE, 0, 0, 80, 60, nullptr,
                                             nullptr, nullptr, nullptr);
    ASSERT_NE(main_window, nullptr);
    ShowWindow(main_window, SW_MINIMIZE);
    testkit::Pump();
    ASSERT_TRUE(IsIconic(main_window));

    HANDLE mutex = nullptr;
    EXPECT_FALSE(ClaimSingleInstance({}, mutex));
    testkit::Pump();
    EXPECT_FALSE(IsIconic(main_window));
    EXPECT_TRUE(IsWindowVisible(main_window));

    DestroyWindow(main_window);
    CloseHandle(running_copy);
}

} // namespace
