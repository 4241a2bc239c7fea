// Windows as widgets on a real X display, run once without and once under a window manager (the "wm." cases):
// the desktop's own dialogs paint (Open, its file-not-found box, the folder picker, the colour dialog), a tip shows
// over the main window, painted, and Alt+F4 closes the window through its close question. Grabs go to
// build/screenshots/[wm/]qt-*.png for a person to look at.
#include <platform/qt/QtBridge.h>
#include <platform/testing/CommandOutput.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/WindowFixture.h>
#include <platform/win32/Desktop.h>
#include <platform/win32/Input.h>
#include <platform/win32/MessageBox.h>
#include <platform/win32/SystemMetrics.h>
#include <platform/win32/Tooltip.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

// A main window as the program has one: a frameless top-level window over the whole screen, which a window
// manager stacks like any other.
ScriptedWindow::Options MainWindowOptions()
{
    ScriptedWindow::Options options;
    options.style = WS_POPUP | WS_VISIBLE;
    options.rect = RECT{0, 0, 1280, 1024};
    options.background = GetSysColorBrush(COLOR_APPWORKSPACE);
    options.className = u"Tovari Real Main Window";
    return options;
}

// Runs `act` on the modal dialog Qt shows next (other than `shown_before`) once the window system shows it, from
// inside the dialog's own loop.
void WhenDialogShows(std::function<void(QWidget*)> act, QWidget* shown_before = nullptr)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act, shown_before] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog == shown_before || !dialog->windowHandle() || !dialog->windowHandle()->isExposed())
            return;
        timer->stop();
        timer->deleteLater();
        testkit::Pump();
        act(dialog);
    });
    timer->start(20);
}

// The colours the screen shows inside the dialog (its frame left out), by how many pixels show each.
std::map<uint32_t, int> ColoursShown(QWidget* dialog, const std::string& screenshot)
{
    const testkit::ScreenGrab grab = testkit::GrabScreen(screenshot);
    std::map<uint32_t, int> colours;
    const QRect place = dialog->geometry();
    for (int y = std::max(place.top(), 0); y <= std::min(place.bottom(), grab.height - 1); ++y) {
        for (int x = std::max(place.left(), 0); x <= std::min(place.right(), grab.width - 1); ++x)
            ++colours[grab.at(x, y) & 0xFFFFFF];
    }
    return colours;
}

// The dialog shows drawn: more than one colour, the face colour of the palette among them.
void ExpectPainted(QWidget* dialog, const std::string& screenshot)
{
    const std::map<uint32_t, int> colours = ColoursShown(dialog, screenshot);
    EXPECT_GT(colours.size(), 1u) << "all one colour: " << std::hex << (colours.empty() ? 0 : colours.begin()->first);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const uint32_t face_rgb = (uint32_t(GetRValue(face)) << 16) | (uint32_t(GetGValue(face)) << 8) | GetBValue(face);
    EXPECT_TRUE(colours.count(face_rgb)) << "the dialog's face colour shows in it";
}

