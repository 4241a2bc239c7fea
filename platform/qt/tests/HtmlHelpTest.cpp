/*
 * Turns help calls of the form file::topic into pages of a help folder and checks which page is
 * shown, or which error is set. The fixture writes a small program folder and names it in an
 * environment variable while a test runs. One test puts a hook in place of the display and
 * compares the page and owner it receives; the other lets the real browser window open and follows
 * it through reuse, closing and reopening.
 */
#include <platform/qt/HtmlHelp.h>

#include <platform/qt/QtBridge.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Text.h>
#include <platform/win32/Window.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBrowser>

#include <string>
#include <vector>

namespace {

// A program folder with a help folder of two pages, and the help calls it answers.
class HtmlHelp : public ::testing::Test {
protected:
    HtmlHelp()
    {
        m_program.write("help/welcome.html", "<html><head><title>Welcome</title></head><body>Hello</body></html>");
        m_program.write("help/Sub/Page.html", "<p>page</p>");
        // Exists, but outside the help folder: the ".." case below must be refused for where it
        // leads, not because the file is missing.
        m_program.write("Ifile.cfg", "[Url]\n");
    }

    TempFolder m_program;
    // Must stay below m_program: its initializer reads the folder's root, and members are
    // initialized in the order of declaration.
    ScopedEnvironment m_programDir{"TOVARI_PROGRAM_DIR", m_program.root()};
};

TEST_F(HtmlHelp, TopicOfTheHelpFileIsThePageOfTheHelpFolderBesideIt)
{
    // No window has this handle. It is only passed through and compared, so any value other than
    // null will do.
    const HWND caller = reinterpret_cast<HWND>(static_cast<intptr_t>(0x1234));
    std::vector<std::u16string> pages;
    // The hook captures locals by reference, so the previous one has to be back before the test
    // returns. The checks in between are EXPECTs, which don't leave the test early.
    const HtmlHelpHook previous = SetHtmlHelpHookForTesting([&](HWND owner, const std::u16string& page) {
        EXPECT_EQ(owner, caller);
        pages.push_back(page);
        return owner;
    });
    const std::string root = m_program.root();
    struct Case {
        const char* name;
        std::string file;
        UINT command;
        std::string page; // empty: refused
        DWORD error;
    };
    // A page is expected in the spelling it has on disk, whatever the call used: "/SUB/page.HTML"
    // gives "help/Sub/Page.html". An anchor is no part of the file name, yet it stays on the
    // result.
    const std::vector<Case> cases = {
        {"the welcome page", root + "/Tovari.chm::/welcome.html", HH_DISPLAY_TOPIC, "help/welcome.html", 0},
        {"backslashes", root + "\\Tovari.chm::\\Sub\\Page.html", HH_DISPLAY_TOPIC, "help/Sub/Page.html", 0},
        {"another case", root + "/Tovari.chm::/SUB/page.HTML", HH_DISPLAY_TOPIC, "help/Sub/Page.html", 0},
        {"an anchor", root + "/Tovari.chm::/welcome.html#start", HH_DISPLAY_TOPIC, "help/welcome.html#start", 0},
        {"a missing page", root + "/Tovari.chm::/missing.html", HH_DISPLAY_TOPIC, "", ERROR_FILE_NOT_FOUND},
        {"a folder", root + "/Tovari.chm::/Sub", HH_DISPLAY_TOPIC, "", ERROR_FILE_NOT_FOUND},
        {"out of the help folder", root + "/Tovari.chm::/../Ifile.cfg", HH_DISPLAY_TOPIC, "", ERROR_FILE_NOT_FOUND},
        {"no topic", root + "/Tovari.chm", HH_DISPLAY_TOPIC, "", ERROR_INVALID_PARAMETER},
        {"no file", "::/welcome.html", HH_DISPLAY_TOPIC, "", ERROR_INVALID_PARAMETER},
        {"another command", root + "/Tovari.chm::/welcome.html", 1, "", ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pages.clear();
        // Cleared for each case, so that an error left by the case before can't pass for this
        // one's.
        SetLastError(0);
        const HWND shown = HtmlHelpA(caller, c.file.c_str(), c.command, 0);
        if (c.page.empty()) {
            EXPECT_EQ(shown, nullptr);
            EXPECT_EQ(GetLastError(), c.error);
            EXPECT_TRUE(pages.empty());
        } else {
            // The hook returns the owner it was given, so getting caller back shows that the
            // hook's result becomes the call's result.
            EXPECT_EQ(shown, caller);
            EXPECT_EQ(pages, std::vector<std::u16string>{m_program.path(c.page)});
        }
    }
    SetHtmlHelpHookForTesting(previous);
}

TEST_F(HtmlHelp, ShowsThePageInOneTextBrowserWindow)
{
    // QApplication keeps references to argc and argv for as long as it lives, so they are static.
    static int argc = 1;
    static char name[] = "qt_bridge_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
    ASSERT_TRUE(StartQtMessagePump());

    const std::u16string file = m_program.path("Tovari.chm::/welcome.html");
    const HWND help = HtmlHelpW(nullptr, file.c_str(), HH_DISPLAY_TOPIC, 0);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(IsWindow(help));
    auto* browser = qobject_cast<QTextBrowser*>(WidgetOfWindow(help));
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(browser->windowTitle(), QStringLiteral("Welcome"));
    EXPECT_EQ(browser->toPlainText(), QStringLiteral("Hello"));

    const std::u16string other = m_program.path("Tovari.chm::/Sub/Page.html");
    // The same handle means that the open window was reused, so browser still points to a live
    // widget.
    EXPECT_EQ(HtmlHelpW(nullptr, other.c_str(), HH_DISPLAY_TOPIC, 0), help);
    EXPECT_EQ(browser->toPlainText(), QStringLiteral("page"));

    // Closed by the user, the browser goes; the next call shows a new one.
    browser->close();
    // Deferred deletion normally waits for an event loop, and none runs here; this call carries it
    // out at once. From here on browser must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(HtmlHelpW(nullptr, file.c_str(), HH_DISPLAY_TOPIC, 0), help);
    // The handle is the old one but the widget behind it is new, so it is looked up again.
    ASSERT_NE(WidgetOfWindow(help), nullptr);
    EXPECT_TRUE(WidgetOfWindow(help)->isVisible());
    DestroyWindow(help);
}

} // namespace
