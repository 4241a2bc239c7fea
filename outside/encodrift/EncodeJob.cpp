#include <outside/encodrift/EncodeJob.h>

#include <outside/common/FFmpegInternal.h>
#include <outside/encodrift/PictureConversion.h>

#include <platform/win32/LargeBlocks.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace {

// Picture rows are aligned for the encoders' vector code.
constexpr int kPictureAlign = 64;
// Long PCM buffers (a whole album of silence comes as one sample) are converted in slices of this many frames.
constexpr int kAudioSliceFrames = 16384;
// Pictures waiting for the video thread in front of x264, beside the one being converted and the one the encoder
// is taking: x264 holds frames of its own (its look-ahead), so one rides out an uneven frame as well as two did (the
// 720p minute on two and on six cores, the same wall times within the runs' spread), and each costs 1.4 MB at
// 1280 x 720.
constexpr size_t kQueuedPicturesLookAhead = 1;
// In front of an encoder that takes each frame as it comes (MPEG-1 and MPEG-2 without a look-ahead): the
// frames of a transition take longer to compose than the rest, and with two waiting the encoder sat idle
// through them (0.3 s of the benchmark's disc minute on six cores, 0.1 s with sixteen); sixteen at 720 x 480 are
// 8 MB.
constexpr size_t kQueuedPicturesNoLookAhead = 16;

size_t queuedPictures(const std::string& encoder)
{
    return encoder == "libx264" ? kQueuedPicturesLookAhead : kQueuedPicturesNoLookAhead;
}

// The encoder's threads for a process that may run on `cores` cores (0: the encoder's own choice). x264 encodes a
// frame per thread, each waiting on the rows of the frames it refers to: with one thread per core, cores idle on
// those waits (the encoder alone on the benchmark's 720p minute: 15.5 s on six cores, 13.7 s with nine threads, the
// same processor time), so it gets one and a half per core, as x264 itself and the ffmpeg tool choose. Each costs
// about 11 MB of pictures at 1280 x 720, bounded by the cores, not by the movie's length. Other encoders, one per
// core.
int encoderThreads(const std::string& encoder, int cores)
{
    if (cores <= 0)
        return 0;
    return encoder == "libx264" ? cores + cores / 2 : cores;
}

AVSampleFormat pcmFormat(int bits_per_sample)
{
    switch (bits_per_sample) {
    case 8:
        return AV_SAMPLE_FMT_U8;
    case 16:
        return AV_SAMPLE_FMT_S16;
    default:
        return AV_SAMPLE_FMT_S32;
    }
}

// The encoder's own rate when it lists the wanted one, else the nearest it has.
int supportedRate(const AVCodec* codec, int wanted)
{
    if (!codec->supported_samplerates)
        return wanted;
    int best = codec->supported_samplerates[0];
    for (const int* rate = codec->supported_samplerates; *rate; ++rate) {
        if (std::abs(*rate - wanted) < std::abs(best - wanted))
            best = *rate;
    }
    return best;
}

// The name a job writes under until commit(): unique to the process and the job, so two jobs (of this process
// or another) that aim at one file never write into the same partial file.
std::string partPathFor(const std::string& path)
{
    static std::atomic<unsigned> s_jobNumber{0};
    return path + "." + std::to_string(getpid()) + "-" + std::to_string(s_jobNumber++) + ".part";
}

// Names tried before giving up when each is already taken.
constexpr int kPartNameTries = 64;

// Makes the partial file under a name nobody holds yet and returns its descriptor. O_EXCL refuses a name that
// is taken by anything, a planted symbolic link included, so a link's target is never opened; a taken name is
// passed over for the next one.
Result<int> createPartFile(const std::string& path, std::string& part_path)
{
    int last_error = EEXIST;
    for (int attempt = 0; attempt < kPartNameTries; ++attempt) {
        part_path = partPathFor(path);
        const int fd = open(part_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        last_error = errno;
        if (last_error != EEXIST)
            break;
    }
    return Error::fromErrno("create", part_path, last_error);
}

} // namespace

struct EncodeJob::Stream {
    AVStream* stream = nullptr; // owned by the format context
    FFmpegCodec codec;
    FFmpegFrame frame;
    FFmpegPacket packet;
};

