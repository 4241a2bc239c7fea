// The loaded sound: every music item of an album's tracks, placed on the album's time line with its volume and
// volume ramps, mixed into one PCM stream of the output format.
//
// The mixer copies what it needs from the records when it is made and keeps no pointer into them. Files are
// checked when it is made (each opened and its first sound decoded) and opened again for streaming when their
// item is reached, so a long album keeps only the files that sound at the moment open.
//
// Gains multiply: item Volume / 100, track Volume / 100, album Volume / 100, and each volume ramp of the three
// levels. A ramp (VolEffectRec) runs linearly from StartVol to StopVol percent between its Start and Stop, timed
// from the start of its owner (an item's TimeStart; the album's start for tracks and the album) and leaves the
// gain alone outside that span. Items sum; the sum is clipped to the output's range.
//
// One thread at a time.
#pragma once

#include <platform/base/Result.h>
#include <platform/dshow/MediaTypes.h>
#include <platform/win32/Types.h>

#include <memory>
#include <string>
#include <vector>

struct AudioRec;
class MusicDecoder;

// The gain of one level (item, track or album) at an output frame.
class TOVARI_EXPORT VolumeShape {
public:
    struct Ramp {
        int64_t start_frame = 0; // absolute output frames
        int64_t stop_frame = 0;
        double start_gain = 1.0;
        double stop_gain = 1.0;
    };

    VolumeShape() = default;
    VolumeShape(double gain, std::vector<Ramp> ramps) : m_gain(gain), m_ramps(std::move(ramps)) {}
    double at(int64_t frame) const;

private:
    double m_gain = 1.0;
    std::vector<Ramp> m_ramps;
};

class TOVARI_EXPORT AudioMixer {
public:
    // E_INVALIDARG-class Error for a format that is not PCM of 1 to 8 channels, 8, 16, 24 or 32 bits, with a
    // consistent block size; an Error naming the file for a music file that cannot be decoded.
    static Result<std::unique_ptr<AudioMixer>> create(const WAVEFORMATEX& format, const AudioRec& tracks);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const WAVEFORMATEX& format() const { return m_format; }
    // The length of the stream: the latest stop of any item, in output sample frames.
    int64_t totalFrames() const { return m_totalFrames; }
    int64_t position() const { return m_position; }

    // Mixes the next `frames` sample frames (at most, fewer at the end) as PCM into `out`, which holds
    // frames x nBlockAlign bytes. Returns the frames written, 0 at the end. A file that fails while streaming
    // is an Error naming it.
    Result<int> read(BYTE* out, int frames);
    // Back to the start of the stream.
    void rewind();

private:
    struct Item;

    AudioMixer() = default;
    Result<void> mixItem(Item& item, int64_t first, int frames);

    WAVEFORMATEX m_format{};
    int m_channels = 0;
    int64_t m_totalFrames = 0;
    int64_t m_position = 0;
    std::vector<Item> m_items;
    std::vector<VolumeShape> m_trackShapes;
    VolumeShape m_albumShape;
    std::vector<float> m_mix;     // one chunk, interleaved
    std::vector<float> m_scratch; // one item's decoded part of the chunk
};
