#include "MusicFixtures.h"

#include <outside/tunewick/AudioMixer.h>
#include <outside/tunewick/MusicDecoder.h>
#include <platform/testing/TempFolder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kRate = 48000;

class AudioMixerTest : public ::testing::Test {
protected:
    // A mono 16-bit WAV made from a lavfi expression of t, `seconds` long.
    std::string wav(const std::string& name, const std::string& expression, double seconds)
    {
        const std::string path = m_folder.root() + "/" + name;
        EXPECT_TRUE(
            MakeMusic(path, "aevalsrc=" + expression + ":s=48000:d=" + std::to_string(seconds), "-c:a pcm_s16le"));
        return path;
    }

    // The whole stream as 16-bit stereo samples, read in odd-sized chunks so items straddle them.
    std::vector<int16_t> mix(TestAlbum& album, const WAVEFORMATEX& format = PcmFormat(kRate, 2, 16))
    {
        Result<std::unique_ptr<AudioMixer>> mixer = AudioMixer::create(format, album.record());
        EXPECT_TRUE(mixer.ok()) << (mixer.ok() ? "" : mixer.error().message());
        std::vector<int16_t> all;
        if (!mixer)
            return all;
        std::vector<BYTE> chunk(size_t(3001) * format.nBlockAlign);
        for (;;) {
            Result<int> got = (*mixer)->read(chunk.data(), 3001);
            EXPECT_TRUE(got.ok());
            if (!got || *got == 0)
                break;
            const size_t samples = size_t(*got) * format.nChannels;
            const size_t old = all.size();
            all.resize(old + samples);
            std::memcpy(all.data() + old, chunk.data(), samples * 2);
        }
        EXPECT_EQ(int64_t(all.size() / 2), (*mixer)->totalFrames());
        return all;
    }

    // The file as decoded alone, one float per frame (left channel).
    static std::vector<float> alone(const std::string& path)
    {
        auto decoder = MusicDecoder::open(path, kRate, 1, 0);
        EXPECT_TRUE(decoder.ok());
        std::vector<float> all(size_t(kRate) * 4);
        const int got = decoder ? (*decoder)->read(all.data(), int(all.size())).value() : 0;
        all.resize(size_t(got));
        return all;
    }

    static int16_t pcm(double value)
    {
        return int16_t(std::clamp<long>(std::lround(std::clamp(value, -1.0, 1.0) * 32768.0), -32768, 32767));
    }

    TempFolder m_folder;
};

TEST_F(AudioMixerTest, TracksWithStartOffsetsSumAndClip)
{
    const std::string a = wav("a.wav", "0.6*sin(2*PI*440*t)", 1);
    const std::string b = wav("b.wav", "0.6*sin(2*PI*660*t)", 1);
    TestAlbum album;
    album.addMusic(album.addTrack(), a, 0, kSecond);
    album.addMusic(album.addTrack(), b, kSecond / 4, kSecond / 4 + kSecond);
    const std::vector<int16_t> out = mix(album);
    ASSERT_EQ(out.size(), size_t(2 * kRate * 5 / 4));

    const std::vector<float> first = alone(a);
    const std::vector<float> second = alone(b);
    const size_t offset = kRate / 4;
    size_t clipped = 0;
    for (size_t frame = 0; frame < out.size() / 2; ++frame) {
        double sum = 0;
        if (frame < first.size())
            sum += first[frame];
        if (frame >= offset && frame - offset < second.size())
            sum += second[frame - offset];
        clipped += std::abs(sum) > 1.0;
        ASSERT_EQ(out[2 * frame], pcm(float(sum))) << "frame " << frame;
        ASSERT_EQ(out[2 * frame + 1], out[2 * frame]) << "frame " << frame;
    }
    EXPECT_GT(clipped, 100u); // the peaks of the sum were clipped
}

