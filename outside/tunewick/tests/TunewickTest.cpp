// The library's exports as the engine calls them: loading, feeding a filter of the caller's, playing.
#include "MusicFixtures.h"

#include <outside/tunewick/AudioMixer.h>
#include <outside/tunewick/Tunewick.h>
#include <platform/base/Diagnostics.h>
#include <platform/com/Com.h>
#include <platform/dshow/DShow.h>
#include <platform/dshow/GraphEvents.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace {

constexpr int kRate = 48000;
const CLSID kSinkClass = {0x6A1D0E01, 0x3333, 0x4A4A, {0x80, 0, 0, 0, 0, 0, 0, 0x02}};

// Stands where the audio bridge stands: takes PCM and keeps every byte, each sample's times and the end.
class SinkFilter;

class SinkPin : public CBaseInputPin {
public:
    SinkPin(SinkFilter* filter, CCritSec* lock, HRESULT* phr);
    HRESULT CheckMediaType(const CMediaType* type) override
    {
        return *type->Type() == MEDIATYPE_Audio && *type->Subtype() == MEDIASUBTYPE_PCM ? S_OK : E_INVALIDARG;
    }
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;

    std::mutex lock;
    std::condition_variable ended_signal;
    std::vector<BYTE> bytes;
    std::vector<std::pair<REFERENCE_TIME, REFERENCE_TIME>> times;
    bool ended = false;
};

class SinkFilter : public CBaseFilter {
public:
    SinkFilter() : CBaseFilter("sink", nullptr, &m_lock, kSinkClass)
    {
        HRESULT hr = S_OK;
        m_pin = std::make_unique<SinkPin>(this, &m_lock, &hr);
    }
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override { return n == 0 ? m_pin.get() : nullptr; }
    SinkPin* pin() { return m_pin.get(); }

private:
    CCritSec m_lock;
    std::unique_ptr<SinkPin> m_pin;
};

SinkPin::SinkPin(SinkFilter* filter, CCritSec* lock, HRESULT* phr) : CBaseInputPin("sink pin", filter, lock, phr, u"In")
{
}

STDMETHODIMP SinkPin::Receive(IMediaSample* sample)
{
    const HRESULT hr = CBaseInputPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    sample->GetTime(&start, &stop);
    std::lock_guard hold(lock);
    bytes.insert(bytes.end(), data, data + sample->GetActualDataLength());
    times.emplace_back(start, stop);
    return S_OK;
}

STDMETHODIMP SinkPin::EndOfStream()
{
    std::lock_guard hold(lock);
    ended = true;
    ended_signal.notify_all();
    return S_OK;
}

class TunewickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        m_previousSink =
            SetDiagnosticSink([this](DiagnosticLevel level, std::string_view module, std::string_view line) {
                // Only the library's own failures count.
                if (level != DiagnosticLevel::Error || module != "tunewick")
                    return;
                std::lock_guard hold(m_logLock);
                m_log.emplace_back(line);
            });
        m_music = m_folder.root() + "/tone.mp3";
        ASSERT_TRUE(MakeMusic(m_music, "sine=frequency=440:sample_rate=44100:duration=1", "-c:a libmp3lame"));
    }
    void TearDown() override
    {
        AudioUtilFreeAll();
        SetDiagnosticSink(m_previousSink);
        CoUninitialize();
    }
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

TEST_F(TunewickTest, FeedsTheWholeMixIntoTheCallersFilterUnderItsName)
{
    const WAVEFORMATEX format = PcmFormat(kRate, 2, 16);
    TestAlbum album;
    album.addMusic(album.addTrack(), m_music, kSecond / 2, 2 * kSecond);
    ASSERT_EQ(AudioUtilLoadEx(&format, &album.record()), S_OK);

    ComPtr<SinkFilter> sink = ComPtr<SinkFilter>::adopt(new SinkFilter);
    sink->AddRef();
    ASSERT_EQ(AudioUtilOutputToFilter(u"Corvellan audio stream from", sink.get(), sink->pin()), S_OK);
    {
        std::unique_lock hold(sink->pin()->lock);
        ASSERT_TRUE(
            sink->pin()->ended_signal.wait_for(hold, std::chrono::seconds(30), [&] { return sink->pin()->ended; }));
    }
    FILTER_INFO info{};
    ASSERT_EQ(sink->QueryFilterInfo(&info), S_OK);
    EXPECT_EQ(std::u16string(info.achName), u"Corvellan audio stream from");
    SafeRelease(info.pGraph);

    // Exactly what the mixer makes of the same records, in samples whose times follow one another.
    Result<std::unique_ptr<AudioMixer>> mixer = AudioMixer::create(format, album.record());
    ASSERT_TRUE(mixer.ok());
    std::vector<BYTE> expected(size_t((*mixer)->totalFrames()) * format.nBlockAlign);
    ASSERT_EQ((*mixer)->read(expected.data(), int((*mixer)->totalFrames())).value(), (*mixer)->totalFrames());
    std::lock_guard hold(sink->pin()->lock);
    EXPECT_EQ(sink->pin()->bytes.size(), size_t(2 * kRate) * format.nBlockAlign);
    EXPECT_TRUE(sink->pin()->bytes == expected);
    ASSERT_FALSE(sink->pin()->times.empty());
    EXPECT_EQ(sink->pin()->times.front().first, 0);
    for (size_t i = 1; i < sink->pin()->times.size(); ++i)
        EXPECT_EQ(sink->pin()->times[i].first, sink->pin()->times[i - 1].second);
    EXPECT_EQ(sink->pin()->times.back().second, 2 * kSecond);
}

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
        album.addMusic(album.addTrack(), m_music, 0, kSecond);
        album.addMusic(album.addTrack(), c.file, 0, kSecond);
        EXPECT_EQ(AudioUtilLoadEx(&format, &album.record()), c.result);
        EXPECT_TRUE(logged(c.file));

        EXPECT_LT(AudioUtilOutputPlay(), 0);
        ComPtr<SinkFilter> sink = ComPtr<SinkFilter>::adopt(new SinkFilter);
        sink->AddRef();
        EXPECT_LT(AudioUtilOutputToFilter(u"Corvellan audio stream from", sink.get(), sink->pin()), 0);
        EXPECT_LT(AudioUtilRunEx(nullptr, 0), 0);
    }
    EXPECT_EQ(AudioUtilLoadEx(nullptr, nullptr), E_POINTER);
}

LRESULT CALLBACK quietProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(TunewickTest, PlaysOnTheAudioOutputAndPostsTheEndToTheWindow)
{
    ScopedEnvironment silent("SDL_AUDIODRIVER", "dummy");
    constexpr UINT kNotify = WM_APP + 7;
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = quietProcedure;
    window_class.lpszClassName = u"TunewickTestWindow";
    RegisterClassExW(&window_class);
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
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT);
        MSG message{};
        while (PeekMessageW(&message, window, kNotify, kNotify, PM_REMOVE)) {
            auto* events = reinterpret_cast<IMediaEventEx*>(message.lParam);
            ASSERT_NE(events, nullptr);
            DrainGraphEvents(events, [&](LONG code, LONG_PTR, LONG_PTR) {
                complete = complete || code == EC_COMPLETE;
                return true;
            });
        }
    }
    EXPECT_TRUE(complete);
    AudioUtilFreeAll();
    DestroyWindow(window);
}

} // namespace
