/*
 * Exercises window classes, handles, procedures, parents and drawing buffers inside a single
 * process, mostly on the test's own thread. The tests create windows with a recording or
 * forwarding handler, call the Win32 functions on them and check results together with
 * GetLastError, which has to be read before another call can replace it. Two tests start a second
 * thread, to check who may destroy a window and who may hand over a back buffer. The subclassing
 * procedure forwards through one shared pointer, which a test must set before messages reach that
 * procedure.
 */
#include "TestWindow.h"

#include <platform/win32/Errors.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Threads.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

LRESULT Plain(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Where Subclass forwards to. It is shared by the tests that use Subclass, and each sets it for
// its own window.
WNDPROC s_previous = nullptr;

// Adds 100 to the answer for WM_USER, so the result shows that both procedures ran: an inner
// answer of 1 comes out as 101.
LRESULT Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER)
        return 100 + CallWindowProcW(s_previous, hwnd, message, wParam, lParam);
    return CallWindowProcW(s_previous, hwnd, message, wParam, lParam);
}

} // namespace

TEST(Window, CreationSendsCreateMessagesWithTheParameters)
{
    // Filled while the constructor below is still running, since creation sends its messages
    // before it returns.
    std::vector<UINT> seen;
    int create_width = 0;
    TestWindow window([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        seen.push_back(message);
        // In WM_CREATE, lParam points to the creation parameters; cx is the width asked for.
        if (message == WM_CREATE)
            create_width = reinterpret_cast<const CREATESTRUCTW*>(lParam)->cx;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    });
    ASSERT_TRUE(window.hwnd());
    // Stops the test here if messages are missing, as the next lines index the first two.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], WM_NCCREATE);
    EXPECT_EQ(seen[1], WM_CREATE);
    EXPECT_EQ(create_width, 100);
    // A procedure that refuses WM_CREATE gets no window.
    TestWindow refused([](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        return message == WM_CREATE ? -1 : DefWindowProcW(hwnd, message, wParam, lParam);
    });
    EXPECT_EQ(refused.hwnd(), nullptr);
}

