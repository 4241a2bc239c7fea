// Runs of build/bin/Tovari on a real display as a user makes them: the program started from its own folder and
// watched through its process, its windows (found with xdotool by title or size) and its log, clicked and typed
// into from outside; and the fixture that puts back what the runs write into the program folder.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <engine/Pictrelle.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <gui/app/base/IniFile.h>
#include <gui/app/startup/StartUnt.h>
#include <gui/app/startup/Startup.h>
#include <gui/components/GDIPOBJ.h>
#include <gui/components/GPGraphic.h>
#include <gui/widgets/TRzLabel.h>
#include <map>
#include <memory>
#include <optional>
#include <outside/tarnix/Tarnix.h>
#include <platform/testing/CommandOutput.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/TImage.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Text.h>
#include <platform/win32/Window.h>
#include <resources/ResourcePaths.h>
#include <set>
#include <sstream>
#include <string>

namespace program_runs {

namespace fs = std::filesystem;

// The message box as the program shows it, and where its buttons are.
constexpr int kMessageBoxWidth = 399;
constexpr int kMessageBoxHeight = 216;
constexpr POINT kYesOfYesNo{159, 145};
constexpr POINT kYesOfYesNoCancel{123, 145};
constexpr POINT kNoOfYesNoCancel{195, 145};
// The project dialog, its name box and its OK button.
constexpr int kProjectDialogWidth = 419;
constexpr int kProjectDialogHeight = 208;
constexpr POINT kProjectNameBox{250, 68};
constexpr POINT kProjectOk{248, 159};
constexpr POINT kProjectCancel{347, 159};
// The File menu: its title on the main window, the popup's size and its New and Save As items.
constexpr POINT kFileMenuTitle{185, 18};
constexpr int kFileMenuWidth = 120;
constexpr int kFileMenuHeight = 109;
constexpr POINT kFileNew{40, 10};
constexpr POINT kFileOpen{40, 31};
constexpr POINT kFileSaveAs{40, 75};
// The folder button at the end of the project dialog's Path box.
constexpr POINT kProjectFolderButton{370, 106};

constexpr char kEndBanner[] = "***************************************End  Orlavue  0.0"
                              "******************************************";

inline std::string ReadFile(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The screen once the X window shows a paint, saved as `file_name`: a window is mapped before it is first drawn
// and shows one colour meanwhile (black), for the better part of a second on a loaded machine. Fails when no
// paint has come within half a minute.
inline testkit::ScreenGrab GrabWhenPainted(const std::string& window, const std::string& file_name)
{
    std::istringstream lines(CommandOutput("xdotool getwindowgeometry --shell " + window));
    std::map<std::string, int> geometry;
    for (std::string line; std::getline(lines, line);)
        if (const size_t equals = line.find('='); equals != std::string::npos)
            geometry[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
    testkit::ScreenGrab grab;
    for (int pass = 0; pass < 300; ++pass) {
        grab = testkit::GrabScreen(file_name);
        const int left = std::max(0, geometry["X"]), top = std::max(0, geometry["Y"]);
        const int right = std::min(grab.width, left + geometry["WIDTH"]);
        const int bottom = std::min(grab.height, top + geometry["HEIGHT"]);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if ((grab.at(x, y) ^ grab.at(left, top)) & 0xFFFFFF)
                    return grab;
        CommandOutput("sleep 0.1");
    }
    ADD_FAILURE() << "window " << window << " shows one colour only: no paint";
    return grab;
}

// build/bin/Tovari started as a user starts it, watched through its process and its log.
class ProgramRun {
public:
    ProgramRun(const fs::path& programFolder, const std::u16string& arguments = {})
    {
        std::u16string commandLine = u"\"" + ToUtf16((programFolder / "Tovari").string()) + u"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &m_process))
            ADD_FAILURE() << "cannot start " << ToUtf8(commandLine);
    }
    ~ProgramRun()
    {
        if (!m_process.hProcess)
            return;
        if (WaitForSingleObject(m_process.hProcess, 0) != WAIT_OBJECT_0)
            TerminateProcess(m_process.hProcess, 1);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    DWORD pid() const { return m_process.dwProcessId; }

    // The X window of the program's main window (its title is the program's or the open project's), once it
    // shows; empty when it has not come within half a minute. The splash, which comes first, has another title.
    std::string waitForWindow() const
    {
        const std::string pid = std::to_string(m_process.dwProcessId);
        const std::string found =
            CommandOutput("timeout 30 sh -c 'until for w in $(xdotool search --onlyvisible --pid " + pid +
                          " 2>/dev/null); do echo \"$w $(xdotool getwindowname $w)\"; done | grep -E \"^[0-9]+ "
                          "(Tovari$|Orlavue )\"; do "
                          "sleep 0.1; done' | head -n 1");
        return found.substr(0, found.find(' '));
    }
    // A visible window of the program with the size given (a dialog of the program), once it shows; empty when
    // none has come within `timeout_s` seconds (half a minute unless said).
    std::string waitForWindowSized(int width, int height, int timeout_s = 30) const
    {
        const std::string pid = std::to_string(m_process.dwProcessId);
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        const std::string found = CommandOutput(
            "timeout " + std::to_string(timeout_s) + " sh -c 'until for w in $(xdotool search --onlyvisible --pid " +
            pid +
            " 2>/dev/null); do echo \"$w $(xdotool getwindowgeometry $w | sed -n \"s/ *Geometry: //p\")\"; done"
            " | grep \" " +
            size + "$\"; do sleep 0.1; done' | head -n 1");
        return found.substr(0, found.find(' '));
    }
    // Whether the window has stopped showing within `timeout_s` seconds.
    bool waitForWindowGone(const std::string& window, int timeout_s = 30) const
    {
        const std::string pid = std::to_string(m_process.dwProcessId);
        return CommandOutput("timeout " + std::to_string(timeout_s) +
                             " sh -c 'while xdotool search --onlyvisible --pid " + pid + " 2>/dev/null | grep -qx " +
                             window + "; do sleep 0.1; done && echo gone'")
                   .find("gone") != std::string::npos;
    }
    // Replaces the text of the edit box at a point of the window with `text`, typed as a user types it.
    static void typeInto(const std::string& window, POINT box, const std::string& text)
    {
        click(window, box.x, box.y);
        CommandOutput("xdotool key --clearmodifiers ctrl+a BackSpace type --delay 5 '" + text + "'");
    }
    // Opens the File menu of the main window and chooses the item at `item` of the popup.
    void chooseFromFileMenu(const std::string& mainWindow, POINT item) const
    {
        click(mainWindow, kFileMenuTitle.x, kFileMenuTitle.y);
        const std::string menu = waitForWindowSized(kFileMenuWidth, kFileMenuHeight);
        ASSERT_FALSE(menu.empty()) << "the File menu opens";
        click(menu, item.x, item.y);
    }
    // Names the project in the project dialog, once it shows, and confirms it.
    void nameProject(const std::string& name, const std::string& screenshot) const
    {
        const std::string dialog = waitForWindowSized(kProjectDialogWidth, kProjectDialogHeight);
        ASSERT_FALSE(dialog.empty()) << "the project dialog shows";
        typeInto(dialog, kProjectNameBox, name);
        testkit::GrabScreen(screenshot);
        click(dialog, kProjectOk.x, kProjectOk.y);
    }
    // A click of the left button at a point of the window, as a user makes it.
    static void click(const std::string& window, int x, int y)
    {
        CommandOutput("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
                      " click 1");
    }
    // A visible window of the program with the title given, other than `other`, once it shows; empty when none
    // has come within half a minute.
    std::string waitForWindowNamed(const std::string& title, const std::string& other = "none") const
    {
        const std::string pid = std::to_string(m_process.dwProcessId);
        const std::string found =
            CommandOutput("timeout 30 sh -c 'until for w in $(xdotool search --onlyvisible --pid " + pid +
                          " 2>/dev/null); do echo \"$w $(xdotool getwindowname $w)\"; done | grep -v \"^" + other +
                          " \" | grep -E \"^[0-9]+ " + title + "$\"; do sleep 0.1; done' | head -n 1");
        return found.substr(0, found.find(' '));
    }
    // Asks the program to end as the desktop asks it when the session ends.
    void terminate() const { CommandOutput("kill -TERM " + std::to_string(pid())); }
    // Ends the program at once, as a crash or a power cut would.
    void kill() const { TerminateProcess(m_process.hProcess, 137); }
    // The exit code once the program has ended; nothing when it has not within a minute.
    std::optional<DWORD> waitForExit() const
    {
        if (WaitForSingleObject(m_process.hProcess, 60000) != WAIT_OBJECT_0)
            return std::nullopt;
        DWORD code = 0;
        GetExitCodeProcess(m_process.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION m_process{};
};

// What a run writes into build/bin/ is put back as it was, and the user's registry lives in a folder of the
// test. The program folder is the program's own: the test's override is taken away for the runs.
class ProgramRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        testkit::EnsureGuiApplication();
        m_bin = ToUtf8(ProgramFolder());
        for (const char* name : {"Ifile.cfg", "Temp", "registry"}) {
            const fs::path from = m_bin / name;
            if (fs::exists(from))
                fs::copy(from, m_saved.root() / fs::path(name), fs::copy_options::recursive);
        }
        // A working project of an earlier session would make the program ask to resume it, and its settings would
        // send the project dialog to that session's folders: every run starts as on a new machine.
        fs::remove_all(m_bin / "Temp" / "Project");
        fs::remove(m_bin / "Ifile.cfg");
        m_programFolder.emplace("TOVARI_PROGRAM_DIR", "");
    }
    void TearDown() override
    {
        m_programFolder.reset();
        for (const char* name : {"Ifile.cfg", "Temp", "registry"}) {
            const fs::path saved = m_saved.root() / fs::path(name);
            fs::remove_all(m_bin / name);
            if (fs::exists(saved))
                fs::copy(saved, m_bin / name, fs::copy_options::recursive);
        }
    }

    std::string log() const { return ReadFile(m_bin / "log" / "Log_0.log"); }
    static size_t count(const std::string& text, const std::string& part)
    {
        size_t found = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++found;
        return found;
    }
    // Whether the log comes to hold `text` within half a minute.
    bool waitForLog(const std::string& text) const
    {
        for (int pass = 0; pass < 300; ++pass) {
            if (log().find(text) != std::string::npos)
                return true;
            CommandOutput("sleep 0.1");
        }
        return false;
    }
    // The log once it holds `text` `times` times, or after half a minute.
    std::string waitForLogCount(const std::string& text, size_t times) const
    {
        std::string text_now = log();
        for (int pass = 0; pass < 300 && count(text_now, text) < times; ++pass) {
            CommandOutput("sleep 0.1");
            text_now = log();
        }
        return text_now;
    }
    // A burner tool asked for its drives answers late; a run closed before it answers would have its late lines
    // after the end banner. (The start-up itself asks no tool.)
    void waitForEngineIdle() const
    {
        for (int pass = 0; pass < 300; ++pass) {
            const std::string text = log();
            if (count(text, "End GetBurner") >= count(text, "Start GetBurner"))
                return;
            CommandOutput("sleep 0.1");
        }
        ADD_FAILURE() << "the engine's burner scan has not ended";
    }
    void expectCleanEnd(const ProgramRun& run) const
    {
        EXPECT_EQ(run.waitForExit(), std::optional<DWORD>(0));
        const std::string text = log();
        ASSERT_GE(text.size(), sizeof kEndBanner);
        EXPECT_NE(text.find(kEndBanner, text.size() - sizeof kEndBanner - 2), std::string::npos)
            << "the log ends with the end banner:\n"
            << text.substr(text.size() - std::min<size_t>(text.size(), 400));
        EXPECT_FALSE(fs::exists(m_bin / "log" / "Crash.log"));
        EXPECT_TRUE(fs::exists(m_bin / "Ifile.cfg")) << "the settings are written when the window closes";
        EXPECT_NE(ReadFile(m_user.root() + "/registry/HKEY_CURRENT_USER.reg").find("TVNormal"), std::string::npos)
            << "the registry values are written at the end";
    }

    fs::path m_bin;
    TempFolder m_saved;
    TempFolder m_user;
    ScopedEnvironment m_userFolder{"TOVARI_USER_DIR", m_user.root()};
    // The documents folder, where projects and outputs go by default, is the test's too.
    ScopedEnvironment m_home{"HOME", m_user.root()};
    std::optional<ScopedEnvironment> m_programFolder;
};

// Where the window shows on the screen (its frame left out), as the X server has it.
inline RECT ScreenRectOf(const std::string& window)
{
    const std::string shell = CommandOutput("xdotool getwindowgeometry --shell " + window);
    const auto value = [&](const std::string& name) {
        const size_t at = shell.find(name + "=");
        return at == std::string::npos ? 0 : std::stoi(shell.substr(at + name.size() + 1));
    };
    const int x = value("X");
    const int y = value("Y");
    return RECT{x, y, x + value("WIDTH"), y + value("HEIGHT")};
}

} // namespace program_runs
