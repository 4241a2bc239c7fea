// The library's exports as the engine calls them: loading, feeding a filter of the caller's, playing.
#include "MusicFixtures.h"

#include <outside/tunewick/AudioMixer.h>
#include <outside/tunewick/Tunewick.h>
#include <platform/base/Diagnostics.h>
#include <platform/com/Com.h>
#include <platform/dshow/DShow.h>
#include <platform/dshow/GraphEvents.h>
#include <platform/testing/SampleSink.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Text.h>
#include <platform/win32/Window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

namespace {

constexpr int kRate = 48000;

// Gives each test COM, a one-second tone in a temporary folder and a log of the library's error
// lines. The sink installed by SetUp captures this object, so TearDown has to put the previous one
// back before the fixture goes.
class TunewickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // S_OK exactly: S_FALSE would mean that COM was already initialized on this thread, left
        // over from an earlier test.
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        m_previousSink =
            SetDiagnosticSink([this](DiagnosticLevel level, std::string_view module, std::string_view line) {
                // Only the library's own failures count.
                if (level != DiagnosticLevel::Error || module != "tunewick")
                    return;
                // Lines may come from a thread other than the test's, so the writer here and the
                // reader in logged() share this lock.
                std::lock_guard hold(m_logLock);
                m_log.emplace_back(line);
            });
        m_music = m_folder.root() + "/tone.mp3";
        // The tone has 44100 samples a second while the tests ask for kRate, so playing it right
        // involves a change of rate.
        ASSERT_TRUE(MakeMusic(m_music, "sine=frequency=440:sample_rate=44100:duration=1", "-c:a libmp3lame"));
    }
    void TearDown() override
    {
        // The library lets go of its objects first, while COM is still up and its last errors
        // still reach m_log.
        AudioUtilFreeAll();
        SetDiagnosticSink(m_previousSink);
        CoUninitialize();
    }
    // Searches the lines gathered since SetUp. Nothing clears them within a test, so cases sharing
    // a test must look for texts that differ, such as their file paths.
    bool logged(const std::string& text)
    {
        std::lock_guard hold(m_logLock);
        for (const std::string& line : m_log) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    TempFolder m_folder;
    std::string m_music;
    std::mutex m_logLock;
    std::vector<std::string> m_log;
    DiagnosticSink m_previousSink;
};

// Compares what arrives at a caller's filter with what AudioMixer reads from the same records,
// byte for byte, then checks that the sample times cover the album without a gap.
TEST_F(TunewickTest, FeedsTheWholeMixIntoTheCallersFilterUnderItsName)
{
    const WAVEFORMATEX format = PcmFormat(kRate, 2, 16);
    TestAlbum album;
    // The item starts at 0.5 s and asks for 1.5 s of a file that holds 1 s, so the mix must also
    // fill time in which the file has nothing to give.
    album.addMusic(album.addTrack(), m_music, kSecond / 2, 2 * kSecond);
    ASSERT_EQ(AudioUtilLoadEx(&format, &album.record()), S_OK);

    // Stands where the audio bridge stands: takes PCM and keeps every byte, each sample's times and the end.
    ComPtr<SampleSink> sink = ComPtr<SampleSink>::adopt(new SampleSink(MEDIATYPE_Audio, MEDIASUBTYPE_PCM));
    // The pointer adopted the new object without raising its count, so the reference it will
    // release is added by hand.
    sink->AddRef();
    sink->keepBytes();
    ASSERT_EQ(AudioUtilOutputToFilter(u"Corvellan audio stream from", sink.get(), sink->pin()), S_OK);
    // Bytes and times are read only after the end has arrived; before that the stream may still be
    // delivering.
    ASSERT_TRUE(sink->waitForEnd(std::chrono::seconds(30)));
    FILTER_INFO info{};
    ASSERT_EQ(sink->QueryFilterInfo(&info), S_OK);
    EXPECT_EQ(std::u16string(info.achName), u"Corvellan audio stream from");
    // QueryFilterInfo hands out the graph with a reference that the caller has to release.
    SafeRelease(info.pGraph);

    // Exactly what the mixer makes of the same records, in samples whose times follow one another.
    Result<std::unique_ptr<AudioMixer>> mixer = AudioMixer::create(format, album.record());
    ASSERT_TRUE(mixer.ok());
    std::vector<BYTE> expected(size_t((*mixer)->totalFrames()) * format.nBlockAlign);
    ASSERT_EQ((*mixer)->read(expected.data(), int((*mixer)->totalFrames())).value(), (*mixer)->totalFrames());
    const std::vector<BYTE> bytes = sink->bytes();
    // 2 s at 48000 frames a second and 4 bytes a frame make 384000 bytes.
    EXPECT_EQ(bytes.size(), size_t(2 * kRate) * format.nBlockAlign);
    // Compared inside EXPECT_TRUE so that a mismatch does not print both byte vectors.
    EXPECT_TRUE(bytes == expected);
    const std::vector<ReceivedSample> times = sink->samples();
    ASSERT_FALSE(times.empty());
    EXPECT_EQ(times.front().start, 0);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_EQ(times[i].start, times[i - 1].stop);
    // Times count from the album's start, silence included, so the last stop is 2 s and not the
    // end of the tone.
    EXPECT_EQ(times.back().stop, 2 * kSecond);
}

