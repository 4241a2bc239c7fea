#include <outside/tunewick/MusicDecoder.h>

#include <outside/common/FFmpegInternal.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr INT64 kTimeUnitsPerSecond = 10000000;

} // namespace

struct MusicDecoder::State {
    FFmpegInput input;
    FFmpegCodec codec;
    FFmpegResampler resampler;
    FFmpegFrame frame;
    FFmpegPacket packet;
    int stream_index = -1;
    int rate = 0;
    int converted_channels = 0; // 1 for a mono file, else the output's count
    // Input samples still to drop before the wanted start (a seek lands on a packet before it).
    int64_t skip_input_samples = 0;
    int64_t start_in_stream = AV_NOPTS_VALUE; // the wanted start in the stream's time base
    bool input_ended = false;
    bool decoder_drained = false;
    bool resampler_drained = false;
    int damaged_packets = 0;
    // Converted frames waiting for read(), interleaved by converted_channels.
    std::vector<float> pending;
    size_t pending_offset = 0; // in floats

    size_t pendingFrames() const { return (pending.size() - pending_offset) / size_t(converted_channels); }
};

Result<std::unique_ptr<MusicDecoder>> MusicDecoder::open(const std::string& path, int rate, int channels,
                                                         INT64 start_time)
{
    // The libraries' own chatter (damaged frames, guessed formats) stays out of the program's output.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });

    std::unique_ptr<MusicDecoder> decoder(new MusicDecoder);
    decoder->m_path = path;
    decoder->m_channels = channels;
    decoder->m_state = std::make_unique<State>();
    State& state = *decoder->m_state;
    state.rate = rate;

    AVFormatContext* input = nullptr;
    int rc = avformat_open_input(&input, path.c_str(), nullptr, nullptr);
    if (rc < 0)
        return Error("open the music file", path, FFmpegErrorText(rc), rc);
    state.input.reset(input);
    rc = avformat_find_stream_info(input, nullptr);
    if (rc < 0)
        return Error("read the music file", path, FFmpegErrorText(rc), rc);
    const AVCodec* codec = nullptr;
    rc = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (rc < 0)
        return Error("find sound in", path, rc == AVERROR_DECODER_NOT_FOUND ? "no decoder for its sound" : "no sound",
                     rc);
    state.stream_index = rc;
    AVStream* stream = input->streams[state.stream_index];
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        if (int(i) != state.stream_index)
            input->streams[i]->discard = AVDISCARD_ALL;
    }

    state.codec.reset(avcodec_alloc_context3(codec));
    state.frame.reset(av_frame_alloc());
    state.packet.reset(av_packet_alloc());
    if (!state.codec || !state.frame || !state.packet)
        return Error("decode", path, "out of memory", AVERROR(ENOMEM));
    rc = avcodec_parameters_to_context(state.codec.get(), stream->codecpar);
    if (rc >= 0)
        rc = avcodec_open2(state.codec.get(), codec, nullptr);
    if (rc < 0)
        return Error("open the " + std::string(codec->name) + " decoder for", path, FFmpegErrorText(rc), rc);

    AVChannelLayout in_layout{};
    if (state.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || state.codec->ch_layout.nb_channels <= 0)
        av_channel_layout_default(&in_layout, std::max(1, state.codec->ch_layout.nb_channels));
    else
        av_channel_layout_copy(&in_layout, &state.codec->ch_layout);
    // Mono is converted as mono and copied into every channel, so it plays at its own level on each side
    // instead of the 3 dB lower level of a rematrixed centre channel.
    state.converted_channels = in_layout.nb_channels == 1 ? 1 : channels;
    AVChannelLayout out_layout{};
    av_channel_layout_default(&out_layout, state.converted_channels);
    SwrContext* resampler = nullptr;
    rc = swr_alloc_set_opts2(&resampler, &out_layout, AV_SAMPLE_FMT_FLT, rate, &in_layout, state.codec->sample_fmt,
                             state.codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in_layout);
    av_channel_layout_uninit(&out_layout);
    if (rc >= 0)
        rc = swr_init(resampler);
    state.resampler.reset(resampler);
    if (rc < 0)
        return Error("convert the sound of", path, FFmpegErrorText(rc), rc);

    if (start_time > 0) {
        const AVRational time_units{1, int(kTimeUnitsPerSecond)};
        int64_t target = av_rescale_q(start_time, time_units, stream->time_base);
        if (stream->start_time != AV_NOPTS_VALUE)
            target += stream->start_time;
        state.start_in_stream = target;
        // A failed seek (a file that cannot seek) decodes from the start and drops up to the wanted point.
        if (av_seek_frame(input, state.stream_index, target, AVSEEK_FLAG_BACKWARD) >= 0)
            avcodec_flush_buffers(state.codec.get());
        else
            state.skip_input_samples = av_rescale(start_time, state.codec->sample_rate, kTimeUnitsPerSecond);
    }

    TRY_VOID(decoder->fill());
    if (state.pendingFrames() == 0 && state.damaged_packets > 0)
        return Error("decode", path, "the sound data is damaged", AVERROR_INVALIDDATA);
    if (state.pendingFrames() == 0 && start_time <= 0)
        return Error("decode", path, "the file holds no sound", AVERROR_INVALIDDATA);
    return decoder;
}