struct EncodeJob::AudioInput {
    FFmpegResampler resampler;
    FFmpegAudioFifo fifo;
    int block_align = 0;
    int frame_samples = 0;        // samples per encoder frame
    bool pads_last_frame = false; // the encoder takes only whole frames
    std::vector<uint8_t> pending; // a sample frame split between two buffers
    FFmpegSamples slice;          // converted samples on their way into the FIFO
    int slice_capacity = 0;
    FFmpegSamples silence; // kAudioSliceFrames of silence once the sound ended before the pictures
    int silence_capacity = 0;
    int64_t next_pts = 0;
};

Result<std::unique_ptr<EncodeJob>> EncodeJob::create(const std::u16string& path, const EncoderPlan& plan,
                                                     const WAVEFORMATEX* input, int threads)
{
    QuietFFmpegLog();
    // A complaint left on this thread by earlier work is not this job's.
    FFmpegComplaint().clear();
    std::unique_ptr<EncodeJob> job(new EncodeJob);
    job->m_path = ToUtf8(path);
    Result<void> opened = job->open(plan, input, threads);
    if (!opened) {
        job->discard();
        return opened.error();
    }
    return job;
}

EncodeJob::~EncodeJob()
{
    stopVideoThread();
    if (!m_committed)
        discard();
}

Error EncodeJob::ffmpegError(const std::string& operation, int code) const
{
    return Error(operation, m_path, FFmpegFailureText(code), code);
}

Result<void> EncodeJob::open(const EncoderPlan& plan, const WAVEFORMATEX* input, int threads)
{
    AVFormatContext* format = nullptr;
    int rc = avformat_alloc_output_context2(&format, nullptr, plan.container.muxer.c_str(), m_partPath.c_str());
    m_format.reset(format);
    if (rc < 0 || !m_format)
        return Error("open the " + plan.container.muxer + " muxer for", m_path, FFmpegFailureText(rc), rc);
    if (plan.container.packet_size > 0)
        m_format->packet_size = static_cast<unsigned>(plan.container.packet_size);
    if (plan.container.mux_rate > 0)
        av_opt_set_int(m_format->priv_data, "muxrate", plan.container.mux_rate, 0);
    if (plan.container.preload_us >= 0)
        av_opt_set_int(m_format->priv_data, "preload", plan.container.preload_us, 0);

    TRY_VOID(openVideo(plan.video, threads));
    if (plan.audio.present) {
        if (!input)
            return Error("encode", m_path, "sound was asked for but the audio pin has no format");
        TRY_VOID(openAudio(plan.audio, *input));
    }

    const int part_fd = TRY(createPartFile(m_path, m_partPath));
    m_partCreated = true;
    // The muxer opens the file it was just given by its descriptor's link under /proc: that is the file made
    // above even if its name was swapped for a link since.
    const std::string made_file = "/proc/self/fd/" + std::to_string(part_fd);
    rc = avio_open(&m_format->pb, made_file.c_str(), AVIO_FLAG_WRITE);
    close(part_fd);
    if (rc < 0)
        return Error("create", m_partPath, FFmpegFailureText(rc), rc);
    rc = avformat_write_header(m_format.get(), nullptr);
    if (rc < 0)
        return ffmpegError("write the header of", rc);
    m_videoThread = std::thread([this] { encodeQueuedVideo(); });
    return {};
}

Result<const AVCodec*> EncodeJob::newStream(Stream& stream, const std::string& encoder, const char* what)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder.c_str());
    if (!codec)
        return Error("encode", m_path, "this FFmpeg has no " + encoder + " encoder");
    if (avformat_query_codec(m_format->oformat, codec->id, FF_COMPLIANCE_NORMAL) == 0)
        return Error("encode", m_path,
                     std::string("a ") + m_format->oformat->name + " file cannot carry " + encoder + " " + what);
    stream.codec.reset(avcodec_alloc_context3(codec));
    stream.frame.reset(av_frame_alloc());
    stream.packet.reset(av_packet_alloc());
    if (!stream.codec || !stream.frame || !stream.packet)
        return Error("encode", m_path, "out of memory");
    return codec;
}

