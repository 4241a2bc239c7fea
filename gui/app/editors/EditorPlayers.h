// The engine's players as the editors drive them: the single player (one sound file) and the clip player (one
// item of an album into a window of the editor). The editors call them only through these tables, so a test can
// stand in for the engine and see every call; by default each entry calls the engine's export of the same name.
// GUI thread only, as the players are.
#pragma once

#include <gui/app/base/PictrelleEvent.h>
#include <platform/win32/Types.h>

#include <functional>
#include <optional>

struct SinglePlayerCalls {
    std::function<int(const char16_t* file, INT64 start, INT64 stop)> BeginAudio;
    std::function<int()> Play;
    std::function<int()> Pause;
    std::function<int(INT64 time)> SeekTo;
    std::function<void()> End;
};

struct VideoPlayerCalls {
    std::function<int(HWND window)> SetPlayWindow;
    std::function<int(int type, int album_index, int media_index)> Begin;
    std::function<int()> Play;
    std::function<int()> Pause;
    std::function<int(INT64* time)> GetTime;
    std::function<int(INT64 time)> SeekTo;
    std::function<int()> StartStopChanged;
    std::function<int()> FilterChanged;
    std::function<void()> End;
};

// The calls in use: the engine's unless a test put others in place.
const SinglePlayerCalls& SinglePlayer();
const VideoPlayerCalls& VideoPlayer();

// Puts `calls` in place of the engine's; nullopt brings the engine's back.
void SetSinglePlayerCalls(std::optional<SinglePlayerCalls> calls);
void SetVideoPlayerCalls(std::optional<VideoPlayerCalls> calls);

// An editor's hold on the engine event component's end-of-play slot: Take puts the editor's handler in the slot
// and keeps the one it replaces (once, however often it is called), GiveBack (or the end of the hold) puts that
// one back. Nothing happens while there is no event component.
class PlayEndSlot {
public:
    PlayEndSlot() = default;
    PlayEndSlot(const PlayEndSlot&) = delete;
    PlayEndSlot& operator=(const PlayEndSlot&) = delete;
    ~PlayEndSlot() { GiveBack(); }

    void Take(TPlayEnd handler);
    void GiveBack();

private:
    TPlayEnd m_saved;
    bool m_taken = false;
};
