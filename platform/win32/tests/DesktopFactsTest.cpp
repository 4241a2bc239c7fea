// The one monitor, cursors, the caret's blinking on the tick clock, and the system commands of DefWindowProcW.
#include <platform/testing/WindowFixture.h>
#include <platform/win32/Display.h>
#include <platform/win32/Input.h>
#include <platform/win32/SystemMetrics.h>
#include <platform/win32/Time.h>

#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST(Monitors, OneMonitorIsTheScreen)
{
    DisplaySource source;
    // The work area is 24 pixels shorter than the screen, so the checks below can tell rcWork from
    // rcMonitor.
    source.geometry = [](RECT& screen, RECT& work) {
        screen = RECT{0, 0, 1280, 1024};
        work = RECT{0, 0, 1280, 1000};
        return true;
    };
    SetDisplaySource(source);
    const HMONITOR monitor = MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONULL);
    ASSERT_NE(monitor, nullptr);
    // x -50 lies left of the screen: no monitor holds the point, yet the nearest one is still
    // found.
    EXPECT_EQ(MonitorFromPoint(POINT{-50, 10}, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(MonitorFromPoint(POINT{-50, 10}, MONITOR_DEFAULTTONEAREST), monitor);
    // Reaches past the right and bottom edges; the 80 by 124 pixels on the screen are enough for a
    // match.
    const RECT area{1200, 900, 1400, 1100};
    EXPECT_EQ(MonitorFromRect(&area, MONITOR_DEFAULTTONULL), monitor);
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoW(monitor, reinterpret_cast<MONITORINFO*>(&info)));
    EXPECT_EQ(info.rcMonitor.bottom, 1024);
    EXPECT_EQ(info.rcWork.bottom, 1000);
    EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
    EXPECT_EQ(std::u16string(info.szDevice), u"DISPLAY1");
    int seen = 0;
    // The callback captures nothing, so the counter travels as a pointer in the LPARAM.
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR, HDC, LPRECT rect, LPARAM count) {
            ++*reinterpret_cast<int*>(count);
            return rect->right == 1280 ? TRUE : FALSE;
        },
        reinterpret_cast<LPARAM>(&seen));
    EXPECT_EQ(seen, 1);
    MONITORINFO wrong{};
    EXPECT_FALSE(GetMonitorInfoW(monitor, &wrong)) << "no record size";
    // Set back, or the made-up screen would outlast this test.
    SetDisplaySource({});
}

TEST(Cursors, StandardAndProgramCursors)
{
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    ASSERT_NE(hand, nullptr);
    CursorShape shape;
    ASSERT_TRUE(GetCursorShape(hand, &shape));
    // 32649 is the resource number behind IDC_HAND.
    EXPECT_EQ(shape.standard, 32649);
    // An invented module address: cursor 101 is looked up under it, with no module loaded there.
    const auto module = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x5000));
    EXPECT_EQ(LoadCursorW(module, MAKEINTRESOURCEW(101)), nullptr) << "not registered";
    // Two by two pixels; the hot spot is the lower right one.
    RegisterProgramCursor(module, MAKEINTRESOURCEW(101),
                          CursorPicture{2, 2, {0xFF000000u, 0, 0, 0xFF000000u}, POINT{1, 1}});
    const HCURSOR program = LoadCursorW(module, MAKEINTRESOURCEW(101));
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(GetCursorShape(program, &shape));
    ASSERT_NE(shape.picture, nullptr);
    EXPECT_EQ(shape.picture->hotSpot.x, 1);
    // SetCursor answers with the cursor it replaces, so putting `before` back must give `program`.
    const HCURSOR before = SetCursor(program);
    EXPECT_EQ(SetCursor(before), program);
}

// The test moves this clock by hand, so the caret blinks without real waiting.
std::atomic<DWORD> s_now{0};
DWORD Now()
{
    return s_now.load();
}

