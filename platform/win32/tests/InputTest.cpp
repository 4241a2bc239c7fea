// Input turned into window messages: clicks and double clicks, capture, the wheel, leaving, keys with their
// lParam bits and characters, the pre-translate hook, focus order and activation. Headless: input is delivered
// as the Qt bridge delivers it.
#include <platform/testing/WindowFixture.h>
#include <platform/win32/Input.h>
#include <platform/win32/Time.h>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// One message as the handler received it. The window is kept because several windows of a test
// write to the same log.
struct Logged {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The fake clock in milliseconds. Tests move it by hand, so no result depends on how fast the
// machine runs.
std::atomic<DWORD> s_ticks{0};
DWORD Ticks()
{
    return s_ticks.load();
}

// Gives each test fresh input state, a clock it controls and one log shared by its windows. Input
// state, clock and hook are set through free functions and outlive a single test, so they are
// reset on both sides of it.
class Input : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetInputState();
        s_ticks = 0xFFFFFF00u; // the double-click window spans the 32-bit wrap
        // Must be in place before any input is delivered, or click times would come from another
        // clock.
        SetTickClockForTesting(Ticks);
    }
    void TearDown() override
    {
        // The tests' hooks capture locals of the test body by reference, so a hook left installed
        // would dangle in the next test.
        SetPreTranslateHook({});
        SetTickClockForTesting(nullptr);
        ResetInputState();
    }

    // Records every input, focus and capture message of the windows it makes.
    MessageHandler recorder(bool wheel_to_parent = true)
    {
        // The handler captures the fixture and appends to its log. The windows are locals of the
        // test bodies, so they are gone before the fixture is.
        return [this, wheel_to_parent](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            // The ranges rely on the numbering of the messages: all button messages lie between
            // WM_MOUSEMOVE and WM_MOUSEWHEEL, and the key and character messages between
            // WM_KEYDOWN and WM_SYSCHAR. Painting, sizing and activation messages are left out, so
            // tests can compare whole sequences.
            const bool input = (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL) ||
                               (message >= WM_KEYDOWN && message <= WM_SYSCHAR) || message == WM_SETFOCUS ||
                               message == WM_KILLFOCUS || message == WM_CAPTURECHANGED || message == WM_MOUSELEAVE ||
                               (message >= WM_NCLBUTTONDOWN && message <= WM_NCMBUTTONDBLCLK);
            if (input)
                log.push_back(Logged{hwnd, message, wParam, lParam});
            // Returning early keeps the message from DefWindowProcW, which is what passes an
            // unhandled wheel turn on to the parent.
            if (message == WM_MOUSEWHEEL && !wheel_to_parent)
                return 0;
            return DefWindowProcW(hwnd, message, wParam, lParam);
        };
    }
    // Reduces the log to message numbers, so that order and count can be checked in one
    // comparison.
    std::vector<UINT> messages() const
    {
        std::vector<UINT> result;
        for (const Logged& entry : log)
            result.push_back(entry.message);
        return result;
    }
    // Delivers a press and a release at one screen point. The press carries its own button's flag,
    // and the release carries none because the button is already up. It serves the left and right
    // buttons.
    static void Click(POINT screen, MouseButton button = MouseButton::Left)
    {
        MouseInput press{MouseAction::Press, button, screen, button == MouseButton::Left ? MK_LBUTTON : MK_RBUTTON, 0};
        DeliverMouseInput(press);
        MouseInput release{MouseAction::Release, button, screen, 0, 0};
        DeliverMouseInput(release);
    }
    // A popup without border or caption has its client area at the corner of its rectangle, so
    // expected client coordinates are screen coordinates minus that corner.
    static ScriptedWindow::Options Popup(RECT rect, UINT class_style, const char16_t* name)
    {
        ScriptedWindow::Options options;
        options.style = WS_POPUP | WS_VISIBLE;
        options.rect = rect;
        options.classStyle = class_style;
        options.className = name;
        return options;
    }

    // Holds messages in order of arrival. Tests clear it just before the step they check, since
    // creating, activating and focusing windows also write to it.
    std::vector<Logged> log;
};

