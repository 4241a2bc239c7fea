// The Qt bridge's own boxes on a real display, where no offscreen shortcut places them.
#include <platform/testing/GuiTestKit.h>
#include <platform/win32/MessageBox.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A box without an owner, such as a start-up error before the main window exists, stands in the middle of the
// screen.
TEST(QtBridgeXvfb, AMessageBoxWithoutAnOwnerIsCentredOnTheScreen)
{
    testkit::EnsureGuiApplication();
    SetMessageBoxAnswers("");
    QRect shown;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        shown = box->frameGeometry();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(MessageBoxW(nullptr, u"The engine could not be started.", u"Tovari", MB_OK | MB_ICONERROR), IDOK);
    TakeShownMessageBoxes();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const std::string place = std::to_string(shown.x()) + "," + std::to_string(shown.y()) + " " +
                              std::to_string(shown.width()) + "x" + std::to_string(shown.height());
    EXPECT_LE(std::abs(shown.center().x() - screen.center().x()), 1) << place;
    EXPECT_LE(std::abs(shown.center().y() - screen.center().y()), 1) << place;
}

} // namespace