TEST(Caret, BlinksOnTheTickClockAndNests)
{
    SetTickClockForTesting(Now);
    s_now = 1000;
    ScriptedWindow::Options options;
    options.style = WS_POPUP | WS_VISIBLE;
    options.rect = RECT{0, 0, 20, 20};
    options.className = u"Caret Window";
    ScriptedWindow window(options);
    // Reads x 3, y 5 from rows 20 pixels wide, index 103, without the top byte. The caret at (3,
    // 2), 2 wide and 10 high, covers that pixel.
    const auto pixel = [&] { return CopyWindowClientPixels(window.hwnd())->pixels[size_t(5) * 20 + 3] & 0xFFFFFF; };
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg); // the first paint, before there is a caret
    const uint32_t plain = pixel();
    ASSERT_TRUE(CreateCaret(window.hwnd(), nullptr, 2, 10));
    SetCaretPos(3, 2);
    EXPECT_EQ(pixel(), plain) << "created hidden";
    ShowCaret(window.hwnd());
    EXPECT_EQ(pixel(), plain ^ 0xFFFFFFu) << "shown inverted";
    // One whole blink time passes at once; the loop then lets the window's thread act on it.
    s_now += GetCaretBlinkTime();
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    EXPECT_EQ(pixel(), plain) << "blinked off";
    // Hides are counted: after two, one show is not enough, and the second brings the caret back,
    // inverted at once.
    HideCaret(window.hwnd());
    HideCaret(window.hwnd());
    ShowCaret(window.hwnd());
    EXPECT_EQ(pixel(), plain) << "hidden twice, shown once";
    ShowCaret(window.hwnd());
    EXPECT_EQ(pixel(), plain ^ 0xFFFFFFu);
    POINT at{};
    GetCaretPos(&at);
    EXPECT_EQ(at.x, 3);
    DestroyCaret();
    EXPECT_EQ(pixel(), plain) << "taken off the surface";
    // Back to the real clock for the tests that follow.
    SetTickClockForTesting(nullptr);
}

TEST(SystemCommands, CloseGoesThroughWmCloseAndAltF4)
{
    // Alt+F4 closes the top-level window wherever the focus is in it, and leaves its controls alone until then.
    struct Case {
        const char* name;
        bool focusOnChild;
    };
    constexpr Case kCases[] = {{"focus on the window", false}, {"focus on a control", true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScriptedWindow::Options options;
        options.style = WS_POPUP | WS_VISIBLE;
        options.rect = RECT{0, 0, 40, 40};
        options.className = u"Closing Window";
        ScriptedWindow window(options);
        options.style = WS_CHILD | WS_VISIBLE;
        options.rect = RECT{5, 5, 25, 25};
        options.parent = window.hwnd();
        options.className = u"Closing Window Control";
        ScriptedWindow control(options);
        // Narrowed to three messages so that the logs can be compared exactly.
        window.logOnly({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY});
        control.logOnly({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY});
        // Focus and key state from the case or test before must not count here.
        ResetInputState();
        SetActiveWindow(window.hwnd());
        SetFocus(c.focusOnChild ? control.hwnd() : window.hwnd());
        // Alt has to be down when F4 arrives, or it would be a plain F4.
        SetKeyDown(VK_MENU, true);
        KeyInput f4;
        f4.virtualKey = VK_F4;
        DeliverKeyInput(f4);
        SetKeyDown(VK_MENU, false);
        EXPECT_TRUE(IsWindow(control.hwnd())) << "the key's handlers are done before the window closes";
        MSG msg{};
        // The close is carried out only while messages are taken from the queue; the check above
        // ran before that.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        EXPECT_EQ(window.log(), (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
        EXPECT_EQ(control.log(), (std::vector<UINT>{WM_DESTROY})) << "destroyed with its window, never closed";
        EXPECT_FALSE(IsWindow(window.hwnd()));
        ResetInputState();
    }
}

} // namespace
