// Window scroll bars keep range, page and position, take their room from the client area, and hide or
// disable themselves when nothing is to be scrolled.
#include <platform/testing/WindowFixture.h>
#include <platform/win32/Errors.h>
#include <platform/win32/ScrollBars.h>

#include <gtest/gtest.h>

namespace {

// A client rectangle starts at 0, so its right edge is its width.
int ClientWidth(HWND hwnd)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    return client.right;
}

TEST(ScrollBars, KeepRangePageAndPosition)
{
    ScriptedWindow::Options options;
    options.style = WS_POPUP | WS_VSCROLL;
    options.rect = RECT{0, 0, 100, 50};
    options.className = u"Scroll Bars Test";
    ScriptedWindow window(options);
    const HWND hwnd = window.hwnd();
    // The window is 100 wide without a border: 100 - 16 = 84.
    EXPECT_EQ(ClientWidth(hwnd), 84) << "the bar takes 16 pixels";
    // The fields after the mask are minimum, maximum, page, position and track position. Position
    // 95 is too far: with 99 as the maximum and a page of 10, the last one is 99 - 10 + 1 = 90.
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 99, 10, 95, 0};
    EXPECT_EQ(SetScrollInfo(hwnd, SB_VERT, &info, TRUE), 90) << "the last page's position";
    SCROLLINFO read{sizeof read, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(hwnd, SB_VERT, &read));
    EXPECT_EQ(read.nMin, 0);
    EXPECT_EQ(read.nMax, 99);
    EXPECT_EQ(read.nPage, 10u);
    EXPECT_EQ(read.nPos, 90);
    // The call answers the position it replaces, not the new one.
    EXPECT_EQ(SetScrollPos(hwnd, SB_VERT, 3, TRUE), 90);
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 3);
    // The track position is kept apart from the position and read through a mask of its own.
    SetScrollTrackPosition(hwnd, SB_VERT, 42);
    read.fMask = SIF_TRACKPOS;
    GetScrollInfo(hwnd, SB_VERT, &read);
    EXPECT_EQ(read.nTrackPos, 42);

    // Nothing to scroll: the bar goes, or stays disabled with SIF_DISABLENOSCROLL.
    SCROLLINFO small{sizeof small, SIF_RANGE | SIF_PAGE, 0, 5, 10, 0, 0};
    SetScrollInfo(hwnd, SB_VERT, &small, TRUE);
    EXPECT_FALSE(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(ClientWidth(hwnd), 100);
    // Brings the larger range back, so that the disabled state below starts from a bar that is
    // shown.
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
    EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VSCROLL) << "something to scroll again";
    small.fMask |= SIF_DISABLENOSCROLL;
    SetScrollInfo(hwnd, SB_VERT, &small, TRUE);
    ScrollBarState state;
    ASSERT_TRUE(GetScrollBarState(hwnd, SB_VERT, &state));
    EXPECT_TRUE(state.shown);
    EXPECT_EQ(state.disabled, ESB_DISABLE_BOTH);
    EXPECT_EQ(ClientWidth(hwnd), 84);

    ASSERT_TRUE(ShowScrollBar(hwnd, SB_HORZ, TRUE));
    RECT client{};
    GetClientRect(hwnd, &client);
    // The horizontal bar takes 16 of the 50 pixels in height.
    EXPECT_EQ(client.bottom, 34);
    // The window lies at 0,0, so screen and window coordinates agree: x = 90 is beyond the client
    // width of 84, and y = 40 below is beyond its height of 34.
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELONG(90, 10)), HTVSCROLL);
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELONG(10, 40)), HTHSCROLL);
    // SB_CTL names a scroll bar control, which this window is not.
    EXPECT_EQ(SetScrollInfo(hwnd, SB_CTL, &info, TRUE), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

} // namespace
