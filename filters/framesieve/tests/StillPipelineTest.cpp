// A still picture through the clip edit player's filters, as the engine builds it: the bitmap source into the
// video edit filter into the stock video renderer, all made through the registry the build wrote. What the
// engine's callbacks see of the frames, seeking while paused, and the connections the filters refuse.
#include <outside/quorrel/FamilyInterfaces.h>
#include <platform/com/Com.h>
#include <platform/com/ComPtr.h>
#include <platform/dshow/Control.h>
#include <platform/dshow/Uuids.h>
#include <platform/dshow/renderers/tests/Eventually.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr LONGLONG kRate = 25;
constexpr LONGLONG kScale = 10000000;

std::mutex s_lock;
std::vector<int> s_frames;    // the output callback's frame numbers
std::atomic<int> s_inputs{0}; // input callback calls
std::atomic<int> s_refuseFrom{1 << 30};
CBitMapEx* s_output = nullptr; // the engine's output bitmap

constexpr UINT kBefore = 0xFF2040C0u;
constexpr UINT kFromOneSecond = 0xFF00FF00u;

int inputCallback(CBitMapEx*)
{
    return s_inputs.fetch_add(1) >= s_refuseFrom ? 1 : 0;
}

int outputCallback(CBitMapEx* frame, int n)
{
    // The engine composes the output picture: here a colour that tells the frames of the first second apart.
    s_output->ClearImage(n >= 25 ? kFromOneSecond : kBefore);
    std::lock_guard guard(s_lock);
    s_frames.push_back(n);
    return frame && frame->Width() > 0 ? 0 : E_FAIL;
}

std::vector<int> frames()
{
    std::lock_guard guard(s_lock);
    return s_frames;
}

class StillPipeline : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        s_frames.clear();
        s_inputs = 0;
        s_refuseFrom = 1 << 30;
        ASSERT_EQ(m_picture.Instance(64, 48, Gdiplus::PixelFormat32bppRGB), Gdiplus::Ok);
        m_picture.ClearImage(0xFF336699u);
        ASSERT_EQ(m_output.Instance(64, 48, Gdiplus::PixelFormat32bppRGB), Gdiplus::Ok);
        s_output = &m_output;

        ASSERT_EQ(
            CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, m_graph.putVoid()),
            S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_Imagefount, nullptr, CLSCTX_INPROC_SERVER, IID_IImagefount, m_fount.putVoid()),
                  S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_Framesieve, nullptr, CLSCTX_INPROC_SERVER, IID_IFramesieve, m_sieve.putVoid()),
                  S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_VideoRendererDefault, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                   m_renderer.putVoid()),
                  S_OK);
        ASSERT_EQ(m_graph->AddFilter(m_fount.as<IBaseFilter>(IID_IBaseFilter).get(), u"Corvellan Imagefount Player"),
                  S_OK);
        ASSERT_EQ(m_graph->AddFilter(m_sieve.as<IBaseFilter>(IID_IBaseFilter).get(), u"Corvellan Video Edit Filter"),
                  S_OK);
        ASSERT_EQ(m_graph->AddFilter(m_renderer.get(), u"Video Renderer"), S_OK);
        // No clock: the renderer shows each frame when it arrives.
        ASSERT_EQ(m_graph.as<IMediaFilter>(IID_IMediaFilter)->SetSyncSource(nullptr), S_OK);
    }
    void TearDown() override
    {
        if (m_graph)
            m_graph.as<IMediaControl>(IID_IMediaControl)->Stop();
        m_fount = {};
        m_sieve = {};
        m_renderer = {};
        m_graph = {};
        CoUninitialize();
    }

    // The engine's order: rates, bitmaps and callbacks, the still into "In", the sizing, "Out" rendered.
    void connect()
    {
        m_fount->SetFrameRate(kRate, kScale);
        m_sieve->SetFrameRate(kRate, kScale);
        ASSERT_EQ(m_fount->SetBitmap(&m_picture), 1);
        ASSERT_EQ(m_sieve->SetOutputBitmap(&m_output), 48);
        m_sieve->SetInputCallback(inputCallback);
        m_sieve->SetOutputCallback(outputCallback);
        ASSERT_EQ(m_graph->Connect(m_fount->GetFilterPin(), m_sieve->GetFilterPin(INPUT_PIN)), S_OK);
        ASSERT_EQ(m_sieve->CompleteConnect(), S_OK);
        ASSERT_EQ(m_graph->Connect(m_sieve->GetFilterPin(OUTPUT_PIN), renderPin()), S_OK);
        EXPECT_EQ(m_sieve->IsConnected(INPUT_PIN), 1);
        EXPECT_EQ(m_sieve->IsConnected(OUTPUT_PIN), 1);
        EXPECT_EQ(m_fount->IsConnected(), 1);
    }
    // Connected over two seconds, with the input callback refusing from its call number `first` (from 0) on.
    void connectRefusingFrom(int first)
    {
        connect();
        s_refuseFrom = first;
        LONGLONG stop = 2 * kScale;
        ASSERT_EQ(seek(0, &stop), S_OK);
    }
    IPin* renderPin()
    {
        ComPtr<IEnumPins> pins;
        EXPECT_EQ(m_renderer->EnumPins(pins.put()), S_OK);
        pins->Next(1, m_renderPin.put(), nullptr);
        return m_renderPin.get();
    }
    HRESULT seek(LONGLONG current, LONGLONG* stop)
    {
        return m_graph.as<IMediaSeeking>(IID_IMediaSeeking)
            ->SetPositions(&current, AM_SEEKING_AbsolutePositioning, stop,
                           stop ? AM_SEEKING_AbsolutePositioning : AM_SEEKING_NoPositioning);
    }
    // The colour in the middle of the renderer's picture.
    UINT shownColour()
    {
        const ComPtr<IBasicVideo> video = m_renderer.as<IBasicVideo>(IID_IBasicVideo);
        LONG size = 0;
        if (!video || video->GetCurrentImage(&size, nullptr) != S_OK)
            return 0;
        std::vector<BYTE> image(static_cast<size_t>(size));
        if (video->GetCurrentImage(&size, reinterpret_cast<LONG*>(image.data())) != S_OK)
            return 0;
        UINT colour = 0;
        std::memcpy(&colour, image.data() + sizeof(BITMAPINFOHEADER) + (24 * 64 + 32) * 4, 4);
        return colour | 0xFF000000u;
    }

    CBitMapEx m_picture;
    CBitMapEx m_output;
    ComPtr<IGraphBuilder> m_graph;
    ComPtr<IImagefount> m_fount;
    ComPtr<IFramesieve> m_sieve;
    ComPtr<IBaseFilter> m_renderer;
    ComPtr<IPin> m_renderPin;
};

