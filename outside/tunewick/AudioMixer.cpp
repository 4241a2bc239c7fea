#include <outside/tunewick/AudioMixer.h>

#include <outside/tunewick/MusicDecoder.h>

#include <outside/tunewick/AudioRecords.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace {

constexpr int64_t kTimeUnitsPerSecond = 10000000;

// Album time (100 ns units) to output frames, rounded down.
int64_t toFrames(INT64 time, int rate)
{
    const __int128 frames = __int128(time) * rate / kTimeUnitsPerSecond;
    return int64_t(frames);
}

std::string fileOf(const MusicRec& music)
{
    const size_t length = std::find(std::begin(music.m_File), std::end(music.m_File), u'\0') - music.m_File;
    return ToUtf8(std::u16string(music.m_File, length));
}

std::vector<VolumeShape::Ramp> rampsOf(const VolEffectList* effects, int64_t origin_frame, int rate)
{
    std::vector<VolumeShape::Ramp> ramps;
    if (!effects)
        return ramps;
    const UINT count = std::min(effects->m_Count, VolEffectList::kCapacity);
    for (UINT i = 0; i < count; ++i) {
        const VolEffectRec* effect = effects->m_Items[i];
        if (!effect || effect->m_Stop <= effect->m_Start)
            continue;
        ramps.push_back({origin_frame + toFrames(effect->m_Start, rate), origin_frame + toFrames(effect->m_Stop, rate),
                         effect->m_StartVol / 100.0, effect->m_StopVol / 100.0});
    }
    return ramps;
}

Result<void> checkFormat(const WAVEFORMATEX& format)
{
    const int bits = format.wBitsPerSample;
    const bool known_bits = bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (format.wFormatTag != 1 || format.nChannels < 1 || format.nChannels > 8 || format.nSamplesPerSec < 1000 ||
        format.nSamplesPerSec > 384000 || !known_bits || format.nBlockAlign != format.nChannels * bits / 8) {
        return Error("use the output format",
                     "PCM " + std::to_string(format.nChannels) + " x " + std::to_string(bits) + " bits at " +
                         std::to_string(format.nSamplesPerSec) + " Hz",
                     "only PCM of 1 to 8 channels with 8, 16, 24 or 32 bits is produced");
    }
    return {};
}

// Half away from zero, as std::lround rounds, without a call per sample. `scaled` is a float sample times a power
// of two, so it has at most 24 significant bits and |scaled| + 0.5 is exact wherever the half can decide.
long long roundHalfAway(double scaled)
{
    const auto magnitude = static_cast<long long>(std::fabs(scaled) + 0.5);
    return scaled < 0 ? -magnitude : magnitude;
}

// One float sample into the output's PCM, clipped; little-endian as the format has it.
void putSample(BYTE* to, int bits, float value)
{
    const double v = std::clamp<double>(value, -1.0, 1.0);
    switch (bits) {
    case 8: {
        const long long s = std::clamp<long long>(roundHalfAway(v * 128.0), -128, 127);
        to[0] = BYTE(s + 128);
        return;
    }
    case 16: {
        const int16_t s = int16_t(std::clamp<long long>(roundHalfAway(v * 32768.0), -32768, 32767));
        std::memcpy(to, &s, 2);
        return;
    }
    case 24: {
        const int32_t s = int32_t(std::clamp<long long>(roundHalfAway(v * 8388608.0), -8388608, 8388607));
        to[0] = BYTE(s);
        to[1] = BYTE(s >> 8);
        to[2] = BYTE(s >> 16);
        return;
    }
    default: {
        const int32_t s = int32_t(std::clamp<long long>(roundHalfAway(v * 2147483648.0), INT32_MIN, INT32_MAX));
        std::memcpy(to, &s, 4);
        return;
    }
    }
}

} // namespace

double VolumeShape::at(int64_t frame) const
{
    double gain = m_gain;
    for (const Ramp& ramp : m_ramps) {
        if (frame < ramp.start_frame || frame >= ramp.stop_frame)
            continue;
        const double t = double(frame - ramp.start_frame) / double(ramp.stop_frame - ramp.start_frame);
        gain *= ramp.start_gain + (ramp.stop_gain - ramp.start_gain) * t;
    }
    return gain;
}

struct AudioMixer::Item {
    std::string path;
    INT64 media_start = 0;
    int64_t start_frame = 0;
    int64_t stop_frame = 0;
    size_t track = 0;
    VolumeShape shape;
    std::unique_ptr<MusicDecoder> decoder;
    bool decoder_unread = false; // the decoder the load opened to check the file, still at the item's start
    bool file_ended = false;     // the file ran out before the item's stop: silence from there
};

