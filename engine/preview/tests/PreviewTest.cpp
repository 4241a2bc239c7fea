// The album preview through the registered frame source and the stock renderers of the program folder: the
// graph it builds in the play window, its play to the end, and the refusals before there is anything to play.
#include <engine/tests/LogCapture.h>
#include <engine/tests/PlayWindow.h>
#include <engine/tests/PreviewProject.h>
#include <engine/tests/ProjectFixtures.h>

#include <engine/compose/FrameComposition.h>
#include <engine/graph/MainGraph.h>
#include <engine/preview/PreviewControl.h>
#include <engine/preview/PreviewGraph.h>
#include <engine/project/CurrentProject.h>
#include <engine/render/FrameSize.h>
#include <engine/startup/MainWindowProc.h>
#include <platform/com/Com.h>
#include <platform/com/ComPtr.h>
#include <platform/dshow/renderers/tests/Eventually.h>
#include <platform/dshow/renderers/tests/ManualClock.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Window.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr UINT kAlbumColour = 0xFF2040C0u;
constexpr UINT kFirstColour = 0xFFC02020u;

std::vector<std::pair<UINT, WPARAM>> s_received;
// The frames the frame source asked for, in order (written on its streaming thread, read after the end).
std::vector<DWORD> s_composed;

int countingCallback(DWORD frame, int* drawn)
{
    s_composed.push_back(frame);
    return StreamCallback(frame, drawn);
}

int recordingProc(UINT message, WPARAM wParam, LPARAM)
{
    s_received.emplace_back(message, wParam);
    return 1;
}

