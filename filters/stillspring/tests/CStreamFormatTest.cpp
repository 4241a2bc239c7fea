// The frame source in a real graph, created through the registry as the engine creates it, feeding a
// renderer of our own.
#include <outside/quorrel/FamilyFilter.h>
#include <outside/quorrel/FamilyInterfaces.h>
#include <outside/quorrel/Quorrel.h>
#include <platform/dshow/GraphEvents.h>
#include <platform/testing/CapturedDiagnostics.h>
#include <platform/testing/SampleSink.h>
#include <platform/win32/Threads.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace {

// 29.97 frames a second as the engine passes it: FrameRateA and FrameRateB x 10,000,000.
constexpr LONGLONG kRate = 30000;
constexpr LONGLONG kScale = 10010000000LL;

std::mutex g_log_lock;
std::vector<std::string> g_log;

void RecordLog(const char* prefix, const char* format, va_list)
{
    std::lock_guard guard(g_log_lock);
    g_log.push_back(std::string(prefix) + "|" + format);
}

bool Logged(const std::string& line)
{
    std::lock_guard guard(g_log_lock);
    return std::find(g_log.begin(), g_log.end(), "Stillspring|" + line) != g_log.end();
}

// The engine side: draws frame n as a picture of colour n and answers as scripted.
// With `aside`, the frames in `at_aside_size` are drawn at its size: the bitmap trades pixels with it, as the engine
// draws a disc's frame of one photo at the encoder's size. The frames in `unchanged` draw nothing.
struct Engine {
    CBitMapEx* bitmap = nullptr;
    std::vector<DWORD> frames;
    DWORD answer_at = 0xFFFFFFFF;
    int answer = 0;
    CBitMapEx* aside = nullptr;
    std::set<DWORD> at_aside_size;
    std::set<DWORD> unchanged;
    // The thread each frame was composed on; downstream's word on its backlog, said as frame `flood_at` is
    // composed (Flood) and as `famine_at` is (Famine).
    std::vector<DWORD> threads;
    std::vector<int> priorities;
    IQualityControl* quality = nullptr;
    DWORD flood_at = 0xFFFFFFFF;
    DWORD famine_at = 0xFFFFFFFF;
};
Engine g_engine;

int DrawFrame(DWORD frame, int* drawn)
{
    g_engine.frames.push_back(frame);
    g_engine.threads.push_back(GetCurrentThreadId());
    g_engine.priorities.push_back(GetThreadPriority(GetCurrentThread()));
    if (g_engine.quality && (frame == g_engine.flood_at || frame == g_engine.famine_at))
        g_engine.quality->Notify(nullptr, Quality{frame == g_engine.flood_at ? Flood : Famine, 1000, 0, 0});
    if (frame == g_engine.answer_at)
        return g_engine.answer;
    if (g_engine.unchanged.count(frame) > 0)
        return 0;
    if (g_engine.aside) {
        const bool aside_size = g_engine.at_aside_size.count(frame) > 0;
        if ((g_engine.bitmap->Width() == g_engine.aside->Width()) != aside_size)
            g_engine.bitmap->TradePixels(*g_engine.aside);
    }
    g_engine.bitmap->ClearImage(0xFF000000u | frame);
    *drawn = 1;
    return 0;
}

REFERENCE_TIME FrameStart(LONGLONG n)
{
    return n * kScale / kRate;
}

