// The video renderer as the program gets it (CoCreateInstance), fed 4x4 frames that carry their number, by the
// test source of the graph layer's tests.
#include "Eventually.h"
#include "ManualClock.h"
#include "TestWindow.h"
#include <platform/testing/GraphFixture.h>

#include <platform/dshow/renderers/CVideoRenderer.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kFrameBytes = 64;

class VideoRendererTest : public GraphFixture {
protected:
    void SetUp() override
    {
        GraphFixture::SetUp();
        ASSERT_EQ(CoCreateInstance(CLSID_VideoRendererDefault, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                   m_renderer.putVoid()),
                  S_OK);
        ASSERT_EQ(m_graph->AddFilter(m_renderer.get(), u"Video Renderer"), S_OK);
        m_video = m_renderer.as<IBasicVideo>(IID_IBasicVideo);
        m_window = m_renderer.as<IVideoWindow>(IID_IVideoWindow);
        ASSERT_TRUE(m_video && m_window);
    }

    void connectSource(LONG frame_count, const AM_MEDIA_TYPE* type = nullptr)
    {
        m_source = add(new TestSource(nullptr, frame_count), u"Source");
        ComPtr<IPin> input;
        ASSERT_EQ(m_renderer->FindPin(u"In", input.put()), S_OK);
        ASSERT_EQ(m_graph->ConnectDirect(pinOf(m_source), input.get(), type), S_OK);
    }

    void useManualClock()
    {
        m_clock = ComPtr<ManualClock>(new ManualClock);
        ASSERT_EQ(m_graph.as<IMediaFilter>(IID_IMediaFilter)->SetSyncSource(m_clock.get()), S_OK);
    }

    // The number of the frame the window shows, read at `offset` in the image's bottom-up rows; -1 for none.
    LONG shownFrame(size_t offset = 0)
    {
        LONG size = 0;
        if (m_video->GetCurrentImage(&size, nullptr) != S_OK)
            return -1;
        std::vector<LONG> image((size + 3) / 4);
        if (m_video->GetCurrentImage(&size, image.data()) != S_OK)
            return -1;
        LONG frame = -1;
        std::memcpy(&frame, reinterpret_cast<BYTE*>(image.data()) + sizeof(BITMAPINFOHEADER) + offset, sizeof frame);
        return frame;
    }

    ComPtr<IBaseFilter> m_renderer;
    ComPtr<IBasicVideo> m_video;
    ComPtr<IVideoWindow> m_window;
    ComPtr<ManualClock> m_clock;
    TestSource* m_source = nullptr;
};

TEST_F(VideoRendererTest, FramesReachTheWindowOneByOneAsTheClockReachesTheirTimes)
{
    constexpr LONG kFrames = 8;
    connectSource(kFrames);
    useManualClock();
    LONG width = 0;
    LONG height = 0;
    ASSERT_EQ(m_video->GetVideoSize(&width, &height), S_OK);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 4);
    LONG size = 0;
    EXPECT_EQ(m_video->GetCurrentImage(&size, nullptr), E_UNEXPECTED) << "nothing shown yet";

    ASSERT_EQ(m_control->Run(), S_OK);
    for (LONG frame = 0; frame < kFrames; ++frame) {
        SCOPED_TRACE(frame);
        m_clock->SetTime(frame * kFrameTime);
        ASSERT_TRUE(eventually([&] { return shownFrame() >= frame; }));
        // The next frame's time has not come: the window is at this frame, not beyond.
        EXPECT_EQ(shownFrame(), frame);
    }
    LONG code = 0;
    EXPECT_EQ(m_events->WaitForCompletion(20000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);

    // The picture is the frame as it came, in a bitmap the caller can keep.
    ASSERT_EQ(m_video->GetCurrentImage(&size, nullptr), S_OK);
    EXPECT_EQ(size, static_cast<LONG>(sizeof(BITMAPINFOHEADER)) + kFrameBytes);
    std::vector<LONG> image(size / 4);
    LONG too_small = size - 1;
    EXPECT_EQ(m_video->GetCurrentImage(&too_small, image.data()), E_OUTOFMEMORY);
    ASSERT_EQ(m_video->GetCurrentImage(&size, image.data()), S_OK);
    BITMAPINFOHEADER header;
    std::memcpy(&header, image.data(), sizeof header);
    EXPECT_EQ(header.biWidth, 4);
    EXPECT_EQ(header.biHeight, 4);
    EXPECT_EQ(header.biBitCount, 32);
    EXPECT_EQ(header.biSizeImage, static_cast<DWORD>(kFrameBytes));
}