// Loads a good album, then one with a bad file, and expects each way of using the library to fail
// afterwards.
TEST_F(TunewickTest, AFailedLoadLeavesNothingToPlayOrFeed)
{
    const WAVEFORMATEX format = PcmFormat(kRate, 2, 16);
    const std::string missing = m_folder.root() + "/gone.mp3";
    const std::string garbage = m_folder.root() + "/noise.wma";
    m_folder.write("noise.wma", std::string(5000, '\x7f'));
    struct Case {
        const char* name;
        std::string file;
        HRESULT result;
    };
    const Case cases[] = {
        {"missing", missing, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {"not music", garbage, VFW_E_UNSUPPORTED_STREAM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good load first, so a failure must also drop what was loaded before.
        TestAlbum good;
        good.addMusic(good.addTrack(), m_music, 0, kSecond);
        ASSERT_EQ(AudioUtilLoadEx(&format, &good.record()), S_OK);

        TestAlbum album;
        // The first track is playable and only the second fails, so one bad item must refuse the
        // whole album.
        album.addMusic(album.addTrack(), m_music, 0, kSecond);
        album.addMusic(album.addTrack(), c.file, 0, kSecond);
        EXPECT_EQ(AudioUtilLoadEx(&format, &album.record()), c.result);
        EXPECT_TRUE(logged(c.file));

        // Failure codes are negative as HRESULT, so this accepts whichever failure the call
        // reports.
        EXPECT_LT(AudioUtilOutputPlay(), 0);
        ComPtr<SampleSink> sink = ComPtr<SampleSink>::adopt(new SampleSink(MEDIATYPE_Audio, MEDIASUBTYPE_PCM));
        sink->AddRef();
        EXPECT_LT(AudioUtilOutputToFilter(u"Corvellan audio stream from", sink.get(), sink->pin()), 0);
        EXPECT_LT(AudioUtilRunEx(nullptr, 0), 0);
    }
    EXPECT_EQ(AudioUtilLoadEx(nullptr, nullptr), E_POINTER);
}

// A file asked whether it has sound: a clip filmed without sound is a plain no (it plays silent), told apart from a
// file that cannot be read, which is the failure a load of it would give.
TEST_F(TunewickTest, TellsAFileWithoutSoundFromOneThatCannotBeRead)
{
    const std::string silent = m_folder.root() + "/silent.avi";
    // The source is a picture generator with no audio, which leaves the AVI with a video stream
    // only.
    ASSERT_TRUE(MakeMusic(silent, "color=black:s=64x48:r=10:d=1", "-c:v mpeg4"));
    m_folder.write("noise.wma", std::string(5000, '\x7f'));
    struct Case {
        const char* name;
        std::string file;
        HRESULT result;
        bool logged;
    };
    // S_FALSE is a success code, so SUCCEEDED would not tell the silent clip from music; the
    // results are compared exactly. The last column says whether the file's path must show up in
    // the error log.
    const Case cases[] = {
        {"music", m_music, S_OK, false},
        {"a clip without sound", silent, S_FALSE, false},
        {"missing", m_folder.root() + "/gone.mp3", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), true},
        {"not media", m_folder.root() + "/noise.wma", VFW_E_UNSUPPORTED_STREAM, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AudioUtilHasSound(ToUtf16(c.file).c_str()), c.result);
        EXPECT_EQ(logged(c.file), c.logged);
    }
    EXPECT_EQ(AudioUtilHasSound(nullptr), E_POINTER);
}

LRESULT CALLBACK quietProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Plays a short album through the real output path and waits for the graph's completion event to
// reach a window message.
TEST_F(TunewickTest, PlaysOnTheAudioOutputAndPostsTheEndToTheWindow)
{
    // SDL's dummy driver needs no sound device. It is set before the library opens its output and
    // lasts until the test ends.
    ScopedEnvironment silent("SDL_AUDIODRIVER", "dummy");
    constexpr UINT kNotify = WM_APP + 7;
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = quietProcedure;
    window_class.lpszClassName = u"TunewickTestWindow";
    RegisterClassExW(&window_class);
    // A message-only window: it is never shown, yet it has a queue that the notification can be
    // posted to.
    HWND window =
        CreateWindowExW(0, u"TunewickTestWindow", u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);

    const WAVEFORMATEX format = PcmFormat(kRate, 2, 16);
    TestAlbum album;
    album.addMusic(album.addTrack(), m_music, 0, kSecond / 5);
    ASSERT_EQ(AudioUtilLoadEx(&format, &album.record()), S_OK);
    ASSERT_EQ(AudioUtilOutputPlay(), S_OK);
    ASSERT_EQ(AudioUtilRunEx(window, kNotify), S_OK);

    // The stream is 0.2 s long and plays on the graph's clock.
    bool complete = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!complete && std::chrono::steady_clock::now() < deadline) {
        // Wakes for a message or after one second, so the deadline is looked at again even if no
        // message comes.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT);
        MSG message{};
        while (PeekMessageW(&message, window, kNotify, kNotify, PM_REMOVE)) {
            // The message carries the graph's event interface in lParam; the event itself has to
            // be fetched from there.
            auto* events = reinterpret_cast<IMediaEventEx*>(message.lParam);
            ASSERT_NE(events, nullptr);
            DrainGraphEvents(events, [&](LONG code, LONG_PTR, LONG_PTR) {
                // One message can stand for several events, so a completion once seen is kept
                // while the others are drained.
                complete = complete || code == EC_COMPLETE;
                return true;
            });
        }
    }
    EXPECT_TRUE(complete);
    // Freed before the window goes, since the graph posts to it. TearDown calls this again with
    // nothing loaded.
    AudioUtilFreeAll();
    DestroyWindow(window);
}

} // namespace