class FrameSource : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        ASSERT_TRUE(InitGdiPlusFunctions());
        ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IFilterGraph2, m_graph.putVoid()),
                  S_OK);
        ASSERT_EQ(m_graph.as<IMediaFilter>(IID_IMediaFilter)->SetSyncSource(nullptr), S_OK);
        m_control = m_graph.as<IMediaControl>(IID_IMediaControl);
        m_events = m_graph.as<IMediaEventEx>(IID_IMediaEventEx);
        ASSERT_EQ(
            CoCreateInstance(CLSID_SourcePhoto, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, m_source.putVoid()),
            S_OK);
        ASSERT_EQ(m_graph->AddFilter(m_source.get(), u"Corvellan Source Photo Player"), S_OK);
        m_still = m_source.as<IStillspring>(IID_IStillspring);
        ASSERT_TRUE(m_still);
        m_still->SetLogCallback(RecordLog);
        m_still->SetFrameRate(kRate, kScale);
        m_still->SetFrameCallback(DrawFrame);
        ASSERT_EQ(m_picture.Instance(64, 48, Gdiplus::PixelFormat32bppRGB), Gdiplus::Ok);
        g_engine = Engine();
        g_engine.bitmap = &m_picture;
        std::lock_guard guard(g_log_lock);
        g_log.clear();
    }
    void TearDown() override
    {
        if (m_control)
            m_control->Stop();
        if (m_still) {
            m_still->StopStreaming();
            m_still->SetLogCallback(nullptr);
        }
        m_still.reset();
        m_source.reset();
        m_events.reset();
        m_control.reset();
        m_graph.reset();
        CoUninitialize();
    }

    SampleSink* addRenderer(const GUID& major_type, bool answers_marker = true)
    {
        auto* renderer = new SampleSink(major_type);
        if (answers_marker)
            renderer->answerMarker(IID_IFamilyFilter);
        // Several renderers get numbered names.
        EXPECT_TRUE(SUCCEEDED(m_graph->AddFilter(renderer, u"Renderer")));
        return renderer;
    }

    // An encoder graph as the engine builds it: video pin to a family renderer, frames of 32 x 24.
    SampleSink* encoderGraph()
    {
        m_still->SetEncoderMode();
        SampleSink* renderer = addRenderer(MEDIATYPE_Video);
        EXPECT_EQ(m_graph->ConnectDirect(m_still->GetFilterPin(VIDEO_PIN), renderer->pin(), nullptr), S_OK);
        m_still->SetBitmap(&m_picture, TRUE);
        EXPECT_EQ(m_still->SetEncoderSize(32, 24), S_OK);
        return renderer;
    }

    // Runs until the graph completes or aborts; the codes in the order they came (clock and pause noise left out).
    std::vector<LONG> runToEnd()
    {
        drainEvents();
        EXPECT_EQ(m_control->Run(), S_OK);
        return waitForEnd();
    }

    // Waits for the running graph to complete or abort, then stops it; the codes in the order they came.
    std::vector<LONG> waitForEnd()
    {
        std::vector<LONG> codes;
        GraphEvent event;
        while (SUCCEEDED(TakeGraphEvent(m_events.get(), INFINITE, event))) {
            if (event.code == EC_CLOCK_CHANGED || event.code == EC_PAUSED)
                continue;
            codes.push_back(event.code);
            if (event.code == EC_COMPLETE || event.code == EC_ERRORABORT || event.code == EC_USERABORT)
                break;
        }
        m_control->Stop();
        return codes;
    }

    // Events left over from an earlier run.
    void drainEvents() { DrainGraphEvents(m_events.get()); }

    ComPtr<IFilterGraph2> m_graph;
    ComPtr<IMediaControl> m_control;
    ComPtr<IMediaEventEx> m_events;
    ComPtr<IBaseFilter> m_source;
    ComPtr<IStillspring> m_still;
    CBitMapEx m_picture;
};

TEST_F(FrameSource, DrawsFramesUpToTheLastAndRepeatsThePictureUpToTheTotalWithExactTimes)
{
    SampleSink* renderer = encoderGraph();
    ASSERT_EQ(m_still->Ready(100, 150), S_OK);
    DWORD percent = 99;
    m_still->GetProgress(&percent);
    EXPECT_EQ(percent, 0u);

    EXPECT_EQ(runToEnd(), std::vector<LONG>{EC_COMPLETE});

    ASSERT_EQ(g_engine.frames.size(), 101u);
    for (DWORD n = 0; n <= 100; ++n)
        ASSERT_EQ(g_engine.frames[n], n);
    const std::vector<ReceivedSample> samples = renderer->samples();
    ASSERT_EQ(samples.size(), 151u);
    for (size_t n = 0; n < samples.size(); ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(samples[n].timed);
        ASSERT_EQ(samples[n].start, FrameStart(static_cast<LONGLONG>(n)));
        ASSERT_EQ(samples[n].stop, FrameStart(static_cast<LONGLONG>(n) + 1));
        ASSERT_EQ(samples[n].length, 32 * 24 * 4);
        // The encoder bitmap carries the engine's picture; fill frames repeat the last one.
        ASSERT_EQ(samples[n].middle_pixel, 0xFF000000u | static_cast<DWORD>(std::min<size_t>(n, 100)));
    }
    EXPECT_EQ(samples[0].stop, 333666);
    EXPECT_EQ(samples[1].stop, 667333);
    EXPECT_EQ(renderer->endsOfStream(), 1);
    m_still->GetProgress(&percent);
    EXPECT_EQ(percent, 100u);
}