// A frame counts as late when the clock has passed its stop time as it is drawn: after a jump of the clock the
// frames that ended before it are late, one that ends exactly at it is not, and none is dropped.
TEST_F(VideoRendererTest, FramesDrawnAfterTheirStopTimeCountAsLate)
{
    constexpr LONG kFrames = 8;
    connectSource(kFrames);
    useManualClock();
    const auto counts = m_renderer.as<IRendererFrameCounts>(IID_IRendererFrameCounts);
    ASSERT_TRUE(counts);
    struct Counts {
        LONG drawn = -1;
        LONG late = -1;
        LONG dropped = -1;
    };
    const auto countsNow = [&] {
        Counts now;
        EXPECT_EQ(counts->GetFrameCounts(&now.drawn, &now.late, &now.dropped), S_OK);
        return now;
    };
    // The window gets the picture before the frame is counted: wait for the count, then read the rest.
    const auto expectCounts = [&](LONG drawn, LONG late) {
        EXPECT_TRUE(eventually([&] { return countsNow().drawn >= drawn; }));
        const Counts now = countsNow();
        EXPECT_EQ(now.drawn, drawn);
        EXPECT_EQ(now.late, late);
        EXPECT_EQ(now.dropped, 0);
    };

    ASSERT_EQ(m_control->Run(), S_OK);
    expectCounts(1, 0);
    // Frames 1 to 3 ended before 5 frames' time: late. Frame 4 ends exactly then, which is still its own time,
    // and frame 5 starts then.
    m_clock->SetTime(5 * kFrameTime);
    expectCounts(6, 3);
    EXPECT_EQ(shownFrame(), 5);
    m_clock->SetTime(7 * kFrameTime);
    expectCounts(8, 3);
    LONG code = 0;
    EXPECT_EQ(m_events->WaitForCompletion(20000, &code), S_OK);

    // A new play counts afresh.
    ASSERT_EQ(m_control->Stop(), S_OK);
    ASSERT_TRUE(SUCCEEDED(m_control->Pause()));
    const Counts afresh = countsNow();
    EXPECT_EQ(afresh.drawn, 0);
    EXPECT_EQ(afresh.late, 0);
    LONG drawn = 0;
    LONG late = 0;
    EXPECT_EQ(counts->GetFrameCounts(&drawn, &late, nullptr), E_POINTER);
}

TEST_F(VideoRendererTest, PauseHoldsOneFrameAndASeekWhilePausedShowsTheNewOne)
{
    connectSource(100);
    useManualClock();
    const HRESULT paused = m_control->Pause();
    ASSERT_TRUE(paused == S_OK || paused == S_FALSE);
    OAFilterState state;
    ASSERT_EQ(m_control->GetState(INFINITE, &state), S_OK);
    EXPECT_EQ(state, State_Paused);
    // A completed pause has its poster on the window already.
    EXPECT_EQ(shownFrame(), 0);

    LONGLONG position = 5 * kFrameTime;
    ASSERT_EQ(m_seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, 0), S_OK);
    ASSERT_TRUE(eventually([&] { return shownFrame() == 5; }));
    ASSERT_EQ(m_control->GetState(INFINITE, &state), S_OK);

    // Running on from the seek: the next frames follow the poster as the clock goes.
    ASSERT_EQ(m_control->Run(), S_OK);
    m_clock->SetTime(kFrameTime);
    EXPECT_TRUE(eventually([&] { return shownFrame() == 6; }));
}