// Two quick clicks one pixel apart make a double click only for a class with CS_DBLCLKS; a plain
// class gets two ordinary presses.
TEST_F(Input, ClicksAndDoubleClicksByTheClassStyle)
{
    for (UINT style : {0u, UINT(CS_DBLCLKS)}) {
        SCOPED_TRACE(style ? "CS_DBLCLKS" : "plain");
        log.clear();
        // The double-click style belongs to the window class and not to the window, so each style
        // uses a class name of its own.
        ScriptedWindow window(Popup(RECT{100, 100, 150, 140}, style, style ? u"Input Double" : u"Input Single"),
                              recorder());
        // Activated beforehand, so that the focus messages this causes are cleared from the log
        // and do not mix with the clicks.
        SetActiveWindow(window.hwnd());
        log.clear();
        Click(POINT{110, 120});
        s_ticks += 300; // across the wrap
        Click(POINT{111, 121});
        // The double-click message replaces the second press and is not sent in addition to it;
        // both releases stay ordinary.
        const UINT second = style ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
        EXPECT_EQ(messages(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, second, WM_LBUTTONUP}));
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[0].wParam, MK_LBUTTON);
        // The window's corner is at 100, 100, so the screen point 110, 120 arrives as 10, 20.
        EXPECT_EQ(GET_X_LPARAM(log[0].lParam), 10);
        EXPECT_EQ(GET_Y_LPARAM(log[0].lParam), 20);
        log.clear();
        s_ticks += 600;
        Click(POINT{111, 121});
        EXPECT_EQ(messages(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP})) << "too late for a double click";
    }
}

// While a window holds the capture, it gets the mouse messages wherever the cursor is, in its own
// client coordinates.
TEST_F(Input, CaptureReachesOutsideTheWindow)
{
    ScriptedWindow window(Popup(RECT{100, 100, 150, 140}, 0, u"Input Capture"), recorder());
    ScriptedWindow other(Popup(RECT{300, 100, 350, 140}, 0, u"Input Capture"), recorder());
    EXPECT_EQ(SetCapture(window.hwnd()), nullptr);
    DeliverMouseInput(MouseInput{MouseAction::Move, MouseButton::None, POINT{90, 95}, 0, 0});
    DeliverMouseInput(MouseInput{MouseAction::Move, MouseButton::None, POINT{310, 110}, 0, 0});
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].hwnd, window.hwnd());
    // 90 - 100 = -10 and 95 - 100 = -5. The macros read each half of lParam as a signed 16-bit
    // number; read unsigned, -10 would appear as 65526.
    EXPECT_EQ(GET_X_LPARAM(log[0].lParam), -10) << "negative client coordinates";
    EXPECT_EQ(GET_Y_LPARAM(log[0].lParam), -5);
    EXPECT_EQ(log[1].hwnd, window.hwnd()) << "over another window, still the captor";
    log.clear();
    // SetCapture returns the previous captor. That window is told with WM_CAPTURECHANGED, whose
    // lParam names the new one.
    EXPECT_EQ(SetCapture(other.hwnd()), window.hwnd());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].message, WM_CAPTURECHANGED);
    EXPECT_EQ(log[0].hwnd, window.hwnd());
    EXPECT_EQ(reinterpret_cast<HWND>(log[0].lParam), other.hwnd());
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    // The log was not cleared, so this is the second entry. Its lParam is 0 because no window
    // takes over after ReleaseCapture.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].hwnd, other.hwnd());
    EXPECT_EQ(log[1].lParam, 0);
}

// The child covers 110 to 150 on the screen in both directions, so 120, 120 hits it and 180, 180
// hits only the parent.
TEST_F(Input, WheelGoesToTheWindowUnderTheCursorThenItsParentAndLeavingIsTold)
{
    ScriptedWindow parent(Popup(RECT{100, 100, 200, 200}, 0, u"Input Wheel"), recorder());
    ScriptedWindow::Options child_options;
    child_options.style = WS_CHILD | WS_VISIBLE;
    child_options.rect = RECT{10, 10, 50, 50};
    child_options.parent = parent.hwnd();
    child_options.className = u"Input Wheel Child";
    ScriptedWindow child(child_options, recorder());
    DeliverMouseInput(MouseInput{MouseAction::Wheel, MouseButton::None, POINT{120, 120}, 0, -WHEEL_DELTA});
    // The child is asked first, and its handler passes the message to DefWindowProcW, which brings
    // it to the parent as the second entry.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].hwnd, child.hwnd());
    EXPECT_EQ(log[1].hwnd, parent.hwnd());
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(log[0].wParam), -WHEEL_DELTA);
    EXPECT_EQ(GET_X_LPARAM(log[0].lParam), 120) << "screen coordinates";
    log.clear();

    // A leave request is good for one notice. The move to 180, 180 sends WM_MOUSELEAVE to the
    // child before the parent gets its move, and the next move brings no second notice.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, child.hwnd(), 0};
    ASSERT_TRUE(TrackMouseEvent(&track));
    DeliverMouseInput(MouseInput{MouseAction::Move, MouseButton::None, POINT{120, 120}, 0, 0});
    DeliverMouseInput(MouseInput{MouseAction::Move, MouseButton::None, POINT{180, 180}, 0, 0});
    DeliverMouseInput(MouseInput{MouseAction::Move, MouseButton::None, POINT{181, 181}, 0, 0});
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_MOUSEMOVE, WM_MOUSELEAVE, WM_MOUSEMOVE, WM_MOUSEMOVE}));
    EXPECT_EQ(log[1].hwnd, child.hwnd());
}