TEST_F(FrameSource, FrameCallbackAnswersEndOrFailTheStream)
{
    struct Case {
        const char* name;
        DWORD answer_at;
        int answer;
        size_t samples;
        std::vector<LONG> codes;
    };
    const Case cases[] = {
        {"end at the first frame", 0, 1, 0, {EC_COMPLETE}},
        {"end in the middle", 5, 1, 5, {EC_COMPLETE}},
        // A failure aborts before the end of stream reaches the renderer, so the wait sees the abort first.
        {"failure", 3, 7, 3, {EC_ERRORABORT}},
        {"negative failure", 0, -1, 0, {EC_ERRORABORT}},
    };
    SampleSink* renderer = encoderGraph();
    size_t delivered = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_engine.frames.clear();
        g_engine.answer_at = c.answer_at;
        g_engine.answer = c.answer;
        ASSERT_EQ(m_still->Ready(20, 20), S_OK);
        EXPECT_EQ(runToEnd(), c.codes);
        delivered += c.samples;
        EXPECT_EQ(renderer->samples().size(), delivered);
        EXPECT_EQ(g_engine.frames.size(), c.answer_at + 1);
        EXPECT_EQ(Logged("FAILED to Fill Buffer !!!, hr=0x%x"), c.answer != 1);
        ASSERT_EQ(m_still->ResetStream(), S_OK);
        std::lock_guard guard(g_log_lock);
        g_log.clear();
    }
    EXPECT_EQ(renderer->endsOfStream(), 4);
}

// The encoder's refusal of a frame ends the run at once, though the frames after it may already be composed:
// only a few more are asked for, nothing after the refused frame is delivered, and the graph hears the abort.
TEST_F(FrameSource, RefusedFrameAbortsTheRunWithoutComposingTheRest)
{
    SampleSink* renderer = encoderGraph();
    renderer->refuseAfter(4, E_FAIL);
    ASSERT_EQ(m_still->Ready(1000, 1000), S_OK);

    EXPECT_EQ(runToEnd(), std::vector<LONG>{EC_ERRORABORT});

    const std::vector<ReceivedSample> samples = renderer->samples();
    ASSERT_EQ(samples.size(), 4u);
    for (size_t n = 0; n < samples.size(); ++n)
        EXPECT_EQ(samples[n].middle_pixel, 0xFF000000u | static_cast<DWORD>(n));
    // The refused frame, the two pictures on their way and the one being composed when the refusal came.
    EXPECT_LE(g_engine.frames.size(), 8u);
    EXPECT_TRUE(Logged("CVideoSource: Deliver() returned 0x%x; stopping !!!"));
    EXPECT_EQ(renderer->endsOfStream(), 0);
}

TEST_F(FrameSource, WithoutAFrameRateTheRunAbortsAndSaysWhy)
{
    SampleSink* renderer = encoderGraph();
    m_still->SetFrameRate(0, kScale);
    ASSERT_EQ(m_still->Ready(10, 10), S_OK);
    CapturedDiagnostics said;

    EXPECT_EQ(runToEnd(), std::vector<LONG>{EC_ERRORABORT});

    EXPECT_TRUE(g_engine.frames.empty());
    EXPECT_TRUE(renderer->samples().empty());
    const std::vector<CapturedDiagnostic> lines = said.lines();
    const CapturedDiagnostic expected{DiagnosticLevel::Error, "stillspring",
                                      "no frame rate set, rate=0 scale=10010000000"};
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
}