bool mentions(const LogCapture& log, const std::string& text)
{
    return std::any_of(log.lines().begin(), log.lines().end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

class Preview : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartPreviewWindows(); }
    void SetUp() override
    {
        s_received.clear();
        s_composed.clear();
        SetPictrelleMessageProc(recordingProc);
        m_playWindow = MakePlayWindow(333, 250);
        ASSERT_TRUE(IsWindow(m_playWindow));
    }
    void TearDown() override
    {
        m_filter = {};
        m_clock = {};
        DirectShowStop();
        SetPlayWindowTo(nullptr);
        DestroyWindow(m_playWindow);
        SetPictrelleMessageProc(nullptr);
        ReleaseCurrentProject();
        FreeRec(m_disk);
    }

    // A 160 x 120 movie project with one album of colour items, each of its colour and length in tenths of a
    // second.
    void makeProject(const std::vector<std::pair<UINT, INT64>>& items)
    {
        m_disk = MakePreviewProject();
        SlideRec* slide = m_disk->m_Slides.m_Items[0];
        for (const auto& [colour, tenths] : items) {
            MediaRec* item = AddItem(slide->m_Body.m_Video.m_Media);
            item->m_Type = kMediaColor;
            item->m_Length = tenths * 1000000;
            item->m_Parameter = new ColorRec{colour, colour, 0, 0};
        }
        SetDisk(m_disk);
    }

    // Gives the built preview a clock that moves only when the test says.
    void useManualClock()
    {
        m_clock = ComPtr<ManualClock>(new ManualClock);
        ASSERT_EQ(g_pGraphBuilder->QueryInterface(IID_IMediaFilter, m_filter.putVoid()), S_OK);
        ASSERT_EQ(m_filter->SetSyncSource(m_clock.get()), S_OK);
    }
    void playOnManualClock()
    {
        useManualClock();
        ASSERT_EQ(DirectShowPlay(), 0);
    }
    // Moves the clock to `time` and handles the messages that are waiting.
    void advanceTo(REFERENCE_TIME time)
    {
        m_clock->SetTime(time);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    // Handles messages until `done` holds.
    template<typename Done>
    static void pumpUntil(Done done)
    {
        MSG message;
        while (!done() && GetMessageW(&message, nullptr, 0, 0) > 0)
            DispatchMessageW(&message);
    }

    static bool playEnded()
    {
        return std::any_of(s_received.begin(), s_received.end(),
                           [](const auto& received) { return received.first == CM_PLAY_END; });
    }

    // The colour in the middle of the picture the video renderer shows; 0 when it shows none.
    static UINT shownColour()
    {
        ComPtr<IBasicVideo> video;
        if (!g_pGraphBuilder || FAILED(g_pGraphBuilder->QueryInterface(IID_IBasicVideo, video.putVoid())))
            return 0;
        LONG size = 0;
        if (video->GetCurrentImage(&size, nullptr) != S_OK)
            return 0;
        std::vector<LONG> image((size + 3) / 4);
        if (video->GetCurrentImage(&size, image.data()) != S_OK)
            return 0;
        BITMAPINFOHEADER header{};
        std::memcpy(&header, image.data(), sizeof header);
        const BYTE* pixels = reinterpret_cast<const BYTE*>(image.data()) + sizeof header;
        UINT colour = 0;
        std::memcpy(&colour, pixels + ((header.biHeight / 2) * header.biWidth + header.biWidth / 2) * 4, 4);
        return colour | 0xFF000000u;
    }

    HWND m_playWindow = nullptr;
    ComPtr<IMediaFilter> m_filter;
    ComPtr<ManualClock> m_clock;
    DiskRec* m_disk = nullptr;
};

// Without a play window, or with a handle that is no window, nothing is built; without a graph the transport
// answers 1.
TEST_F(Preview, RefusesWithoutAPlayWindowAndAnswersOneWithoutAGraph)
{
    makeProject({{kAlbumColour, 20}});
    LogCapture log;
    EXPECT_EQ(SetPlayWindowTo(reinterpret_cast<HWND>(0x7FFF1234)), 0);
    EXPECT_TRUE(mentions(log, "Invalid Window Handle !!!"));
    EXPECT_EQ(SetPlayWindowTo(nullptr), 1);
    ASSERT_EQ(PlayDisk(), 1);
    EXPECT_EQ(GotoSlide(0, 0), 0);
    EXPECT_TRUE(mentions(log, "设置播放窗口先！有可能是窗口句柄已经无效或者改变。"));
    EXPECT_TRUE(mentions(log, "FAILED on GetVideoRendererParentSize(size)"));
    EXPECT_EQ(g_pStillspring, nullptr);
    EXPECT_EQ(BuildPlayer(), E_FAIL);
    EXPECT_TRUE(mentions(log, "没有设置播放窗口"));
    for (int (*transport)() : {DirectShowPlay, DirectShowPause, DirectShowStop, DirectStillNewSegment})
        EXPECT_EQ(transport(), 1);
    EXPECT_EQ(DirectShowReplay(3), 1);
    EXPECT_EQ(GotoSlide(0, 1), 0);
    EXPECT_TRUE(mentions(log, "FAILED on SlelectMpeg(type, index)"));
}

// A 2 s album in a 333 x 250 play window: frames composed at the window's width cut to 320 and fitted to 4:3,
// the video window centred in the play window, the album's colour on show, and the end of play reaching the
// GUI as CM_PLAY_END with EC_COMPLETE. Stop releases the graph.
TEST_F(Preview, PlaysTheSelectedAlbumInThePlayWindowToItsEnd)
{
    makeProject({{kAlbumColour, 20}});
    ASSERT_EQ(SetPlayWindowTo(m_playWindow), 1);
    ASSERT_EQ(PlayDisk(), 1);
    ASSERT_EQ(GotoSlide(0, 0), 1);
    ASSERT_NE(g_pStillspring, nullptr);
    EXPECT_EQ(g_image_width, 320);
    EXPECT_EQ(g_image_height, 240);
    ASSERT_NE(g_VideoWindow, nullptr);
    OAHWND owner = 0;
    EXPECT_EQ(g_VideoWindow->get_Owner(&owner), S_OK);
    EXPECT_EQ(owner, reinterpret_cast<OAHWND>(m_playWindow));
    LONG left = 0, top = 0, width = 0, height = 0;
    EXPECT_EQ(g_VideoWindow->GetWindowPosition(&left, &top, &width, &height), S_OK);
    RECT client{};
    GetClientRect(m_playWindow, &client);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    EXPECT_EQ(left, (client.right - 320) / 2);
    EXPECT_EQ(top, (client.bottom - 240) / 2);

    // A second build with the same frame and sound format re-uses the graph.
    EXPECT_EQ(BuildPlayer(), 1);

    // The graph's clock moves only when the test says: frames 0..20 end at 2 s, and not before.
    g_pStillspring->SetFrameCallback(countingCallback);
    playOnManualClock();
    for (REFERENCE_TIME time = 0; time < 20000000; time += 1000000)
        advanceTo(time);
    EXPECT_FALSE(playEnded()) << "the last frame is due at 2 s";
    m_clock->SetTime(25000000);
    pumpUntil(playEnded);
    ASSERT_TRUE(playEnded());
    std::vector<DWORD> expected(21);
    for (DWORD i = 0; i < expected.size(); ++i)
        expected[i] = i;
    EXPECT_EQ(s_composed, expected);
    EXPECT_EQ(std::count(s_received.begin(), s_received.end(), std::make_pair(CM_PLAY_END, WPARAM(EC_COMPLETE))), 1);
    EXPECT_EQ(shownColour(), kAlbumColour);

    EXPECT_EQ(DirectShowPause(), 0);
    EXPECT_EQ(DirectShowStop(), 0);
    EXPECT_EQ(g_pStillspring, nullptr);
    EXPECT_EQ(g_VideoWindow, nullptr);
}

// Paused half-way through the first item, the preview holds its picture while the clock goes on; played on,
// it reaches the second item when the clock has made up the time it ran before the pause.
TEST_F(Preview, PauseHoldsThePictureUntilPlayGoesOn)
{
    makeProject({{kFirstColour, 10}, {kAlbumColour, 10}});
    ASSERT_EQ(SetPlayWindowTo(m_playWindow), 1);
    ASSERT_EQ(PlayDisk(), 1);
    ASSERT_EQ(GotoSlide(0, 0), 1);
    playOnManualClock();
    advanceTo(5000000);
    ASSERT_TRUE(eventually([] { return shownColour() == kFirstColour; }));

    ASSERT_EQ(DirectShowPause(), 0);
    ComPtr<IMediaControl> control;
    ASSERT_EQ(g_pGraphBuilder->QueryInterface(IID_IMediaControl, control.putVoid()), S_OK);
    OAFilterState state = State_Stopped;
    ASSERT_EQ(control->GetState(INFINITE, &state), S_OK);
    EXPECT_EQ(state, State_Paused);
    advanceTo(30000000);
    EXPECT_EQ(shownColour(), kFirstColour);
    EXPECT_FALSE(playEnded());

    ASSERT_EQ(DirectShowPlay(), 0);
    advanceTo(30000000 + 10000000);
    EXPECT_TRUE(eventually([] { return shownColour() == kAlbumColour; }));
    m_clock->SetTime(60000000);
    pumpUntil(playEnded);
    EXPECT_EQ(std::count(s_received.begin(), s_received.end(), std::make_pair(CM_PLAY_END, WPARAM(EC_COMPLETE))), 1);
}

// Paused on the first album, the preview moved to the second shows that album's first frame once paused again,
// before anything plays; played on from there it goes to that album's end.
TEST_F(Preview, MovedWhilePausedShowsTheNewPlace)
{
    makeProject({{kFirstColour, 10}});
    SlideRec* second = AddItem(m_disk->m_Slides);
    MediaRec* item = AddItem(second->m_Body.m_Video.m_Media);
    item->m_Type = kMediaColor;
    item->m_Length = 10000000;
    item->m_Parameter = new ColorRec{kAlbumColour, kAlbumColour, 0, 0};
    ASSERT_EQ(SetPlayWindowTo(m_playWindow), 1);
    ASSERT_EQ(PlayDisk(), 1);
    ASSERT_EQ(GotoSlide(0, 0), 1);
    playOnManualClock();
    advanceTo(3000000);
    ASSERT_TRUE(eventually([] { return shownColour() == kFirstColour; }));
    ASSERT_EQ(DirectShowPause(), 0);

    // The move builds a new graph: the old one must go with its sound device.
    m_filter = {};
    ASSERT_EQ(GotoSlide(0, 1), 1);
    useManualClock();
    ASSERT_EQ(DirectShowPause(), 0);
    EXPECT_TRUE(eventually([] { return shownColour() == kAlbumColour; }));
    EXPECT_FALSE(playEnded());

    ASSERT_EQ(DirectShowPlay(), 0);
    m_clock->SetTime(15000000);
    pumpUntil(playEnded);
    EXPECT_EQ(std::count(s_received.begin(), s_received.end(), std::make_pair(CM_PLAY_END, WPARAM(EC_COMPLETE))), 1);
    EXPECT_EQ(shownColour(), kAlbumColour);
}

// A player graph's events reach the GUI through the hidden window: each end of play as CM_PLAY_END with its
// code, drained in one go; quiet codes pass silently and any other is logged with the message number.
TEST_F(Preview, PlayerGraphEventsEndPlayForTheGui)
{
    ComPtr<IMediaEventEx> events;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IMediaEventEx, events.putVoid()),
              S_OK);
    ComPtr<IMediaEventSink> sink;
    ASSERT_EQ(events->QueryInterface(IID_IMediaEventSink, sink.putVoid()), S_OK);
    for (LONG code : {EC_PAUSED, EC_COMPLETE, EC_CLOCK_CHANGED, LONG(0x77), EC_ERRORABORT, EC_USERABORT})
        ASSERT_EQ(sink->Notify(code, 5, 6), S_OK);
    LogCapture log;
    EXPECT_EQ(SendMessageW(g_hwndMain, CM_VIDEO_PLAYER_GRAPHNOTIFY, 0, reinterpret_cast<LPARAM>(events.get())), 0);
    pumpUntil([] { return s_received.size() >= 3; });

    const std::vector<std::pair<UINT, WPARAM>> ends{
        {CM_PLAY_END, WPARAM(EC_COMPLETE)}, {CM_PLAY_END, WPARAM(EC_ERRORABORT)}, {CM_PLAY_END, WPARAM(EC_USERABORT)}};
    EXPECT_EQ(s_received, ends);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("Unknow code. ID=1326, evCode=0x77, param1=0x5, param2=0x6 "), std::string::npos);
}