TEST_F(VideoRendererTest, StopPauseAndRunNeverDeadlockOnTheSystemClock)
{
    connectSource(1000000);
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        const HRESULT paused = m_control->Pause();
        ASSERT_TRUE(paused == S_OK || paused == S_FALSE);
        if (i % 3 != 0) {
            OAFilterState state;
            ASSERT_EQ(m_control->GetState(INFINITE, &state), S_OK);
            ASSERT_EQ(m_control->Run(), S_OK);
        }
        if (i % 3 == 2) {
            // S_FALSE while the frame that was waiting for its time becomes the poster.
            const HRESULT paused_again = m_control->Pause();
            ASSERT_TRUE(paused_again == S_OK || paused_again == S_FALSE);
        }
        ASSERT_EQ(m_control->Stop(), S_OK);
    }
    EXPECT_GE(shownFrame(), 0);
}

TEST_F(VideoRendererTest, RowsComeOutBottomUpWhateverOrderTheyCameIn)
{
    struct Case {
        const char* name;
        LONG height;
        size_t frame_offset; // where the source's first row lands in the bottom-up image
    };
    const Case cases[] = {{"bottom-up", 4, 0}, {"top-down", -4, 3 * 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        CMediaType type = TestVideoType();
        reinterpret_cast<VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader.biHeight = c.height;
        connectSource(3, &type);
        runWithoutClock();
        ASSERT_EQ(m_control->Run(), S_OK);
        LONG code = 0;
        ASSERT_EQ(m_events->WaitForCompletion(20000, &code), S_OK);
        EXPECT_EQ(shownFrame(c.frame_offset), 2);
    }
}

// 32-bit RGB, and I420 as decoders offer it (whole chroma samples: even sides).
TEST_F(VideoRendererTest, AcceptsOnly32BitRgbAndI420)
{
    ComPtr<IPin> input;
    ASSERT_EQ(m_renderer->FindPin(u"In", input.put()), S_OK);
    struct Case {
        const char* name;
        GUID subtype;
        WORD bits;
        LONG width;
        HRESULT expected;
    };
    const Case cases[] = {
        {"RGB32", MEDIASUBTYPE_RGB32, 32, 4, S_OK},
        {"ARGB32", MEDIASUBTYPE_ARGB32, 32, 4, S_OK},
        {"RGB24", MEDIASUBTYPE_RGB24, 24, 4, S_FALSE},
        {"YUY2", MEDIASUBTYPE_YUY2, 16, 4, S_FALSE},
        {"I420", MEDIASUBTYPE_I420, 12, 4, S_OK},
        {"I420 of odd width", MEDIASUBTYPE_I420, 12, 5, S_FALSE},
        {"I420 claiming 32 bits", MEDIASUBTYPE_I420, 32, 4, S_FALSE},
        {"no width", MEDIASUBTYPE_RGB32, 32, 0, S_FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMediaType type = TestVideoType();
        type.SetSubtype(&c.subtype);
        auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type.pbFormat);
        info->bmiHeader.biBitCount = c.bits;
        info->bmiHeader.biWidth = c.width;
        EXPECT_EQ(input->QueryAccept(&type), c.expected);
    }
    LONG width = 0;
    EXPECT_EQ(m_video->get_SourceWidth(&width), VFW_E_NOT_CONNECTED);
}

// I420 in video range becomes the colours it stands for: each 2 x 2 block of one chroma sample, black at Y 16,
// white at Y 235, and the primaries within a step of rounding.
TEST(VideoRendererI420, PlanesBecomeTheColoursTheyStandFor)
{
    struct Case {
        const char* name;
        BYTE y, u, v;
        UINT expected;
    };
    const Case cases[] = {
        {"black", 16, 128, 128, 0xFF000000u}, {"white", 235, 128, 128, 0xFFFFFFFFu}, {"red", 81, 90, 240, 0xFFFF0000u},
        {"green", 145, 54, 34, 0xFF00FF00u},  {"blue", 41, 240, 110, 0xFF0000FFu},
    };
    // A 4 x 2 picture: the left 2 x 2 block black, the right one the case's colour.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BYTE planes[] = {16, 16, c.y, c.y, 16, 16, c.y, c.y, 128, c.u, 128, c.v};
        UINT pixels[8]{};
        ConvertI420(planes, 4, 2, pixels);
        for (int i : {0, 1, 4, 5})
            EXPECT_EQ(pixels[i], 0xFF000000u) << i;
        for (int i : {2, 3, 6, 7}) {
            for (int shift = 0; shift < 32; shift += 8)
                EXPECT_NEAR(int((pixels[i] >> shift) & 0xFF), int((c.expected >> shift) & 0xFF), 2) << i;
        }
    }
}

