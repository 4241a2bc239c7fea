/*
 * Opens a local media file, measures its streams and turns one frame of its video into a picture
 * that can be saved as PNG or JPEG. Opening picks the streams and records why a video cannot be
 * used, without failing for it, so the sound can still be measured. The picture is decoded on
 * first demand and kept, and saving goes through the same path. A deadline shared by the reading
 * steps is polled by FFmpeg's interrupt callback and restarted for decoding. Lengths and frame
 * times are in units of 100 nanoseconds.
 */
#include <outside/probity/MediaProbe.h>

#include <outside/common/FFmpegInternal.h>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libavutil/time.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

namespace {

constexpr AVRational kHundredNanoseconds = {1, 10000000};
constexpr int64_t kSecond = 10000000;
// Headers may declare any size; a picture beyond these is refused before anything is allocated for it.
constexpr int kMaxPictureSide = 16384;
constexpr int64_t kMaxPicturePixels = 40'000'000;

// Both tests are needed: 16384 x 16384 passes the side limit but has 268 million pixels, while
// 8000 x 5000 is exactly 40 million and is accepted. The 64-bit parameters keep the product from
// overflowing.
bool pictureTooLarge(int64_t width, int64_t height)
{
    return width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels;
}

// A new frame of the given size and format with its own buffers, or NULL.
FFmpegFrame newFrame(int width, int height, AVPixelFormat format)
{
    FFmpegFrame frame(av_frame_alloc());
    if (!frame)
        return nullptr;
    frame->width = width;
    frame->height = height;
    frame->format = format;
    // Size and format must be set before this call, which derives the buffers from them. The 0
    // leaves the alignment to FFmpeg, so a row may take more bytes than its pixels need.
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    return frame;
}

// `source` scaled and converted into a new frame, or NULL.
FFmpegFrame convert(const AVFrame* source, int width, int height, AVPixelFormat format)
{
    FFmpegFrame target = newFrame(width, height, format);
    if (!target)
        return nullptr;
    FFmpegScaler scaler(sws_getContext(source->width, source->height, static_cast<AVPixelFormat>(source->format), width,
                                       height, format, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scaler)
        return nullptr;
    // The scaler returns the number of rows it wrote; fewer than the full height would leave part
    // of the target unfilled.
    if (sws_scale(scaler.get(), source->data, source->linesize, 0, source->height, target->data, target->linesize) !=
        height)
        return nullptr;
    return target;
}

// Whether every pixel of an RGBA frame is opaque.
bool opaque(const AVFrame* frame)
{
    for (int y = 0; y < frame->height; ++y) {
        // Rows are found through linesize because they may be padded. The frame must be RGBA, with
        // alpha as the fourth byte of each pixel.
        const uint8_t* row = frame->data[0] + ptrdiff_t(y) * frame->linesize[0];
        for (int x = 0; x < frame->width; ++x) {
            if (row[x * 4 + 3] != 0xFF)
                return false;
        }
    }
    return true;
}

} // namespace

// Reading gives up once the probe's deadline has passed: a file that never ends its headers or a
// stream that never delivers a frame must not hold the GUI.
int ProbeInterrupt(void* opaque)
{
    // FFmpeg calls this during blocking reads and gives them up when it returns 1. The probe's own
    // code also calls it directly between steps. Times are microseconds on FFmpeg's relative
    // clock.
    const auto* probe = static_cast<const MediaProbe*>(opaque);
    return av_gettime_relative() > probe->m_deadlineUs ? 1 : 0;
}

// The probe lives on the heap because its address goes into the interrupt callback; handing back
// the unique_ptr leaves that address unchanged. The deadline is set before the file is opened, as
// the callback may read it at once.
Result<std::unique_ptr<MediaProbe>> MediaProbe::open(const std::string& native_path, int timeout_ms)
{
    QuietFFmpegLog();
    std::unique_ptr<MediaProbe> probe(new MediaProbe);
    probe->m_path = native_path;
    probe->m_timeoutMs = timeout_ms;
    probe->m_deadlineUs = av_gettime_relative() + int64_t(timeout_ms) * 1000;
    probe->m_format = TRY(OpenLocalInput(native_path, AVIOInterruptCB{ProbeInterrupt, probe.get()}));
    AVFormatContext* format = probe->m_format.get();
    int rc = avformat_find_stream_info(format, nullptr);
    if (rc < 0)
        return Error("read the streams of", native_path, FFmpegErrorText(rc), rc);
    // A search that ran past the deadline is refused even if it returned success.
    if (ProbeInterrupt(probe.get()))
        return Error("read the streams of", native_path, "gave up after " + std::to_string(timeout_ms / 1000) + " s");

    // The index is stored only for a stream whose declared size can be shown. Otherwise
    // m_videoRefusal holds the reason, which the video methods put in their errors later.
    const int video = BestRealStream(format, AVMEDIA_TYPE_VIDEO);
    if (video < 0) {
        probe->m_videoRefusal = "it has no video stream";
    } else {
        const AVCodecParameters* parameters = format->streams[video]->codecpar;
        if (parameters->width <= 0 || parameters->height <= 0) {
            probe->m_videoRefusal = "its video stream has no picture size";
        } else if (pictureTooLarge(parameters->width, parameters->height)) {
            probe->m_videoRefusal = "its video stream declares a picture of " + std::to_string(parameters->width) +
                                    " x " + std::to_string(parameters->height) + ", larger than can be shown";
        } else {
            probe->m_videoIndex = video;
        }
    }
    // A negative result means there is no usable sound stream; audioLength turns it into an error
    // when asked.
    probe->m_audioIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    return probe;
}

MediaProbe::~MediaProbe() = default;

Result<int64_t> MediaProbe::videoLength() const
{
    if (m_videoIndex < 0)
        return Error("measure the video of", m_path, m_videoRefusal);
    const int64_t length = MediaLengthOf(m_format.get(), m_format->streams[m_videoIndex]);
    // Zero or less stands for an unknown length and is reported as an error, so callers only
    // receive positive lengths.
    if (length <= 0)
        return Error("measure the video of", m_path, "its length is not known");
    return length;
}

Result<int64_t> MediaProbe::audioLength() const
{
    if (m_audioIndex < 0)
        return Error("measure the sound of", m_path, "it has no sound stream");
    const int64_t length = MediaLengthOf(m_format.get(), m_format->streams[m_audioIndex]);
    if (length <= 0)
        return Error("measure the sound of", m_path, "its length is not known");
    return length;
}

// Decoding is tried once per probe. The flag is set before the attempt, so a failure is remembered
// and given again rather than retried on a file whose reading position has moved on.
Result<ProbePicture> MediaProbe::picture()
{
    if (!m_pictureTried) {
        m_pictureTried = true;
        Result<void> decoded = decodePicture();
        if (!decoded)
            m_pictureError = decoded.error();
    }
    // m_picture is filled only when decoding succeeded, so a null one means the stored error
    // applies.
    if (!m_picture)
        return m_pictureError;
    // Two sizes are returned: that of the finished picture, with pixel shape applied, and that
    // declared by the stream. They can be 768 x 576 and 720 x 576 for the same video.
    const AVCodecParameters* parameters = m_format->streams[m_videoIndex]->codecpar;
    return ProbePicture{m_picture->width, m_picture->height, m_pictureHasAlpha, parameters->width, parameters->height};
}

Result<void> MediaProbe::decodePicture()
{
    if (m_videoIndex < 0)
        return Error("picture", m_path, m_videoRefusal);
    AVStream* stream = m_format->streams[m_videoIndex];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder)
        return Error("picture", m_path,
                     std::string("this FFmpeg has no decoder for its ") + avcodec_get_name(stream->codecpar->codec_id) +
                         " stream");
    FFmpegCodec codec(avcodec_alloc_context3(decoder));
    if (!codec)
        return Error("picture", m_path, "out of memory");
    int rc = avcodec_parameters_to_context(codec.get(), stream->codecpar);
    if (rc < 0)
        return Error("set up the decoder of", m_path, FFmpegErrorText(rc), rc);
    codec->pkt_timebase = stream->time_base;
    // The size check at opening saw only the declared size; this makes the decoder itself refuse
    // larger frames found in the data.
    codec->max_pixels = kMaxPicturePixels;
    rc = avcodec_open2(codec.get(), decoder, nullptr);
    if (rc < 0)
        return Error("open the decoder of", m_path, FFmpegErrorText(rc), rc);

