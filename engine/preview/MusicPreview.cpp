/*
 * Plays sound without pictures by loading tracks into Tunewick and then starting its output. A
 * media item's sound is first gathered into a temporary track record, while a whole album goes
 * through the graph's own track builder. The loaded sound is state kept inside Tunewick and not
 * passed along here, so loading has to come before the shared start step. A failed lookup or an
 * item without sound clears that state, so that an earlier sound is not played in its place.
 */
#include <engine/preview/MusicPreview.h>

#include <engine/base/EngineLog.h>
#include <engine/base/EngineMessages.h>
#include <engine/base/MainWindow.h>
#include <engine/compose/AlbumSelection.h>
#include <engine/graph/AudioTracks.h>
#include <engine/graph/EncoderRecords.h>
#include <engine/records/ProjectRecordOps.h>
#include <outside/tunewick/Tunewick.h>

#include <memory>

namespace {

// Track records come from NewRec, so they go back through FreeRec and not through delete.
struct AudioRecDeleter {
    void operator()(AudioRec* audio) const { FreeRec(audio); }
};

// The item's sounds as tracks: the clip's own sound from the clip's start in its file, then the item's music.
// NULL when the item has neither.
std::unique_ptr<AudioRec, AudioRecDeleter> itemSound(const MediaRec& media)
{
    std::unique_ptr<AudioRec, AudioRecDeleter> tracks(NewRec<AudioRec>());
    // m_Parameter is read as a video record only for kMediaVideo; other types leave clip null and
    // can contribute only their music.
    const auto* clip = media.m_Type == kMediaVideo ? static_cast<const VideoParameterRec*>(media.m_Parameter) : nullptr;
    bool any = false;
    if (clip && clip->m_Audio && clip->m_Audio->m_Use && clip->m_Audio->m_Length > 0) {
        const VideoAudioRec& sound = *clip->m_Audio;
        MusicRec* music = AddItem(AddItem(tracks->m_Tracks)->m_Music);
        CopyText(music->m_File, FieldText(clip->m_File));
        music->m_Length = sound.m_Length;
        // The track ends with the item even when the clip's sound is longer: an item of 5 s with 8
        // s of sound gets m_Length 8 s and m_TimeStop 5 s.
        music->m_TimeStop = media.m_Length;
        music->m_MediaTimeStart = clip->m_MediaStart;
        music->m_Volume = sound.m_Volume;
        if (sound.m_Effects) {
            // The ramps are copied entry by entry, because this track record is freed after
            // loading while the item keeps its own list.
            VolEffectList& ramps = EnsureList(music->m_Effects);
            for (UINT e = 0; e < sound.m_Effects->m_Count; ++e)
                *AddItem(ramps) = *sound.m_Effects->m_Items[e];
        }
        any = true;
    }
    if (media.m_Music) {
        CopyRec(*AddItem(AddItem(tracks->m_Tracks)->m_Music), *media.m_Music);
        any = true;
    }
    if (!any)
        tracks.reset();
    return tracks;
}

int failedToLoad(HRESULT result)
{
    PRINTF("FAILED(0x%x) to Load Music", static_cast<unsigned>(result));
    // Whatever played before must not pass for this sound.
    AudioUtilFreeAll();
    return 0;
}

int play()
{
    HRESULT hr = AudioUtilOutputPlay();
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "AudioUtilOutputPlay()");
        return 0;
    }
    hr = AudioUtilRunEx(g_hwndMain, CM_AUDIO_PLAYER_GRAPHNOTIFY);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "AudioUtilRunEx(g_hwndMain, CM_AUDIO_PLAYER_GRAPHNOTIFY)");
        return 0;
    }
    return 1;
}

} // namespace

int AudioPlayerBeginMedia(int type, int index, int media)
{
    MpegRec* album = nullptr;
    MediaRec* item = nullptr;
    // 1 is not a failure to FAILED(), hence the comparison with S_OK below. A missing item or one
    // without sound keeps this value and ends in failedToLoad.
    HRESULT result = 1;
    if (GetMediaFromDisk(type, &album, media, index, &item)) {
        // The tracks are freed at the end of this if statement, before play() runs.
        if (auto tracks = itemSound(*item))
            result = AudioUtilLoadEx(GetDefaultSampleRate(), tracks.get());
        else
            PRINTF("Music NOT defined !");
    }
    if (result != S_OK)
        return failedToLoad(result);
    return play();
}

int AudioPlayerBeginMpeg(int type, int index)
{
    OptionRec* holder = nullptr;
    MpegRec* mpeg = nullptr;
    if (!GetMpegInfoFormDisk(type, &holder, index, &mpeg))
        return failedToLoad(E_FAIL);
    const HRESULT hr = CreateAudioTracks(*mpeg, GetDefaultSampleRate(), FALSE, FALSE);
    if (FAILED(hr))
        PRINTF_FAILED_HR(hr, "CreateAudioTracks(pMpeg, GetDefaultSampleRate())");
    if (hr == 1)
        return failedToLoad(hr);
    return play();
}
