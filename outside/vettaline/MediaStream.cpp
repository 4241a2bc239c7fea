#include <outside/vettaline/MediaStream.h>

#include <outside/common/FFmpegInternal.h>

#include <algorithm>
#include <cstdlib>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

constexpr AVRational kMediaTime = {1, static_cast<int>(UNITS)};
// A stream that gives only damaged packets this many times in a row is given up as ended, not read forever.
constexpr int kMaxDamagedInARow = 1000;
// How far before the target a seek that landed too late tries again, doubling each time.
constexpr REFERENCE_TIME kSeekBackOff = UNITS;
constexpr REFERENCE_TIME kNoStamp = INT64_MIN;

AVMediaType mediaTypeOf(StreamKind kind)
{
    return kind == StreamKind::Video ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO;
}

} // namespace

Result<std::unique_ptr<MediaStream>> MediaStream::open(const std::string& path, StreamKind kind)
{
    QuietFFmpegLog();
    std::unique_ptr<MediaStream> stream(new MediaStream);
    stream->m_path = path;
    stream->m_kind = kind;
    stream->m_packet = av_packet_alloc();
    stream->m_frame = av_frame_alloc();
    stream->m_pending = av_frame_alloc();
    if (!stream->m_packet || !stream->m_frame || !stream->m_pending)
        return Error("decode", path, "out of memory");
    TRY_VOID(stream->openFile());
    TRY_VOID(stream->selectStream());
    TRY_VOID(stream->openDecoder());
    AVFrame* first = TRY(stream->next());
    if (!first)
        return Error("decode", path,
                     "no frame of its " + std::string(kind == StreamKind::Video ? "video" : "audio") +
                         " stream can be decoded",
                     VFW_E_UNSUPPORTED_STREAM);
    stream->m_first = av_frame_clone(first);
    if (!stream->m_first)
        return Error("decode", path, "out of memory");
    return stream;
}

MediaStream::~MediaStream()
{
    av_frame_free(&m_first);
    av_frame_free(&m_pending);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_codec);
    avformat_close_input(&m_format);
}

Error MediaStream::failure(const std::string& operation, int code) const
{
    return Error(operation, m_path, FFmpegErrorText(code), code);
}

Result<void> MediaStream::openFile()
{
    avformat_close_input(&m_format);
    int rc = avformat_open_input(&m_format, m_path.c_str(), nullptr, nullptr);
    if (rc < 0)
        return failure("open", rc);
    rc = avformat_find_stream_info(m_format, nullptr);
    if (rc < 0)
        return failure("read the streams of", rc);
    m_originUs = m_format->start_time != AV_NOPTS_VALUE ? m_format->start_time : 0;
    // Only the chosen stream is demuxed (once it is chosen, the others are left out).
    for (unsigned i = 0; i < m_format->nb_streams; ++i)
        m_format->streams[i]->discard = static_cast<int>(i) == m_index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    return {};
}

Result<void> MediaStream::selectStream()
{
    const AVMediaType type = mediaTypeOf(m_kind);
    const int index = BestRealStream(m_format, type);
    if (index < 0)
        return Error("decode", m_path,
                     std::string("it has no ") + (m_kind == StreamKind::Video ? "video" : "audio") + " stream",
                     VFW_E_NOT_FOUND);
    m_index = index;
    for (unsigned i = 0; i < m_format->nb_streams; ++i)
        m_format->streams[i]->discard = static_cast<int>(i) == m_index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;

    const AVStream* chosen = m_format->streams[m_index];
    m_duration = MediaLengthOf(m_format, chosen);
    AVRational rate = chosen->avg_frame_rate.num > 0 ? chosen->avg_frame_rate : chosen->r_frame_rate;
    if (m_kind == StreamKind::Video && rate.num > 0 && rate.den > 0)
        m_averageFrameTime = av_rescale_q(1, av_inv_q(rate), kMediaTime);
    return {};
}

Result<void> MediaStream::openDecoder()
{
    const AVStream* chosen = m_format->streams[m_index];
    const AVCodec* decoder = avcodec_find_decoder(chosen->codecpar->codec_id);
    if (!decoder)
        return Error("decode", m_path,
                     std::string("this FFmpeg has no decoder for its ") + avcodec_get_name(chosen->codecpar->codec_id) +
                         " stream",
                     VFW_E_UNSUPPORTED_STREAM);
    m_codec = avcodec_alloc_context3(decoder);
    if (!m_codec)
        return Error("decode", m_path, "out of memory");
    int rc = avcodec_parameters_to_context(m_codec, chosen->codecpar);
    if (rc < 0)
        return failure("set up the decoder of", rc);
    m_codec->pkt_timebase = chosen->time_base;
    // Several clips decode at once: let each video decoder use the cores, audio needs one thread.
    m_codec->thread_count = m_kind == StreamKind::Video ? 0 : 1;
    rc = avcodec_open2(m_codec, decoder, nullptr);
    if (rc < 0)
        return Error("open the " + std::string(decoder->name) + " decoder for", m_path, FFmpegErrorText(rc), rc);
    return {};
}