Result<void> EncodeJob::openStream(Stream& stream, const AVCodec* codec)
{
    int rc = avcodec_open2(stream.codec.get(), codec, nullptr);
    if (rc < 0)
        return Error("open the " + std::string(codec->name) + " encoder for", m_path, FFmpegFailureText(rc), rc);
    stream.stream = avformat_new_stream(m_format.get(), nullptr);
    if (!stream.stream)
        return Error("encode", m_path, "out of memory");
    rc = avcodec_parameters_from_context(stream.stream->codecpar, stream.codec.get());
    if (rc < 0)
        return ffmpegError("describe the streams of", rc);
    // The encoder's account of its rates goes with the stream: a program-stream muxer sizes its mux rate by a
    // stream's peak rate where it has one, and by the average rate alone it sends the peaks late. An account
    // without a peak (a constant quantiser) would make that muxer assume hundreds of megabits instead.
    for (int i = 0; i < stream.codec->nb_coded_side_data; ++i) {
        const AVPacketSideData& data = stream.codec->coded_side_data[i];
        if (data.type == AV_PKT_DATA_CPB_PROPERTIES && data.size >= sizeof(AVCPBProperties) &&
            reinterpret_cast<const AVCPBProperties*>(data.data)->max_bitrate <= 0)
            continue;
        uint8_t* copy = av_stream_new_side_data(stream.stream, data.type, data.size);
        if (!copy)
            return Error("encode", m_path, "out of memory");
        std::memcpy(copy, data.data, data.size);
    }
    stream.stream->time_base = stream.codec->time_base;
    return {};
}

Result<void> EncodeJob::openVideo(const VideoPlan& plan, int threads)
{
    // x264 asks for huge pages for its frames, which it writes only in part: each would be resident whole.
    if (plan.encoder == "libx264")
        SetHugePages(HugePages::Never);
    m_video = std::make_unique<Stream>();
    const AVCodec* codec = TRY(newStream(*m_video, plan.encoder, "video"));
    AVCodecContext* ctx = m_video->codec.get();

    ctx->width = plan.width;
    ctx->height = plan.height;
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->time_base = AVRational{plan.rate_den, plan.rate_num};
    ctx->framerate = AVRational{plan.rate_num, plan.rate_den};
    ctx->gop_size = plan.gop_frames;
    ctx->max_b_frames = plan.max_b_frames;
    ctx->bit_rate = plan.bit_rate;
    ctx->rc_max_rate = plan.max_rate;
    ctx->rc_min_rate = plan.min_rate;
    ctx->rc_buffer_size = plan.buffer_bits;
    ctx->sample_aspect_ratio = AVRational{plan.sar_num, plan.sar_den};
    ctx->color_range = AVCOL_RANGE_MPEG;
    ctx->colorspace = plan.hd_colours ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M;
    ctx->color_primaries = plan.hd_colours ? AVCOL_PRI_BT709 : AVCOL_PRI_SMPTE170M;
    ctx->color_trc = plan.hd_colours ? AVCOL_TRC_BT709 : AVCOL_TRC_SMPTE170M;
    ctx->thread_count = encoderThreads(plan.encoder, threads);
    m_queuedPictures = queuedPictures(plan.encoder);
    ctx->codec_tag = plan.codec_tag;
    if (plan.qscale >= 0) {
        ctx->flags |= AV_CODEC_FLAG_QSCALE;
        ctx->global_quality = FF_QP2LAMBDA * plan.qscale;
    }
    if (plan.interlaced) {
        ctx->flags |= AV_CODEC_FLAG_INTERLACED_DCT | AV_CODEC_FLAG_INTERLACED_ME;
        ctx->field_order = AV_FIELD_TT;
    }
    if (plan.crf >= 0)
        av_opt_set_double(ctx->priv_data, "crf", plan.crf, 0);
    if (!plan.preset.empty())
        av_opt_set(ctx->priv_data, "preset", plan.preset.c_str(), 0);
    if (!plan.profile.empty())
        av_opt_set(ctx->priv_data, "profile", plan.profile.c_str(), 0);
    if (plan.level > 0)
        ctx->level = plan.level;
    if (plan.scan_offset)
        av_opt_set_int(ctx->priv_data, "scan_offset", 1, 0);
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
        ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    TRY_VOID(openStream(*m_video, codec));
    m_video->stream->avg_frame_rate = ctx->framerate;
    m_video->stream->sample_aspect_ratio = ctx->sample_aspect_ratio;

    // Only the colour model changes, never the size: converted on the caller's thread (PictureConversion.h)
    // while the video thread encodes the pictures before it.
    m_pictureBytes = av_image_get_buffer_size(AV_PIX_FMT_YUV420P, plan.width, plan.height, kPictureAlign);
    // Pictures come from pools: the encoder keeps the ones it still needs, the rest are reused, so no picture
    // is allocated and first touched per frame.
    m_picturePool.reset(
        av_buffer_pool_init(static_cast<size_t>(m_pictureBytes) + AV_INPUT_BUFFER_PADDING_SIZE, nullptr));
    if (m_pictureBytes <= 0 || !m_picturePool)
        return Error("encode", m_path, "out of memory");
    return {};
}

