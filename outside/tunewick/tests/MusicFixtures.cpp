/*
 * Builds the inputs of the audio tests: encoded files from a shell run of ffmpeg, PCM formats, and
 * album records linked by raw pointers. TestAlbum owns the records through vectors of unique_ptr,
 * whose targets stay put as the vectors grow, and enters their addresses in the parent's item
 * list. Tracks therefore come before the music placed on them, and the album must outlive the use
 * of its record().
 */
#include "MusicFixtures.h"

#include <platform/win32/Text.h>

#include <cstdlib>

bool MakeMusic(const std::string& path, const std::string& source, const std::string& codec)
{
    const std::string command =
        "ffmpeg -nostdin -v error -y -f lavfi -i '" + source + "' " + codec + " '" + path + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

WAVEFORMATEX PcmFormat(int rate, int channels, int bits)
{
    WAVEFORMATEX format{};
    format.wFormatTag = 1;
    format.nChannels = WORD(channels);
    format.nSamplesPerSec = DWORD(rate);
    format.wBitsPerSample = WORD(bits);
    // Bytes of one frame: 2 channels of 16 bits give 4, so 48000 Hz comes to 192000 bytes a second
    // below.
    format.nBlockAlign = WORD(channels * bits / 8);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    return format;
}

TestAlbum::TestAlbum()
{
    m_audio.m_Volume = 100;
}

TrackRec& TestAlbum::addTrack(int volume)
{
    m_tracks.push_back(std::make_unique<TrackRec>());
    TrackRec& track = *m_tracks.back();
    track.m_Volume = volume;
    m_audio.m_Tracks.m_Items[m_audio.m_Tracks.m_Count++] = &track;
    return track;
}

MusicRec& TestAlbum::addMusic(TrackRec& track, const std::string& path, INT64 start, INT64 stop, INT64 media_start,
                              int volume)
{
    m_music.push_back(std::make_unique<MusicRec>());
    MusicRec& music = *m_music.back();
    const std::u16string file = ToUtf16(path);
    // Stops one unit short of the array and writes no terminator; the zeroed record from
    // make_unique supplies it.
    file.copy(music.m_File, std::size(music.m_File) - 1);
    music.m_TimeStart = start;
    music.m_TimeStop = stop;
    music.m_MediaTimeStart = media_start;
    music.m_Volume = volume;
    track.m_Music.m_Items[track.m_Music.m_Count++] = &music;
    return music;
}

void TestAlbum::addRamp(VolEffectList*& list, int start_volume, int stop_volume, INT64 start, INT64 stop)
{
    // The caller's pointer is set here, so later ramps added through it join the same list.
    if (!list) {
        m_lists.push_back(std::make_unique<VolEffectList>());
        list = m_lists.back().get();
    }
    m_effects.push_back(std::make_unique<VolEffectRec>(VolEffectRec{start_volume, stop_volume, start, stop}));
    list->m_Items[list->m_Count++] = m_effects.back().get();
}