REFERENCE_TIME MediaStream::stampOf(const AVFrame* frame) const
{
    int64_t timestamp = frame->pts != AV_NOPTS_VALUE ? frame->pts : frame->best_effort_timestamp;
    if (timestamp == AV_NOPTS_VALUE)
        return kNoStamp;
    const AVRational base = m_format->streams[m_index]->time_base;
    return av_rescale_q(timestamp, base, kMediaTime) - av_rescale_q(m_originUs, AV_TIME_BASE_Q, kMediaTime);
}

REFERENCE_TIME MediaStream::durationOf(const AVFrame* frame) const
{
    if (m_kind == StreamKind::Audio)
        return frame->sample_rate > 0 ? av_rescale(frame->nb_samples, UNITS, frame->sample_rate) : 0;
    if (frame->pkt_duration > 0)
        return av_rescale_q(frame->pkt_duration, m_format->streams[m_index]->time_base, kMediaTime);
    return m_averageFrameTime;
}

void MediaStream::placeFrame(const AVFrame* frame)
{
    const REFERENCE_TIME stamp = stampOf(frame);
    const REFERENCE_TIME duration = durationOf(frame);
    REFERENCE_TIME start = stamp;
    if (stamp == kNoStamp ||
        (m_following && std::llabs(stamp - m_lastEnd) <= 2 * std::max(duration, m_averageFrameTime)))
        start = m_lastEnd;
    m_currentStart = start;
    m_currentDuration = duration;
    m_lastEnd = start + duration;
    m_following = true;
}

Result<AVFrame*> MediaStream::next()
{
    if (m_hasPending) {
        m_hasPending = false;
        av_frame_unref(m_frame);
        av_frame_move_ref(m_frame, m_pending);
        return m_frame;
    }
    int damaged = 0;
    for (;;) {
        int rc = avcodec_receive_frame(m_codec, m_frame);
        if (rc == 0) {
            placeFrame(m_frame);
            return m_frame;
        }
        if (rc == AVERROR_EOF)
            return static_cast<AVFrame*>(nullptr);
        if (rc != AVERROR(EAGAIN)) {
            if (++damaged > kMaxDamagedInARow)
                return static_cast<AVFrame*>(nullptr);
            continue;
        }
        if (m_draining)
            return static_cast<AVFrame*>(nullptr);
        rc = av_read_frame(m_format, m_packet);
        if (rc < 0) {
            // The end of the file, or a read error that would only repeat: the decoder gives out what it holds.
            m_draining = true;
            avcodec_send_packet(m_codec, nullptr);
            continue;
        }
        if (m_packet->stream_index != m_index) {
            av_packet_unref(m_packet);
            continue;
        }
        rc = avcodec_send_packet(m_codec, m_packet);
        av_packet_unref(m_packet);
        if (rc < 0 && rc != AVERROR(EAGAIN) && ++damaged > kMaxDamagedInARow)
            return static_cast<AVFrame*>(nullptr);
    }
}

Result<void> MediaStream::seek(REFERENCE_TIME target)
{
    av_frame_unref(m_pending);
    m_hasPending = false;
    const AVRational base = m_format->streams[m_index]->time_base;
    const int64_t origin = av_rescale_q(m_originUs, AV_TIME_BASE_Q, base);
    // A demuxer may land after the target (a coarse index, timestamps that jump): then try again from further
    // back, and in the end from the start of the file, which holds the target whatever its first frame's time.
    REFERENCE_TIME back_off = 0;
    for (;;) {
        const REFERENCE_TIME position = std::max<REFERENCE_TIME>(0, target - back_off);
        const int64_t timestamp = av_rescale_q(position, kMediaTime, base) + origin;
        if (avformat_seek_file(m_format, m_index, INT64_MIN, timestamp, timestamp, 0) < 0)
            break;
        avcodec_flush_buffers(m_codec);
        m_draining = false;
        m_following = false;
        m_lastEnd = position;
        AVFrame* first = TRY(next());
        if (!first || position == 0 || m_currentStart <= target) {
            if (first) {
                av_frame_move_ref(m_pending, first);
                m_hasPending = true;
            }
            return {};
        }
        back_off = back_off ? back_off * 2 : kSeekBackOff;
    }
    // The container cannot seek: read it again from the start.
    TRY_VOID(openFile());
    avcodec_flush_buffers(m_codec);
    m_draining = false;
    m_following = false;
    m_lastEnd = 0;
    return {};
}