Result<void> EncodeJob::openAudio(const AudioPlan& plan, const WAVEFORMATEX& input)
{
    m_audio = std::make_unique<Stream>();
    const AVCodec* codec = TRY(newStream(*m_audio, plan.encoder, "sound"));
    AVCodecContext* ctx = m_audio->codec.get();

    ctx->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    ctx->sample_rate = supportedRate(codec, plan.sample_rate);
    av_channel_layout_default(&ctx->ch_layout, plan.channels);
    ctx->bit_rate = plan.bit_rate;
    ctx->time_base = AVRational{1, ctx->sample_rate};
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
        ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    TRY_VOID(openStream(*m_audio, codec));

    m_audioInput = std::make_unique<AudioInput>();
    AudioInput& in = *m_audioInput;
    in.block_align = input.nBlockAlign;
    in.frame_samples = ctx->frame_size > 0 ? ctx->frame_size : 1024;
    in.pads_last_frame = ctx->frame_size > 0 &&
                         !(codec->capabilities & (AV_CODEC_CAP_VARIABLE_FRAME_SIZE | AV_CODEC_CAP_SMALL_LAST_FRAME));
    AVChannelLayout input_layout;
    av_channel_layout_default(&input_layout, input.nChannels);
    SwrContext* resampler = nullptr;
    int rc = swr_alloc_set_opts2(&resampler, &ctx->ch_layout, ctx->sample_fmt, ctx->sample_rate, &input_layout,
                                 pcmFormat(input.wBitsPerSample), static_cast<int>(input.nSamplesPerSec), 0, nullptr);
    av_channel_layout_uninit(&input_layout);
    in.resampler.reset(resampler);
    if (rc < 0 || (rc = swr_init(resampler)) < 0)
        return ffmpegError("set up the sound conversion of", rc);
    in.fifo.reset(av_audio_fifo_alloc(ctx->sample_fmt, ctx->ch_layout.nb_channels, in.frame_samples * 4));
    if (!in.fifo)
        return Error("encode", m_path, "out of memory");
    return {};
}