TEST_F(VideoRendererTest, WindowTakesItsOwnerPlaceStyleAndDrain)
{
    const auto plain = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    };
    TestWindow owner_window(plain);
    TestWindow drain_window(plain);
    const HWND owner = owner_window.hwnd();
    const HWND drain = drain_window.hwnd();
    ASSERT_TRUE(owner && drain);
    ASSERT_EQ(m_window->put_Owner(reinterpret_cast<OAHWND>(owner)), S_OK);
    OAHWND got_owner = 0;
    EXPECT_EQ(m_window->get_Owner(&got_owner), S_OK);
    EXPECT_EQ(reinterpret_cast<HWND>(got_owner), owner);
    const std::vector<HWND> children = ChildWindows(owner);
    ASSERT_EQ(children.size(), 1u);
    const HWND video = children[0];

    const LONG style = static_cast<LONG>(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    EXPECT_EQ(m_window->put_WindowStyle(style), S_OK);
    LONG got_style = 0;
    EXPECT_EQ(m_window->get_WindowStyle(&got_style), S_OK);
    EXPECT_EQ(got_style & style, style);

    EXPECT_EQ(m_window->SetWindowPosition(8, 30, 320, 240), S_OK);
    LONG left, top, width, height;
    EXPECT_EQ(m_window->GetWindowPosition(&left, &top, &width, &height), S_OK);
    EXPECT_EQ((std::vector<LONG>{left, top, width, height}), (std::vector<LONG>{8, 30, 320, 240}));
    RECT client{};
    ASSERT_TRUE(GetClientRect(video, &client));
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 240);
    EXPECT_EQ(m_window->SetWindowPosition(0, 0, -1, 10), E_INVALIDARG);

    LONG visible = OATRUE;
    EXPECT_EQ(m_window->get_Visible(&visible), S_OK);
    EXPECT_EQ(visible, OAFALSE);
    EXPECT_EQ(m_window->put_Visible(OATRUE), S_OK);
    EXPECT_TRUE(IsWindowVisible(video));
    EXPECT_EQ(m_window->put_Visible(5), E_INVALIDARG);
    EXPECT_EQ(m_window->put_WindowState(SW_HIDE), S_OK);
    EXPECT_FALSE(IsWindowVisible(video));

    // Input on the video window goes to the drain.
    EXPECT_EQ(m_window->put_MessageDrain(reinterpret_cast<OAHWND>(drain)), S_OK);
    constexpr UINT kLeftButtonDown = 0x0201;
    SendMessageW(video, kLeftButtonDown, 1, 0x00140010);
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, drain, kLeftButtonDown, kLeftButtonDown, PM_REMOVE));
    EXPECT_EQ(msg.lParam, 0x00140010);

    EXPECT_EQ(m_window->put_Owner(reinterpret_cast<OAHWND>(static_cast<LONG_PTR>(12345))), E_INVALIDARG);
    EXPECT_EQ(m_window->put_Owner(0), S_OK);
    EXPECT_TRUE(ChildWindows(owner).empty());
}

TEST_F(VideoRendererTest, AutoShowShowsTheWindowWhenTheGraphStarts)
{
    struct Case {
        const char* name;
        LONG auto_show;
        LONG visible_after_pause;
    };
    const Case cases[] = {{"auto show", OATRUE, OATRUE}, {"no auto show", OAFALSE, OAFALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        connectSource(10);
        ASSERT_EQ(m_window->put_AutoShow(c.auto_show), S_OK);
        LONG visible = 0;
        ASSERT_EQ(m_window->get_Visible(&visible), S_OK);
        EXPECT_EQ(visible, OAFALSE);
        m_control->Pause();
        ASSERT_EQ(m_window->get_Visible(&visible), S_OK);
        EXPECT_EQ(visible, c.visible_after_pause);
        m_control->Stop();
    }
}

} // namespace