TEST_F(AudioMixerTest, VolumesAndRampsFollowTheirRule)
{
    // A constant level of 0.25 shows the gain directly.
    const std::string level = wav("level.wav", "0.25", 4);
    TestAlbum album;
    TrackRec& track = album.addTrack(200);
    MusicRec& music = album.addMusic(track, level, kSecond, 4 * kSecond, 0, 50);
    // Item: a fade in from 10 % to 100 % over its first second (times from the item's start).
    album.addRamp(music.m_Effects, 10, 100, 0, kSecond);
    // Album: a fade out from 100 % to 0 % over its last second.
    album.addRamp(album.record().m_Effects, 100, 0, 3 * kSecond, 4 * kSecond);
    album.record().m_Volume = 80;
    const std::vector<int16_t> out = mix(album);
    ASSERT_EQ(out.size(), size_t(2 * 4 * kRate));

    struct Case {
        const char* name;
        double seconds;
        double gain;
    };
    const Case cases[] = {
        {"before the item", 0.5, 0.0},
        {"fade-in start", 1.0, 0.5 * 2.0 * 0.8 * 0.10},
        {"fade-in middle", 1.5, 0.5 * 2.0 * 0.8 * 0.55},
        {"full level", 2.5, 0.5 * 2.0 * 0.8},
        {"album fade-out quarter", 3.25, 0.5 * 2.0 * 0.8 * 0.75},
        {"album fade-out end", 4.0 - 1.0 / kRate, 0.5 * 2.0 * 0.8 / kRate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t frame = size_t(std::llround(c.seconds * kRate));
        EXPECT_NEAR(out[2 * frame], 0.25 * c.gain * 32768.0, 1.0);
    }
}

TEST_F(AudioMixerTest, ItemsArePaddedOrCutToTheirStop)
{
    const std::string level = wav("level.wav", "0.5", 1);
    struct Case {
        const char* name;
        INT64 stop;
        double sound_seconds;
    };
    const Case cases[] = {
        {"padded with silence", 3 * kSecond / 2, 1.0},
        {"cut", kSecond / 2, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestAlbum album;
        album.addMusic(album.addTrack(), level, 0, c.stop);
        const std::vector<int16_t> out = mix(album);
        ASSERT_EQ(out.size() / 2, size_t(c.stop * kRate / kSecond));
        const size_t sound_frames = size_t(c.sound_seconds * kRate);
        EXPECT_EQ(std::count(out.begin(), out.begin() + 2 * sound_frames, pcm(0.5)), ptrdiff_t(2 * sound_frames));
        EXPECT_EQ(std::count(out.begin() + 2 * sound_frames, out.end(), 0), ptrdiff_t(out.size() - 2 * sound_frames));
    }
}

TEST_F(AudioMixerTest, AFullTrackOfLoopedItemsPlaysEachFromItsStart)
{
    // 128 copies of a 0.1 s item, as a loop under a long album leaves the track: each copy restarts the file.
    const std::string ramp = wav("ramp.wav", "0.1+t", 0.1);
    TestAlbum album;
    TrackRec& track = album.addTrack();
    for (int i = 0; i < 128; ++i)
        album.addMusic(track, ramp, i * kSecond / 10, (i + 1) * kSecond / 10);
    const std::vector<int16_t> out = mix(album);
    ASSERT_EQ(out.size() / 2, size_t(128 * kRate / 10));
    for (int i = 0; i < 128; i += 31) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(out[2 * size_t(i) * kRate / 10], 0.1 * 32768, 2);
    }
}

TEST_F(AudioMixerTest, KeepsNothingOfTheRecords)
{
    const std::string level = wav("level.wav", "0.5", 1);
    Result<std::unique_ptr<AudioMixer>> mixer = [&] {
        TestAlbum album;
        album.addMusic(album.addTrack(), level, 0, kSecond);
        return AudioMixer::create(PcmFormat(kRate, 2, 16), album.record());
    }();
    ASSERT_TRUE(mixer.ok());
    std::vector<BYTE> out(size_t(kRate) * 4);
    EXPECT_EQ((*mixer)->read(out.data(), kRate).value(), kRate);
    int16_t first = 0;
    std::memcpy(&first, out.data(), 2);
    EXPECT_EQ(first, pcm(0.5));
}

// A file checked at the load is decoded from there when its item plays it from the start as the stream starts
// (so the stream does not open it again, as shows when the file is gone since), and opened anew for any other
// item and for every later stream, from the file's start.
TEST_F(AudioMixerTest, TheDecoderOfTheLoadsCheckPlaysTheFirstItemOnce)
{
    struct Case {
        const char* name;
        INT64 start;
        bool plays_without_the_file;
    };
    const Case cases[] = {
        {"from the stream's start", 0, true},
        {"later", kSecond / 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ramp = wav("ramp.wav", "0.1+t/2", 1);
        TestAlbum album;
        album.addMusic(album.addTrack(), ramp, c.start, c.start + kSecond / 2);
        Result<std::unique_ptr<AudioMixer>> mixer = AudioMixer::create(PcmFormat(kRate, 2, 16), album.record());
        ASSERT_TRUE(mixer.ok());
        const size_t first = size_t(c.start * kRate / kSecond);
        const int frames = int(first) + kRate / 4;
        std::vector<BYTE> out(size_t(frames) * 4);
        const auto first_sample = [&] {
            int16_t sample = 0;
            std::memcpy(&sample, out.data() + first * 4, 2);
            return sample;
        };
        (*mixer)->rewind();
        std::remove(ramp.c_str());
        // A quarter of a second: the item is left halfway.
        const Result<int> got = (*mixer)->read(out.data(), frames);
        EXPECT_EQ(got.ok(), c.plays_without_the_file);
        if (got.ok()) {
            EXPECT_NEAR(first_sample(), pcm(0.1), 2);
        }
        wav("ramp.wav", "0.1+t/2", 1);
        (*mixer)->rewind();
        ASSERT_EQ((*mixer)->read(out.data(), frames).value(), frames);
        EXPECT_NEAR(first_sample(), pcm(0.1), 2);
    }
}

TEST_F(AudioMixerTest, WritesEachPcmWidth)
{
    struct Case {
        int bits;
        const char* level;
        std::vector<BYTE> first_sample;
    };
    // 0.50390625 is 64.5 steps of 8-bit sound: a half rounds away from zero on either side.
    const Case cases[] = {
        {8, "-0.5", {0x40}},
        {16, "-0.5", {0x00, 0xC0}},
        {24, "-0.5", {0x00, 0x00, 0xC0}},
        {32, "-0.5", {0x00, 0x00, 0x00, 0xC0}},
        {8, "0.50390625", {0xC1}},
        {8, "-0.50390625", {0x3F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits of " + c.level);
        const std::string level = wav(std::string("level") + c.level + ".wav", c.level, 1);
        TestAlbum album;
        album.addMusic(album.addTrack(), level, 0, kSecond);
        Result<std::unique_ptr<AudioMixer>> mixer = AudioMixer::create(PcmFormat(kRate, 1, c.bits), album.record());
        ASSERT_TRUE(mixer.ok());
        std::vector<BYTE> out(size_t(c.bits / 8) * 10);
        ASSERT_EQ((*mixer)->read(out.data(), 10).value(), 10);
        EXPECT_EQ(std::vector<BYTE>(out.begin(), out.begin() + c.bits / 8), c.first_sample);
    }
}

TEST_F(AudioMixerTest, RefusesBadFormatsAndBadFiles)
{
    const std::string level = wav("level.wav", "0.5", 1);
    WAVEFORMATEX floating = PcmFormat(kRate, 2, 32);
    floating.wFormatTag = 3;
    WAVEFORMATEX misaligned = PcmFormat(kRate, 2, 16);
    misaligned.nBlockAlign = 2;
    struct Case {
        const char* name;
        WAVEFORMATEX format;
        std::string file;
        std::string named;
    };
    const Case cases[] = {
        {"float samples", floating, level, "PCM"},
        {"no channels", PcmFormat(kRate, 0, 16), level, "PCM"},
        {"12 bits", PcmFormat(kRate, 2, 12), level, "PCM"},
        {"block size", misaligned, level, "PCM"},
        {"missing file", PcmFormat(kRate, 2, 16), m_folder.root() + "/gone.mp3", m_folder.root() + "/gone.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestAlbum album;
        album.addMusic(album.addTrack(), level, 0, kSecond);
        album.addMusic(album.addTrack(), c.file, kSecond / 2, kSecond);
        Result<std::unique_ptr<AudioMixer>> mixer = AudioMixer::create(c.format, album.record());
        ASSERT_FALSE(mixer.ok());
        EXPECT_NE(mixer.error().message().find(c.named), std::string::npos) << mixer.error().message();
    }
}

} // namespace