TEST_F(FrameSource, StillSegmentRepeatsThePictureWithoutAskingTheEngine)
{
    SampleSink* renderer = encoderGraph();
    m_picture.ClearImage(0xFF123456u);
    ASSERT_EQ(m_still->NewStillSegment(89), S_OK);
    EXPECT_EQ(runToEnd(), std::vector<LONG>{EC_COMPLETE});
    EXPECT_TRUE(g_engine.frames.empty());
    const std::vector<ReceivedSample> samples = renderer->samples();
    ASSERT_EQ(samples.size(), 90u);
    EXPECT_EQ(samples.back().middle_pixel, 0xFF123456u);
    EXPECT_EQ(samples.back().stop, FrameStart(90));
}

// An encoder of the picture's own size takes the picture as it is; a smaller one gets it scaled, by the nearest
// pixel or smoothly (as a disc frame composed at 852 x 480 and stored at 720 x 480). All carry the engine's newest
// picture and repeat it over a still segment.
TEST_F(FrameSource, EncoderBitmapOfAnySizeCarriesTheEnginePicture)
{
    struct Case {
        const char* name;
        int width, height;
        int interpolation;
    };
    const Case cases[] = {{"scaled", 32, 24, Gdiplus::InterpolationModeLowQuality},
                          {"scaled smoothly", 54, 48, Gdiplus::InterpolationModeBilinear},
                          {"same size", 64, 48, Gdiplus::InterpolationModeBilinear}};
    const int interpolation = g_interpolationMode;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_interpolationMode = c.interpolation;
        m_still->SetEncoderMode();
        SampleSink* renderer = addRenderer(MEDIATYPE_Video);
        ASSERT_EQ(m_graph->ConnectDirect(m_still->GetFilterPin(VIDEO_PIN), renderer->pin(), nullptr), S_OK);
        m_still->SetBitmap(&m_picture, TRUE);
        ASSERT_EQ(m_still->SetEncoderSize(c.width, c.height), S_OK);
        ASSERT_EQ(m_still->Ready(5, 5), S_OK);
        EXPECT_EQ(runToEnd(), std::vector<LONG>{EC_COMPLETE});
        m_picture.ClearImage(0xFF123456u);
        ASSERT_EQ(m_still->NewStillSegment(3), S_OK);
        EXPECT_EQ(runToEnd(), std::vector<LONG>{EC_COMPLETE});

        const std::vector<ReceivedSample> samples = renderer->samples();
        ASSERT_EQ(samples.size(), 10u);
        for (size_t n = 0; n < samples.size(); ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(samples[n].length, c.width * c.height * 4);
            EXPECT_EQ(samples[n].middle_pixel, n < 6 ? 0xFF000000u | static_cast<DWORD>(n) : 0xFF123456u);
        }
        ASSERT_EQ(m_still->ResetStream(), S_OK);
        m_graph->Disconnect(m_still->GetFilterPin(VIDEO_PIN));
        m_graph->Disconnect(renderer->pin());
        m_graph->RemoveFilter(renderer);
    }
    g_interpolationMode = interpolation;
}

