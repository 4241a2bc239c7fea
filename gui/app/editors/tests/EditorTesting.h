// What the editors' tests share: stand-ins for the engine's players that note every call in order.
#pragma once

#include <gui/app/dialogs/tests/DialogTesting.h>
#include <gui/app/editors/EditorPlayers.h>
#include <platform/vcl/TBitmap.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Text.h>

#include <string>
#include <vector>

namespace editor_testing {

// The program's look (dialog_testing::StartProgramLook) and the widgets' pictures the program compiles in (the
// track bar's thumbs), which this test program compiles in as the program does.
inline void StartEditorLook()
{
    dialog_testing::StartProgramLook();
    static const int registered = RegisterEmbeddedBitmaps(GetModuleHandleW(nullptr), u"widgets");
    ASSERT_GT(registered, 0) << "the widgets' pictures";
}

// Notes the single player's calls as "BeginAudio <file> <start> <stop>", "Play", "Pause", "SeekTo <t>", "End"
// while it lives; the engine's calls come back when it ends.
class NotingSinglePlayer {
public:
    NotingSinglePlayer()
    {
        SetSinglePlayerCalls(SinglePlayerCalls{
            [this](const char16_t* file, INT64 start, INT64 stop) {
                note("BeginAudio " + ToUtf8(file) + " " + std::to_string(start) + " " + std::to_string(stop));
                return 1;
            },
            [this] { return note("Play"); }, [this] { return note("Pause"); },
            [this](INT64 time) { return note("SeekTo " + std::to_string(time)); }, [this] { note("End"); }});
    }
    ~NotingSinglePlayer() { SetSinglePlayerCalls(std::nullopt); }
    NotingSinglePlayer(const NotingSinglePlayer&) = delete;
    NotingSinglePlayer& operator=(const NotingSinglePlayer&) = delete;

    std::vector<std::string> calls;

private:
    int note(std::string call)
    {
        calls.push_back(std::move(call));
        return 1;
    }
};

// Notes the clip player's calls as "SetPlayWindow", "Begin <type> <album> <item>", "Play", "Pause", "GetTime",
// "SeekTo <t>", "StartStopChanged", "FilterChanged", "End" while it lives; Begin answers `begin_result` and GetTime
// gives `time`.
class NotingVideoPlayer {
public:
    NotingVideoPlayer()
    {
        SetVideoPlayerCalls(VideoPlayerCalls{[this](HWND) { return note("SetPlayWindow"); },
                                             [this](int type, int album, int item) {
                                                 note("Begin " + std::to_string(type) + " " + std::to_string(album) +
                                                      " " + std::to_string(item));
                                                 return begin_result;
                                             },
                                             [this] { return note("Play"); }, [this] { return note("Pause"); },
                                             [this](INT64* now) {
                                                 *now = time;
                                                 return note("GetTime");
                                             },
                                             [this](INT64 at) { return note("SeekTo " + std::to_string(at)); },
                                             [this] { return note("StartStopChanged"); },
                                             [this] { return note("FilterChanged"); }, [this] { note("End"); }});
    }
    ~NotingVideoPlayer() { SetVideoPlayerCalls(std::nullopt); }
    NotingVideoPlayer(const NotingVideoPlayer&) = delete;
    NotingVideoPlayer& operator=(const NotingVideoPlayer&) = delete;

    std::vector<std::string> calls;
    int begin_result = 1;
    INT64 time = 0;

private:
    int note(std::string call)
    {
        calls.push_back(std::move(call));
        return 1;
    }
};

} // namespace editor_testing
