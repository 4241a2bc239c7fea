/*
 * Drives window messages through Qt's event loop and checks what passes between window handles and
 * Qt. The suite creates one QApplication and starts the message pump before the first test. Worker
 * threads send and post to windows of the GUI thread, whose procedures record what arrives and
 * quit the waiting loop. Further tests tie a widget to a window handle, answer a message box from
 * a timer, and compare the display mode with the primary screen.
 */
#include <platform/win32/tests/TestWindow.h>

#include <platform/qt/QtBridge.h>
#include <platform/win32/Display.h>
#include <platform/win32/MessageBox.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Numbers from WM_USER up are free for a window class's own use, so they don't collide with system
// messages.
constexpr UINT kOpenModal = WM_USER + 1;
constexpr UINT kFromWorker = WM_USER + 2;
constexpr UINT kRecord = WM_USER + 3;

class QtBridge : public ::testing::Test {
protected:
    // The application and its arguments are function statics: QApplication refers to argc and argv
    // as long as it lives, and every test of the suite uses the same instance.
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "qt_bridge_tests";
        static char* argv[] = {name, nullptr};
        static QApplication application(argc, argv);
        ASSERT_TRUE(StartQtMessagePump());
        ASSERT_TRUE(StartQtMessagePump()) << "a second call is harmless";
    }
};

} // namespace

// The posted message makes the procedure start a worker and enter modal_loop. The worker's send
// has to be served by that inner loop, which it then ends; only after that does the procedure
// return and main_loop stop.
TEST_F(QtBridge, ACrossThreadSendArrivesInANestedLoopStartedByAProcedure)
{
    QEventLoop main_loop;
    QEventLoop modal_loop;
    bool in_modal = false;
    bool arrived_in_modal = false;
    // Atomic because the worker writes it; the two flags are touched on the GUI thread alone.
    std::atomic<LRESULT> answer{0};
    std::thread worker;
    TestWindow window([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        switch (message) {
        case kOpenModal:
            // As a modal dialog opened from a window procedure: the bridge's own delivery is on the stack.
            in_modal = true;
            worker = std::thread([&, hwnd] { answer = SendMessageW(hwnd, kFromWorker, 0, 0); });
            modal_loop.exec();
            in_modal = false;
            // Comes only after the inner loop: the worker is blocked until this thread answers its
            // send, so joining any earlier would leave each waiting for the other.
            worker.join();
            main_loop.quit();
            return 0;
        case kFromWorker:
            arrived_in_modal = in_modal;
            // Only asks the loop to stop. exec() returns once this procedure has, so the 55 still
            // goes back to the worker.
            modal_loop.quit();
            return 55;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
    });
    ASSERT_TRUE(PostMessageW(window.hwnd(), kOpenModal, 0, 0));
    main_loop.exec();
    EXPECT_TRUE(arrived_in_modal);
    EXPECT_EQ(answer, 55);
}

TEST_F(QtBridge, PostedMessagesArriveInTheMainLoopInOrder)
{
    QEventLoop main_loop;
    std::vector<WPARAM> received;
    TestWindow window([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message != kRecord)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        received.push_back(wParam);
        if (received.size() == 50)
            main_loop.quit();
        return 0;
    });
    // Posting doesn't wait for the receiver. Messages posted before main_loop runs stay queued
    // until it does, so the two threads need no start signal.
    std::thread worker([hwnd = window.hwnd()] {
        for (WPARAM i = 0; i < 50; ++i)
            PostMessageW(hwnd, kRecord, i, 0);
    });
    main_loop.exec();
    worker.join();
    // Fatal, since the loop below indexes all 50 entries.
    ASSERT_EQ(received.size(), 50u);
    for (WPARAM i = 0; i < 50; ++i)
        EXPECT_EQ(received[i], i);
}

