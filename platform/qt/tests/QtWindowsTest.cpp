// Windows as widgets on the offscreen platform: what a widget shows is its window's surface, children cover
// their parent in stacking order, regions and layering reach the widget, and Qt's keys, text and clicks arrive
// as window messages.
#include <platform/gdi/Paint.h>
#include <platform/qt/QtBridge.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/WindowFixture.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Input.h>
#include <platform/win32/ScrollBars.h>

#include <QApplication>
#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Resets the input state on both sides of each test: several tests here set the focus or deliver
// mouse input, and the next one must not start with what they left behind.
class QtWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first because the tests create widgets, and a QWidget needs an existing
        // QApplication.
        testkit::EnsureGuiApplication();
        ResetInputState();
    }
    void TearDown() override { ResetInputState(); }
};

// Paints its client area in one colour.
MessageHandler Solid(COLORREF color)
{
    // The handler keeps its own copy of the colour, so it can outlive the call to Solid.
    // Everything but WM_PAINT takes the default path, which leaves sizing, focus and frame
    // handling as in a plain window.
    return [color](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message != WM_PAINT)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        PAINTSTRUCT paint{};
        // BeginPaint and EndPaint must stay paired: between them the update region is validated,
        // and without that the window would go on being asked to paint.
        const HDC hdc = BeginPaint(hwnd, &paint);
        const HBRUSH brush = CreateSolidBrush(color);
        RECT client{};
        GetClientRect(hwnd, &client);
        // Fills the whole client area rather than only paint.rcPaint; the paint DC is clipped to
        // the update region, so the extra area costs nothing.
        FillRect(hdc, &client, brush);
        // A brush is created for each paint, so it has to be deleted in each paint as well, or
        // repeated redraws would pile up GDI objects.
        DeleteObject(brush);
        EndPaint(hwnd, &paint);
        return 0;
    };
}