    // The time allowed starts afresh, since the caller may ask for the picture long after opening.
    m_deadlineUs = av_gettime_relative() + int64_t(m_timeoutMs) * 1000;
    // The length sets how far in to look: a 5 s clip gives 0.5 s, a 60 s film stops at the 1 s
    // cap, and an unknown length gives 0, the first frame.
    const int64_t length = MediaLengthOf(m_format.get(), stream);
    // An animation stands for itself with its first frame; a film with a frame a little way in, past fades from
    // black, but never far into a short clip.
    const int64_t target = stream->codecpar->codec_id == AV_CODEC_ID_GIF
                               ? 0
                               : std::min<int64_t>(kSecond, std::max<int64_t>(length, 0) / 10);
    // Streams need not start at zero, so their start is added for the seek and subtracted from
    // frame stamps.
    const int64_t origin = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    if (target > 0) {
        // With a time base of 1/90000, 0.5 s becomes 45000 ticks after the origin. Seeking
        // backward lands on a key frame at or before that point, and the loop decodes forward from
        // there.
        const int64_t seek_to = origin + av_rescale_q(target, kHundredNanoseconds, stream->time_base);
        // When the container cannot seek, reading goes on from where the stream search left it, the start.
        if (av_seek_frame(m_format.get(), m_videoIndex, seek_to, AVSEEK_FLAG_BACKWARD) >= 0)
            avcodec_flush_buffers(codec.get());
    }