Result<void> EncodeJob::encode(Stream& stream, AVFrame* frame)
{
    int rc = avcodec_send_frame(stream.codec.get(), frame);
    if (rc < 0)
        return ffmpegError("encode", rc);
    for (;;) {
        rc = avcodec_receive_packet(stream.codec.get(), stream.packet.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return {};
        if (rc < 0)
            return ffmpegError("encode", rc);
        av_packet_rescale_ts(stream.packet.get(), stream.codec->time_base, stream.stream->time_base);
        stream.packet->stream_index = stream.stream->index;
        std::lock_guard lock(m_muxLock);
        rc = av_interleaved_write_frame(m_format.get(), stream.packet.get());
        if (rc < 0)
            return ffmpegError("write", rc);
    }
}

Result<void> EncodeJob::addVideoFrame(const BYTE* pixels, size_t num_bytes)
{
    const AVCodecContext* ctx = m_video->codec.get();
    const size_t needed = size_t(ctx->width) * ctx->height * 4;
    if (!pixels || num_bytes < needed)
        return Error("encode", m_path,
                     "a frame of " + std::to_string(num_bytes) + " bytes is smaller than " +
                         std::to_string(ctx->width) + " x " + std::to_string(ctx->height) + " x 4");
    // Converted within the call, so the sample is free again as soon as this returns and the video thread is
    // left only the encoder's work.
    FFmpegFrame frame(av_frame_alloc());
    if (!frame)
        return Error("encode", m_path, "out of memory");
    frame->buf[0] = av_buffer_pool_get(m_picturePool.get());
    if (!frame->buf[0])
        return Error("encode", m_path, "out of memory");
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = ctx->width;
    frame->height = ctx->height;
    av_image_fill_arrays(frame->data, frame->linesize, frame->buf[0]->data, AV_PIX_FMT_YUV420P, ctx->width, ctx->height,
                         kPictureAlign);
    frame->extended_data = frame->data;
    frame->sample_aspect_ratio = ctx->sample_aspect_ratio;
    frame->color_range = ctx->color_range;
    frame->colorspace = ctx->colorspace;
    frame->color_primaries = ctx->color_primaries;
    frame->color_trc = ctx->color_trc;
    if (ctx->flags & AV_CODEC_FLAG_INTERLACED_DCT) {
        frame->interlaced_frame = 1;
        frame->top_field_first = 1;
    }
    ConvertBgraToYuv420(pixels, ptrdiff_t(ctx->width) * 4, ctx->width, ctx->height, ctx->colorspace == AVCOL_SPC_BT709,
                        YuvPlanes{{frame->data[0], frame->data[1], frame->data[2]},
                                  {frame->linesize[0], frame->linesize[1], frame->linesize[2]}});
    frame->pts = m_videoFrames;
    TRY_VOID(queueVideo(std::move(frame)));
    ++m_videoFrames;
    return {};
}

Result<void> EncodeJob::queueVideo(FFmpegFrame frame)
{
    {
        std::unique_lock lock(m_queueLock);
        m_queueChanged.wait(lock, [&] { return m_videoQueue.size() < m_queuedPictures || m_videoError; });
        if (m_videoError)
            return *m_videoError;
        m_videoQueue.push_back(std::move(frame));
        reportBacklog();
    }
    m_queueChanged.notify_all();
    return {};
}

void EncodeJob::setBacklogSink(std::function<void(bool ahead)> sink)
{
    std::lock_guard lock(m_queueLock);
    m_backlogSink = std::move(sink);
}

void EncodeJob::reportBacklog()
{
    // At half the room the frames still to come can be composed in the time the encoder's threads leave, and there
    // is time to catch up before it runs dry (a quarter and three quarters kept the cores of a disc run on two of
    // them as busy).
    const bool ahead = m_queuedPictures >= kQueuedPicturesNoLookAhead && m_videoQueue.size() >= m_queuedPictures / 2;
    if (ahead == m_ahead || !m_backlogSink)
        return;
    m_ahead = ahead;
    m_backlogSink(ahead);
}

void EncodeJob::encodeQueuedVideo()
{
    for (;;) {
        FFmpegFrame frame;
        {
            std::unique_lock lock(m_queueLock);
            m_queueChanged.wait(lock, [&] { return !m_videoQueue.empty() || m_stopVideo; });
            if (m_stopVideo)
                return;
            frame = std::move(m_videoQueue.front());
            m_videoQueue.pop_front();
            reportBacklog();
        }
        m_queueChanged.notify_all();
        const bool end = frame == nullptr;
        Result<void> encoded = encode(*m_video, frame.get());
        if (encoded && frame && m_audio)
            encoded = keepAudioGoing(frame->pts + 1);
        frame.reset();
        {
            std::lock_guard lock(m_queueLock);
            if (!encoded)
                m_videoError = encoded.error();
            m_videoEnded = end;
        }
        m_queueChanged.notify_all();
        if (!encoded || end)
            return;
    }
}

void EncodeJob::stopVideoThread()
{
    if (!m_videoThread.joinable())
        return;
    {
        std::lock_guard lock(m_queueLock);
        m_stopVideo = true;
    }
    m_queueChanged.notify_all();
    m_videoThread.join();
    m_videoQueue.clear();
}

Result<void> EncodeJob::addAudio(const BYTE* pcm, size_t num_bytes)
{
    if (!m_audio || num_bytes == 0)
        return {};
    std::lock_guard lock(m_audioLock);
    AudioInput& in = *m_audioInput;
    const size_t block = static_cast<size_t>(in.block_align);
    const auto convert = [&](const uint8_t* source, int frames) -> Result<void> {
        const int capacity = swr_get_out_samples(in.resampler.get(), frames);
        if (capacity > in.slice_capacity) {
            in.slice.reset();
            in.slice_capacity = 0;
            uint8_t** slice = nullptr;
            const int rc = av_samples_alloc_array_and_samples(&slice, nullptr, m_audio->codec->ch_layout.nb_channels,
                                                              capacity, m_audio->codec->sample_fmt, 0);
            if (rc < 0)
                return Error("encode", m_path, "out of memory");
            in.slice.reset(slice);
            in.slice_capacity = capacity;
        }
        const int converted = swr_convert(in.resampler.get(), in.slice.get(), in.slice_capacity, &source, frames);
        if (converted < 0)
            return ffmpegError("convert the sound of", converted);
        if (av_audio_fifo_write(in.fifo.get(), reinterpret_cast<void**>(in.slice.get()), converted) < converted)
            return Error("encode", m_path, "out of memory");
        return encodeAudioFrames(false);
    };

    size_t offset = 0;
    if (!in.pending.empty()) {
        offset = std::min(block - in.pending.size(), num_bytes);
        in.pending.insert(in.pending.end(), pcm, pcm + offset);
        if (in.pending.size() < block)
            return {};
        TRY_VOID(convert(in.pending.data(), 1));
        in.pending.clear();
    }
    while (num_bytes - offset >= block) {
        const int frames = static_cast<int>(std::min<size_t>((num_bytes - offset) / block, kAudioSliceFrames));
        TRY_VOID(convert(pcm + offset, frames));
        offset += size_t(frames) * block;
    }
    in.pending.assign(pcm + offset, pcm + num_bytes);
    return {};
}

Result<void> EncodeJob::encodeAudioFrames(bool flush)
{
    AudioInput& in = *m_audioInput;
    AVCodecContext* ctx = m_audio->codec.get();
    for (;;) {
        const int queued = av_audio_fifo_size(in.fifo.get());
        if (queued == 0 || (queued < in.frame_samples && !flush))
            return {};
        const int taken = std::min(queued, in.frame_samples);
        AVFrame* frame = m_audio->frame.get();
        av_frame_unref(frame);
        frame->nb_samples = (taken < in.frame_samples && in.pads_last_frame) ? in.frame_samples : taken;
        frame->format = ctx->sample_fmt;
        frame->sample_rate = ctx->sample_rate;
        if (av_channel_layout_copy(&frame->ch_layout, &ctx->ch_layout) < 0 || av_frame_get_buffer(frame, 0) < 0)
            return Error("encode", m_path, "out of memory");
        if (frame->nb_samples > taken)
            av_samples_set_silence(frame->extended_data, taken, frame->nb_samples - taken, ctx->ch_layout.nb_channels,
                                   ctx->sample_fmt);
        av_audio_fifo_read(in.fifo.get(), reinterpret_cast<void**>(frame->extended_data), taken);
        frame->pts = in.next_pts;
        in.next_pts += frame->nb_samples;
        TRY_VOID(encode(*m_audio, frame));
    }
}

Result<void> EncodeJob::endVideo()
{
    TRY_VOID(queueVideo(nullptr));
    std::unique_lock lock(m_queueLock);
    m_queueChanged.wait(lock, [&] { return m_videoEnded || m_videoError; });
    if (m_videoError)
        return *m_videoError;
    lock.unlock();
    if (!m_audio)
        return {};
    std::lock_guard sound(m_audioLock);
    m_videoDone = true;
    if (!m_audioHeld)
        return {};
    TRY_VOID(padAudioWithSilence(audioSamplesUntilVideoFrame(m_videoFrames)));
    return flushAudio();
}

Result<void> EncodeJob::padAudioWithSilence(int64_t until_samples)
{
    AudioInput& in = *m_audioInput;
    const AVCodecContext* ctx = m_audio->codec.get();
    int64_t missing = until_samples - in.next_pts - av_audio_fifo_size(in.fifo.get());
    while (missing > 0) {
        const int chunk = static_cast<int>(std::min<int64_t>(missing, kAudioSliceFrames));
        if (chunk > in.silence_capacity) {
            in.silence.reset();
            in.silence_capacity = 0;
            uint8_t** silence = nullptr;
            if (av_samples_alloc_array_and_samples(&silence, nullptr, ctx->ch_layout.nb_channels, kAudioSliceFrames,
                                                   ctx->sample_fmt, 0) < 0)
                return Error("encode", m_path, "out of memory");
            av_samples_set_silence(silence, 0, kAudioSliceFrames, ctx->ch_layout.nb_channels, ctx->sample_fmt);
            in.silence.reset(silence);
            in.silence_capacity = kAudioSliceFrames;
        }
        if (av_audio_fifo_write(in.fifo.get(), reinterpret_cast<void**>(in.silence.get()), chunk) < chunk)
            return Error("encode", m_path, "out of memory");
        missing -= chunk;
    }
    return {};
}

int64_t EncodeJob::audioSamplesUntilVideoFrame(int64_t frames) const
{
    return av_rescale_q(frames, m_video->codec->time_base, AVRational{1, m_audio->codec->sample_rate});
}

Result<void> EncodeJob::keepAudioGoing(int64_t video_frames)
{
    std::lock_guard lock(m_audioLock);
    if (!m_audioHeld)
        return {};
    TRY_VOID(padAudioWithSilence(audioSamplesUntilVideoFrame(video_frames)));
    return encodeAudioFrames(false);
}

Result<void> EncodeJob::endAudio()
{
    if (!m_audio)
        return {};
    std::lock_guard lock(m_audioLock);
    AudioInput& in = *m_audioInput;
    // What the resampler still holds, then the last partial frame, then what the encoder holds.
    for (;;) {
        if (in.slice_capacity == 0)
            break;
        const int converted = swr_convert(in.resampler.get(), in.slice.get(), in.slice_capacity, nullptr, 0);
        if (converted < 0)
            return ffmpegError("convert the sound of", converted);
        if (converted == 0)
            break;
        if (av_audio_fifo_write(in.fifo.get(), reinterpret_cast<void**>(in.slice.get()), converted) < converted)
            return Error("encode", m_path, "out of memory");
    }
    // Music shorter than the album: a program stream muxer writes nothing while one of its streams has no
    // data, so without sound every later picture would wait in memory until the file is finished. Silence
    // follows the pictures as they are encoded, up to the album's end.
    if (!m_videoDone) {
        m_audioHeld = true;
        return encodeAudioFrames(false);
    }
    return flushAudio();
}

Result<void> EncodeJob::flushAudio()
{
    m_audioHeld = false;
    TRY_VOID(encodeAudioFrames(true));
    return encode(*m_audio, nullptr);
}

Result<void> EncodeJob::finish()
{
    if (m_audio) {
        // Sound still held open for pictures that never ended (a job whose video pin was never connected): what
        // it holds goes into the file rather than being lost.
        std::lock_guard sound(m_audioLock);
        if (m_audioHeld)
            TRY_VOID(flushAudio());
    }
    std::lock_guard lock(m_muxLock);
    int rc = av_write_trailer(m_format.get());
    if (rc < 0)
        return ffmpegError("finish", rc);
    rc = avio_closep(&m_format->pb);
    if (rc < 0)
        return ffmpegError("close", rc);
    m_finished = true;
    return {};
}

Result<void> EncodeJob::commit()
{
    if (!m_finished)
        return Error("complete", m_path, "the streams have not ended");
    std::error_code error;
    std::filesystem::rename(m_partPath, m_path, error);
    if (error)
        return Error("rename '" + m_partPath + "' to", m_path, error.message(), error.value());
    m_committed = true;
    return {};
}

void EncodeJob::discard()
{
    if (m_format && m_format->pb)
        avio_closep(&m_format->pb);
    // Only a partial file this job made is removed: before that the name may be another's.
    if (!m_partCreated)
        return;
    std::error_code ignored;
    std::filesystem::remove(m_partPath, ignored);
}