// The video window over play windows of several sizes for a 640 x 480 frame: the frame at its size and centred
// when it fits, else fitted keeping its aspect; without a play window it is hidden and handed back to the
// hidden window.
TEST_F(Preview, VideoWindowFitsThePlayWindowOrHides)
{
    makeProject({{kAlbumColour, 20}});
    ASSERT_EQ(SetPlayWindowTo(m_playWindow), 1);
    ASSERT_EQ(PlayDisk(), 1);
    ASSERT_EQ(GotoSlide(0, 0), 1);
    g_image_width = 640;
    g_image_height = 480;
    struct Case {
        int w, h;
        LONG x, y, width, height;
    };
    const Case cases[] = {
        {800, 600, 80, 60, 640, 480}, // room to spare: own size, centred
        {640, 480, 0, 0, 640, 480},   // exactly the frame
        {320, 400, 0, 80, 320, 240},  // narrower, taller: the full width, centred vertically
        {800, 300, 200, 0, 400, 300}, // lower, wider: the full height, centred horizontally
        {333, 250, 0, 0, 333, 249},   // odd sizes round down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        ASSERT_TRUE(MoveWindow(m_playWindow, 0, 0, c.w, c.h, FALSE));
        RECT client{};
        ASSERT_TRUE(GetClientRect(m_playWindow, &client));
        ASSERT_EQ(client.right, c.w);
        ASSERT_EQ(client.bottom, c.h);
        EXPECT_EQ(SetRenderWindowTo(), 0);
        LONG x = 0, y = 0, width = 0, height = 0;
        EXPECT_EQ(g_VideoWindow->GetWindowPosition(&x, &y, &width, &height), S_OK);
        EXPECT_EQ((std::vector<LONG>{x, y, width, height}), (std::vector<LONG>{c.x, c.y, c.width, c.height}));
    }

    ASSERT_EQ(SetPlayWindowTo(nullptr), 1);
    EXPECT_EQ(SetRenderWindowTo(), 0);
    LONG visible = OATRUE;
    EXPECT_EQ(g_VideoWindow->get_Visible(&visible), S_OK);
    EXPECT_EQ(visible, OAFALSE);
    OAHWND owner = 0;
    EXPECT_EQ(g_VideoWindow->get_Owner(&owner), S_OK);
    EXPECT_EQ(owner, reinterpret_cast<OAHWND>(g_hwndMain));
}