// COLORREF keeps red in the low byte and QRgb keeps it in the third, so the two cannot be compared
// directly: RGB(255, 0, 0) is 0x000000FF and comes out as 0xFFFF0000. qRgb sets the alpha to 255,
// which is also what pixel() gives for a Format_RGB32 image.
QRgb Rgb(COLORREF color)
{
    return qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

// A visible popup has no caption or sizing frame, so its client area starts at the window's
// corner. Placed at 0,0, as the tests do, its client coordinates are screen coordinates too, and
// the same numbers serve for grabs and for WindowFromPoint.
ScriptedWindow::Options TopWindow(RECT rect, const char16_t* name)
{
    ScriptedWindow::Options options;
    options.style = WS_POPUP | WS_VISIBLE;
    options.rect = rect;
    options.className = name;
    return options;
}

// The rectangle is in the parent's client coordinates and holds edges, not a size: {10, 10, 60,
// 40} is a child 50 wide and 30 high whose last column is 59 and last row 39.
ScriptedWindow::Options Child(HWND parent, RECT rect, const char16_t* name)
{
    ScriptedWindow::Options options;
    options.style = WS_CHILD | WS_VISIBLE;
    options.rect = rect;
    options.parent = parent;
    options.className = name;
    return options;
}

// The two children overlap in x 40 to 59 and y 20 to 39, so the pixel at 50,30 belongs to both and
// shows which one lies on top. The other sample points lie in one child alone or in the bare
// parent.
TEST_F(QtWindows, TheWidgetShowsTheSurfacesWithChildrenInStackingOrder)
{
    ScriptedWindow top(TopWindow(RECT{0, 0, 120, 80}, u"Qt Grab Top"), Solid(RGB(0, 0, 255)));
    ScriptedWindow first(Child(top.hwnd(), RECT{10, 10, 60, 40}, u"Qt Grab First"), Solid(RGB(255, 0, 0)));
    ScriptedWindow second(Child(top.hwnd(), RECT{40, 20, 100, 60}, u"Qt Grab Second"), Solid(RGB(0, 255, 0)));
    QWidget* widget = WidgetOfWindow(top.hwnd());
    ASSERT_NE(widget, nullptr);
    ASSERT_EQ(WidgetOfWindow(first.hwnd())->parentWidget(), widget);
    RedrawWindow(top.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Without RDW_INVALIDATE this adds nothing to repaint; it only has the child paint now
    // whatever is still pending, so that the grab does not depend on a later message loop.
    RedrawWindow(first.hwnd(), nullptr, nullptr, RDW_UPDATENOW);
    RedrawWindow(second.hwnd(), nullptr, nullptr, RDW_UPDATENOW);
    // Converted to RGB32 so that pixel() reports full alpha, whatever format the grab came in; the
    // comparison with Rgb covers the alpha byte too.
    QImage grab = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(grab.pixel(5, 5), Rgb(RGB(0, 0, 255)));
    EXPECT_EQ(grab.pixel(20, 20), Rgb(RGB(255, 0, 0)));
    EXPECT_EQ(grab.pixel(50, 30), Rgb(RGB(0, 255, 0))) << "the later child lies on top";
    EXPECT_EQ(grab.pixel(110, 70), Rgb(RGB(0, 0, 255)));
    // With SWP_NOMOVE and SWP_NOSIZE the four zeros are ignored and only the stacking order
    // changes. Nothing is redrawn before the next grab, so the raise alone must bring the first
    // child's pixels to the top.
    SetWindowPos(first.hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    grab = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(grab.pixel(50, 30), Rgb(RGB(255, 0, 0))) << "raised";
    EXPECT_EQ(WindowFromPoint(POINT{50, 30}), first.hwnd());
}

// As on the desktop, showing a minimised window leaves it minimised; only a restore brings it back.
TEST_F(QtWindows, AMinimisedWindowComesBackOnlyWithARestore)
{
    ScriptedWindow top(TopWindow(RECT{0, 0, 120, 80}, u"Qt Minimised Top"), Solid(RGB(0, 0, 255)));
    EXPECT_FALSE(IsIconic(top.hwnd()));
    ShowWindow(top.hwnd(), SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(top.hwnd()));
    ShowWindow(top.hwnd(), SW_SHOW);
    EXPECT_TRUE(IsIconic(top.hwnd()));
    ShowWindow(top.hwnd(), SW_RESTORE);
    EXPECT_FALSE(IsIconic(top.hwnd()));
    // IsIconic only tells the window's state; this checks that the restore reached the widget as
    // well.
    EXPECT_TRUE(WidgetOfWindow(top.hwnd())->isVisible());
}

// The inner child sits at 0,0 of the framed window's client area, so where it shows on the top
// window depends on the width of the frame. With the 2-pixel edge it covers 10 + 2 = 12 to 31;
// without the edge it covers 10 to 29. Each half of the test samples the first pixel inside and
// the first one past the far corner.
TEST_F(QtWindows, AChildShowsInItsParentsClientAreaWhereverTheFrameEnds)
{
    ScriptedWindow top(TopWindow(RECT{0, 0, 120, 80}, u"Qt Client Top"), Solid(RGB(0, 0, 255)));
    ScriptedWindow::Options framed_options = Child(top.hwnd(), RECT{10, 10, 110, 70}, u"Qt Client Framed");
    framed_options.exStyle = WS_EX_CLIENTEDGE;
    ScriptedWindow framed(framed_options, Solid(RGB(255, 255, 255)));
    ScriptedWindow inner(Child(framed.hwnd(), RECT{0, 0, 20, 20}, u"Qt Client Inner"), Solid(RGB(255, 0, 0)));
    // Repaints before each sample, with RDW_FRAME so that the edge is drawn again too; otherwise a
    // sample after the style change could read pixels left from the old frame.
    const auto shown = [&](int x, int y) {
        RedrawWindow(top.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return WidgetOfWindow(top.hwnd())->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(x, y);
    };
    EXPECT_EQ(shown(12, 12), Rgb(RGB(255, 0, 0))) << "the child starts inside the 2-pixel edge";
    EXPECT_EQ(shown(31, 31), Rgb(RGB(255, 0, 0)));
    EXPECT_NE(shown(32, 32), Rgb(RGB(255, 0, 0)));

    // The frame goes after the child is placed: the child follows the client area.
    SetWindowLongPtrW(framed.hwnd(), GWL_EXSTYLE, 0);
    // A changed frame style takes effect on the client area only when the frame is worked out
    // anew, which SWP_FRAMECHANGED asks for. The other flags keep position, size and order, so any
    // shift of the inner child comes from the frame alone.
    SetWindowPos(framed.hwnd(), nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(shown(10, 10), Rgb(RGB(255, 0, 0)));
    EXPECT_NE(shown(30, 30), Rgb(RGB(255, 0, 0)));
}

// A video window is made on its own, then given to a window of the program as its child (SetParent and the child
// style, in either order): its widget must move into the new parent's, or it stays a window of its own that the
// program's window covers.
TEST_F(QtWindows, AWindowGivenAParentAfterItIsMadeShowsInsideIt)
{
    // The windows are made afresh in each pass, so the second order does not start from a widget
    // that the first has already moved.
    for (const bool style_first : {false, true}) {
        SCOPED_TRACE(style_first ? "style first" : "parent first");
        ScriptedWindow top(TopWindow(RECT{0, 0, 120, 80}, u"Qt Adopting Top"), Solid(RGB(0, 0, 255)));
        ScriptedWindow::Options alone;
        alone.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
        // An empty rectangle and no WS_VISIBLE: the window has neither a size nor a place on the
        // screen until it has been adopted.
        alone.rect = RECT{0, 0, 0, 0};
        alone.className = u"Qt Adopted Video";
        ScriptedWindow video(alone, Solid(RGB(255, 0, 0)));
        // Checks the starting point: were the widget already a child, the checks after SetParent
        // would prove nothing.
        ASSERT_TRUE(WidgetOfWindow(video.hwnd())->isWindow());
        const auto make_child = [&] {
            // Replaces the whole style, so the caption and sizing frame of WS_OVERLAPPEDWINDOW go
            // at the same time. WS_VISIBLE is not among the new bits, which is why the window
            // still needs the ShowWindow further down.
            SetWindowLongPtrW(video.hwnd(), GWL_STYLE, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        };
        if (style_first)
            make_child();
        SetParent(video.hwnd(), top.hwnd());
        if (!style_first)
            make_child();
        // Comes after both the parent and the style are set, so that 20,10 is read in the parent's
        // client area. These are a position and a size, not edges: the child covers x 20 to 79 and
        // y 10 to 49, which takes in the sample at 30,20 and leaves 5,5 to the parent.
        SetWindowPos(video.hwnd(), nullptr, 20, 10, 60, 40, SWP_NOZORDER);
        ShowWindow(video.hwnd(), SW_SHOW);
        QWidget* widget = WidgetOfWindow(video.hwnd());
        EXPECT_FALSE(widget->isWindow());
        EXPECT_EQ(widget->parentWidget(), WidgetOfWindow(top.hwnd()));
        RedrawWindow(top.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        const QImage grab = WidgetOfWindow(top.hwnd())->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(grab.pixel(30, 20), Rgb(RGB(255, 0, 0)));
        EXPECT_EQ(grab.pixel(5, 5), Rgb(RGB(0, 0, 255)));
    }
}

// Qt shows the children of a widget along with it unless they were hidden explicitly, while a
// window without WS_VISIBLE stays hidden until it is shown itself. The widget has to follow the
// window here, and the sibling with WS_VISIBLE shows that ordinary children still appear with
// their parent.
TEST_F(QtWindows, AChildMadeHiddenStaysHiddenWhenItsParentShows)
{
    ScriptedWindow::Options top_options;
    top_options.style = WS_POPUP;
    top_options.rect = RECT{0, 0, 120, 80};
    top_options.className = u"Qt Hidden Top";
    ScriptedWindow top(top_options, Solid(RGB(0, 0, 255)));
    ScriptedWindow::Options child_options = Child(top.hwnd(), RECT{10, 10, 60, 40}, u"Qt Hidden Child");
    // Drops the WS_VISIBLE that Child() sets.
    child_options.style = WS_CHILD;
    ScriptedWindow hidden(child_options, Solid(RGB(255, 0, 0)));
    ScriptedWindow shown(Child(top.hwnd(), RECT{70, 10, 110, 40}, u"Qt Shown Child"), Solid(RGB(0, 255, 0)));
    ShowWindow(top.hwnd(), SW_SHOW);
    testkit::Pump();
    // IsWindowVisible also asks about the ancestors; the parent is shown by now, so the answer
    // comes from the child's own state.
    EXPECT_FALSE(IsWindowVisible(hidden.hwnd()));
    EXPECT_FALSE(WidgetOfWindow(hidden.hwnd())->isVisible()) << "it would cover its parent unseen by the windows";
    EXPECT_TRUE(WidgetOfWindow(shown.hwnd())->isVisible());
    ShowWindow(hidden.hwnd(), SW_SHOW);
    EXPECT_TRUE(WidgetOfWindow(hidden.hwnd())->isVisible());
}

TEST_F(QtWindows, RegionsAndLayeringReachTheWidget)
{
    ScriptedWindow::Options options;
    options.style = WS_POPUP | WS_VISIBLE;
    options.exStyle = WS_EX_LAYERED;
    // At the screen's origin, so the region's coordinates, which count from the window's corner,
    // match the screen points given to WindowFromPoint.
    options.rect = RECT{0, 0, 60, 40};
    options.className = u"Qt Shaped";
    ScriptedWindow window(options, Solid(RGB(9, 9, 9)));
    QWidget* widget = WidgetOfWindow(window.hwnd());
    ASSERT_NE(widget, nullptr);
    // On success the system owns the region, so the test neither keeps nor deletes it. The last
    // two arguments are the width and height of the corner ellipse: 10 by 10 rounds each corner
    // with a radius of 5, which cuts off the pixel at 0,0.
    ASSERT_EQ(SetWindowRgn(window.hwnd(), CreateRoundRectRgn(0, 0, 60, 40, 10, 10), TRUE), 1);
    EXPECT_FALSE(widget->mask().contains(QPoint(0, 0))) << "a cut corner";
    EXPECT_TRUE(widget->mask().contains(QPoint(30, 20)));
    EXPECT_EQ(WindowFromPoint(POINT{0, 0}), nullptr);
    EXPECT_EQ(WindowFromPoint(POINT{30, 20}), window.hwnd());
    SetWindowRgn(window.hwnd(), nullptr, TRUE);
    // In Qt an empty mask means no mask at all, so the widget is whole again rather than
    // invisible.
    EXPECT_TRUE(widget->mask().isEmpty());
    // Only LWA_ALPHA is given, so the colour key of 0 is not used. 128 of 255 is about 0.502; the
    // tolerance of 0.01 leaves room for rounding to a step of 1/255, about 0.004.
    ASSERT_TRUE(SetLayeredWindowAttributes(window.hwnd(), 0, 128, LWA_ALPHA));
    EXPECT_NEAR(widget->windowOpacity(), 128 / 255.0, 0.01);

    // Transparent as well as layered: the mouse passes through to the window under it.
    options.exStyle = WS_EX_LAYERED | WS_EX_TRANSPARENT;
    // Lies inside the first window and, being newer, above it. The point 30,20 is in both, so the
    // answer must be the window below.
    options.rect = RECT{20, 10, 50, 30};
    options.className = u"Qt Click Through";
    ScriptedWindow through(options, Solid(RGB(9, 9, 9)));
    EXPECT_TRUE(WidgetOfWindow(through.hwnd())->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_EQ(WindowFromPoint(POINT{30, 20}), window.hwnd());
}

// Sees what a window's surface and its child's hold when its widget is shown, that is when the window system
// maps it.
class SurfaceAtShow final : public QObject {
public:
    // Both points are client coordinates of their own window, and PixelOf does not check them, so
    // they must lie inside the client areas.
    SurfaceAtShow(HWND window, HWND child, POINT window_point, POINT child_point)
        : m_window(window), m_child(child), m_windowPoint(window_point), m_childPoint(child_point)
    {
    }
    // Empty until the first Show event. A value therefore means that the widget was shown, even
    // when the pixel read is 0.
    std::optional<uint32_t> window;
    std::optional<uint32_t> child;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An event filter runs before the widget handles the event, so the pixels are those
        // present at the moment of showing. Only the first Show counts; a later one would find a
        // surface painted in the meantime and hide a late first paint.
        if (event->type() == QEvent::Show && !window) {
            window = PixelOf(m_window, m_windowPoint);
            child = PixelOf(m_child, m_childPoint);
        }
        // The base class returns false, so the event goes on to the widget and the filter only
        // looks on.
        return QObject::eventFilter(watched, event);
    }

private:
    static uint32_t PixelOf(HWND hwnd, POINT point)
    {
        // Pixels lie row by row without padding: in a client area 80 wide, the point 5,5 is at
        // index 5 * 80 + 5 = 405. The top byte is masked off, leaving 0xRRGGBB. When no copy is to
        // be had the result is 0, the same as black, which fails the test's comparison as well.
        const auto pixels = CopyWindowClientPixels(hwnd);
        return pixels ? pixels->pixels[size_t(point.y) * size_t(pixels->width) + size_t(point.x)] & 0xFFFFFF : 0;
    }
    HWND m_window;
    HWND m_child;
    POINT m_windowPoint;
    POINT m_childPoint;
};

TEST_F(QtWindows, ATopLevelWindowIsDrawnBeforeItIsMapped)
{
    ScriptedWindow::Options options = TopWindow(RECT{0, 0, 80, 60}, u"Qt Drawn Before Mapping");
    // Replaces the style TopWindow() gave, so the window is created hidden and the filter can be
    // in place before its first show.
    options.style = WS_POPUP;
    ScriptedWindow window(options, Solid(RGB(200, 30, 30)));
    ScriptedWindow child(Child(window.hwnd(), RECT{40, 30, 70, 50}, u"Qt Drawn Child"), Solid(RGB(30, 30, 200)));
    QWidget* widget = WidgetOfWindow(window.hwnd());
    ASSERT_NE(widget, nullptr);
    SurfaceAtShow seen(window.hwnd(), child.hwnd(), POINT{5, 5}, POINT{5, 5});
    widget->installEventFilter(&seen);
    // No redraw or message pump stands between creation and this call, so whatever the filter sees
    // was painted on the way through ShowWindow.
    ShowWindow(window.hwnd(), SW_SHOW);
    widget->removeEventFilter(&seen);
    ASSERT_TRUE(seen.window.has_value()) << "the widget was shown";
    // 200 is 0xC8 and 30 is 0x1E, so RGB(200, 30, 30) reads as 0xC81E1E in a surface that has red
    // in the high byte.
    EXPECT_EQ(*seen.window, 0xC81E1Eu) << "the window's own paint, not a black surface";
    EXPECT_EQ(*seen.child, 0x1E1EC8u) << "its child's too";
}

TEST_F(QtWindows, TopLevelWindowsTakeTheKindOfWindowTheirStylesName)
{
    // What a window manager makes of each: a framed window, a bare one, a tool window, and the topmost tool
    // windows without a caption (tips, drop-down lists, drag pictures) that it must leave alone.
    struct Case {
        const char* name;
        DWORD style;
        DWORD exStyle;
        Qt::WindowType type;
        bool frameless;
    };
    // WS_CAPTION is made of two bits, WS_BORDER being one of them, so a caption is there only when
    // both are set. The rows expect a frame for a caption or a sizing frame, Qt::Tool for
    // WS_EX_TOOLWINDOW, and Qt::ToolTip when that is joined by WS_EX_TOPMOST on a window without a
    // caption. WS_EX_NOACTIVATE does not decide it: the drag picture lacks the bit and is a
    // Qt::ToolTip all the same.
    constexpr Case kCases[] = {
        {"caption", WS_OVERLAPPEDWINDOW, 0, Qt::Window, false},
        {"sizing frame only", WS_POPUP | WS_THICKFRAME, 0, Qt::Window, false},
        {"bare popup", WS_POPUP, 0, Qt::Window, true},
        {"thin border is no caption", WS_POPUP | WS_BORDER, 0, Qt::Window, true},
        {"tool window with a caption", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, Qt::Tool, false},
        {"tool window without one", WS_POPUP, WS_EX_TOOLWINDOW, Qt::Tool, true},
        {"tip or drop-down list", WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE,
         Qt::ToolTip, true},
        {"drag picture", WS_POPUP, WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, Qt::ToolTip,
         true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScriptedWindow::Options options;
        options.style = c.style;
        options.exStyle = c.exStyle;
        options.rect = RECT{0, 0, 60, 40};
        options.className = u"Qt Window Kind";
        ScriptedWindow window(options);
        QWidget* widget = WidgetOfWindow(window.hwnd());
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->windowType(), c.type);
        EXPECT_EQ(widget->windowFlags().testFlag(Qt::FramelessWindowHint), c.frameless);
        // The kind comes from the styles at creation. The row "tool window without one" becomes a
        // topmost tool window without a caption here, which would be a Qt::ToolTip if created so,
        // yet it must stay a Qt::Tool.
        SetWindowPos(window.hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        EXPECT_EQ(widget->windowType(), c.type) << "made topmost, it stays what it was";
    }
}

// One logged message. For WM_LBUTTONDOWN the field wParam holds the message's lParam instead,
// since the test wants the click's position.
struct Received {
    UINT message;
    WPARAM wParam;
};

// The handler keeps the bare pointer, so the log must outlive the window: declare it before the
// ScriptedWindow. Windows sharing a log write to it in the order their messages arrive.
MessageHandler Recorder(std::vector<Received>* log)
{
    return [log](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // Key releases are not in this list, so a press followed by its release logs only the
        // press and its characters. Logged messages still go on to DefWindowProcW.
        if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_CHAR || message == WM_SYSCHAR ||
            message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)
            log->push_back(Received{message, message == WM_LBUTTONDOWN ? WPARAM(lParam) : wParam});
        return DefWindowProcW(hwnd, message, wParam, lParam);
    };
}

TEST_F(QtWindows, AWindowsIconTakesEveryPictureThatDecodes)
{
    ScriptedWindow::Options options;
    options.style = WS_POPUP;
    options.rect = RECT{0, 0, 60, 40};
    options.className = u"Qt Icon";
    ScriptedWindow window(options, Solid(RGB(9, 9, 9)));
    QWidget* widget = WidgetOfWindow(window.hwnd());
    ASSERT_NE(widget, nullptr);
    // Encodes a red square of the given side as a PNG in memory. The buffer writes straight into
    // the byte array, which is therefore declared before it.
    const auto png = [](int side) {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    const std::vector<uint8_t> broken = {'n', 'o', 't'};
    // One picture that does not decode neither fails the call nor costs the others their place: 16
    // and 32 remain, in the order given.
    ASSERT_TRUE(SetWindowIconPictures(window.hwnd(), {png(16), broken, png(32)}));
    EXPECT_EQ(widget->windowIcon().availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    // An empty list is a valid request, not an error: it takes the icon away.
    ASSERT_TRUE(SetWindowIconPictures(window.hwnd(), {}));
    EXPECT_TRUE(widget->windowIcon().isNull());
    // A made-up handle that belongs to no window; the call must report failure and set the last
    // error.
    EXPECT_FALSE(SetWindowIconPictures(reinterpret_cast<HWND>(0x7777), {png(16)}));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(QtWindows, QtKeysTextAndClicksArriveAsMessages)
{
    std::vector<Received> log;
    ScriptedWindow window(TopWindow(RECT{0, 0, 60, 40}, u"Qt Keys"), Recorder(&log));
    ScriptedWindow child(Child(window.hwnd(), RECT{20, 10, 50, 30}, u"Qt Keys Child"), Recorder(&log));
    SetFocus(window.hwnd());
    QWidget* widget = WidgetOfWindow(window.hwnd());
    ASSERT_NE(widget, nullptr);
    // What Qt sends (key, modifiers, text) and what the window must get: the key message, its
    // virtual key, and the characters that follow it. A vk of 0 stands for a key that gives no
    // message at all.
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        UINT message;
        UINT vk;
        std::u16string chars;
    };
    // The virtual key names the key, not the character: "?" must give the slash key's VK_OEM_2 and
    // "(" the key '9', as on a US keyboard. The keypad modifier separates equal Qt keys, so
    // Key_Period is VK_DECIMAL with it and VK_OEM_PERIOD without. Delete brings the text 0x7F from
    // Qt but no character message, and é, which has no virtual key of its own here, goes out as
    // VK_PACKET.
    const Case cases[] = {
        {"letter", Qt::Key_A, Qt::NoModifier, "a", WM_KEYDOWN, 'A', u"a"},
        {"digit", Qt::Key_5, Qt::NoModifier, "5", WM_KEYDOWN, '5', u"5"},
        {"function key", Qt::Key_F2, Qt::NoModifier, "", WM_KEYDOWN, VK_F1 + 1, u""},
        {"arrow", Qt::Key_Down, Qt::NoModifier, "", WM_KEYDOWN, VK_DOWN, u""},
        {"Enter", Qt::Key_Return, Qt::NoModifier, "\r", WM_KEYDOWN, VK_RETURN, u"\r"},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", WM_KEYDOWN, VK_ESCAPE, u"\x1b"},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", WM_KEYDOWN, VK_TAB, u"\t"},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", WM_KEYDOWN, VK_BACK, u"\b"},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, "\x7f", WM_KEYDOWN, VK_DELETE, u""},
        {"Shift+letter", Qt::Key_B, Qt::ShiftModifier, "B", WM_KEYDOWN, 'B', u"B"},
        {"Ctrl+letter", Qt::Key_C, Qt::ControlModifier, "\x03", WM_KEYDOWN, 'C', u"\x03"},
        {"Alt+letter", Qt::Key_F, Qt::AltModifier, "f", WM_SYSKEYDOWN, 'F', u"f"},
        {"keypad plus", Qt::Key_Plus, Qt::KeypadModifier, "+", WM_KEYDOWN, VK_ADD, u"+"},
        {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, "-", WM_KEYDOWN, VK_SUBTRACT, u"-"},
        {"keypad digit", Qt::Key_7, Qt::KeypadModifier, "7", WM_KEYDOWN, VK_NUMPAD0 + 7, u"7"},
        {"keypad decimal", Qt::Key_Period, Qt::KeypadModifier, ".", WM_KEYDOWN, VK_DECIMAL, u"."},
        {"period", Qt::Key_Period, Qt::NoModifier, ".", WM_KEYDOWN, VK_OEM_PERIOD, u"."},
        {"comma", Qt::Key_Comma, Qt::NoModifier, ",", WM_KEYDOWN, VK_OEM_COMMA, u","},
        {"minus", Qt::Key_Minus, Qt::NoModifier, "-", WM_KEYDOWN, VK_OEM_MINUS, u"-"},
        {"Shift+slash", Qt::Key_Question, Qt::ShiftModifier, "?", WM_KEYDOWN, VK_OEM_2, u"?"},
        {"Shift+digit", Qt::Key_ParenLeft, Qt::ShiftModifier, "(", WM_KEYDOWN, '9', u"("},
        {"letter of another alphabet", Qt::Key_Eacute, Qt::NoModifier, "é", WM_KEYDOWN, VK_PACKET, u"é"},
        {"key with no character", Qt::Key_Launch0, Qt::NoModifier, "", 0, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
        // sendEvent delivers directly and returns once the event is handled, so the log can be
        // read without running the message loop.
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers, c.text);
        QApplication::sendEvent(widget, &release);
        if (c.vk == 0) {
            EXPECT_TRUE(log.empty());
            continue;
        }
        // One key message plus one message per character: 2 for a letter, 1 for an arrow. It
        // asserts rather than expects because the lines below index the log by these counts.
        ASSERT_EQ(log.size(), 1 + c.chars.size());
        EXPECT_EQ(log[0].message, c.message);
        EXPECT_EQ(log[0].wParam, c.vk);
        for (size_t i = 0; i < c.chars.size(); ++i) {
            // Alt makes the whole pair system messages: Alt+F gives WM_SYSKEYDOWN and then
            // WM_SYSCHAR with "f".
            EXPECT_EQ(log[1 + i].message, c.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR);
            EXPECT_EQ(log[1 + i].wParam, WPARAM(c.chars[i]));
        }
    }
    // An input method's commit: each UTF-16 unit as WM_CHAR.
    log.clear();
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("a1é漢"));
    QApplication::sendEvent(widget, &commit);
    // The four characters each take one UTF-16 unit, so four entries also prove that no key
    // message comes with a commit. A character above U+FFFF would take two units.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2].wParam, WPARAM(u'é'));
    EXPECT_EQ(log[3].wParam, WPARAM(u'漢'));
    // A click on the child's widget reaches the child in its client coordinates.
    log.clear();
    QWidget* child_widget = WidgetOfWindow(child.hwnd());
    ASSERT_NE(child_widget, nullptr);
    // The child starts at 20,10 in its parent, so a click passed on in the parent's coordinates
    // would arrive as 25,16 and not as 5,6.
    const QPoint local(5, 6);
    QMouseEvent click(QEvent::MouseButtonPress, local, child_widget->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(child_widget, &click);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().message, WM_LBUTTONDOWN);
    EXPECT_EQ(GET_X_LPARAM(LPARAM(log.back().wParam)), 5);
    EXPECT_EQ(GET_Y_LPARAM(LPARAM(log.back().wParam)), 6);
}

} // namespace

namespace {

TEST_F(QtWindows, AnArrowClickOfAScrollBarGivesLineDown)
{
    std::vector<std::pair<WORD, int>> scrolls;
    ScriptedWindow::Options options;
    options.style = WS_POPUP | WS_VISIBLE | WS_VSCROLL;
    options.rect = RECT{0, 0, 100, 80};
    options.className = u"Qt Scroll";
    ScriptedWindow window(options, [&scrolls](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_VSCROLL) {
            // Logs the position as it was when the message came, before the handler changes it;
            // that is how the test can tell that the bar did not move on its own.
            scrolls.emplace_back(LOWORD(wParam), GetScrollPos(hwnd, SB_VERT));
            // A scroll bar only reports the click; moving the position is the window's part. The
            // step of 5 differs from a single unit, so the final position shows whose step was
            // taken.
            if (LOWORD(wParam) == SB_LINEDOWN)
                SetScrollPos(hwnd, SB_VERT, GetScrollPos(hwnd, SB_VERT) + 5, TRUE);
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    });
    // Range 0 to 99, page 10, position 0. With a page set the highest position is 99 - 10 + 1 =
    // 90, so a step of 5 is not cut short.
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 99, 10, 0, 0};
    SetScrollInfo(window.hwnd(), SB_VERT, &info, TRUE);
    QWidget* widget = WidgetOfWindow(window.hwnd());
    ASSERT_NE(widget, nullptr);
    auto* bar = widget->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    // The bar takes the right 16 pixels of the 100-wide window, from 84 on, and the full height,
    // as there is no horizontal bar to leave a corner for.
    EXPECT_EQ(bar->geometry(), QRect(84, 0, 16, 80));
    // The middle of the bar's width and 4 pixels above its lower end, which is inside the down
    // arrow.
    const QPoint arrow(8, bar->height() - 4);
    QMouseEvent press(QEvent::MouseButtonPress, arrow, bar->mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    // The release ends the scroll: it brings the SB_ENDSCROLL that the test expects as the last
    // message.
    QMouseEvent release(QEvent::MouseButtonRelease, arrow, bar->mapToGlobal(arrow), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
    testkit::Pump();
    ASSERT_GE(scrolls.size(), 2u);
    EXPECT_EQ(scrolls.front().first, SB_LINEDOWN);
    EXPECT_EQ(scrolls.front().second, 0) << "the thumb waits for the window";
    EXPECT_EQ(scrolls.back().first, SB_ENDSCROLL);
    EXPECT_EQ(bar->sliderPosition(), 5) << "where the window put it";
}

} // namespace

namespace {

// A window with a look of its own gives its bars colours: they are drawn flat in them, the corner between the
// two bars too; taken back, the bars are Qt's again.
TEST_F(QtWindows, ScrollBarsTakeTheColoursTheirWindowGivesThem)
{
    ScriptedWindow::Options options;
    options.style = WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL;
    options.rect = RECT{0, 0, 120, 100};
    options.className = u"Qt Coloured Scroll";
    ScriptedWindow window(options);
    // A page of 50 in a range of 100 makes the thumb half as long as its track, which leaves room
    // to sample both on each bar.
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 99, 50, 0, 0};
    SetScrollInfo(window.hwnd(), SB_VERT, &info, TRUE);
    SetScrollInfo(window.hwnd(), SB_HORZ, &info, TRUE);
    const COLORREF track = RGB(0x20, 0x26, 0x2B);
    const COLORREF thumb = RGB(0x6B, 0x76, 0x7E);
    const ScrollBarColors colors{track, thumb, RGB(0xFF, 0xFF, 0xFF)};
    ASSERT_TRUE(SetScrollBarColors(window.hwnd(), &colors));
    testkit::Pump();
    QWidget* widget = WidgetOfWindow(window.hwnd());
    ASSERT_NE(widget, nullptr);
    const auto rgb = [](COLORREF color) { return qRgb(GetRValue(color), GetGValue(color), GetBValue(color)); };
    for (QScrollBar* bar : widget->findChildren<QScrollBar*>()) {
        SCOPED_TRACE(bar->orientation() == Qt::Vertical ? "vertical" : "horizontal");
        const QImage shown = bar->grab().toImage();
        const bool vertical = bar->orientation() == Qt::Vertical;
        // The thumb fills the first half of the track, the track shows past it (the arrows at both ends).
        const QPoint on_thumb = vertical ? QPoint(8, 24) : QPoint(24, 8);
        // Measured from the far end, so that the point stays clear of the arrow button there and
        // of the thumb, which is at the near end while the position is 0.
        const QPoint on_track = vertical ? QPoint(8, shown.height() - 24) : QPoint(shown.width() - 24, 8);
        // The alpha byte is masked on both sides, since the grab is not converted to a fixed
        // format here.
        EXPECT_EQ(shown.pixel(on_thumb) & 0xFFFFFF, rgb(thumb) & 0xFFFFFF);
        EXPECT_EQ(shown.pixel(on_track) & 0xFFFFFF, rgb(track) & 0xFFFFFF);
        EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, rgb(track) & 0xFFFFFF) << "the edge round the buttons";
    }
    WindowPixels surface{};
    ASSERT_TRUE(GetWindowPixels(window.hwnd(), &surface));
    // The corner belongs to neither bar's widget, so it is read from the window's own surface. The
    // index counts rows by the stride, which may differ from the width, and picks the pixel two in
    // from the right and bottom edges.
    EXPECT_EQ(surface.bits[(surface.height - 2) * surface.stride + surface.width - 2] & 0xFFFFFF, rgb(track) & 0xFFFFFF)
        << "the corner between the bars";

    ASSERT_TRUE(SetScrollBarColors(window.hwnd(), nullptr));
    testkit::Pump();
    for (QScrollBar* bar : widget->findChildren<QScrollBar*>())
        EXPECT_NE(bar->grab().toImage().pixel(bar->width() - 24, 8) & 0xFFFFFF, rgb(track) & 0xFFFFFF);
}

} // namespace

// A renderer's window is made as a window of its own and handed to the panel it shows in with SetParent.
TEST_F(QtWindows, AWindowGivenAParentShowsInsideIt)
{
    ScriptedWindow top(TopWindow(RECT{0, 0, 120, 80}, u"Qt Adopting Top"), Solid(RGB(0, 0, 255)));
    ScriptedWindow::Options loose = TopWindow(RECT{0, 0, 30, 20}, u"Qt Adopted");
    ScriptedWindow adopted(loose, Solid(RGB(255, 0, 0)));
    ASSERT_TRUE(WidgetOfWindow(adopted.hwnd())->isWindow());

    // Unlike the video window above, this one keeps its popup style: SetParent alone must be
    // enough to move the widget into the parent's.
    SetParent(adopted.hwnd(), top.hwnd());
    // From here on the position counts from the parent's client area: the window covers x 40 to 69
    // and y 30 to 49, so 45,35 is inside it.
    SetWindowPos(adopted.hwnd(), nullptr, 40, 30, 30, 20, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_FALSE(WidgetOfWindow(adopted.hwnd())->isWindow());
    EXPECT_EQ(WidgetOfWindow(adopted.hwnd())->parentWidget(), WidgetOfWindow(top.hwnd()));
    RedrawWindow(top.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const QImage shown = WidgetOfWindow(top.hwnd())->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(45, 35), Rgb(RGB(255, 0, 0))) << "at its place in the parent";
    EXPECT_EQ(shown.pixel(5, 5), Rgb(RGB(0, 0, 255)));

    // A null parent means the desktop, so the widget must become a top-level window again.
    SetParent(adopted.hwnd(), nullptr);
    EXPECT_TRUE(WidgetOfWindow(adopted.hwnd())->isWindow()) << "given back to the desktop";
}

TEST_F(QtWindows, APointerThatLeftIsWhereItWent)
{
    ScriptedWindow top(TopWindow(RECT{0, 0, 120, 80}, u"Qt Left Top"), Solid(RGB(0, 0, 255)));
    MouseInput move;
    move.action = MouseAction::Move;
    move.screen = POINT{20, 20};
    DeliverMouseInput(move, top.hwnd());
    MouseInput leave;
    leave.action = MouseAction::Leave;
    // Well outside the 120 by 80 window, so the position cannot be mistaken for one left over from
    // the move to 20,20.
    leave.screen = POINT{500, 400};
    // Says that the event knows where the pointer went; only then does its screen position count.
    leave.leftTo = true;
    DeliverMouseInput(leave, top.hwnd());
    POINT pointer{};
    GetCursorPos(&pointer);
    EXPECT_EQ(pointer.x, 500);
    EXPECT_EQ(pointer.y, 400);

    // leftTo is not set this time, so the position in the event must be ignored and the pointer
    // stays at the 500,400 of the leave before it.
    MouseInput unknown;
    unknown.action = MouseAction::Leave;
    DeliverMouseInput(unknown, top.hwnd());
    GetCursorPos(&pointer);
    EXPECT_EQ(pointer.x, 500) << "a leave that does not know where the pointer went changes nothing";
}
