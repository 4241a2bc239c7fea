/*
 * Decodes one stream of a file and gives each frame a start and a duration in media time. open
 * uses up the first frame to prove that the stream decodes, so a reader that wants everything from
 * the beginning seeks first, as the pin's worker does on each run. seek decodes a frame to see
 * where it landed and holds it back, and next hands that one out before decoding more. Timing runs
 * from frame to frame through m_lastEnd, which seek resets.
 */
#include <outside/vettaline/MediaStream.h>

#include <outside/common/FFmpegInternal.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

constexpr AVRational kMediaTime = {1, static_cast<int>(UNITS)};
// How far before the target a seek that landed too late tries again, doubling each time.
constexpr REFERENCE_TIME kSeekBackOff = UNITS;
constexpr REFERENCE_TIME kNoStamp = INT64_MIN;

} // namespace

struct MediaStream::Frames {
    // A reference of its own, so the picture size can still be read after the decoder has moved
    // on.
    FFmpegFrame first;
    FFmpegFrame pending; // a frame seek() decoded, handed out by the next call to next()
    FFmpegFrame handed;  // the pending frame once handed out
};

MediaStream::MediaStream() = default;

Result<std::unique_ptr<MediaStream>> MediaStream::open(const std::string& path, StreamKind kind)
{
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<MediaStream> stream(new MediaStream);
    stream->m_path = path;
    stream->m_kind = kind;
    stream->m_frames = std::make_unique<Frames>();
    Frames& frames = *stream->m_frames;
    frames.pending.reset(av_frame_alloc());
    frames.handed.reset(av_frame_alloc());
    if (!frames.pending || !frames.handed)
        return Error("decode", path, "out of memory", AVERROR(ENOMEM));
    stream->m_decoder = TRY(MediaDecoder::open(path, kind));
    const AVFormatContext* format = stream->m_decoder->format();
    const AVStream* chosen = stream->m_decoder->stream();
    stream->m_originUs = format->start_time != AV_NOPTS_VALUE ? format->start_time : 0;
    stream->m_duration = MediaLengthOf(format, chosen);
    AVRational rate = chosen->avg_frame_rate.num > 0 ? chosen->avg_frame_rate : chosen->r_frame_rate;
    // The inverted rate is a time base whose single tick is one frame: 25/1 becomes 1/25, which
    // rescales to 400000.
    if (kind == StreamKind::Video && rate.num > 0 && rate.den > 0)
        stream->m_averageFrameTime = av_rescale_q(1, av_inv_q(rate), kMediaTime);

    // Comes after the origin and the frame time are set, because placing the frame uses both.
    AVFrame* first = TRY(stream->next());
    if (!first)
        return Error("decode", path,
                     "no frame of its " + std::string(kind == StreamKind::Video ? "video" : "audio") +
                         " stream can be decoded",
                     VFW_E_UNSUPPORTED_STREAM);
    frames.first.reset(av_frame_clone(first));
    if (!frames.first)
        return Error("decode", path, "out of memory", AVERROR(ENOMEM));
    return stream;
}

MediaStream::~MediaStream() = default;

const AVFrame* MediaStream::firstFrame() const
{
    return m_frames->first.get();
}

REFERENCE_TIME MediaStream::stampOf(const AVFrame* frame) const
{
    int64_t timestamp = frame->pts != AV_NOPTS_VALUE ? frame->pts : frame->best_effort_timestamp;
    if (timestamp == AV_NOPTS_VALUE)
        return kNoStamp;
    const AVRational base = m_decoder->stream()->time_base;
    // With a start time of 1400000 microseconds, a timestamp of 129600 in a 1/90000 base is
    // 14400000 - 14000000 = 400000.
    return av_rescale_q(timestamp, base, kMediaTime) - av_rescale_q(m_originUs, AV_TIME_BASE_Q, kMediaTime);
}

REFERENCE_TIME MediaStream::durationOf(const AVFrame* frame) const
{
    // Audio length follows from the sample count: 1024 samples at 48000 Hz last 213333.
    if (m_kind == StreamKind::Audio)
        return frame->sample_rate > 0 ? av_rescale(frame->nb_samples, UNITS, frame->sample_rate) : 0;
    if (frame->pkt_duration > 0)
        return av_rescale_q(frame->pkt_duration, m_decoder->stream()->time_base, kMediaTime);
    return m_averageFrameTime;
}

void MediaStream::placeFrame(const AVFrame* frame)
{
    const REFERENCE_TIME stamp = stampOf(frame);
    const REFERENCE_TIME duration = durationOf(frame);
    REFERENCE_TIME start = stamp;
    // kNoStamp is tested first, so it never enters the subtraction. With a frame time of 400000
    // and the last end at 2000000, a stamp of 2700000 is within 800000 and the frame is placed at
    // 2000000; a stamp of 3000000 is taken as it is. The first frame after a seek keeps its own
    // stamp.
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
    // This frame was timed when seek decoded it; placing it again would move it on by its own
    // length.
    if (m_hasPending) {
        m_hasPending = false;
        av_frame_unref(m_frames->handed.get());
        av_frame_move_ref(m_frames->handed.get(), m_frames->pending.get());
        return m_frames->handed.get();
    }
    AVFrame* frame = TRY(m_decoder->next());
    if (frame)
        placeFrame(frame);
    return frame;
}

Result<void> MediaStream::seek(REFERENCE_TIME target)
{
    av_frame_unref(m_frames->pending.get());
    m_hasPending = false;
    const AVRational base = m_decoder->stream()->time_base;
    const int64_t origin = av_rescale_q(m_originUs, AV_TIME_BASE_Q, base);
    // A demuxer may land after the target (a coarse index, timestamps that jump): then try again from further
    // back, and in the end from the start of the file, which holds the target whatever its first frame's time.
    REFERENCE_TIME back_off = 0;
    for (;;) {
        // For a target of 5 seconds the tries are at 5, 4, 3, 1 and 0 seconds. Position 0 is
        // accepted wherever it lands, which ends the loop.
        const REFERENCE_TIME position = std::max<REFERENCE_TIME>(0, target - back_off);
        const int64_t timestamp = av_rescale_q(position, kMediaTime, base) + origin;
        if (!m_decoder->seek(timestamp))
            break;
        m_following = false;
        // A first frame without a stamp is taken to start at the position asked for.
        m_lastEnd = position;
        AVFrame* first = TRY(next());
        // No frame means the stream ended or was cancelled; that is no error here, and nothing is
        // held back.
        if (!first || position == 0 || m_currentStart <= target) {
            if (first) {
                av_frame_move_ref(m_frames->pending.get(), first);
                m_hasPending = true;
            }
            return {};
        }
        back_off = back_off ? back_off * 2 : kSeekBackOff;
    }
    // The container cannot seek: read it again from the start.
    TRY_VOID(m_decoder->rewind());
    // Succeeds although the stream stands at its start, not at the target; VideoOutput::Fill drops
    // the frames that end before the run begins.
    m_following = false;
    m_lastEnd = 0;
    return {};
}