TEST(RealWindows, TheDesktopDialogsPaint)
{
    testkit::EnsureGuiApplication();
    ScriptedWindow owner(MainWindowOptions());
    ASSERT_TRUE(testkit::WaitUntilShown(owner.hwnd()));

    // File > Open, and the box it shows for a name that is not there.
    int shown = 0;
    WhenDialogShows([&shown](QWidget* dialog) {
        ++shown;
        ExpectPainted(dialog, "qt-dialog-open.png");
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("not-there.pss"));
        WhenDialogShows(
            [&shown, dialog](QWidget* box) {
                ++shown;
                ExpectPainted(box, "qt-dialog-file-not-found.png");
                QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            },
            dialog);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    WCHAR file[260] = {};
    OPENFILENAMEW open{};
    open.lStructSize = sizeof open;
    open.hwndOwner = owner.hwnd();
    open.lpstrFile = file;
    open.nMaxFile = 260;
    open.lpstrFilter = u"Projects (*.pss)\0*.pss\0";
    open.Flags = OFN_FILEMUSTEXIST;
    EXPECT_FALSE(GetOpenFileNameW(&open));
    EXPECT_EQ(shown, 2);

    // The folder picker.
    WhenDialogShows([&shown](QWidget* dialog) {
        ++shown;
        ExpectPainted(dialog, "qt-dialog-folder.png");
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    });
    BROWSEINFOW browse{};
    browse.hwndOwner = owner.hwnd();
    browse.lpszTitle = u"Choose the folder";
    EXPECT_EQ(SHBrowseForFolderW(&browse), nullptr);
    EXPECT_EQ(shown, 3);

    // The colour dialog (the colour pickers' "more colours").
    WhenDialogShows([&shown](QWidget* dialog) {
        ++shown;
        ExpectPainted(dialog, "qt-dialog-colour.png");
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    });
    COLORREF custom[16] = {};
    CHOOSECOLORW colour{};
    colour.lStructSize = sizeof colour;
    colour.hwndOwner = owner.hwnd();
    colour.rgbResult = RGB(0x30, 0x90, 0x40);
    colour.lpCustColors = custom;
    colour.Flags = CC_RGBINIT;
    EXPECT_FALSE(ChooseColorW(&colour));
    EXPECT_EQ(shown, 4);
}

TEST(RealWindows, ATipShowsOverTheMainWindowPainted)
{
    testkit::EnsureGuiApplication();
    ResetInputState();
    testkit::FakeClock clock;
    ScriptedWindow main_window(MainWindowOptions());
    ASSERT_TRUE(testkit::WaitUntilShown(main_window.hwnd()));
    const HWND tip = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, TOOLTIPS_CLASSW, nullptr,
                                     WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0, main_window.hwnd(), nullptr,
                                     nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    WCHAR text[] = u"Add Photo/Video...";
    TOOLINFOW info{sizeof info, TTF_SUBCLASS, main_window.hwnd(), 1, RECT{100, 100, 200, 140}, nullptr, text,
                   0,           nullptr};
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
    DeliverMouseInput(MouseInput{MouseAction::Move, MouseButton::None, POINT{150, 120}, 0, 0});
    clock.advance(GetDoubleClickTime() + 10);
    ASSERT_TRUE(IsWindowVisible(tip));
    ASSERT_TRUE(testkit::WaitUntilShown(tip)) << "the window system shows the tip";
    testkit::Pump();

    const testkit::ScreenGrab grab = testkit::GrabScreen("qt-tip-over-main-window.png");
    ASSERT_GT(grab.width, 0);
    RECT place{};
    GetWindowRect(tip, &place);
    // Its black frame, its info-background face and its text, where the main window would show its own face.
    const int middle = (place.bottom - place.top) / 2;
    testkit::ExpectShownAsDrawn(grab, tip, {{0, 0}, {1, 1}, {place.right - place.left - 2, middle}});
    std::map<uint32_t, int> colours;
    for (int y = place.top; y < place.bottom; ++y) {
        for (int x = place.left; x < place.right; ++x)
            ++colours[grab.at(x, y) & 0xFFFFFF];
    }
    EXPECT_GE(colours.size(), 3u) << "frame, face and text";
    EXPECT_TRUE(colours.count(0xFFFFE1)) << "the info-background face shows";

    DestroyWindow(tip);
    ResetInputState();
}

TEST(RealWindows, AltF4AsksTheWindowToCloseAndLeavesItsControlsInPlace)
{
    testkit::EnsureGuiApplication();
    ResetInputState();
    // The main window asks its close question on WM_CLOSE and stays when the answer is Cancel.
    ScriptedWindow main_window(MainWindowOptions(), [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_CLOSE) {
            if (MessageBoxW(hwnd, u"Save the project before closing?", u"Tovari", MB_YESNOCANCEL) == IDCANCEL)
                return LRESULT(0);
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    });
    ScriptedWindow::Options options;
    options.style = WS_CHILD | WS_VISIBLE;
    options.rect = RECT{170, 8, 230, 28};
    options.parent = main_window.hwnd();
    options.className = u"Tovari Real Button";
    ScriptedWindow button(options);
    ASSERT_TRUE(testkit::WaitUntilShown(main_window.hwnd()));
    QWidget* widget = WidgetOfWindow(main_window.hwnd());
    ASSERT_NE(widget, nullptr);
    widget->activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (QApplication::activeWindow() != widget && waited.elapsed() < 5000) {
        testkit::Pump();
        QThread::msleep(10);
    }
    ASSERT_EQ(QApplication::activeWindow(), widget) << "the window system gave the window the keyboard";
    SetFocus(button.hwnd());
    SetMessageBoxAnswers("CANCEL");
    TakeShownMessageBoxes();

    // A user's Alt+F4: the window manager's, when there is one, or the window's own key.
    CommandOutput("xdotool key alt+F4");
    std::vector<ShownMessageBox> asked;
    waited.restart();
    while (asked.empty() && waited.elapsed() < 5000) {
        testkit::Pump();
        asked = TakeShownMessageBoxes();
        QThread::msleep(10);
    }
    SetMessageBoxAnswers("");
    ASSERT_EQ(asked.size(), 1u) << "the close question is asked once";
    EXPECT_EQ(asked[0].text, u"Save the project before closing?");
    EXPECT_TRUE(IsWindow(main_window.hwnd()));
    EXPECT_TRUE(IsWindowVisible(main_window.hwnd())) << "Cancel keeps the window";
    EXPECT_TRUE(IsWindow(button.hwnd())) << "the focused control is still there";
    EXPECT_EQ(GetParent(button.hwnd()), main_window.hwnd());
    EXPECT_TRUE(IsWindowVisible(button.hwnd()));
    ResetInputState();
}

} // namespace
