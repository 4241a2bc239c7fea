// Music files for the tests, made by the ffmpeg program into a test's temporary folder, and album records
// holding them.
#pragma once

#include <outside/tunewick/AudioRecords.h>
#include <platform/dshow/MediaTypes.h>

#include <memory>
#include <string>
#include <vector>

constexpr INT64 kSecond = 10000000;

// Runs ffmpeg with a lavfi source `source` ("sine=frequency=440:sample_rate=48000:duration=1") and the
// encoder arguments `codec` into `path`; false when ffmpeg fails (an encoder this build lacks).
bool MakeMusic(const std::string& path, const std::string& source, const std::string& codec);

// PCM of the given shape.
WAVEFORMATEX PcmFormat(int rate, int channels, int bits);

// An AudioRec with its tracks, items and volume ramps, owned by this object.
class TestAlbum {
public:
    TestAlbum();
    AudioRec& record() { return m_audio; }
    TrackRec& addTrack(int volume = 100);
    MusicRec& addMusic(TrackRec& track, const std::string& path, INT64 start, INT64 stop, INT64 media_start = 0,
                       int volume = 100);
    // Adds a ramp to a list, making the list when there is none.
    void addRamp(VolEffectList*& list, int start_volume, int stop_volume, INT64 start, INT64 stop);

private:
    AudioRec m_audio{};
    std::vector<std::unique_ptr<TrackRec>> m_tracks;
    std::vector<std::unique_ptr<MusicRec>> m_music;
    std::vector<std::unique_ptr<VolEffectList>> m_lists;
    std::vector<std::unique_ptr<VolEffectRec>> m_effects;
};