    FFmpegPacket packet(av_packet_alloc());
    FFmpegFrame frame(av_frame_alloc());
    FFmpegFrame chosen(av_frame_alloc());
    if (!packet || !frame || !chosen)
        return Error("picture", m_path, "out of memory");
    bool have_frame = false;
    bool found = false;
    bool draining = false;
    // Asks for finished frames first and reads another packet only when the decoder wants more
    // input, since one packet may yield no frame or several.
    while (!found) {
        rc = avcodec_receive_frame(codec.get(), frame.get());
        if (rc == 0) {
            const int64_t stamp = frame->best_effort_timestamp;
            // A frame without a time stamp counts as being at the target, so it ends the search.
            const int64_t time =
                stamp == AV_NOPTS_VALUE ? target : av_rescale_q(stamp - origin, stream->time_base, kHundredNanoseconds);
            // The newest frame replaces the one before, so if the video ends short of the target
            // its last frame is used. The old one is released first because moving into a frame
            // that still holds buffers would leak them.
            av_frame_unref(chosen.get());
            av_frame_move_ref(chosen.get(), frame.get());
            have_frame = true;
            found = time >= target;
            continue;
        }
        if (rc == AVERROR_EOF)
            break;
        if (rc != AVERROR(EAGAIN))
            return Error("decode a picture of", m_path, FFmpegErrorText(rc), rc);
        // Once draining there is nothing left to feed, so a further request for input must end the
        // loop.
        if (draining)
            break;
        if (ProbeInterrupt(this))
            return Error("decode a picture of", m_path, "gave up after " + std::to_string(m_timeoutMs / 1000) + " s");
        rc = av_read_frame(m_format.get(), packet.get());
        if (rc < 0) {
            // The end of the file (or a read error, which ends it the same way): the decoder gives what it holds.
            draining = true;
            // The null packet tells the decoder that no more input follows, which makes it release
            // frames it was holding back.
            avcodec_send_packet(codec.get(), nullptr);
            continue;
        }
        if (packet->stream_index == m_videoIndex)
            avcodec_send_packet(codec.get(), packet.get()); // a damaged packet is skipped
        // Packets of other streams are released here as well, or their data would leak with the
        // next read.
        av_packet_unref(packet.get());
    }
    if (!have_frame)
        return Error("decode a picture of", m_path, "no frame of its video stream can be decoded");

    int64_t width = chosen->width;
    int64_t height = chosen->height;
    const AVRational aspect = av_guess_sample_aspect_ratio(m_format.get(), stream, chosen.get());
    // Non-square pixels are evened out by enlarging one side, so no rows or columns are lost: 720
    // x 576 at 16:15 becomes 768 x 576, and 720 x 480 at 8:9 becomes 720 x 540.
    if (aspect.num > 0 && aspect.den > 0 && aspect.num != aspect.den) {
        if (aspect.num > aspect.den)
            width = std::llround(double(width) * aspect.num / aspect.den);
        else
            height = std::llround(double(height) * aspect.den / aspect.num);
    }
    // Checked again because the stretch can exceed the limits: 16000 x 1000 at 2:1 would be 32000
    // wide.
    if (width < 1 || height < 1 || pictureTooLarge(width, height))
        return Error("picture", m_path,
                     "its display size " + std::to_string(width) + " x " + std::to_string(height) + " cannot be shown");
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(chosen->format));
    const bool alpha_channel = descriptor && (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA) != 0;
    FFmpegFrame converted =
        convert(chosen.get(), int(width), int(height), alpha_channel ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB24);
    if (!converted)
        return Error("picture", m_path, "its frame cannot be converted");
    // Decoders of palette formats (GIF) give an alpha channel to every frame; only a frame that shows
    // through somewhere is a picture with alpha.
    m_pictureHasAlpha = alpha_channel && !opaque(converted.get());
    // The opaque frame is converted once more without alpha. The old frame is the source, and it
    // is freed only when the result is assigned.
    if (alpha_channel && !m_pictureHasAlpha)
        converted = convert(converted.get(), int(width), int(height), AV_PIX_FMT_RGB24);
    if (!converted)
        return Error("picture", m_path, "its frame cannot be converted");
    // Stored as the last step, so every error return above leaves m_picture null, which picture()
    // relies on.
    m_picture = std::move(converted);
    return {};
}

