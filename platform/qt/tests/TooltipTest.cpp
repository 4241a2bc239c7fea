// The tool tip shows after its delay on the fake clock while the mouse rests on the tool, and hides again.
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/WindowFixture.h>
#include <platform/win32/Input.h>
#include <platform/win32/SystemMetrics.h>
#include <platform/win32/Tooltip.h>

#include <gtest/gtest.h>

namespace {

TEST(Tooltip, ShowsAfterItsDelayOnTheFakeClock)
{
    testkit::EnsureGuiApplication();
    // The test ends with a button pressed and not released, so it resets the input state here and
    // again at its end.
    ResetInputState();
    testkit::FakeClock clock;
    ScriptedWindow::Options options;
    options.style = WS_POPUP | WS_VISIBLE;
    options.rect = RECT{50, 50, 250, 150};
    options.className = u"Tooltip Tool";
    ScriptedWindow tool_window(options);
    const HWND tip = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, TOOLTIPS_CLASSW, nullptr,
                                     WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0, tool_window.hwnd(), nullptr,
                                     nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    WCHAR text[] = u"Move & resize";
    // TTF_IDISHWND makes the id a window handle, so the tool is the whole window and the rectangle
    // stays empty. TTF_SUBCLASS lets the tip watch that window's mouse messages without the test
    // relaying them.
    TOOLINFOW info{sizeof info,
                   TTF_SUBCLASS | TTF_IDISHWND | TTF_CENTERTIP,
                   tool_window.hwnd(),
                   reinterpret_cast<UINT_PTR>(tool_window.hwnd()),
                   RECT{},
                   nullptr,
                   text,
                   0,
                   nullptr};
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
    DeliverMouseInput(MouseInput{MouseAction::Move, MouseButton::None, POINT{100, 100}, 0, 0});
    // The delay is expected to be the double-click time. If that is 500 ms, the tip must be hidden
    // at 400 and shown at 600.
    clock.advance(GetDoubleClickTime() - 100);
    EXPECT_FALSE(IsWindowVisible(tip)) << "still waiting";
    clock.advance(200);
    EXPECT_TRUE(IsWindowVisible(tip));
    RECT place{};
    GetWindowRect(tip, &place);
    // The tool's bottom edge is at 150, which leaves a gap of 2 pixels. Its middle is (50 + 250) /
    // 2 = 150; an odd tip width may put the halved sum one off.
    EXPECT_EQ(place.top, 152) << "centred under the tool";
    EXPECT_NEAR((place.left + place.right) / 2, 150, 1);
    WCHAR updated[] = u"Other text";
    info.lpszText = updated;
    SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_TRUE(IsWindowVisible(tip));
    SendMessageW(tip, TTM_ACTIVATE, FALSE, 0);
    EXPECT_FALSE(IsWindowVisible(tip));
    SendMessageW(tip, TTM_ACTIVATE, TRUE, 0);
    // The pointer moves by one pixel after the tip is switched on again, and the whole delay must
    // then pass anew.
    DeliverMouseInput(MouseInput{MouseAction::Move, MouseButton::None, POINT{101, 100}, 0, 0});
    clock.advance(GetDoubleClickTime() + 10);
    EXPECT_TRUE(IsWindowVisible(tip));
    DeliverMouseInput(MouseInput{MouseAction::Press, MouseButton::Left, POINT{101, 100}, MK_LBUTTON, 0});
    EXPECT_FALSE(IsWindowVisible(tip)) << "a press hides it";
    DestroyWindow(tip);
    ResetInputState();
}

} // namespace
