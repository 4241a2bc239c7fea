#include "MusicFixtures.h"

#include <outside/tunewick/MusicDecoder.h>
#include <platform/testing/TempFolder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr int kRate = 48000;

// Every frame of the file, stereo.
std::vector<float> decodeAll(const std::string& path, INT64 start = 0)
{
    Result<std::unique_ptr<MusicDecoder>> decoder = MusicDecoder::open(path, kRate, 2, start);
    EXPECT_TRUE(decoder.ok()) << (decoder.ok() ? "" : decoder.error().message());
    std::vector<float> all;
    if (!decoder)
        return all;
    std::vector<float> chunk(2 * 4096);
    for (;;) {
        Result<int> got = (*decoder)->read(chunk.data(), 4096);
        EXPECT_TRUE(got.ok());
        if (!got || *got == 0)
            break;
        all.insert(all.end(), chunk.begin(), chunk.begin() + 2 * *got);
    }
    return all;
}

double rms(const std::vector<float>& samples, size_t first, size_t count)
{
    double sum = 0;
    for (size_t i = first; i < first + count; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(count));
}

TEST(MusicDecoder, DecodesEachMusicFormatToItsLengthAndLevel)
{
    struct Case {
        const char* name;
        const char* file;
        const char* codec;
    };
    const Case cases[] = {
        {"WAV", "tone.wav", "-c:a pcm_s16le"},
        {"MP3", "tone.mp3", "-c:a libmp3lame -b:a 192k"},
        {"OGG", "tone.ogg", "-c:a libvorbis -q:a 6"},
        {"FLAC", "tone.flac", "-c:a flac"},
        {"AAC in M4A", "tone.m4a", "-c:a aac -b:a 192k"},
        {"WMA", "tone.wma", "-c:a wmav2 -b:a 192k"},
    };
    TempFolder folder;
    // lavfi's sine has an amplitude of 1/8: an RMS level of 0.0884.
    const double expected_rms = 0.125 / std::sqrt(2.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.root() + "/" + c.file;
        ASSERT_TRUE(MakeMusic(path, "sine=frequency=440:sample_rate=44100:duration=2", c.codec));
        const std::vector<float> samples = decodeAll(path);
        const double seconds = double(samples.size() / 2) / kRate;
        // Encoders pad to whole frames; the decoders drop the padding where the container says how much.
        EXPECT_NEAR(seconds, 2.0, 0.05);
        ASSERT_GT(samples.size(), size_t(2 * kRate));
        EXPECT_NEAR(rms(samples, 2 * kRate / 2, 2 * kRate), expected_rms, expected_rms * 0.05);
        // Mono is copied into both channels.
        EXPECT_EQ(samples[2 * 24000], samples[2 * 24000 + 1]);
    }
}

TEST(MusicDecoder, StartsAtTheGivenPointInsideTheFile)
{
    TempFolder folder;
    const std::string path = folder.root() + "/ramp.wav";
    // The value tells the time: t / 4.
    ASSERT_TRUE(MakeMusic(path, "aevalsrc=t/4:s=48000:d=2", "-c:a pcm_s16le"));
    for (const INT64 start : {INT64(0), kSecond / 2, kSecond + 1234567}) {
        SCOPED_TRACE(start);
        const std::vector<float> samples = decodeAll(path, start);
        const double start_seconds = double(start) / kSecond;
        ASSERT_FALSE(samples.empty());
        EXPECT_NEAR(samples[0], start_seconds / 4, 1.0 / kRate + 1.0 / 32768);
        EXPECT_NEAR(double(samples.size() / 2) / kRate, 2.0 - start_seconds, 1.0 / kRate);
    }
}

TEST(MusicDecoder, BadFilesFailNamingTheFile)
{
    TempFolder folder;
    const std::string garbage = folder.root() + "/notes.mp3";
    folder.write("notes.mp3", std::string(20000, 'x'));
    const std::string silent_video = folder.root() + "/picture.mp4";
    ASSERT_TRUE(MakeMusic(silent_video, "testsrc=size=64x48:rate=5:duration=1", "-c:v mpeg4"));
    const std::string empty = folder.root() + "/empty.wav";
    folder.write("empty.wav", "");
    const std::string folder_path = folder.root() + "/folder.ogg";
    folder.makeFolder("folder.ogg");
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"missing", folder.root() + "/missing.mp3"},
        {"not music", garbage},
        {"a video without sound", silent_video},
        {"empty", empty},
        {"a folder", folder_path},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<std::unique_ptr<MusicDecoder>> decoder = MusicDecoder::open(c.path, kRate, 2, 0);
        ASSERT_FALSE(decoder.ok());
        EXPECT_NE(decoder.error().message().find(c.path), std::string::npos) << decoder.error().message();
    }
}

TEST(MusicDecoder, AnUnreadableFileFailsNamingTheFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the super-user";
    TempFolder folder;
    const std::string path = folder.root() + "/locked.wav";
    ASSERT_TRUE(MakeMusic(path, "sine=duration=1", "-c:a pcm_s16le"));
    std::filesystem::permissions(path, std::filesystem::perms::none);
    Result<std::unique_ptr<MusicDecoder>> decoder = MusicDecoder::open(path, kRate, 2, 0);
    ASSERT_FALSE(decoder.ok());
    EXPECT_NE(decoder.error().message().find(path), std::string::npos);
    EXPECT_NE(decoder.error().message().find("ermission"), std::string::npos) << decoder.error().message();
}

} // namespace
