// A user's hand on the program's windows through the X server: where the main window's parts are on the screen, a
// drag as a hand makes it, files chosen in the open dialog, and another program that drags files over X's drag and
// drop as a file manager does. A test program that includes this names the drag source's binary in
// TOVARI_FILE_DRAG_SOURCE.
#pragma once

#include "ProgramRuns.h"

#include <outside/vistrand/StoryboardLayout.h>

#include <string>
#include <vector>

namespace program_runs {

// The add buttons of the row under the title, in the main window, and the File menu's Save.
constexpr POINT kAddMedia{25, 52};
constexpr POINT kAddMusic{57, 52};
constexpr POINT kFileSave{40, 53};

// A fixture file made with FFmpeg from `arguments` (its inputs, filters and the output file); whether it was.
inline bool Ffmpeg(const std::string& arguments)
{
    return std::system(("ffmpeg -nostdin -v error -y " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// Screen places of the main window's parts, from its place on the screen and the form's layout: the album's panel
// keeps 11 pixels left and 15 below, its storyboard area is 205 high with the 28-pixel button bar on top, and the
// storyboard's view fills the rest.
struct MainWindowPlaces {
    explicit MainWindowPlaces(const RECT& window)
        : left(window.left), top(window.top), height(window.bottom - window.top)
    {
    }
    POINT inWindow(POINT point) const { return {left + point.x, top + point.y}; }
    int barTop() const { return height - 15 - 205; }
    POINT storyboard(int x, int y) const { return {left + 11 + x, top + barTop() + 28 + y}; }
    POINT clip(int index) const
    {
        const storyboard::Box box = storyboard::pictureBox(index, 0);
        return storyboard(box.x + box.width / 2, box.y + box.height / 2);
    }
    POINT gap(int index) const
    {
        const storyboard::Box box = storyboard::pictureBox(0, 0);
        return storyboard(storyboard::storyboardGapX(index, 0), box.y + box.height / 2);
    }
    // The rotate-left button of the storyboard's bar.
    POINT rotateLeft() const { return {left + 11 + 102 + 14, top + barTop() + 14}; }
    int left;
    int top;
    int height;
};

inline std::string At(POINT point)
{
    return std::to_string(point.x) + " " + std::to_string(point.y);
}

// A drag with the left button from one screen point to another, in steps as a hand makes it.
inline void DragOnScreen(POINT from, POINT to, const std::string& screenshot = {})
{
    CommandOutput("xdotool mousemove " + At(from) + " mousedown 1 sleep 0.2 mousemove " + At({from.x + 10, from.y}) +
                  " sleep 0.2 mousemove " + At({(from.x + to.x) / 2, to.y}) + " sleep 0.2 mousemove " + At(to) +
                  " sleep 0.2 mousemove " + At({to.x + 2, to.y}) + " sleep 0.3");
    if (!screenshot.empty())
        testkit::GrabScreen(screenshot);
    CommandOutput("xdotool mouseup 1");
}

// Chooses files in the platform's open dialog as a user does: the folder first, then the names in quotes.
inline void ChooseInOpenDialog(const ProgramRun& run, const std::string& other, const fs::path& folder,
                               const std::vector<std::string>& names, const std::string& screenshot)
{
    const std::string dialog = run.waitForWindowNamed("Open", other);
    ASSERT_FALSE(dialog.empty()) << "the file dialog shows";
    CommandOutput("xdotool windowfocus --sync " + dialog);
    CommandOutput("xdotool type --delay 5 '" + folder.string() + "/'");
    CommandOutput("xdotool key Return");
    CommandOutput("sleep 0.5");
    std::string typed;
    for (const std::string& name : names)
        typed += "\"" + name + "\" ";
    CommandOutput("xdotool type --delay 5 '" + typed + "'");
    testkit::GrabScreen(screenshot);
    CommandOutput("xdotool key Return");
}

// Another program that drags `files` from its window at kPlace, as a file manager does: one that stays until the
// test ends it, or one that ends as soon as its drag has.
class FileDragSource {
public:
    static constexpr RECT kPlace{1060, 40, 1240, 160};

    FileDragSource(const std::vector<fs::path>& files, bool endsWithDrag)
    {
        std::u16string commandLine =
            u"\"" TOVARI_FILE_DRAG_SOURCE "\" " + std::u16string(endsWithDrag ? u"--end-with-drag " : u"") +
            ToUtf16(std::to_string(kPlace.left) + " " + std::to_string(kPlace.top) + " " +
                    std::to_string(kPlace.right - kPlace.left) + " " + std::to_string(kPlace.bottom - kPlace.top));
        for (const fs::path& file : files)
            commandLine += u" \"" + ToUtf16(file.string()) + u"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &m_process))
            ADD_FAILURE() << "cannot start " << ToUtf8(commandLine);
        const std::string pid = std::to_string(m_process.dwProcessId);
        const std::string found = CommandOutput("timeout 30 sh -c 'until xdotool search --onlyvisible --pid " + pid +
                                                " --name \"File drag source\"; do sleep 0.1; done' | head -n 1");
        if (found.empty())
            ADD_FAILURE() << "the drag source's window does not show";
        CommandOutput("sleep 0.3");
    }
    ~FileDragSource()
    {
        if (!m_process.hProcess)
            return;
        if (WaitForSingleObject(m_process.hProcess, 0) != WAIT_OBJECT_0)
            TerminateProcess(m_process.hProcess, 1);
        WaitForSingleObject(m_process.hProcess, 10000);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
    FileDragSource(const FileDragSource&) = delete;
    FileDragSource& operator=(const FileDragSource&) = delete;

    static POINT grip() { return {(kPlace.left + kPlace.right) / 2, (kPlace.top + kPlace.bottom) / 2}; }

private:
    PROCESS_INFORMATION m_process{};
};

} // namespace program_runs