TEST(Window, ClassesAreFoundWhateverTheCase)
{
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = Plain;
    window_class.lpszClassName = u"Main Photo Windows Class";
    ASSERT_NE(RegisterClassExW(&window_class), 0);
    // Only the case differs, so this must collide with the class above and not make a second one.
    window_class.lpszClassName = u"MAIN photo windows CLASS";
    EXPECT_EQ(RegisterClassExW(&window_class), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    const HWND hwnd =
        CreateWindowExW(0, u"main PHOTO windows class", nullptr, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                        640, 480, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(hwnd);
    // WS_POPUP 0x80000000, WS_CLIPSIBLINGS 0x04000000 and WS_CLIPCHILDREN 0x02000000 add up to
    // 0x86000000. The cast drops any sign extension of the wider return value.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), 0x86000000u);
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_EQ(CreateWindowExW(0, u"No Such Class", nullptr, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

TEST(Window, AClassIsCopiedUnderANewNameWithItsProcedureKept)
{
    WNDCLASSW original{};
    original.style = CS_DBLCLKS;
    original.lpfnWndProc = Subclass;
    // A mere marker, like the brush 5 below: the values are compared, never used for drawing.
    original.hCursor = reinterpret_cast<HCURSOR>(7);
    original.lpszClassName = u"Copied Source Class";
    ASSERT_NE(RegisterClassW(&original), 0);

    WNDCLASSW copy{};
    ASSERT_TRUE(GetClassInfoW(nullptr, u"COPIED source class", &copy));
    EXPECT_EQ(copy.lpfnWndProc, Subclass);
    EXPECT_EQ(copy.style, CS_DBLCLKS);
    EXPECT_EQ(copy.hCursor, original.hCursor);
    EXPECT_EQ(copy.hbrBackground, nullptr);
    // Only the brush and the name change; the procedure, style and cursor go into the new class as
    // they were read.
    copy.hbrBackground = reinterpret_cast<HBRUSH>(5);
    copy.lpszClassName = u"Copied Class";
    ASSERT_NE(RegisterClassW(&copy), 0);

    // Has to be set before the window is created, because creation already sends messages to
    // Subclass.
    s_previous = Plain;
    const HWND hwnd =
        CreateWindowExW(0, u"Copied Class", nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(hwnd);
    // DefWindowProcW answers 0 for WM_USER and Subclass adds 100, so the copied class did keep its
    // procedure.
    EXPECT_EQ(SendMessageW(hwnd, WM_USER, 0, 0), 100);
    EXPECT_EQ(GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND), 5u);
    EXPECT_EQ(GetClassLongPtrW(hwnd, GCL_STYLE), CS_DBLCLKS);
    EXPECT_TRUE(DestroyWindow(hwnd));

    // The source class is left as it was.
    WNDCLASSW again{};
    ASSERT_TRUE(GetClassInfoW(nullptr, u"Copied Source Class", &again));
    EXPECT_EQ(again.hbrBackground, nullptr);

    // Failures leave the record untouched.
    WNDCLASSW untouched{};
    // A value that a cleared or filled record would not hold, so any write by the failing call
    // shows.
    untouched.style = 99;
    EXPECT_FALSE(GetClassInfoW(nullptr, u"No Such Class", &untouched));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
    EXPECT_EQ(untouched.style, 99u);
    EXPECT_FALSE(GetClassInfoW(nullptr, nullptr, &untouched));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(GetClassInfoW(nullptr, u"Copied Class", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Window, HandleNumbersFitInASignedIntAndNameTheProcess)
{
    std::vector<std::unique_ptr<TestWindow>> windows;
    for (int i = 0; i < 3; ++i)
        windows.push_back(std::make_unique<TestWindow>(Plain));
    for (const auto& window : windows) {
        const HWND hwnd = window->hwnd();
        const auto value = reinterpret_cast<intptr_t>(hwnd);
        // Holds only if the upper half is the sign extension of the lower, which lets a handle
        // pass through a 32-bit int and come back whole.
        EXPECT_EQ(value, static_cast<int32_t>(value));
        // What a tool gets as "%d" leads back to the window.
        const auto from_number = reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int>(value)));
        EXPECT_TRUE(IsWindow(from_number));
        DWORD process_id = 0;
        EXPECT_EQ(GetWindowThreadProcessId(from_number, &process_id), GetCurrentThreadId());
        EXPECT_EQ(process_id, GetCurrentProcessId());
        // The low ten bits are left to the slot: process 3000 with slot 1 is 3072001, and shifted
        // right by 10 it is 3000 again. The unsigned cast keeps sign bits from being shifted in.
        EXPECT_EQ(static_cast<uint32_t>(value) >> 10, GetCurrentProcessId());
    }
    EXPECT_NE(windows[0]->hwnd(), windows[1]->hwnd());
}

TEST(Window, LongPointersAndSubclassing)
{
    TestWindow window([](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        return message == WM_USER ? 1 : DefWindowProcW(hwnd, message, wParam, lParam);
    });
    const HWND hwnd = window.hwnd();
    EXPECT_EQ(SendMessageW(hwnd, WM_USER, 0, 0), 1);
    // The call returns the procedure it replaces, which Subclass needs for forwarding.
    s_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
    ASSERT_NE(s_previous, nullptr);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(Subclass));
    // The window's own handler answers 1, and Subclass makes it 101.
    EXPECT_EQ(SendMessageW(hwnd, WM_USER, 0, 0), 101);
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_previous));

    // 0 can also be a stored value, so the last error is what tells a bad index from an empty one.
    EXPECT_EQ(GetWindowLongPtrW(hwnd, 12345), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    EXPECT_EQ(GetWindowLongPtrW(nullptr, GWLP_USERDATA), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(Window, GeometryAndVisibilityWithoutASurface)
{
    TestWindow parent(Plain, nullptr);
    TestWindow child(Plain, parent.hwnd());
    EXPECT_EQ(GetParent(child.hwnd()), parent.hwnd());
    ASSERT_TRUE(MoveWindow(child.hwnd(), 10, 20, 300, 200, TRUE));
    RECT rect{};
    // A client rectangle starts at 0, 0, so right and bottom are the width and height; the
    // position 10, 20 does not show in it.
    ASSERT_TRUE(GetClientRect(child.hwnd(), &rect));
    EXPECT_EQ(rect.right, 300);
    EXPECT_EQ(rect.bottom, 200);
    // SWP_NOMOVE makes the call ignore the zero position, so only the size changes.
    ASSERT_TRUE(SetWindowPos(child.hwnd(), nullptr, 0, 0, 64, 48, SWP_NOMOVE | SWP_NOZORDER));
    ASSERT_TRUE(GetClientRect(child.hwnd(), &rect));
    EXPECT_EQ(rect.right, 64);
    EXPECT_EQ(rect.bottom, 48);
    // ShowWindow returns whether the window was visible before, not whether the call succeeded.
    EXPECT_FALSE(ShowWindow(child.hwnd(), SW_SHOW)) << "was hidden";
    EXPECT_TRUE(IsWindowVisible(child.hwnd()));
    EXPECT_TRUE(ShowWindow(child.hwnd(), SW_HIDE)) << "was shown";
    EXPECT_TRUE(InvalidateRect(child.hwnd(), nullptr, TRUE));
}

TEST(Window, DestroyedWindowsAreGoneWithTheirChildrenAndMessages)
{
    std::vector<UINT> parent_seen;
    TestWindow parent(
        [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
            parent_seen.push_back(message);
            return DefWindowProcW(hwnd, message, wParam, lParam);
        },
        nullptr);
    // Both handles are copied out, as they are still used once the windows are gone.
    const HWND parent_hwnd = parent.hwnd();
    TestWindow child(Plain, parent_hwnd);
    const HWND child_hwnd = child.hwnd();
    // Left in the queue undispatched, so that destroying the window has something to remove.
    PostMessageW(parent_hwnd, WM_USER, 0, 0);
    ASSERT_TRUE(DestroyWindow(parent_hwnd));
    EXPECT_FALSE(IsWindow(parent_hwnd));
    EXPECT_FALSE(IsWindow(child_hwnd));
    EXPECT_NE(std::find(parent_seen.begin(), parent_seen.end(), WM_DESTROY), parent_seen.end());
    // WM_NCDESTROY is the last message a window gets; nothing may reach its handler after it.
    EXPECT_EQ(parent_seen.back(), WM_NCDESTROY);
    MSG msg;
    // The filter admits WM_USER alone, so other messages in the queue cannot affect the result.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE)) << "the posted message went with the window";
    EXPECT_EQ(SendMessageW(parent_hwnd, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(PostMessageW(parent_hwnd, WM_USER, 0, 0));
}

TEST(Window, OnlyTheOwningThreadDestroysAWindow)
{
    TestWindow window(Plain);
    // Starts as TRUE so that the check below passes only if the call really returned FALSE.
    BOOL destroyed = TRUE;
    DWORD error = 0;
    std::thread other([&] {
        destroyed = DestroyWindow(window.hwnd());
        // The last error belongs to the calling thread, so it is read there and carried out in a
        // variable.
        error = GetLastError();
    });
    other.join();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(error, ERROR_ACCESS_DENIED);
    EXPECT_TRUE(IsWindow(window.hwnd()));
}

TEST(Window, ReparentedWindowsAreListedUnderTheirNewParent)
{
    TestWindow first(Plain);
    TestWindow second(Plain);
    TestWindow child(Plain, first.hwnd());
    TestWindow grandchild(Plain, child.hwnd());
    // The list holds all descendants, not just direct children, with a parent ahead of its own
    // child.
    EXPECT_EQ(ChildWindows(first.hwnd()), (std::vector<HWND>{child.hwnd(), grandchild.hwnd()}));
    EXPECT_TRUE(ChildWindows(second.hwnd()).empty());

    // SetParent returns the former parent; the grandchild is not named but moves along with its
    // parent.
    EXPECT_EQ(SetParent(child.hwnd(), second.hwnd()), first.hwnd());
    EXPECT_EQ(GetParent(child.hwnd()), second.hwnd());
    EXPECT_TRUE(ChildWindows(first.hwnd()).empty());
    EXPECT_EQ(ChildWindows(second.hwnd()), (std::vector<HWND>{child.hwnd(), grandchild.hwnd()}));

    // A window under its own child would make the tree a loop.
    EXPECT_EQ(SetParent(child.hwnd(), grandchild.hwnd()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // The refused call must leave the tree as it was.
    EXPECT_EQ(GetParent(child.hwnd()), second.hwnd());
    EXPECT_EQ(SetParent(child.hwnd(), nullptr), second.hwnd());
    EXPECT_EQ(GetParent(child.hwnd()), nullptr);
    EXPECT_FALSE(EnumChildWindows(reinterpret_cast<HWND>(static_cast<LONG_PTR>(12345)), nullptr, 0));
}

TEST(Window, BackBufferIsSharedWithAnyThreadAndRepaintsTheSurface)
{
    // Counts requests to repaint the whole surface, those with a null rectangle; requests for a
    // part are ignored.
    struct CountingSurface : WindowSurface {
        void setGeometry(const RECT& rect) override { m_rect = rect; }
        RECT geometry() const override { return m_rect; }
        void setVisible(bool) override {}
        bool isVisible() const override { return false; }
        void invalidate(const RECT* rect) override
        {
            if (!rect)
                ++m_repaints;
        }
        RECT m_rect{};
        // Atomic because the buffer is set on another thread, and the repaint request may come
        // from there.
        std::atomic<int> m_repaints{0};
    };
    TestWindow window(Plain);
    auto surface = std::make_shared<CountingSurface>();
    ASSERT_TRUE(SetWindowSurface(window.hwnd(), surface));
    EXPECT_EQ(GetWindowBackBuffer(window.hwnd()), nullptr);

    // The thread takes the handle by value and gives its buffer away, keeping no reference to it
    // after the call.
    std::thread drawer([hwnd = window.hwnd()] {
        auto buffer = std::make_shared<WindowBackBuffer>();
        buffer->width = 2;
        buffer->height = 1;
        // One value per pixel, width * height = 2 * 1 = 2.
        buffer->pixels = {0xFF0000FFu, 0xFF00FF00u};
        EXPECT_TRUE(SetWindowBackBuffer(hwnd, std::move(buffer)));
    });
    drawer.join();
    const std::shared_ptr<const WindowBackBuffer> shown = GetWindowBackBuffer(window.hwnd());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width, 2);
    EXPECT_EQ(shown->pixels[1], 0xFF00FF00u);
    EXPECT_EQ(surface->m_repaints, 1);

    // A null buffer removes the current one and also asks for a repaint, which brings the count to
    // 2.
    EXPECT_TRUE(SetWindowBackBuffer(window.hwnd(), nullptr));
    EXPECT_EQ(GetWindowBackBuffer(window.hwnd()), nullptr);
    EXPECT_EQ(surface->m_repaints, 2);
    const HWND gone = window.hwnd();
    DestroyWindow(gone);
    EXPECT_FALSE(SetWindowBackBuffer(gone, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}