TEST_F(QtBridge, AWindowBackedByAWidgetMovesAndShowsTheWidget)
{
    // Has no parent widget; the test deletes it itself further down.
    auto* widget = new QWidget;
    TestWindow window([](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    });
    const HWND hwnd = window.hwnd();
    ASSERT_TRUE(AttachWidget(hwnd, widget));
    EXPECT_EQ(WidgetOfWindow(hwnd), widget);
    ASSERT_TRUE(MoveWindow(hwnd, 5, 6, 120, 80, TRUE));
    EXPECT_EQ(widget->geometry(), QRect(5, 6, 120, 80));
    // ShowWindow returns whether the window was visible before the call: false here, true when it
    // is hidden below.
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
    EXPECT_TRUE(widget->isVisible());
    EXPECT_TRUE(IsWindowVisible(hwnd));
    // The widget's own changes show through the window.
    widget->resize(200, 100);
    RECT rect{};
    ASSERT_TRUE(GetClientRect(hwnd, &rect));
    EXPECT_EQ(rect.right, 200);
    EXPECT_EQ(rect.bottom, 100);
    EXPECT_TRUE(InvalidateRect(hwnd, nullptr, FALSE));
    EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));
    EXPECT_TRUE(widget->isHidden());
    // The widget goes first: the window stays, with its last geometry and no widget.
    delete widget;
    EXPECT_EQ(WidgetOfWindow(hwnd), nullptr);
    ASSERT_TRUE(GetClientRect(hwnd, &rect));
    EXPECT_EQ(rect.right, 200);
    // The procedure must still be reachable without a widget; DefWindowProcW answers WM_NULL with
    // 0.
    EXPECT_TRUE(SendMessageW(hwnd, WM_NULL, 0, 0) == 0);
}

TEST_F(QtBridge, MessageBoxesOnTheGuiThreadAreQtBoxesThatStillDeliverMessages)
{
    SetMessageBoxAnswers("");
    std::atomic<LRESULT> answer{0};
    std::thread worker;
    TestWindow window([](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        return message == kFromWorker ? 9 : DefWindowProcW(hwnd, message, wParam, lParam);
    });
    QString title;
    // Set up before MessageBoxW, which doesn't return until the box is closed. The timer fires
    // inside the box's own loop, when the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        title = box->windowTitle();
        // While the box is up, a worker's send still gets its answer.
        worker = std::thread([&answer, box, hwnd = window.hwnd()] {
            answer = SendMessageW(hwnd, kFromWorker, 0, 0);
            // Widgets may only be used on the GUI thread, so the click is queued there with the
            // box as its context. It follows the send, so the answer has arrived while the box was
            // still open.
            QMetaObject::invokeMethod(
                box, [box] { box->button(QMessageBox::No)->click(); }, Qt::QueuedConnection);
        });
    });
    EXPECT_EQ(MessageBoxW(window.hwnd(), u"Replace it?", u"Output", MB_YESNO | MB_ICONQUESTION), IDNO);
    worker.join();
    EXPECT_EQ(title, QString("Output"));
    EXPECT_EQ(answer, 9);
    TakeShownMessageBoxes();
}

// The display is the primary screen, always 32 bits per pixel, and asking for another mode changes nothing.
TEST_F(QtBridge, ThePrimaryScreenIsTheDisplay)
{
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode));
    // Qt sizes are logical, display modes are in physical pixels: 800 by 600 at a ratio of 2 would
    // be 1600 by 1200.
    const QSize screen =
        QGuiApplication::primaryScreen()->size() * QGuiApplication::primaryScreen()->devicePixelRatio();
    EXPECT_EQ(mode.dmPelsWidth, static_cast<DWORD>(screen.width()));
    EXPECT_EQ(mode.dmPelsHeight, static_cast<DWORD>(screen.height()));
    EXPECT_EQ(mode.dmBitsPerPel, 32u);
    EXPECT_EQ(ChangeDisplaySettingsW(&mode, CDS_VIDEOPARAMETERS), DISP_CHANGE_SUCCESSFUL);
    DEVMODEW other = mode;
    // Sixteen pixels wider than the current mode is another mode, which is refused; reading the
    // settings again shows that the width stayed.
    other.dmPelsWidth += 16;
    EXPECT_EQ(ChangeDisplaySettingsW(&other, 0), DISP_CHANGE_BADMODE);
    ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode));
    EXPECT_EQ(mode.dmPelsWidth, static_cast<DWORD>(screen.width()));
}