Result<std::unique_ptr<AudioMixer>> AudioMixer::create(const WAVEFORMATEX& format, const AudioRec& tracks)
{
    TRY_VOID(checkFormat(format));
    std::unique_ptr<AudioMixer> mixer(new AudioMixer);
    mixer->m_format = format;
    mixer->m_format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    mixer->m_format.cbSize = 0;
    mixer->m_channels = format.nChannels;
    const int rate = int(format.nSamplesPerSec);

    mixer->m_albumShape = VolumeShape(tracks.m_Volume / 100.0, rampsOf(tracks.m_Effects, 0, rate));
    const UINT track_count = std::min(tracks.m_Tracks.m_Count, TrackList::kCapacity);
    std::set<std::string> checked;
    for (UINT t = 0; t < track_count; ++t) {
        const TrackRec* track = tracks.m_Tracks.m_Items[t];
        if (!track)
            continue;
        const size_t track_index = mixer->m_trackShapes.size();
        mixer->m_trackShapes.emplace_back(track->m_Volume / 100.0, rampsOf(track->m_Effects, 0, rate));
        const UINT music_count = std::min(track->m_Music.m_Count, MusicList::kCapacity);
        for (UINT m = 0; m < music_count; ++m) {
            const MusicRec* music = track->m_Music.m_Items[m];
            if (!music)
                continue;
            Item item;
            item.path = fileOf(*music);
            item.media_start = std::max<INT64>(0, music->m_MediaTimeStart);
            item.start_frame = toFrames(music->m_TimeStart, rate);
            item.stop_frame = toFrames(music->m_TimeStop, rate);
            item.track = track_index;
            if (item.start_frame < 0 || item.stop_frame <= item.start_frame)
                continue; // no place on the time line: nothing to hear
            if (item.path.empty())
                return Error("load music", "track " + std::to_string(t + 1) + ", item " + std::to_string(m + 1),
                             "the item names no file");
            item.shape = VolumeShape(music->m_Volume / 100.0, rampsOf(music->m_Effects, item.start_frame, rate));
            // A file that fails must fail the load, not a stream that is already running; each file is
            // checked once, however often a looped track repeats it.
            if (checked.insert(item.path).second) {
                std::unique_ptr<MusicDecoder> opened = TRY(MusicDecoder::open(item.path, rate, mixer->m_channels, 0));
                // An item that plays its file from the start as the stream starts keeps that decoder: its first
                // read would open the file again, on the streaming thread, while the first frames are made.
                if (item.start_frame == 0 && item.media_start == 0) {
                    item.decoder = std::move(opened);
                    item.decoder_unread = true;
                }
            }
            mixer->m_totalFrames = std::max(mixer->m_totalFrames, item.stop_frame);
            mixer->m_items.push_back(std::move(item));
        }
    }
    std::sort(mixer->m_items.begin(), mixer->m_items.end(),
              [](const Item& a, const Item& b) { return a.start_frame < b.start_frame; });
    return mixer;
}

AudioMixer::~AudioMixer() = default;

void AudioMixer::rewind()
{
    m_position = 0;
    for (Item& item : m_items) {
        if (!item.decoder_unread)
            item.decoder.reset();
        item.file_ended = false;
    }
}

Result<void> AudioMixer::mixItem(Item& item, int64_t first, int frames)
{
    // The item's part of the chunk [first, first + frames).
    const int64_t from = std::max(first, item.start_frame);
    const int64_t to = std::min(first + frames, item.stop_frame);
    if (from >= to)
        return {};
    if (!item.decoder && !item.file_ended) {
        // Started late (a rewind lands only on 0, so this is the item's own start, or a chunk that begins
        // inside it after an earlier failure): decode from the matching point of the file.
        const INT64 skipped = (from - item.start_frame) * kTimeUnitsPerSecond / int64_t(m_format.nSamplesPerSec);
        item.decoder =
            TRY(MusicDecoder::open(item.path, int(m_format.nSamplesPerSec), m_channels, item.media_start + skipped));
    }
    const int count = int(to - from);
    int decoded = 0;
    if (item.decoder) {
        item.decoder_unread = false;
        decoded = TRY(item.decoder->read(m_scratch.data(), count));
        if (decoded < count) {
            item.file_ended = true;
            item.decoder.reset();
        }
    }
    const VolumeShape& track = m_trackShapes[item.track];
    float* mix = m_mix.data() + size_t(from - first) * size_t(m_channels);
    for (int i = 0; i < decoded; ++i) {
        const int64_t frame = from + i;
        const float gain = float(item.shape.at(frame) * track.at(frame));
        for (int c = 0; c < m_channels; ++c)
            mix[size_t(i) * size_t(m_channels) + size_t(c)] +=
                m_scratch[size_t(i) * size_t(m_channels) + size_t(c)] * gain;
    }
    if (to >= item.stop_frame)
        item.decoder.reset();
    return {};
}

Result<int> AudioMixer::read(BYTE* out, int frames)
{
    const int count = int(std::clamp<int64_t>(m_totalFrames - m_position, 0, frames));
    if (count == 0)
        return 0;
    m_mix.assign(size_t(count) * size_t(m_channels), 0.0f);
    m_scratch.resize(m_mix.size());
    const int64_t first = m_position;
    for (Item& item : m_items) {
        if (item.start_frame >= first + count)
            break;
        if (item.stop_frame > first)
            TRY_VOID(mixItem(item, first, count));
    }
    const int bits = m_format.wBitsPerSample;
    const int bytes = bits / 8;
    for (int i = 0; i < count; ++i) {
        const float album = float(m_albumShape.at(first + i));
        for (int c = 0; c < m_channels; ++c) {
            const size_t index = size_t(i) * size_t(m_channels) + size_t(c);
            putSample(out + index * size_t(bytes), bits, m_mix[index] * album);
        }
    }
    m_position += count;
    return count;
}
