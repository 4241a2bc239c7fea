/*
 * Converts decoded frames through a libswresample context and appends the result to the caller's
 * byte vector. Each convert() first lets setUp() compare the frame's format with the one the
 * resampler was built for, then hands the samples to run(). drain() uses the same run() without
 * input to fetch what the resampler still holds. A null resampler means that nothing is set up: so
 * it is at first, after reset() and after a failed setup.
 */
#include <outside/common/SoundConverter.h>

#include <outside/common/FFmpegInternal.h>

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <algorithm>

// The frame size holds for packed output: 4-byte float samples in 2 channels make 8 bytes.
SoundConverter::SoundConverter(int sample_format, int rate, int channels, std::string subject)
    : m_format(sample_format),
      m_rate(rate),
      m_channels(channels),
      m_bytesPerFrame(av_get_bytes_per_sample(AVSampleFormat(sample_format)) * channels),
      m_subject(std::move(subject))
{
}

SoundConverter::~SoundConverter() = default;
SoundConverter::SoundConverter(SoundConverter&&) noexcept = default;
SoundConverter& SoundConverter::operator=(SoundConverter&&) noexcept = default;

void SoundConverter::reset()
{
    m_resampler.reset();
    m_input = Input{};
}

Result<void> SoundConverter::setUp(const AVFrame& frame)
{
    // The union holds a mask only in native order, so other orders are compared by their channel
    // count with a mask of 0.
    const Input input{frame.sample_rate, frame.format,
                      frame.ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? frame.ch_layout.u.mask : 0,
                      frame.ch_layout.nb_channels};
    if (m_resampler && input == m_input)
        return {};
    // Samples the old resampler still holds go with it; a caller that wants them calls drain()
    // before the format changes.
    m_resampler.reset();
    AVChannelLayout in_layout{};
    // An unspecified order gives a count without speaker positions, so the default layout for that
    // count stands in: 2 channels become stereo.
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame.ch_layout.nb_channels <= 0)
        av_channel_layout_default(&in_layout, std::max(1, frame.ch_layout.nb_channels));
    else
        av_channel_layout_copy(&in_layout, &frame.ch_layout);
    AVChannelLayout out_layout{};
    av_channel_layout_default(&out_layout, m_channels);
    SwrContext* resampler = nullptr;
    int rc = swr_alloc_set_opts2(&resampler, &out_layout, AVSampleFormat(m_format), m_rate, &in_layout,
                                 AVSampleFormat(frame.format), frame.sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in_layout);
    av_channel_layout_uninit(&out_layout);
    // Owned before rc is looked at, so a context that fails in swr_init() is freed too.
    m_resampler.reset(resampler);
    if (rc >= 0)
        rc = swr_init(resampler);
    if (rc < 0) {
        m_resampler.reset();
        return Error("convert the sound of", m_subject, FFmpegErrorText(rc), rc);
    }
    // Noted only after success, so a failed setup is tried again with the next frame.
    m_input = input;
    return {};
}

Result<void> SoundConverter::run(const uint8_t** data, int samples, std::vector<uint8_t>& out)
{
    // An upper bound that includes samples held from earlier calls. The vector grows by that much
    // and is then cut to what was really converted.
    const int capacity = swr_get_out_samples(m_resampler.get(), samples);
    if (capacity < 0)
        return Error("convert the sound of", m_subject, FFmpegErrorText(capacity), capacity);
    const size_t before = out.size();
    out.resize(before + size_t(capacity) * size_t(m_bytesPerFrame));
    uint8_t* to = out.data() + before;
    const int converted = swr_convert(m_resampler.get(), &to, capacity, data, samples);
    if (converted < 0) {
        // On failure the caller's vector gets back its earlier length and content.
        out.resize(before);
        return Error("convert the sound of", m_subject, FFmpegErrorText(converted), converted);
    }
    out.resize(before + size_t(converted) * size_t(m_bytesPerFrame));
    return {};
}

Result<void> SoundConverter::convert(const AVFrame& frame, int skip_samples, std::vector<uint8_t>& out)
{
    TRY_VOID(setUp(frame));
    const int skip = std::clamp(skip_samples, 0, frame.nb_samples);
    // Planar formats keep one plane per channel; packed ones one plane for all.
    const int bytes = av_get_bytes_per_sample(AVSampleFormat(frame.format));
    const bool planar = av_sample_fmt_is_planar(AVSampleFormat(frame.format));
    // Skipping 100 samples of 16-bit stereo moves a packed plane by 100 * 4 bytes, but each planar
    // one by 100 * 2.
    const int step = planar ? bytes : bytes * frame.ch_layout.nb_channels;
    const int planes = planar ? frame.ch_layout.nb_channels : 1;
    // extended_data lists every plane, while AVFrame::data has room for only 8. The pointers are
    // copied, so the frame's own stay unchanged.
    std::vector<const uint8_t*> data(frame.extended_data, frame.extended_data + planes);
    for (const uint8_t*& plane : data)
        plane += ptrdiff_t(skip) * step;
    return run(data.data(), frame.nb_samples - skip, out);
}

Result<void> SoundConverter::drain(std::vector<uint8_t>& out)
{
    if (!m_resampler)
        return {};
    // Null input asks the resampler to flush; the loop ends with the first pass that adds nothing.
    for (;;) {
        const size_t before = out.size();
        TRY_VOID(run(nullptr, 0, out));
        if (out.size() == before)
            return {};
    }
}
