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

} // namespace editor_testing
