// The slide editor's window tests: the fixture project installed as the open one, the program's look, a window
// standing in for the main window that notes what the editor tells it, and scripted answers to the questions.
#pragma once

#include "SlideEditorFixture.h"

#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/app/dialogs/tests/DialogTesting.h>
#include <gui/app/slideeditor/PictureEditer.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/vcl/TBitmap.h>
#include <platform/win32/Files.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Window.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace slide_testing {

// What the stand-in main window heard.
struct Heard {
    // Tells the two kinds of entry apart: a picture message fills path, a refresh message fills
    // refreshed, and both fill index from lParam.
    UINT message = 0;
    // A copy of the text that wParam pointed to, so it can be read after the sender has released
    // its buffer.
    std::u16string path;
    LPARAM index = 0;
    WPARAM refreshed = 0;
};

// Swaps the global project for the fixture's during one test and puts the old one back afterwards.
// The window procedure has no object to work on, so it reaches the running test through static
// pointers, which allows one live fixture at a time.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog_testing::StartProgramLook();
        // Being static, this registers the pictures once per process, while the check below
        // repeats for each test.
        static const int widget_pictures = RegisterEmbeddedBitmaps(GetModuleHandleW(nullptr), u"widgets");
        ASSERT_GT(widget_pictures, 0);
        std::filesystem::create_directories(std::filesystem::path(ToUtf8(ProjectTempPath)));
        // The open project is put aside before the fixture's takes its place. fixture.disk is
        // moved from here, so album() and item() go through CurrentDisk.
        m_previousDisk = std::move(CurrentDisk);
        CurrentDisk = std::move(fixture.disk);
        s_heard = &heard;
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = &EditorTest::MainProc;
        window_class.lpszClassName = u"SlideEditorTestMain";
        // The class stays registered after TearDown, so later tests in the process register the
        // same name again. The result is ignored, as creating the window needs only that the name
        // is known.
        RegisterClassExW(&window_class);
        main_window =
            CreateWindowExW(0, u"SlideEditorTestMain", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        // Answers are used from the front, one a question. Once they run out, an OK message gets
        // IDOK and any other question IDNO, so an unscripted question is declined.
        SetGenerateMsgboxAnswerer([this](const std::u16string& text, int kind) {
            questions.push_back(text);
            if (answers.empty())
                return kind == kMsgboxOk ? IDOK : IDNO;
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
    }
    // The order matters: the editor goes first, while its project and main window still exist. The
    // answerer holds this object and s_onPicture is static, so both are cleared to keep them from
    // reaching into the next test.
    void TearDown() override
    {
        if (editor)
            editor->Free();
        SetGenerateMsgboxAnswerer(nullptr);
        DestroyWindow(main_window);
        s_heard = nullptr;
        s_onPicture = nullptr;
        CurrentDisk = std::move(m_previousDisk);
    }

    // The main window is set before FormShow so that messages sent while showing are heard too.
    // One pointer holds the editor, so call close() before opening another.
    TfrmPictureEditer* open(int clip, int album = FixtureAlbum::kAlbum)
    {
        editor = TfrmPictureEditer::CreateForClip(nullptr, album, clip);
        editor->SetMainWindow(main_window);
        editor->FormShow(editor);
        return editor;
    }
    void close()
    {
        editor->Free();
        // Cleared so that TearDown does not free the editor a second time.
        editor = nullptr;
    }
    TSlide& album() { return *CurrentDisk->Slides(FixtureAlbum::kAlbum); }
    TMedia& item(int index) { return *album().Medias(index); }
    std::vector<Heard> heardOf(UINT message) const
    {
        std::vector<Heard> found;
        for (const Heard& h : heard)
            if (h.message == message)
                found.push_back(h);
        return found;
    }

    FixtureAlbum fixture;
    TfrmPictureEditer* editor = nullptr;
    HWND main_window = nullptr;
    std::vector<Heard> heard;
    std::vector<std::u16string> questions;
    std::vector<int> answers;

private:
    static LRESULT MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (s_heard && message == kClipRefreshMessage)
            s_heard->push_back({message, {}, lParam, wParam});
        if (s_heard && message == kClipPictureMessage) {
            // wParam has to point to a terminated string. The entry is stored before s_onPicture
            // runs, so the callback already finds it in heard.
            s_heard->push_back({message, reinterpret_cast<const char16_t*>(wParam), lParam, 0});
            if (s_onPicture)
                s_onPicture();
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    static inline std::vector<Heard>* s_heard = nullptr;

protected:
    // Runs inside the main window's handling of each picture the editor hands it.
    static inline std::function<void()> s_onPicture;

private:
    std::unique_ptr<TDisk> m_previousDisk;
};

// An empty path counts as missing without asking the system.
inline bool Exists(const std::u16string& file)
{
    return !file.empty() && GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace slide_testing
