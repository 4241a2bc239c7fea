/*
 * Drives real message-only windows through W32Wnd and checks where each message ends up. A
 * recording subclass notes what reaches its handler, and a plain window procedure notes what is
 * passed on to it. The first test creates a window with the object as creation parameter, the
 * second attaches the object to a window that already has its own procedure. Both finish by
 * destroying the window, once by an explicit call and once through the destructor.
 */
#include <editorwindow/W32Wnd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// One message for each route: stopped by FilterMessage, answered by HandleMessage, or left to the
// next procedure.
constexpr UINT kSwallowed = WM_USER + 1;
constexpr UINT kAnswered = WM_USER + 2;
constexpr UINT kLeftOver = WM_USER + 3;

class RecordingWnd : public W32Wnd {
public:
    BOOL HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT* result, int reserved) override
    {
        handled.push_back(message);
        EXPECT_EQ(window, m_window);
        EXPECT_EQ(*result, 0) << "the result is preset";
        // The answer is twice wParam, so 21 must come back as 42, which shows that both the
        // parameter and the result pass through the class procedure.
        if (message != kAnswered || reserved != 0)
            return FALSE;
        *result = LRESULT(wParam) * 2;
        return TRUE;
    }
    BOOL FilterMessage(UINT message, WPARAM, LPARAM) override { return message != kSwallowed; }

    HWND Create()
    {
        return CreateWindowExW(0, ClassName(), u"W32Wnd", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, this);
    }
    static LPCWSTR ClassName()
    {
        // The static initializer runs once per process; registering the same class name a second
        // time would fail.
        static const bool registered = [] {
            WNDCLASSEXW window_class{};
            window_class.cbSize = sizeof window_class;
            window_class.lpfnWndProc = &W32Wnd::ClassWindowProc;
            window_class.lpszClassName = u"W32Wnd Test";
            return RegisterClassExW(&window_class) != 0;
        }();
        EXPECT_TRUE(registered);
        return u"W32Wnd Test";
    }

    std::vector<UINT> handled;
};

std::vector<UINT> s_previousMessages;

LRESULT PreviousProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    s_previousMessages.push_back(message);
    // DefWindowProcW answers 0 to this message, so 77 can only have come from here.
    if (message == kLeftOver)
        return 77;
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

TEST(W32Wnd, RoutesMessagesOfItsWindowToTheObject)
{
    RecordingWnd object;
    EXPECT_EQ(object.GetHwnd(), nullptr);
    const HWND window = object.Create();
    ASSERT_NE(window, nullptr) << "WM_NCCREATE, before the object is known, went to DefWindowProcW";
    EXPECT_EQ(object.GetHwnd(), window);
    ASSERT_FALSE(object.handled.empty());
    EXPECT_EQ(object.handled.front(), UINT(WM_CREATE));

    object.handled.clear();
    struct Case {
        UINT message;
        WPARAM wParam;
        LRESULT expected;
        bool reachesHandler;
    };
    // The swallowed and the left-over message both answer 0; only reachesHandler tells them apart.
    const Case cases[] = {
        {kSwallowed, 5, 0, false}, {kAnswered, 21, 42, true}, {kLeftOver, 1, 0, true}, // DefWindowProcW answers 0
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.message);
        object.handled.clear();
        EXPECT_EQ(SendMessageW(window, test.message, test.wParam, 0), test.expected);
        EXPECT_EQ(!object.handled.empty(), test.reachesHandler);
    }
    // What the object leaves goes to DefWindowProcW, which keeps the window's text.
    EXPECT_TRUE(SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"abc")));
    EXPECT_EQ(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0), 3);

    object.DestroyWnd();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(object.GetHwnd(), nullptr);
}

TEST(W32Wnd, TakenOverWindowGetsItsProcedureBack)
{
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = &PreviousProcedure;
    window_class.lpszClassName = u"W32Wnd Previous";
    ASSERT_NE(RegisterClassExW(&window_class), 0);
    const HWND window =
        CreateWindowExW(0, u"W32Wnd Previous", u"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);

    {
        // The inner scope ends the object's life while the test still holds the window handle, so
        // the destructor's work can be checked afterwards.
        RecordingWnd object;
        object.Attach(window);
        // Drops what the window received during its creation, before the object was attached.
        s_previousMessages.clear();
        EXPECT_EQ(SendMessageW(window, kAnswered, 4, 0), 8);
        EXPECT_TRUE(s_previousMessages.empty());
        EXPECT_EQ(SendMessageW(window, kLeftOver, 0, 0), 77) << "left to the previous procedure";
        EXPECT_EQ(SendMessageW(window, kSwallowed, 0, 0), 0);
        EXPECT_EQ(s_previousMessages, std::vector<UINT>{kLeftOver});
        EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&W32Wnd::ClassWindowProc));
    }
    // The object's end put the procedure back before destroying the window.
    EXPECT_FALSE(IsWindow(window));
    // Searched for rather than compared with a whole list, since destroying a window sends other
    // messages too.
    EXPECT_TRUE(std::find(s_previousMessages.begin(), s_previousMessages.end(), UINT(WM_DESTROY)) !=
                s_previousMessages.end());
}