// Frames drawn at the encoder's size among frames scaled to it, some repeated: each sample carries the frame last
// drawn, whether the encoder reads it from the encoder bitmap or where it was handed over, the repeats included,
// and a still segment after them the engine's picture.
TEST_F(FrameSource, FramesDrawnAtTheEncodersSizeReachTheEncoderAsDrawnAmongScaledOnes)
{
    CBitMapEx aside;
    ASSERT_EQ(aside.Instance(32, 24, Gdiplus::PixelFormat32bppRGB), Gdiplus::Ok);
    g_engine.aside = &aside;
    g_engine.at_aside_size = {1, 2, 3, 6, 7, 10, 11};
    g_engine.unchanged = {4, 8, 12};
    SampleSink* renderer = encoderGraph();
    ASSERT_EQ(m_still->Ready(13, 13), S_OK);
    EXPECT_EQ(runToEnd(), std::vector<LONG>{EC_COMPLETE});
    g_engine.aside = nullptr;
    if (m_picture.Width() != 64)
        m_picture.TradePixels(aside);
    m_picture.ClearImage(0xFF123456u);
    ASSERT_EQ(m_still->NewStillSegment(2), S_OK);
    EXPECT_EQ(runToEnd(), std::vector<LONG>{EC_COMPLETE});

    const std::vector<ReceivedSample> samples = renderer->samples();
    ASSERT_EQ(samples.size(), 17u);
    for (size_t n = 0; n < samples.size(); ++n) {
        SCOPED_TRACE(n);
        const DWORD drawn = n <= 13 ? (g_engine.unchanged.count(DWORD(n)) > 0 ? DWORD(n) - 1 : DWORD(n)) : 0;
        EXPECT_EQ(samples[n].length, 32 * 24 * 4);
        EXPECT_EQ(samples[n].middle_pixel, n <= 13 ? 0xFF000000u | drawn : 0xFF123456u);
    }
}

// While the encoder is ahead of the frames it needs (a Flood from downstream), the frames are composed on a thread
// of their own, in the time the encoder leaves; once it runs short (a Famine), on the source's thread again. The
// frames reach the encoder as drawn either way.
TEST_F(FrameSource, FramesAreComposedInTheEncodersSpareTimeWhileItIsAhead)
{
    SampleSink* renderer = encoderGraph();
    const ComPtr<IQualityControl> quality =
        ComPtr<IPin>(m_still->GetFilterPin(VIDEO_PIN)).as<IQualityControl>(IID_IQualityControl);
    ASSERT_TRUE(quality);
    // Without a word from downstream, every frame on the source's own thread.
    const auto threads_of_run = [&](LONG last_frame) {
        g_engine.threads.clear();
        g_engine.priorities.clear();
        g_engine.frames.clear();
        EXPECT_EQ(m_still->Ready(last_frame, last_frame), S_OK);
        EXPECT_EQ(runToEnd(), std::vector<LONG>{EC_COMPLETE});
        return g_engine.threads;
    };
    const std::vector<DWORD> plain = threads_of_run(2);
    ASSERT_EQ(plain.size(), 3u);
    const DWORD source_thread = plain[0];
    EXPECT_EQ(plain, std::vector<DWORD>(3, source_thread));

    g_engine.quality = quality.get();
    g_engine.flood_at = 3;
    g_engine.famine_at = 7;
    const std::vector<DWORD> told = threads_of_run(10);
    ASSERT_EQ(told.size(), 11u);
    const DWORD spare_thread = told[4];
    EXPECT_NE(spare_thread, source_thread);
    for (size_t n = 0; n < told.size(); ++n) {
        const bool spare = n >= 4 && n <= 7;
        EXPECT_EQ(told[n], spare ? spare_thread : source_thread) << n;
        EXPECT_EQ(g_engine.priorities[n], spare ? THREAD_PRIORITY_IDLE : THREAD_PRIORITY_NORMAL) << n;
    }
    const std::vector<ReceivedSample> samples = renderer->samples();
    ASSERT_EQ(samples.size(), 3u + 11u);
    for (size_t n = 0; n < 11; ++n)
        EXPECT_EQ(samples[3 + n].middle_pixel, 0xFF000000u | static_cast<DWORD>(n)) << n;

    // A run ended while the encoder was ahead; the next starts on the source's thread all the same.
    g_engine.flood_at = 1;
    g_engine.famine_at = 0xFFFFFFFF;
    EXPECT_EQ(threads_of_run(3)[3], spare_thread);
    g_engine.quality = nullptr;
    EXPECT_EQ(threads_of_run(2), std::vector<DWORD>(3, source_thread));
}

