/*
 * Holds the two call tables through which the editors reach the engine's players, and lends out
 * the engine's end-of-play event. Both tables start with the engine's functions and are replaced
 * as a whole.
 */
#include <gui/app/editors/EditorPlayers.h>

#include <engine/Pictrelle.h>

namespace {

SinglePlayerCalls EngineSinglePlayer()
{
    return {[](const char16_t* file, INT64 start, INT64 stop) { return SinglePlayerBeginAudio(file, start, stop); },
            [] { return SinglePlayerPlay(); }, [] { return SinglePlayerPause(); },
            [](INT64 time) { return SinglePlayerSeekTo(time); }, [] { SinglePlayerEnd(); }};
}

VideoPlayerCalls EngineVideoPlayer()
{
    return {[](HWND window) { return VideoPlayerSetPlayWindow(window); },
            [](int type, int album_index, int media_index) { return BeginVideoPlayer(type, album_index, media_index); },
            [] { return VideoPlayerPlay(); },
            [] { return VideoPlayerPause(); },
            [](INT64* time) { return VideoPlayerGetTime(time); },
            [](INT64 time) { return VideoPlayerSeekTo(time); },
            [] { return VideoPlayerStartStopChanged(); },
            [] { return VideoPlayerMeidaFilterChanged(); },
            [] { EndVideoPlayer(); }};
}

SinglePlayerCalls s_singlePlayer = EngineSinglePlayer();
VideoPlayerCalls s_videoPlayer = EngineVideoPlayer();

} // namespace

const SinglePlayerCalls& SinglePlayer()
{
    return s_singlePlayer;
}

const VideoPlayerCalls& VideoPlayer()
{
    return s_videoPlayer;
}

// Assigns into the same object, so a reference got earlier from SinglePlayer() sees the new calls.
void SetSinglePlayerCalls(std::optional<SinglePlayerCalls> calls)
{
    s_singlePlayer = calls ? std::move(*calls) : EngineSinglePlayer();
}

void SetVideoPlayerCalls(std::optional<VideoPlayerCalls> calls)
{
    s_videoPlayer = calls ? std::move(*calls) : EngineVideoPlayer();
}

void PlayEndSlot::Take(TPlayEnd handler)
{
    if (!EventInstance)
        return;
    // A second Take must not save the editor's own handler as the one to restore.
    if (!m_taken)
        m_saved = EventInstance->OnPlayEnd;
    m_taken = true;
    EventInstance->OnPlayEnd = std::move(handler);
}

// Clearing the mark makes a repeated call harmless, such as the destructor's after an explicit
// one, and lets a later Take save afresh.
void PlayEndSlot::GiveBack()
{
    if (EventInstance && m_taken)
        EventInstance->OnPlayEnd = m_saved;
    m_taken = false;
}
