#include <outside/tunewick/MusicDecoder.h>

#include <outside/common/FFmpegInternal.h>
#include <outside/common/MediaDecoder.h>
#include <outside/common/SoundConverter.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr INT64 kTimeUnitsPerSecond = 10000000;

} // namespace

struct MusicDecoder::State {
    std::unique_ptr<MediaDecoder> decoder;
    std::optional<SoundConverter> converter;
    int converted_channels = 0; // 1 for a mono file, else the output's count
    // Input samples still to drop before the wanted start (a seek lands on a packet before it).
    int64_t skip_input_samples = 0;
    int64_t start_in_stream = AV_NOPTS_VALUE; // the wanted start in the stream's time base
    bool drained = false;
    // Converted frames waiting for read(), interleaved by converted_channels.
    std::vector<uint8_t> pending;
    size_t pending_offset = 0; // in bytes

    size_t frameBytes() const { return size_t(converted_channels) * sizeof(float); }
    size_t pendingFrames() const { return (pending.size() - pending_offset) / frameBytes(); }
};

Result<std::unique_ptr<MusicDecoder>> MusicDecoder::open(const std::string& path, int rate, int channels,
                                                         INT64 start_time)
{
    std::unique_ptr<MusicDecoder> decoder(new MusicDecoder);
    decoder->m_path = path;
    decoder->m_channels = channels;
    decoder->m_state = std::make_unique<State>();
    State& state = *decoder->m_state;
    state.decoder = TRY(MediaDecoder::open(path, StreamKind::Audio));
    const AVCodecContext& codec = *state.decoder->codec();
    // Mono is converted as mono and copied into every channel, so it plays at its own level on each side
    // instead of the 3 dB lower level of a rematrixed centre channel.
    state.converted_channels = codec.ch_layout.nb_channels == 1 ? 1 : channels;
    state.converter.emplace(AV_SAMPLE_FMT_FLT, rate, state.converted_channels, path);

    if (start_time > 0) {
        const AVStream* stream = state.decoder->stream();
        const AVRational time_units{1, int(kTimeUnitsPerSecond)};
        int64_t target = av_rescale_q(start_time, time_units, stream->time_base);
        if (stream->start_time != AV_NOPTS_VALUE)
            target += stream->start_time;
        state.start_in_stream = target;
        // A failed seek (a file that cannot seek) decodes from the start and drops up to the wanted point.
        if (!state.decoder->seek(target))
            state.skip_input_samples = av_rescale(start_time, codec.sample_rate, kTimeUnitsPerSecond);
    }

    TRY_VOID(decoder->fill());
    if (state.pendingFrames() == 0 && state.decoder->damagedPackets() > 0)
        return Error("decode", path, "the sound data is damaged", AVERROR_INVALIDDATA);
    if (state.pendingFrames() == 0 && start_time <= 0)
        return Error("decode", path, "the file holds no sound", AVERROR_INVALIDDATA);
    return decoder;
}

MusicDecoder::~MusicDecoder() = default;

Result<void> MusicDecoder::fill()
{
    State& state = *m_state;
    while (state.pendingFrames() == 0 && !state.drained) {
        if (state.pending_offset > 0) {
            state.pending.clear();
            state.pending_offset = 0;
        }
        AVFrame* frame = TRY(state.decoder->next());
        if (!frame) {
            // Interrupted, not ended: once the interruption is over, the music goes on.
            if (state.decoder->interrupted())
                return {};
            if (state.decoder->readError() != 0)
                return Error("read the music file", m_path, FFmpegErrorText(state.decoder->readError()),
                             state.decoder->readError());
            TRY_VOID(state.converter->drain(state.pending));
            state.drained = true;
            continue;
        }
        int skip = 0;
        if (state.start_in_stream != AV_NOPTS_VALUE && frame->best_effort_timestamp != AV_NOPTS_VALUE) {
            // After a seek the first frames may begin before the wanted point: drop what lies before it.
            const int64_t before = av_rescale_q(state.start_in_stream - frame->best_effort_timestamp,
                                                state.decoder->stream()->time_base, AVRational{1, frame->sample_rate});
            skip = int(std::clamp<int64_t>(before, 0, frame->nb_samples));
            if (skip < frame->nb_samples)
                state.start_in_stream = AV_NOPTS_VALUE;
        } else if (state.skip_input_samples > 0) {
            skip = int(std::min<int64_t>(state.skip_input_samples, frame->nb_samples));
            state.skip_input_samples -= skip;
        }
        if (skip < frame->nb_samples)
            TRY_VOID(state.converter->convert(*frame, skip, state.pending));
    }
    return {};
}

Result<int> MusicDecoder::read(float* out, int frames)
{
    State& state = *m_state;
    int written = 0;
    while (written < frames) {
        TRY_VOID(fill());
        const size_t available = state.pendingFrames();
        if (available == 0)
            break;
        const int take = int(std::min<size_t>(available, size_t(frames - written)));
        const float* from = reinterpret_cast<const float*>(state.pending.data() + state.pending_offset);
        float* to = out + size_t(written) * size_t(m_channels);
        if (state.converted_channels == m_channels) {
            std::memcpy(to, from, size_t(take) * size_t(m_channels) * sizeof(float));
        } else {
            for (int i = 0; i < take; ++i)
                std::fill_n(to + size_t(i) * size_t(m_channels), m_channels, from[i]);
        }
        state.pending_offset += size_t(take) * state.frameBytes();
        written += take;
    }
    return written;
}