TEST_F(FrameSource, EncoderModeRefusesAPinOutsideTheFamilyAndOffersItsOwnAllocatorOtherwise)
{
    m_still->SetEncoderMode();
    SampleSink* stranger = addRenderer(MEDIATYPE_Video, false);
    // The pin's E_FAIL reaches the caller as the graph's "no acceptable type".
    EXPECT_TRUE(FAILED(m_graph->ConnectDirect(m_still->GetFilterPin(VIDEO_PIN), stranger->pin(), nullptr)));
    EXPECT_TRUE(Logged("\xB2\xBB\xC4\xDC\xD4\xD9\xC1\xAC\xBD\xD3\xB5\xBD\xC6\xE4\xCB\xFB"
                       "Filters\xC9\xCF\xA3\xA1\xA3\xA1"));
    EXPECT_EQ(m_still->IsConnected(VIDEO_PIN), 0);
    SampleSink* stranger_audio = addRenderer(MEDIATYPE_Audio, false);
    EXPECT_TRUE(FAILED(m_graph->ConnectDirect(m_still->GetFilterPin(AUDIO_PIN), stranger_audio->pin(), nullptr)));
    EXPECT_EQ(m_still->IsConnected(AUDIO_PIN), 0);

    SampleSink* member = addRenderer(MEDIATYPE_Video, true);
    EXPECT_EQ(m_graph->ConnectDirect(m_still->GetFilterPin(VIDEO_PIN), member->pin(), nullptr), S_OK);
    EXPECT_EQ(m_still->IsConnected(VIDEO_PIN), 1);

    // The pins are not of the family themselves; the filter is.
    void* untouched = reinterpret_cast<void*>(0x5A5A);
    EXPECT_EQ(m_source->QueryInterface(IID_IFamilyFilter, &untouched), S_OK);
    EXPECT_EQ(untouched, reinterpret_cast<void*>(0x5A5A));
    for (int pin : {VIDEO_PIN, AUDIO_PIN}) {
        SCOPED_TRACE(pin);
        EXPECT_EQ(m_still->GetFilterPin(pin)->QueryInterface(IID_IFamilyFilter, &untouched), E_NOINTERFACE);
    }
}

TEST_F(FrameSource, SetBitmapAndSetWaveFormatTellWhetherAnythingChanged)
{
    CBitMapEx other;
    ASSERT_EQ(other.Instance(64, 48, Gdiplus::PixelFormat32bppRGB), Gdiplus::Ok);
    CBitMapEx larger;
    ASSERT_EQ(larger.Instance(80, 48, Gdiplus::PixelFormat32bppRGB), Gdiplus::Ok);
    EXPECT_EQ(m_still->SetBitmap(&m_picture, TRUE), 1);
    EXPECT_EQ(m_still->SetBitmap(&other, TRUE), 0);
    EXPECT_EQ(m_still->SetBitmap(&larger, FALSE), 1);

    const WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, 48000, 192000, 4, 16, 0};
    EXPECT_EQ(m_still->SetWaveFormat(&format), 1);
    EXPECT_EQ(m_still->SetWaveFormat(&format), 0);
    WAVEFORMATEX mono = format;
    mono.nChannels = 1;
    EXPECT_EQ(m_still->SetWaveFormat(&mono), 1);
}

TEST_F(FrameSource, ZeroEncoderSizeLeavesNoSampleOverFreedPixels)
{
    SampleSink* renderer = encoderGraph();
    ASSERT_EQ(m_still->SetEncoderSize(0, 0), S_OK);
    ASSERT_EQ(m_still->Ready(10, 10), S_OK);
    // Nothing to deliver from: the graph refuses to start instead of reading released memory.
    EXPECT_TRUE(FAILED(m_control->Run()));
    m_control->Stop();
    EXPECT_TRUE(renderer->samples().empty());

    ASSERT_EQ(m_still->SetEncoderSize(40, 30), S_OK);
    EXPECT_EQ(runToEnd(), std::vector<LONG>{EC_COMPLETE});
    const std::vector<ReceivedSample> samples = renderer->samples();
    ASSERT_EQ(samples.size(), 11u);
    EXPECT_EQ(samples.back().length, 40 * 30 * 4);
    EXPECT_EQ(samples.back().middle_pixel, 0xFF00000Au);
}