MusicDecoder::~MusicDecoder() = default;

Result<void> MusicDecoder::fill()
{
    State& state = *m_state;
    while (state.pendingFrames() == 0 && !state.resampler_drained) {
        if (state.pending_offset > 0) {
            state.pending.clear();
            state.pending_offset = 0;
        }
        int rc = state.decoder_drained ? AVERROR_EOF : avcodec_receive_frame(state.codec.get(), state.frame.get());
        if (rc == AVERROR(EAGAIN)) {
            if (state.input_ended) {
                avcodec_send_packet(state.codec.get(), nullptr);
                continue;
            }
            rc = av_read_frame(state.input.get(), state.packet.get());
            if (rc == AVERROR_EOF) {
                state.input_ended = true;
                avcodec_send_packet(state.codec.get(), nullptr);
                continue;
            }
            if (rc < 0)
                return Error("read the music file", m_path, FFmpegErrorText(rc), rc);
            if (state.packet->stream_index == state.stream_index) {
                rc = avcodec_send_packet(state.codec.get(), state.packet.get());
                if (rc == AVERROR_INVALIDDATA)
                    ++state.damaged_packets;
                else if (rc < 0 && rc != AVERROR(EAGAIN))
                    return Error("decode", m_path, FFmpegErrorText(rc), rc);
            }
            av_packet_unref(state.packet.get());
            continue;
        }
        if (rc == AVERROR_INVALIDDATA) {
            ++state.damaged_packets;
            continue;
        }
        const bool drain = rc == AVERROR_EOF;
        if (drain)
            state.decoder_drained = true;
        else if (rc < 0)
            return Error("decode", m_path, FFmpegErrorText(rc), rc);

        const uint8_t** in_data = nullptr;
        int in_samples = 0;
        if (!drain) {
            AVFrame& frame = *state.frame;
            int skip = 0;
            if (state.start_in_stream != AV_NOPTS_VALUE && frame.best_effort_timestamp != AV_NOPTS_VALUE) {
                // After a seek the first frames may begin before the wanted point: drop what lies before it.
                const AVStream* stream = state.input->streams[state.stream_index];
                const int64_t before = av_rescale_q(state.start_in_stream - frame.best_effort_timestamp,
                                                    stream->time_base, AVRational{1, frame.sample_rate});
                skip = int(std::clamp<int64_t>(before, 0, frame.nb_samples));
                if (skip < frame.nb_samples)
                    state.start_in_stream = AV_NOPTS_VALUE;
            } else if (state.skip_input_samples > 0) {
                skip = int(std::min<int64_t>(state.skip_input_samples, frame.nb_samples));
                state.skip_input_samples -= skip;
            }
            if (skip >= frame.nb_samples) {
                av_frame_unref(&frame);
                continue;
            }
            if (skip > 0) {
                // Planar formats keep one plane per channel; packed ones one plane for all.
                const int bytes = av_get_bytes_per_sample(AVSampleFormat(frame.format));
                const bool planar = av_sample_fmt_is_planar(AVSampleFormat(frame.format));
                const int step = planar ? bytes : bytes * frame.ch_layout.nb_channels;
                const int planes = planar ? frame.ch_layout.nb_channels : 1;
                for (int plane = 0; plane < planes; ++plane)
                    frame.extended_data[plane] += ptrdiff_t(skip) * step;
            }
            in_data = const_cast<const uint8_t**>(frame.extended_data);
            in_samples = frame.nb_samples - skip;
        }
        const int capacity = swr_get_out_samples(state.resampler.get(), in_samples);
        if (capacity < 0)
            return Error("convert the sound of", m_path, FFmpegErrorText(capacity), capacity);
        state.pending.resize(size_t(capacity) * size_t(state.converted_channels));
        uint8_t* out_data = reinterpret_cast<uint8_t*>(state.pending.data());
        const int converted = swr_convert(state.resampler.get(), &out_data, capacity, in_data, in_samples);
        if (!drain)
            av_frame_unref(state.frame.get());
        if (converted < 0)
            return Error("convert the sound of", m_path, FFmpegErrorText(converted), converted);
        state.pending.resize(size_t(converted) * size_t(state.converted_channels));
        if (drain && converted == 0)
            state.resampler_drained = true;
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
        const float* from = state.pending.data() + state.pending_offset;
        float* to = out + size_t(written) * size_t(m_channels);
        if (state.converted_channels == m_channels) {
            std::memcpy(to, from, size_t(take) * size_t(m_channels) * sizeof(float));
        } else {
            for (int i = 0; i < take; ++i)
                std::fill_n(to + size_t(i) * size_t(m_channels), m_channels, from[i]);
        }
        state.pending_offset += size_t(take) * size_t(state.converted_channels);
        written += take;
    }
    return written;
}