Result<void> MediaProbe::savePicture(const std::string& native_path, bool png)
{
    Result<ProbePicture> shown = picture();
    if (!shown)
        return shown.error();
    const AVCodec* encoder = avcodec_find_encoder(png ? AV_CODEC_ID_PNG : AV_CODEC_ID_MJPEG);
    if (!encoder)
        return Error("write", native_path, std::string("this FFmpeg has no ") + (png ? "PNG" : "JPEG") + " encoder");
    FFmpegFrame jpeg_frame;
    // PNG takes the stored RGB24 or RGBA frame as it is. JPEG needs a YUV copy, which drops
    // transparency; jpeg_frame is declared outside the branch so that the copy outlives it.
    const AVFrame* source = m_picture.get();
    if (!png) {
        jpeg_frame = convert(m_picture.get(), m_picture->width, m_picture->height, AV_PIX_FMT_YUVJ420P);
        if (!jpeg_frame)
            return Error("write", native_path, "the picture cannot be converted");
        source = jpeg_frame.get();
    }
    FFmpegCodec codec(avcodec_alloc_context3(encoder));
    if (!codec)
        return Error("write", native_path, "out of memory");
    codec->width = source->width;
    codec->height = source->height;
    codec->pix_fmt = static_cast<AVPixelFormat>(source->format);
    // The encoder needs a valid time base to open, though a single picture at time 0 does not
    // depend on its value.
    codec->time_base = {1, 25};
    if (!png) {
        codec->color_range = AVCOL_RANGE_JPEG;
        codec->flags |= AV_CODEC_FLAG_QSCALE;
        // Quality is passed in FFmpeg's lambda units; 2 is near the fine end of a scale where
        // lower means better.
        codec->global_quality = FF_QP2LAMBDA * 2;
    }
    int rc = avcodec_open2(codec.get(), encoder, nullptr);
    if (rc < 0)
        return Error("write", native_path, FFmpegErrorText(rc), rc);
    // The clone shares the pixel buffers but has its own properties, so time and quality can be
    // set without changing the stored picture.
    FFmpegFrame frame(av_frame_clone(source));
    FFmpegPacket packet(av_packet_alloc());
    if (!frame || !packet)
        return Error("write", native_path, "out of memory");
    frame->pts = 0;
    frame->quality = codec->global_quality;
    rc = avcodec_send_frame(codec.get(), frame.get());
    // Ends the input so that an encoder which holds frames back hands out its packet now.
    if (rc >= 0)
        rc = avcodec_send_frame(codec.get(), nullptr);
    if (rc >= 0)
        rc = avcodec_receive_packet(codec.get(), packet.get());
    if (rc < 0)
        return Error("encode the picture for", native_path, FFmpegErrorText(rc), rc);

    // Opened only after encoding succeeded, because opening for writing empties a file that is
    // already there.
    std::FILE* file = std::fopen(native_path.c_str(), "wb");
    if (!file)
        return Error::fromErrno("write", native_path, errno);
    const bool written = std::fwrite(packet->data, 1, size_t(packet->size), file) == size_t(packet->size);
    // Kept before closing, which can overwrite errno.
    const int write_errno = errno;
    // Buffered data may reach the disk only on closing, so a full disk can show up here first.
    // Either failure removes the incomplete file.
    if (std::fclose(file) != 0 || !written) {
        std::remove(native_path.c_str());
        return Error::fromErrno("write", native_path, written ? errno : write_errno);
    }
    return {};
}