// Silence on the audio pin of a disc stream without music: the video's length in the stream's format.
TEST_F(FrameSource, SilenceFillsTheVideoLengthInSamplesOfAtMostThePool)
{
    struct Case {
        const char* name;
        WAVEFORMATEX format;
        LONGLONG rate;
        DWORD frames;
        std::vector<LONG> lengths;
    };
    const Case cases[] = {
        {"48 kHz stereo 16 bit, 10 s", {WAVE_FORMAT_PCM, 2, 48000, 192000, 4, 16, 0}, 25, 250, {1920000}},
        {"44.1 kHz mono 8 bit, 0.5 s", {WAVE_FORMAT_PCM, 1, 44100, 44100, 1, 8, 0}, 10, 5, {22052}},
        {"48 kHz stereo 16 bit, 80 s", {WAVE_FORMAT_PCM, 2, 48000, 192000, 4, 16, 0}, 25, 2000, {13107200, 2252800}},
    };
    m_still->SetEncoderMode();
    SampleSink* renderer = addRenderer(MEDIATYPE_Audio);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_still->SetFrameRate(c.rate, 10000000);
        m_still->SetWaveFormat(&c.format);
        if (!m_still->IsConnected(AUDIO_PIN)) {
            ASSERT_EQ(m_graph->ConnectDirect(m_still->GetFilterPin(AUDIO_PIN), renderer->pin(), nullptr), S_OK);
        }
        ASSERT_EQ(m_still->NewStillSegment(static_cast<int>(c.frames)), S_OK);
        const size_t before = renderer->samples().size();
        drainEvents();
        ASSERT_EQ(m_control->Run(), S_OK);
        EXPECT_EQ(m_still->CheckAudioStreaming(FALSE), 1);
        EXPECT_EQ(waitForEnd(), std::vector<LONG>{EC_COMPLETE});
        const std::vector<ReceivedSample> samples = renderer->samples();
        std::vector<LONG> lengths;
        for (size_t i = before; i < samples.size(); ++i) {
            lengths.push_back(samples[i].length);
            EXPECT_TRUE(samples[i].all_zero);
            EXPECT_FALSE(samples[i].timed);
        }
        EXPECT_EQ(lengths, c.lengths);
        ASSERT_EQ(m_still->ResetStream(), S_OK);
    }
    EXPECT_EQ(renderer->endsOfStream(), 3);
}

TEST_F(FrameSource, AudioEndWithoutMusicSendsOnlyTheEndOfStream)
{
    m_still->SetEncoderMode();
    SampleSink* renderer = addRenderer(MEDIATYPE_Audio);
    const WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, 48000, 192000, 4, 16, 0};
    m_still->SetWaveFormat(&format);
    ASSERT_EQ(m_graph->ConnectDirect(m_still->GetFilterPin(AUDIO_PIN), renderer->pin(), nullptr), S_OK);
    ASSERT_EQ(m_still->NewStillSegment(100), S_OK);
    ASSERT_EQ(m_control->Run(), S_OK);
    EXPECT_EQ(m_still->HaveAudioStream(), S_FALSE);
    EXPECT_EQ(m_still->CheckAudioStreaming(TRUE), S_OK);
    m_control->Stop();
    EXPECT_TRUE(renderer->samples().empty());
    EXPECT_EQ(renderer->endsOfStream(), 1);
    EXPECT_TRUE(Logged("Audio Source Stream End..."));
}

TEST_F(FrameSource, RunsSilentlyWithoutALogCallback)
{
    m_still->SetLogCallback(nullptr);
    m_still->SetEncoderMode();
    SampleSink* stranger = addRenderer(MEDIATYPE_Video, false);
    EXPECT_TRUE(FAILED(m_graph->ConnectDirect(m_still->GetFilterPin(VIDEO_PIN), stranger->pin(), nullptr)));
    m_still->DumpState();
    std::lock_guard guard(g_log_lock);
    EXPECT_TRUE(g_log.empty());
}

} // namespace