// Presses and releases each key and checks the message, the lParam bits and the characters. The
// low bits of lParam hold the repeat count, bits 16 to 23 the scan code, bit 24 the extended key
// and bit 29 Alt. A press of Alt+F is therefore 33 << 16 plus bit 29 plus 1, or 0x20210001.
TEST_F(Input, KeyTable)
{
    ScriptedWindow window(Popup(RECT{0, 0, 50, 50}, 0, u"Input Keys"), recorder());
    SetFocus(window.hwnd());
    struct Case {
        const char* name;
        std::vector<UINT> held; // keys pressed before, released after
        KeyInput key;
        UINT message;
        LPARAM bits; // above the repeat count
        // One character message is expected for each UTF-16 unit; when this is empty, char_message
        // is not looked at.
        std::u16string chars;
        UINT char_message;
    };
    // Leaves `down` at its default, which makes the input a press; the release below is a copy
    // with that one field changed.
    const auto key = [](UINT vk, UINT scan, std::u16string text, bool extended = false) {
        KeyInput input;
        input.virtualKey = vk;
        input.scanCode = scan;
        input.text = std::move(text);
        input.extended = extended;
        return input;
    };
    // Alt+F and F10 both arrive as system keys, but only Alt+F carries bit 29, as F10 is a system
    // key without Alt.
    const Case cases[] = {
        {"letter", {}, key('A', 30, u"a"), WM_KEYDOWN, 30 << 16, u"a", WM_CHAR},
        {"shifted letter", {VK_SHIFT}, key('A', 30, u"A"), WM_KEYDOWN, 30 << 16, u"A", WM_CHAR},
        {"digit", {}, key('7', 8, u"7"), WM_KEYDOWN, 8 << 16, u"7", WM_CHAR},
        {"function key", {}, key(VK_F1 + 4, 63, u""), WM_KEYDOWN, 63 << 16, u"", WM_CHAR},
        {"arrow", {}, key(VK_LEFT, 75, u"", true), WM_KEYDOWN, (75 << 16) | (1 << 24), u"", WM_CHAR},
        {"Enter", {}, key(VK_RETURN, 28, u"\r"), WM_KEYDOWN, 28 << 16, u"\r", WM_CHAR},
        {"Escape", {}, key(VK_ESCAPE, 1, u"\x1b"), WM_KEYDOWN, 1 << 16, u"\x1b", WM_CHAR},
        {"Tab", {}, key(VK_TAB, 15, u"\t"), WM_KEYDOWN, 15 << 16, u"\t", WM_CHAR},
        {"Backspace", {}, key(VK_BACK, 14, u"\b"), WM_KEYDOWN, 14 << 16, u"\b", WM_CHAR},
        {"Delete", {}, key(VK_DELETE, 83, u"", true), WM_KEYDOWN, (83 << 16) | (1 << 24), u"", WM_CHAR},
        {"Ctrl+C", {VK_CONTROL}, key('C', 46, u"\x03"), WM_KEYDOWN, 46 << 16, u"\x03", WM_CHAR},
        {"Alt+F", {VK_MENU}, key('F', 33, u"f"), WM_SYSKEYDOWN, (33 << 16) | (1 << 29), u"f", WM_SYSCHAR},
        {"F10", {}, key(VK_F10, 68, u""), WM_SYSKEYDOWN, 68 << 16, u"", WM_CHAR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The KeyInput has no field set for modifiers here, so Alt has to be in the key state
        // beforehand to turn F into a system key.
        for (UINT held : c.held)
            SetKeyDown(held, true);
        log.clear();
        DeliverKeyInput(c.key);
        ASSERT_EQ(log.size(), 1 + c.chars.size());
        EXPECT_EQ(log[0].message, c.message);
        EXPECT_EQ(log[0].wParam, c.key.virtualKey);
        EXPECT_EQ(log[0].lParam, c.bits | 1);
        for (size_t i = 0; i < c.chars.size(); ++i) {
            EXPECT_EQ(log[1 + i].message, c.char_message);
            EXPECT_EQ(log[1 + i].wParam, WPARAM(c.chars[i]));
        }
        // The top bit of the 16-bit key state says the key is down.
        EXPECT_TRUE(GetKeyState(int(c.key.virtualKey)) & 0x8000);
        log.clear();
        KeyInput up = c.key;
        up.down = false;
        DeliverKeyInput(up);
        ASSERT_EQ(log.size(), 1u) << "no characters on release";
        // In both pairs the release message is numbered one above its press: WM_KEYUP after
        // WM_KEYDOWN and WM_SYSKEYUP after WM_SYSKEYDOWN.
        EXPECT_EQ(log[0].message, c.message + 1);
        // A release adds bit 30, the key was down before, and bit 31, it is going up. The shifts
        // are done in LPARAM because 1 << 31 as an int would be negative and would fill the upper
        // half when widened.
        EXPECT_EQ(log[0].lParam, c.bits | 1 | (LPARAM(1) << 30) | (LPARAM(1) << 31));
        EXPECT_FALSE(GetKeyState(int(c.key.virtualKey)) & 0x8000);
        for (UINT held : c.held)
            SetKeyDown(held, false);
    }
}

// A hook that returns true takes the message, and the character that would have followed goes with
// it. It runs twice in all, once for each key-down, and is not asked about the WM_CHAR of Q.
TEST_F(Input, KeyDownTakenByTheHookTypesNothing)
{
    ScriptedWindow window(Popup(RECT{0, 0, 50, 50}, 0, u"Input Hook"), recorder());
    SetFocus(window.hwnd());
    log.clear();
    int seen = 0;
    SetPreTranslateHook([&](MSG& msg) {
        ++seen;
        return msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN;
    });
    KeyInput enter;
    enter.virtualKey = VK_RETURN;
    enter.text = u"\r";
    DeliverKeyInput(enter);
    EXPECT_TRUE(log.empty()) << "neither the key nor its character";
    KeyInput letter;
    letter.virtualKey = 'Q';
    letter.text = u"q";
    DeliverKeyInput(letter);
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
    EXPECT_EQ(seen, 2);
}

// Key-downs that come through the message queue are offered to the hook as well, while a posted
// WM_CHAR goes past it.
TEST_F(Input, PostedKeyDownsPassTheHookToo)
{
    ScriptedWindow window(Popup(RECT{0, 0, 50, 50}, 0, u"Input Posted Hook"), recorder());
    log.clear();
    std::vector<WPARAM> seen;
    SetPreTranslateHook([&](MSG& msg) {
        seen.push_back(msg.wParam);
        return msg.message == WM_KEYDOWN && msg.wParam == VK_TAB;
    });
    PostMessageW(window.hwnd(), WM_KEYDOWN, VK_TAB, 0);
    PostMessageW(window.hwnd(), WM_KEYDOWN, 'Q', 0);
    PostMessageW(window.hwnd(), WM_CHAR, 'q', 0);
    MSG msg{};
    // Nothing here calls TranslateMessage, so the WM_CHAR in the log is the posted one and was not
    // made from the Q key.
    while (PeekMessageW(&msg, window.hwnd(), 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    EXPECT_EQ(seen, (std::vector<WPARAM>{VK_TAB, 'Q'})) << "key-downs only";
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR})) << "the taken Tab never reached the window";
}