// PlayMpeg times the album itself and starts it like GotoSlide; an album that does not exist, or a play window
// too small for a frame, starts nothing and says why.
TEST_F(Preview, PlayMpegStartsTheAlbumOrSaysWhyNot)
{
    makeProject({{kAlbumColour, 20}});
    ASSERT_EQ(SetPlayWindowTo(m_playWindow), 1);
    LogCapture log;
    EXPECT_EQ(PlayMpeg(0, 3), 0);
    EXPECT_TRUE(mentions(log, "Slide(3) out of range"));
    EXPECT_TRUE(mentions(log, "FAILED on GetMpegInfoFormDisk(type, index, pMpeg, pOption)"));

    ASSERT_EQ(PlayMpeg(0, 0), 1);
    EXPECT_EQ(m_disk->m_Slides.m_Items[0]->m_Body.m_Video.m_TotalFrame, 20);
    ASSERT_NE(g_pStillspring, nullptr);
    int percent = -1;
    EXPECT_EQ(DirectShowGetPercent(&percent), S_OK);
    EXPECT_EQ(percent, 0);

    ASSERT_TRUE(MoveWindow(m_playWindow, 0, 0, 12, 40, FALSE));
    EXPECT_EQ(GotoSlide(0, 0), 0);
    EXPECT_TRUE(mentions(log, "The play window (0 x 40) is too small for a preview"));
    EXPECT_EQ(DirectShowGetPercent(&percent), 0);
    EXPECT_EQ(percent, 0);
}

} // namespace
