/*
 * Drives the three recorder calls with test sources in place of a device and checks the resulting
 * files with ffprobe and byte by byte. The fixture owns a temporary folder, the length variable
 * that the capture thread writes, and the captured log lines. Tests name the source through the
 * environment before they open a recording, watch the length grow, then stop before they read the
 * file, since its header is complete only after that.
 */
#include <outside/sonicle/Sonicle.h>

#include <platform/testing/CapturedDiagnostics.h>
#include <platform/testing/CommandOutput.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int64_t kSecond = 10000000;

class SonicleRecording : public ::testing::Test {
protected:
    // Ends a recording that a failed ASSERT left running while m_length still exists; the capture
    // thread writes to it until it is joined.
    void TearDown() override { SoundCaptureStop(); }
    std::vector<CapturedDiagnostic> lines() { return m_diagnostics.lines(); }
    std::string file(const std::string& name) const { return m_folder.root() + "/" + name; }
    std::u16string path(const std::string& name) const { return ToUtf16(file(name)); }

    // Reads the length as the GUI's timer does, until `done` says so; fails the test if it ever went down.
    template<typename Done>
    int64_t watch(Done done)
    {
        // The loop has no other end than `done`, so the condition must be one that the source can
        // reach.
        int64_t seen = 0;
        for (;;) {
            // The acquire load pairs with the capture thread's release store.
            const int64_t now = std::atomic_ref<int64_t>(m_length).load(std::memory_order_acquire);
            EXPECT_GE(now, seen) << "the recorded length went down";
            seen = now;
            if (done(now))
                return now;
            std::this_thread::yield();
        }
    }
    std::string probe(const std::string& name, const std::string& entries)
    {
        // With csv=p=0 ffprobe prints bare values and a line break, which is why the expected
        // texts end in \n.
        return CommandOutput("ffprobe -v error -show_entries " + entries + " -of csv=p=0 '" + file(name) + "'");
    }
    std::string bytesOf(const std::string& name)
    {
        std::ifstream in(file(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    TempFolder m_folder;
    // The alignment matters: SoundCaptureOpen refuses a pointer that std::atomic_ref cannot use.
    alignas(8) int64_t m_length = 0;

private:
    CapturedDiagnostics m_diagnostics;
};

TEST_F(SonicleRecording, TwoSecondsFromAWaveFileGiveATwoSecondWaveFile)
{
    ASSERT_EQ(std::system(("ffmpeg -nostdin -v error -f lavfi -i sine=f=330:d=2:sample_rate=44100 -c:a pcm_s16le '" +
                           file("voice.wav") + "'")
                              .c_str()),
              0);
    ScopedEnvironment source("TOVARI_SONICLE_SOURCE", file("voice.wav"));
    ASSERT_EQ(SoundCaptureOpen(44100, path("record.wav").c_str(), 0, &m_length), 0);
    ASSERT_EQ(SoundCaptureStart(), 0);
    // The source runs dry after 88200 samples, which is exactly 20000000 units, and the length
    // then rests there until the stop.
    const int64_t recorded = watch([](int64_t now) { return now >= 2 * kSecond; });
    ASSERT_EQ(SoundCaptureStop(), 0);

    EXPECT_EQ(recorded, 2 * kSecond);
    EXPECT_EQ(probe("record.wav", "stream=codec_name,sample_rate,channels"), "pcm_s16le,44100,1\n");
    EXPECT_NEAR(std::stod(probe("record.wav", "format=duration")), 2.0, 0.020);
    // Two seconds are 2 * 44100 samples of 2 bytes, 176400 bytes. They are counted from the end of
    // voice.wav, so the size of its header does not matter, while the recorder's own header is 44
    // bytes.
    EXPECT_EQ(bytesOf("record.wav").substr(44), bytesOf("voice.wav").substr(bytesOf("voice.wav").size() - 176400))
        << "the samples pass unchanged";
}

TEST_F(SonicleRecording, AToneRecordsAsLongAsTheVariableSays)
{
    ScopedEnvironment source("TOVARI_SONICLE_SOURCE", "tone:440");
    ASSERT_EQ(SoundCaptureOpen(22050, path("tone.wav").c_str(), 0, &m_length), 0);
    ASSERT_EQ(SoundCaptureStart(), 0);
    // The tone has no end, so the recording runs on past half a second until it is stopped.
    watch([](int64_t now) { return now >= kSecond / 2; });
    ASSERT_EQ(SoundCaptureStop(), 0);
    // Read after the stop, not taken from watch(), because the thread may have added more in
    // between. With the thread joined a plain read is enough.
    const int64_t final_length = m_length;
    EXPECT_EQ(probe("tone.wav", "stream=sample_rate"), "22050\n");
    EXPECT_NEAR(std::stod(probe("tone.wav", "format=duration")), final_length / 1e7, 0.020);
    const auto samples = int64_t(std::filesystem::file_size(file("tone.wav")) - 44) / 2;
    // Uses the recorder's own integer arithmetic, so the two must be equal, not merely near.
    EXPECT_EQ(samples * kSecond / 22050, final_length) << "the variable counts the samples in the file";
}

TEST_F(SonicleRecording, StrayCallsAreHarmless)
{
    ScopedEnvironment source("TOVARI_SONICLE_SOURCE", "tone:440");
    EXPECT_EQ(SoundCaptureStop(), 0) << "stop with nothing prepared";
    EXPECT_EQ(SoundCaptureStart(), kSonicleFailed) << "start with nothing prepared";

    ASSERT_EQ(SoundCaptureOpen(44100, path("first.wav").c_str(), 0, &m_length), 0);
    // Starts at 5 so that the check for 0 shows that the open wrote it.
    alignas(8) int64_t second_length = 5;
    ASSERT_EQ(SoundCaptureOpen(44100, path("second.wav").c_str(), 0, &second_length), 0) << "a second open";
    EXPECT_EQ(second_length, 0);
    const std::string first = bytesOf("first.wav");
    ASSERT_EQ(first.size(), 44u) << "the first recording was completed, empty";
    EXPECT_EQ(first.substr(0, 4), "RIFF");
    // The explicit length 8 keeps the four zero bytes of the data size, at which a plain C string
    // would end.
    EXPECT_EQ(first.substr(36, 8), std::string("data\0\0\0\0", 8));
    EXPECT_EQ(SoundCaptureStart(), 0);
    EXPECT_EQ(SoundCaptureStart(), kSonicleFailed) << "already recording";
    EXPECT_EQ(SoundCaptureStop(), 0);
    // The first stop released the recording, so this one finds nothing and succeeds.
    EXPECT_EQ(SoundCaptureStop(), 0);
    EXPECT_EQ(probe("second.wav", "stream=codec_name"), "pcm_s16le\n");
}

TEST_F(SonicleRecording, FailuresWriteNoFileAndSayWhy)
{
    // Points PulseAudio at a socket that does not exist, so the device case fails even on a
    // machine with a running sound server.
    ScopedEnvironment no_server("PULSE_SERVER", "unix:" + file("no-sound-server"));
    struct Case {
        const char* name;
        const char* source; // "" for the device
        int rate;
        std::string file;
    };
    const Case cases[] = {
        {"no sound server", "", 44100, "device.wav"},
        {"unwritable path", "tone:440", 44100, "no/such/folder/x.wav"},
        {"missing source file", "/nonexistent/voice.wav", 44100, "missing.wav"},
        {"rate out of range", "tone:440", 0, "rate.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnvironment source("TOVARI_SONICLE_SOURCE", c.source);
        // Compared afterwards to be sure that the last line comes from this case and not from an
        // earlier one.
        const size_t lines_before = lines().size();
        // Any value but 0 will do; a failed open must still clear it.
        m_length = 77;
        EXPECT_EQ(SoundCaptureOpen(c.rate, path(c.file).c_str(), 0, &m_length), kSonicleFailed);
        EXPECT_EQ(m_length, 0);
        // Holds for each case because the rate and the source are checked before the file is
        // created, and the unwritable path has no folder to hold one.
        EXPECT_FALSE(std::filesystem::exists(file(c.file)));
        ASSERT_GT(lines().size(), lines_before);
        EXPECT_EQ(lines().back().m_module, "sonicle") << lines().back().m_text;
        EXPECT_EQ(lines().back().m_level, DiagnosticLevel::Error) << lines().back().m_text;
        // A failed open leaves nothing prepared, so start is refused while stop has nothing to do.
        EXPECT_EQ(SoundCaptureStart(), kSonicleFailed);
        EXPECT_EQ(SoundCaptureStop(), 0);
    }
}

} // namespace
