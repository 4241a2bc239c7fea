// The album's audio tracks and their way into the frame source.
#include <engine/graph/AudioTracks.h>

#include <engine/base/EngineLog.h>
#include <engine/compose/MakerState.h>
#include <engine/graph/EncoderRecords.h>
#include <engine/graph/MainGraph.h>
#include <engine/project/Timeline.h>
#include <engine/records/ProjectRecordOps.h>
#include <outside/quorrel/FamilyInterfaces.h>
#include <outside/tunewick/TrackFit.h>
#include <outside/tunewick/Tunewick.h>
#include <platform/com/Com.h>
#include <platform/com/ComPtr.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Mixes every sound of an album into one stream for the frame source. CreateAudioTracks works on
// its own copy of the audio record: it fits a lone music track to the video's total time, then
// adds tracks for sound that belongs to single media items. AddAudioFilesToGraph releases the
// previous stream, has the tracks built and loaded, and only then creates the bridge and joins it
// to g_pAudioComplex, which must already exist. The result 1 means silence and counts as a success
// code, so callers have to test for it separately.
constexpr WCHAR kAudioStreamBridge[] = u"Corvellan audio stream from";

struct AudioRecDeleter {
    void operator()(AudioRec* audio) const { FreeRec(audio); }
};
using AudioRecPtr = std::unique_ptr<AudioRec, AudioRecDeleter>;

// Rebuilds the one music track from the fitted places: copies of its originals at their new times.
void placeMusic(TrackRec& track, const std::vector<MusicPlacement>& placements)
{
    // These pointers are borrowed: the track still owns the records, and place.item indexes them
    // in the order in which fitMusic listed the spans.
    std::vector<MusicRec*> originals(track.m_Music.m_Items, track.m_Music.m_Items + track.m_Music.m_Count);
    MusicList fitted{};
    for (const MusicPlacement& place : placements) {
        // Looping can place one original several times, so each placement gets a record of its
        // own.
        MusicRec* music = NewRec<MusicRec>();
        CopyRec(*music, *originals[place.item]);
        music->m_TimeStart = place.start;
        music->m_TimeStop = place.stop;
        fitted.m_Items[fitted.m_Count++] = music;
    }
    // All copies are complete by now, so the originals may go. The assignment then hands the new
    // records to the track.
    DestroyRec(track.m_Music);
    track.m_Music = fitted;
}

// Lengths decide the branch. With a 60 s album, 25 s of music is looped if loopAudio is set, and
// 90 s is cut if cutAudio is set. Otherwise the track keeps its times.
void fitMusic(TrackRec& track, INT64 album_length, INT64 music_length, BOOL cutAudio, BOOL loopAudio)
{
    std::vector<MusicSpan> spans;
    for (UINT i = 0; i < track.m_Music.m_Count; ++i)
        spans.push_back({track.m_Music.m_Items[i]->m_TimeStart, track.m_Music.m_Items[i]->m_TimeStop});
    if (music_length < album_length && loopAudio && !spans.empty())
        placeMusic(track, LoopTrack(spans, album_length, MusicList::kCapacity));
    else if (music_length >= album_length && cutAudio)
        placeMusic(track, CutTrack(spans, album_length));
}

void addClipSound(TrackRec& track, const MediaRec& item)
{
    const auto* clip = static_cast<const VideoParameterRec*>(item.m_Parameter);
    if (item.m_Type != kMediaVideo || !clip || !clip->m_Audio || !clip->m_Audio->m_Use || clip->m_Audio->m_Length <= 0)
        return;
    // A clip whose sound is on but whose file has none (replaced by one filmed without sound) plays silent: its
    // album is still made, and the log says why the clip is not heard.
    if (AudioUtilHasSound(clip->m_File) == S_FALSE) {
        PRINTF("WARNING: the clip %ls has no sound: it plays silent", clip->m_File);
        return;
    }
    const VideoAudioRec& sound = *clip->m_Audio;
    // The shortest limit wins: 30 s of sound in a 10 s item, with the clip trimmed to 5..12 s,
    // plays for 7 s.
    INT64 duration = std::min(sound.m_Length, item.m_Length);
    if (clip->m_MediaStart || clip->m_MediaStop)
        duration = std::min(duration, clip->m_MediaStop - clip->m_MediaStart);
    MusicRec* music = AddItem(track.m_Music);
    if (!music)
        return;
    CopyText(music->m_File, FieldText(clip->m_File));
    // This is the length of the whole sound; the part that is heard is given by the start and stop
    // times below.
    music->m_Length = sound.m_Length;
    music->m_TimeStart = item.m_StartTime;
    music->m_TimeStop = item.m_StartTime + duration;
    music->m_MediaTimeStart = clip->m_MediaStart;
    music->m_Volume = sound.m_Volume;
    if (sound.m_Effects) {
        VolEffectList& ramps = EnsureList(music->m_Effects);
        for (UINT e = 0; e < sound.m_Effects->m_Count; ++e)
            *AddItem(ramps) = *sound.m_Effects->m_Items[e];
    }
}