// Two seconds at 25 frames per second are frames 0 .. 50, numbered from their times, each converted and
// composed by the engine's callbacks, and the stream completes.
TEST_F(StillPipeline, TwoSecondsAreFramesZeroToFiftyAndThePictureReachesTheRenderer)
{
    connect();
    LONGLONG stop = 2 * kScale;
    ASSERT_EQ(seek(0, &stop), S_OK);
    const ComPtr<IMediaControl> control = m_graph.as<IMediaControl>(IID_IMediaControl);
    ASSERT_EQ(control->Run(), S_OK);
    LONG code = 0;
    ASSERT_EQ(m_graph.as<IMediaEvent>(IID_IMediaEvent)->WaitForCompletion(20000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    std::vector<int> expected(51);
    for (int i = 0; i < 51; ++i)
        expected[i] = i;
    EXPECT_EQ(frames(), expected);
    EXPECT_EQ(s_inputs, 51);
    // The source frame as decoded is what GetSourceBitmap holds.
    const CBitMapEx* source = m_sieve->GetSourceBitmap();
    ASSERT_EQ(source->Width(), 64);
    EXPECT_EQ(reinterpret_cast<const UINT*>(source->Bits())[0] | 0xFF000000u, 0xFF336699u);
}

// A bitmap source whose frame rate was never set has no frames to time: its stream ends at once, with nothing
// divided by zero.
TEST_F(StillPipeline, WithoutAFrameRateTheStreamEndsAtOnce)
{
    connect();
    m_fount->SetFrameRate(0, 0);
    LONGLONG stop = 2 * kScale;
    ASSERT_EQ(seek(0, &stop), S_OK);
    ASSERT_EQ(m_graph.as<IMediaControl>(IID_IMediaControl)->Run(), S_OK);
    LONG code = 0;
    ASSERT_EQ(m_graph.as<IMediaEvent>(IID_IMediaEvent)->WaitForCompletion(20000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    EXPECT_TRUE(frames().empty());
}

// Paused, the renderer holds one frame; a seek to 1.03 s snaps to 1.00 s and the frame of that position (25)
// reaches the engine and the renderer without the graph running.
TEST_F(StillPipeline, SeekWhilePausedDeliversTheFrameOfTheNewPosition)
{
    connect();
    LONGLONG stop = 4 * kScale;
    ASSERT_EQ(seek(0, &stop), S_OK);
    const ComPtr<IMediaControl> control = m_graph.as<IMediaControl>(IID_IMediaControl);
    control->Pause();
    OAFilterState state = State_Stopped;
    ASSERT_EQ(control->GetState(5000, &state), S_OK);
    ASSERT_EQ(state, State_Paused);
    ASSERT_TRUE(eventually([] { return !frames().empty(); }));
    EXPECT_EQ(frames().front(), 0);
    EXPECT_TRUE(eventually([&] { return shownColour() == kBefore; }));

    ASSERT_EQ(seek(10300000, nullptr), S_OK);
    ASSERT_TRUE(eventually([] {
        const std::vector<int> seen = frames();
        return std::find(seen.begin(), seen.end(), 25) != seen.end();
    }));
    EXPECT_TRUE(eventually([&] { return shownColour() == kFromOneSecond; }));
    LONGLONG now = -1;
    ASSERT_EQ(m_fount.as<IMediaSeeking>(IID_IMediaSeeking)->GetPositions(&now, nullptr), S_OK);
    EXPECT_EQ(now, kScale);
}

// An input callback that answers 1 stops the frame there: nothing more is composed, and the source ends its
// stream quietly.
TEST_F(StillPipeline, InputCallbackAnsweringOneStopsDelivery)
{
    connectRefusingFrom(3);
    const ComPtr<IMediaControl> control = m_graph.as<IMediaControl>(IID_IMediaControl);
    ASSERT_EQ(control->Run(), S_OK);
    ASSERT_TRUE(eventually([] { return s_inputs >= 4; }));
    ASSERT_EQ(control->Stop(), S_OK);
    EXPECT_EQ(s_inputs, 4);
    EXPECT_EQ(frames(), (std::vector<int>{0, 1, 2}));
}

// A stream refused while the graph pauses stays ended when the graph then runs: the source sends no further
// frame to a player that said stop.
TEST_F(StillPipeline, AStreamRefusedWhilePausedStaysEndedOnRun)
{
    connectRefusingFrom(0);
    const ComPtr<IMediaControl> control = m_graph.as<IMediaControl>(IID_IMediaControl);
    control->Pause();
    ASSERT_TRUE(eventually([] { return s_inputs >= 1; }));
    ASSERT_EQ(control->Run(), S_OK);
    ASSERT_EQ(control->Stop(), S_OK);
    EXPECT_EQ(s_inputs, 1);
    EXPECT_TRUE(frames().empty());
}

// The bitmap source feeds only the family's pins and the edit filter's output only a renderer outside the
// family that has IBasicVideo; a frame rate of 0 never divides by zero.
TEST_F(StillPipeline, ConnectionsTheFiltersRefuse)
{
    m_fount->SetBitmap(&m_picture);
    m_sieve->SetOutputBitmap(&m_output);
    m_fount->SetFrameRate(kRate, kScale);
    m_sieve->SetFrameRate(kRate, kScale);
    const auto firstType = [](IPin* pin) {
        ComPtr<IEnumMediaTypes> types;
        AM_MEDIA_TYPE* type = nullptr;
        if (SUCCEEDED(pin->EnumMediaTypes(types.put())))
            types->Next(1, &type, nullptr);
        return type;
    };
    AM_MEDIA_TYPE* still = firstType(m_fount->GetFilterPin());
    ASSERT_TRUE(still);
    EXPECT_EQ(m_graph->ConnectDirect(m_fount->GetFilterPin(), renderPin(), still), E_UNEXPECTED);
    DeleteMediaType(still);

    ComPtr<IFramesieve> second;
    ASSERT_EQ(CoCreateInstance(CLSID_Framesieve, nullptr, CLSCTX_INPROC_SERVER, IID_IFramesieve, second.putVoid()),
              S_OK);
    ASSERT_EQ(m_graph->AddFilter(second.as<IBaseFilter>(IID_IBaseFilter).get(), u"second"), S_OK);
    AM_MEDIA_TYPE* type = firstType(m_sieve->GetFilterPin(OUTPUT_PIN));
    ASSERT_TRUE(type);
    EXPECT_EQ(m_graph->ConnectDirect(m_sieve->GetFilterPin(OUTPUT_PIN), second->GetFilterPin(INPUT_PIN), type),
              E_UNEXPECTED);
    DeleteMediaType(type);
    EXPECT_EQ(m_sieve->CompleteConnect(), VFW_E_NOT_CONNECTED);

    // Rate and scale 0: positions are kept as given and the stream holds no frame.
    m_fount->SetFrameRate(0, 0);
    const ComPtr<IMediaSeeking> seeking = m_fount.as<IMediaSeeking>(IID_IMediaSeeking);
    LONGLONG current = 10300000;
    LONGLONG end = 2 * kScale;
    EXPECT_EQ(seeking->SetPositions(&current, AM_SEEKING_AbsolutePositioning, &end, AM_SEEKING_AbsolutePositioning),
              S_OK);
    LONGLONG duration = 0;
    EXPECT_EQ(seeking->GetDuration(&duration), S_OK);
    EXPECT_EQ(duration, 2 * kScale - 10300000);
}

} // namespace
