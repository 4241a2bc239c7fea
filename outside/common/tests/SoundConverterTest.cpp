/*
 * Feeds SoundConverter with frames of one constant level, so that the expected output can be
 * worked out by hand. makeFrame() builds the input in packed or planar form, and floats() reads
 * converted bytes back as samples. The tests cover conversion at an unchanged rate, resampling
 * across a change of format with drain() and reset(), and a frame that cannot be converted.
 */
#include <outside/common/FFmpegInternal.h>
#include <outside/common/SoundConverter.h>

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A frame of `samples` samples of `format` at `rate`, every sample of every channel `value` (full scale 1).
FFmpegFrame makeFrame(AVSampleFormat format, int rate, int channels, int samples, float value)
{
    FFmpegFrame frame(av_frame_alloc());
    // Format, sample count and layout must be set before av_frame_get_buffer(), which sizes the
    // planes from them.
    frame->format = format;
    frame->sample_rate = rate;
    frame->nb_samples = samples;
    av_channel_layout_default(&frame->ch_layout, channels);
    EXPECT_EQ(av_frame_get_buffer(frame.get(), 0), 0);
    const bool planar = av_sample_fmt_is_planar(format);
    const int planes = planar ? channels : 1;
    // 800 stereo samples are one plane of 1600 values when packed, and two planes of 800 when
    // planar.
    const int per_plane = planar ? samples : samples * channels;
    for (int plane = 0; plane < planes; ++plane) {
        for (int i = 0; i < per_plane; ++i) {
            // The packed form of S16P is S16, so one branch serves both. Everything else is
            // written as float, so only the 16-bit and float formats may be passed. A value of 1
            // would not fit int16_t; 0.5 gives 16384.
            if (av_get_packed_sample_fmt(format) == AV_SAMPLE_FMT_S16)
                reinterpret_cast<int16_t*>(frame->extended_data[plane])[i] = int16_t(value * 32768);
            else
                reinterpret_cast<float*>(frame->extended_data[plane])[i] = value;
        }
    }
    return frame;
}

std::vector<float> floats(const std::vector<uint8_t>& bytes)
{
    // Copying avoids reading a byte buffer through a float pointer; a tail shorter than one float
    // is dropped.
    std::vector<float> values(bytes.size() / sizeof(float));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
}

TEST(SoundConverter, ConvertsEachFrameFormatToTheAskedOne)
{
    struct Case {
        const char* name;
        AVSampleFormat format;
        int channels;
        int skip;
    };
    const Case cases[] = {
        {"16-bit mono", AV_SAMPLE_FMT_S16, 1, 0},
        {"planar float stereo", AV_SAMPLE_FMT_FLTP, 2, 0},
        {"packed float stereo, skipping", AV_SAMPLE_FMT_FLT, 2, 100},
        {"16-bit planar stereo, skipping", AV_SAMPLE_FMT_S16P, 2, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At the same rate nothing is resampled: every sample comes out, at its level, in both channels.
        SoundConverter converter(AV_SAMPLE_FMT_FLT, 8000, 2, "test");
        EXPECT_EQ(converter.bytesPerFrame(), 8);
        std::vector<uint8_t> out;
        FFmpegFrame frame = makeFrame(c.format, 8000, c.channels, 800, 0.5f);
        ASSERT_TRUE(converter.convert(*frame, c.skip, out).ok());
        ASSERT_TRUE(converter.drain(out).ok());
        const std::vector<float> values = floats(out);
        // Skipping 300 of the 800 samples leaves 500, which is 1000 values over two channels.
        ASSERT_EQ(values.size(), size_t(2 * (800 - c.skip)));
        // Mono spread over two channels is 3 dB lower in each.
        const float level = c.channels == 1 ? 0.5f / std::sqrt(2.0f) : 0.5f;
        for (const float value : values)
            ASSERT_NEAR(value, level, 1e-3);
    }
}

TEST(SoundConverter, ResamplesSetsUpAgainWhenTheFormatChangesAndDrainsItsDelay)
{
    SoundConverter converter(AV_SAMPLE_FMT_S16, 48000, 1, "test");
    std::vector<uint8_t> out;
    // One second at 24 kHz, then one at 12 kHz: two seconds at 48 kHz.
    for (const int rate : {24000, 12000}) {
        // Ten frames of a tenth of a second: 2400 samples each at 24 kHz, then 1200 each at 12
        // kHz.
        for (int i = 0; i < 10; ++i)
            ASSERT_TRUE(converter.convert(*makeFrame(AV_SAMPLE_FMT_FLTP, rate, 1, rate / 10, 0.25f), 0, out).ok());
        // Drained before the rate changes, because the new setup discards the old resampler with
        // the samples it holds.
        ASSERT_TRUE(converter.drain(out).ok());
    }
    // One channel of 16 bits is 2 bytes a frame. The tolerance of 48 frames is one millisecond at
    // 48 kHz.
    const size_t frames = out.size() / 2;
    EXPECT_NEAR(double(frames), 2.0 * 48000, 48.0);
    // The middle of each second holds the level.
    const auto* samples = reinterpret_cast<const int16_t*>(out.data());
    // Away from the start and end of each second, where the resampling filter meets silence, the
    // level is 0.25 * 32768 = 8192.
    EXPECT_NEAR(samples[24000], 0.25 * 32768, 40);
    EXPECT_NEAR(samples[72000], 0.25 * 32768, 40);

    // A reset forgets the delay: nothing is left to drain.
    ASSERT_TRUE(converter.convert(*makeFrame(AV_SAMPLE_FMT_FLTP, 12000, 1, 1200, 0.25f), 0, out).ok());
    // Without a resampler drain() returns at once, so the length taken after this must not change.
    converter.reset();
    const size_t before = out.size();
    ASSERT_TRUE(converter.drain(out).ok());
    EXPECT_EQ(out.size(), before);
}

TEST(SoundConverter, RefusesAFrameItCannotReadNamingTheSound)
{
    SoundConverter converter(AV_SAMPLE_FMT_S16, 48000, 2, "music.mp3");
    FFmpegFrame frame = makeFrame(AV_SAMPLE_FMT_S16, 48000, 2, 100, 0.1f);
    // Changed after the buffer was made, so only the rate is wrong, and the setup of the resampler
    // refuses it.
    frame->sample_rate = 0;
    std::vector<uint8_t> out;
    const Result<void> converted = converter.convert(*frame, 0, out);
    ASSERT_FALSE(converted.ok());
    EXPECT_NE(converted.error().message().find("music.mp3"), std::string::npos) << converted.error().message();
    // The setup fails before run() could enlarge the vector.
    EXPECT_TRUE(out.empty());
}

} // namespace