// The music starts with its item but keeps its own duration: music at 2..9 s on an item starting
// at 40 s plays at 40..47 s, even if the item ends sooner.
void addItemMusic(TrackRec& track, const MediaRec& item)
{
    if (!item.m_Music)
        return;
    MusicRec* music = AddItem(track.m_Music);
    if (!music)
        return;
    CopyRec(*music, *item.m_Music);
    music->m_TimeStart = item.m_StartTime;
    music->m_TimeStop = item.m_StartTime + (item.m_Music->m_TimeStop - item.m_Music->m_TimeStart);
}

} // namespace

HRESULT CreateAudioTracks(MpegRec& mpeg, const WAVEFORMATEX* format, BOOL cutAudio, BOOL loopAudio)
{
    AudioRecPtr tracks(NewRec<AudioRec>());
    if (mpeg.m_Audio && TimeAudio(*mpeg.m_Audio) > 0) {
        CopyRec(*tracks, *mpeg.m_Audio);
        // Only a single music track is fitted. This test has to come before the four extra tracks
        // are added, as they would change the count.
        if (tracks->m_Tracks.m_Count == 1)
            fitMusic(*tracks->m_Tracks.m_Items[0], mpeg.m_Video.m_TotalTime, mpeg.m_Audio->m_Length, cutAudio,
                     loopAudio);
    }
    // Clip sound in T0/T1 and item music in T2/T3 by the item's parity, so neighbours overlap freely.
    TrackRec* extra[4] = {};
    for (TrackRec*& track : extra) {
        track = AddItem(tracks->m_Tracks);
        if (!track)
            return E_OUTOFMEMORY;
    }
    const MediaList& media = mpeg.m_Video.m_Media;
    for (UINT i = 0; i < media.m_Count; ++i) {
        // Item 0 uses extra tracks 0 and 2, item 1 uses 1 and 3, and item 2 returns to 0 and 2.
        addClipSound(*extra[i % 2], *media.m_Items[i]);
        addItemMusic(*extra[2 + i % 2], *media.m_Items[i]);
    }
    if (TimeAudio(*tracks) == 0) {
        PRINTF("No Music .");
        return 1;
    }
    // The record is freed when this function returns, whether or not the loading succeeds.
    return AudioUtilLoadEx(format, tracks.get());
}

HRESULT AddAudioFilesToGraph()
{
    AudioUtilFreeAll();
    const OptionRec& option = maker.m_Type == kAlbumSlide ? maker.m_pSlide->m_Option : maker.m_pMenus->m_Option;
    HRESULT hr = CreateAudioTracks(*maker.m_pMpeg, GetDefaultSampleRate(), option.m_CutAudio, option.m_LoopAudio);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "CreateAudioTracks(maker.m_Mpeg, GetDefaultSampleRate(), maker.m_Option->m_CutAudio, "
                             "maker.m_Option->m_LoopAudio)");
        return hr;
    }
    // FAILED lets 1 through, so silence is caught here, before a bridge is created.
    if (hr == 1)
        return 1;
    ComPtr<IBaseFilter> filter;
    hr = CoCreateInstance(GUID_AudioBridge, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, filter.putVoid());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "CoCreateInstance(GUID_AudioBridge, 0, CLSCTX_INPROC_SERVER, IID_IBaseFilter, "
                             "reinterpret_cast<void**>(&pFilterAudioBridge))");
        return hr;
    }
    ComPtr<IAudioBridge> bridge;
    hr = filter->QueryInterface(IID_IAudioBridge, bridge.putVoid());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "pFilterAudioBridge->QueryInterface(IID_IAudioBridge, (void **)&pAudioBridge)");
        return hr;
    }
    bridge->SetLogCallback(LogMessageV);
    // The same format was given to CreateAudioTracks, so the mixed stream and the bridge agree.
    bridge->SetFormat(GetDefaultSampleRate());
    hr = bridge->SetBridge(g_pAudioComplex);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "pAudioBridge->SetBridge(g_pAudioComplex)");
        return hr;
    }
    g_pAudioComplex->Attach(bridge.get());
    hr = AudioUtilOutputToFilter(kAudioStreamBridge, filter.get(), bridge->GetFilterPin());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(
            hr, "AudioUtilOutputToFilter(AUDIO_STREAM_BRIDGE, pFilterAudioBridge, pAudioBridge->GetFilterPin())");
        return hr;
    }
    return S_OK;
}

void FreeAudioTools()
{
    if (g_pAudioComplex)
        g_pAudioComplex->Reset();
    AudioUtilFreeAll();
}
