#include <outside/common/MediaDecoder.h>

#include <outside/common/FFmpegInternal.h>
#include <platform/base/MediaInterrupt.h>
#include <platform/dshow/VfwErrors.h>

#include <cerrno>

namespace {

// A stream that gives only damaged packets this many times in a row is given up as ended, not read forever.
constexpr int kMaxDamagedInARow = 1000;

const char* kindName(StreamKind kind)
{
    return kind == StreamKind::Video ? "video" : "audio";
}

} // namespace

struct MediaDecoder::State {
    FFmpegInput format;
    FFmpegCodec codec;
    FFmpegFrame frame;
    FFmpegPacket packet;
    int index = -1;
    bool draining = false; // the file is read to its end; the decoder gives out what it holds
};

Result<std::unique_ptr<MediaDecoder>> MediaDecoder::open(const std::string& path, StreamKind kind)
{
    QuietFFmpegLog();
    std::unique_ptr<MediaDecoder> decoder(new MediaDecoder);
    decoder->m_path = path;
    decoder->m_generation = MediaReadGeneration();
    decoder->m_state = std::make_unique<State>();
    State& state = *decoder->m_state;
    state.frame.reset(av_frame_alloc());
    state.packet.reset(av_packet_alloc());
    if (!state.frame || !state.packet)
        return Error("decode", path, "out of memory", AVERROR(ENOMEM));
    TRY_VOID(decoder->openFile());
    const int index =
        BestRealStream(state.format.get(), kind == StreamKind::Video ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO);
    if (index < 0)
        return Error("decode", path, std::string("it has no ") + kindName(kind) + " stream", VFW_E_NOT_FOUND);
    state.index = index;
    for (unsigned i = 0; i < state.format->nb_streams; ++i)
        state.format->streams[i]->discard = static_cast<int>(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    TRY_VOID(decoder->openDecoder(kind));
    return decoder;
}

MediaDecoder::~MediaDecoder() = default;

AVFormatContext* MediaDecoder::format() const
{
    return m_state->format.get();
}

const AVStream* MediaDecoder::stream() const
{
    return m_state->format->streams[m_state->index];
}

AVCodecContext* MediaDecoder::codec() const
{
    return m_state->codec.get();
}

Result<void> MediaDecoder::openFile()
{
    State& state = *m_state;
    state.format.reset();
    // A cancel, the decoder's own or the run's, reaches an open or a read that waits on the file.
    AVIOInterruptCB interrupt{};
    interrupt.callback = [](void* decoder) -> int {
        return static_cast<const MediaDecoder*>(decoder)->interrupted() ? 1 : 0;
    };
    interrupt.opaque = this;
    state.format = TRY(OpenLocalInput(m_path, interrupt));
    AVFormatContext* format = state.format.get();
    int rc = avformat_find_stream_info(format, nullptr);
    if (rc < 0)
        return Error("read the streams of", m_path, FFmpegErrorText(rc), rc);
    // Only the chosen stream is demuxed (once it is chosen, the others are left out).
    for (unsigned i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = static_cast<int>(i) == state.index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    state.draining = false;
    m_readError = 0;
    return {};
}

Result<void> MediaDecoder::openDecoder(StreamKind kind)
{
    State& state = *m_state;
    const AVStream* chosen = stream();
    const AVCodec* decoder = avcodec_find_decoder(chosen->codecpar->codec_id);
    if (!decoder)
        return Error("decode", m_path,
                     std::string("this FFmpeg has no decoder for its ") + avcodec_get_name(chosen->codecpar->codec_id) +
                         " stream",
                     VFW_E_UNSUPPORTED_STREAM);
    state.codec.reset(avcodec_alloc_context3(decoder));
    if (!state.codec)
        return Error("decode", m_path, "out of memory", AVERROR(ENOMEM));
    int rc = avcodec_parameters_to_context(state.codec.get(), chosen->codecpar);
    if (rc < 0)
        return Error("set up the decoder of", m_path, FFmpegErrorText(rc), rc);
    state.codec->pkt_timebase = chosen->time_base;
    // Several clips decode at once: let each video decoder use the cores, sound needs one thread.
    state.codec->thread_count = kind == StreamKind::Video ? 0 : 1;
    rc = avcodec_open2(state.codec.get(), decoder, nullptr);
    if (rc < 0)
        return Error("open the " + std::string(decoder->name) + " decoder for", m_path, FFmpegErrorText(rc), rc);
    return {};
}

Result<AVFrame*> MediaDecoder::next()
{
    State& state = *m_state;
    int damaged_in_a_row = 0;
    while (!interrupted()) {
        int rc = avcodec_receive_frame(state.codec.get(), state.frame.get());
        if (rc == 0)
            return state.frame.get();
        if (rc == AVERROR_EOF)
            return static_cast<AVFrame*>(nullptr);
        if (rc == AVERROR(ENOMEM))
            return Error("decode", m_path, FFmpegErrorText(rc), rc);
        if (rc != AVERROR(EAGAIN)) {
            ++m_damagedPackets;
            if (++damaged_in_a_row > kMaxDamagedInARow)
                return static_cast<AVFrame*>(nullptr);
            continue;
        }
        if (state.draining)
            return static_cast<AVFrame*>(nullptr);
        rc = av_read_frame(state.format.get(), state.packet.get());
        // An interrupted read is no end: once the interruption is over, the stream goes on from here.
        if (rc < 0 && interrupted())
            return static_cast<AVFrame*>(nullptr);
        if (rc < 0) {
            // The end of the file, or a read error that would only repeat: the decoder gives out what it holds.
            if (rc != AVERROR_EOF)
                m_readError = rc;
            state.draining = true;
            avcodec_send_packet(state.codec.get(), nullptr);
            continue;
        }
        if (state.packet->stream_index != state.index) {
            av_packet_unref(state.packet.get());
            continue;
        }
        rc = avcodec_send_packet(state.codec.get(), state.packet.get());
        av_packet_unref(state.packet.get());
        if (rc == AVERROR(ENOMEM))
            return Error("decode", m_path, FFmpegErrorText(rc), rc);
        if (rc < 0 && rc != AVERROR(EAGAIN)) {
            ++m_damagedPackets;
            if (++damaged_in_a_row > kMaxDamagedInARow)
                return static_cast<AVFrame*>(nullptr);
        }
    }
    return static_cast<AVFrame*>(nullptr);
}

bool MediaDecoder::interrupted() const
{
    return m_cancelled || MediaReadsInterrupted(m_generation);
}

bool MediaDecoder::seek(int64_t timestamp)
{
    State& state = *m_state;
    if (avformat_seek_file(state.format.get(), state.index, INT64_MIN, timestamp, timestamp, 0) < 0)
        return false;
    avcodec_flush_buffers(state.codec.get());
    state.draining = false;
    m_readError = 0;
    return true;
}

Result<void> MediaDecoder::rewind()
{
    TRY_VOID(openFile());
    avcodec_flush_buffers(m_state->codec.get());
    return {};
}