// Follows the focus from a child to another top-level window, back by activation, and away when
// the top-level window is disabled.
TEST_F(Input, FocusKillsBeforeItSetsAndActivationGivesItBack)
{
    ScriptedWindow first(Popup(RECT{0, 0, 100, 100}, 0, u"Input Focus"), recorder());
    ScriptedWindow::Options child_options;
    child_options.style = WS_CHILD | WS_VISIBLE;
    child_options.rect = RECT{5, 5, 20, 20};
    child_options.parent = first.hwnd();
    child_options.className = u"Input Focus";
    ScriptedWindow child(child_options, recorder());
    ScriptedWindow second(Popup(RECT{200, 0, 300, 100}, 0, u"Input Focus"), recorder());
    SetFocus(child.hwnd());
    EXPECT_EQ(GetActiveWindow(), first.hwnd()) << "focusing a child activates its top-level window";
    log.clear();
    EXPECT_EQ(SetFocus(second.hwnd()), child.hwnd());
    // Moving the focus to another top-level window may log more than two messages, so only the
    // first and the last are fixed: the old window loses the focus before the new one gets it.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.front().message, WM_KILLFOCUS);
    EXPECT_EQ(log.front().hwnd, child.hwnd());
    EXPECT_EQ(log.back().message, WM_SETFOCUS);
    EXPECT_EQ(log.back().hwnd, second.hwnd());
    // The wParam of WM_SETFOCUS names the window that lost the focus.
    EXPECT_EQ(reinterpret_cast<HWND>(log.back().wParam), child.hwnd());
    SetActiveWindow(first.hwnd());
    EXPECT_EQ(GetFocus(), child.hwnd()) << "the focus it had";
    // A disabled window takes no input and gives up the focus.
    EnableWindow(first.hwnd(), FALSE);
    EXPECT_EQ(GetFocus(), nullptr);
    log.clear();
    // The point lies inside the child, which was not disabled itself; its disabled parent is
    // enough to stop the click, and the SetFocus below too.
    Click(POINT{10, 10});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(SetFocus(child.hwnd()), nullptr);
    EnableWindow(first.hwnd(), TRUE);
}

} // namespace
