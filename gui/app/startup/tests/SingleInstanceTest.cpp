// A second start of the program while this test plays the running copy: the test holds the program's named
// mutex and owns a window of the main window's class, and the real program is started beside it.
#include <platform/testing/PeerProcess.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Sync.h>
#include <platform/win32/Text.h>
#include <platform/win32/Window.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <string>
#include <vector>

namespace {

struct HandOver {
    ULONG_PTR kind = 0;
    DWORD bytes = 0;
    std::string data;
};

std::vector<HandOver> s_received;

LRESULT CALLBACK RunningMainWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        s_received.push_back(
            {record->dwData, record->cbData, std::string(static_cast<const char*>(record->lpData), record->cbData)});
        return 1;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_received.clear();
        m_mutex = CreateMutexW(nullptr, TRUE, u"Tovari");
        ASSERT_NE(m_mutex, nullptr);
        static const bool registered = [] {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = RunningMainWindow;
            windowClass.lpszClassName = u"TfrmMain";
            return RegisterClassExW(&windowClass) != 0;
        }();
        ASSERT_TRUE(registered);
    }
    void TearDown() override
    {
        if (m_window)
            DestroyWindow(m_window);
        CloseHandle(m_mutex);
    }

    void makeMainWindow()
    {
        m_window =
            CreateWindowExW(0, u"TfrmMain", u"Tovari", WS_POPUP, 0, 0, 80, 60, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
    }

    // The program's exit code when started with `argument` (none when empty) while this test runs.
    DWORD startSecondCopy(const std::string& argument)
    {
        std::u16string command = u"\"" + ProgramFolder() + u"/Tovari\"";
        if (!argument.empty())
            command += u" \"" + ToUtf16(argument) + u"\"";
        return RunDelivering(command);
    }

    HANDLE m_mutex = nullptr;
    HWND m_window = nullptr;
    TempFolder m_folder;
};

TEST_F(SingleInstance, SecondStartHandsOverAProjectFileAndEnds)
{
    makeMainWindow();
    m_folder.write("My Trip/Trip.pss", "<project/>");
    const std::string project = m_folder.root() + "/My Trip/Trip.pss";

    EXPECT_EQ(startSecondCopy(project), 0u);
    ASSERT_EQ(s_received.size(), 1u);
    EXPECT_EQ(s_received[0].kind, reinterpret_cast<ULONG_PTR>(m_window));
    EXPECT_EQ(s_received[0].bytes, project.size()) << "the path's length, without its zero";
    EXPECT_EQ(s_received[0].data, project);
}

TEST_F(SingleInstance, SecondStartWithoutAFileHandsOverNothing)
{
    makeMainWindow();
    m_folder.write("Trip/Trip.pss", "<project/>");
    const std::string cases[] = {"", m_folder.root() + "/Trip", m_folder.root() + "/Absent.pss"};
    for (const std::string& argument : cases) {
        SCOPED_TRACE(argument);
        EXPECT_EQ(startSecondCopy(argument), 0u);
        EXPECT_TRUE(s_received.empty());
    }
}

// A path that names no file is not handed over, but the start says so on its standard error, where the user who
// typed it looks: it has no window of its own.
TEST_F(SingleInstance, SecondStartWithAMissingFileSaysSoOnItsStandardError)
{
    makeMainWindow();
    const std::string missing = m_folder.root() + "/Not here.pss";
    const std::string errors = m_folder.root() + "/stderr.txt";
    const std::u16string command = u"/bin/sh -c \"exec \\\"$0\\\" \\\"$1\\\" 2>\\\"$2\\\"\" \"" + ProgramFolder() +
                                   u"/Tovari\" \"" + ToUtf16(missing) + u"\" \"" + ToUtf16(errors) + u"\"";
    EXPECT_EQ(RunDelivering(command), 0u);
    EXPECT_TRUE(s_received.empty());
    std::ifstream file(errors);
    const std::string said{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_NE(said.find("No project file \"" + missing + "\" was found"), std::string::npos) << said;
}

TEST_F(SingleInstance, SecondStartBeforeTheMainWindowExistsJustEnds)
{
    m_folder.write("Trip.pss", "<project/>");
    EXPECT_EQ(startSecondCopy(m_folder.root() + "/Trip.pss"), 0u);
    EXPECT_TRUE(s_received.empty());
}

} // namespace
