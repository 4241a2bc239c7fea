// The effect previews through the registered frame source and the stock renderers of the program folder, over
// the demo pictures the build paints into it: what each player sets up, the frames it delivers on a clock that
// moves only when the test says, and what it refuses.
#include <engine/tests/LogCapture.h>
#include <engine/tests/PlayWindow.h>
#include <engine/tests/PreviewProject.h>
#include <engine/tests/ProjectFixtures.h>

#include <engine/effects/EffectCatalogue.h>
#include <engine/graph/MainGraph.h>
#include <engine/preview/EffectPreview.h>
#include <engine/preview/PreviewGraph.h>
#include <engine/project/CurrentProject.h>
#include <engine/render/FrameSize.h>
#include <engine/render/GlobalParam.h>
#include <engine/startup/MainWindowProc.h>
#include <platform/com/Com.h>
#include <platform/com/ComPtr.h>
#include <platform/dshow/renderers/tests/ManualClock.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Window.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr REFERENCE_TIME kSecond = 10000000;

bool s_playEnded = false;
WPARAM s_endCode = 0;
// Written on the streaming thread, read after the end of play.
std::vector<DWORD> s_frames;
FrameCallback s_forwardTo = nullptr;
DWORD s_snapshotFrame = ~0u;
std::vector<BYTE> s_snapshot;

int recordingCallback(DWORD n, int* drawn)
{
    s_frames.push_back(n);
    const int result = s_forwardTo(n, drawn);
    if (n == s_snapshotFrame) {
        const CBitMapEx& target = g_para.m_Target;
        s_snapshot.assign(target.Bits(), target.Bits() + static_cast<size_t>(target.Stride()) * target.Height());
    }
    return result;
}

int endProc(UINT message, WPARAM wParam, LPARAM)
{
    if (message == CM_PLAY_END) {
        s_playEnded = true;
        s_endCode = wParam;
    }
    return 1;
}

std::vector<DWORD> framesUpTo(DWORD last)
{
    std::vector<DWORD> frames(last + 1);
    for (DWORD i = 0; i <= last; ++i)
        frames[i] = i;
    return frames;
}

// One channel of a 32-bit pixel.
int channel(const BYTE* pixels, int stride, int x, int y, int c)
{
    return pixels[static_cast<size_t>(y) * stride + x * 4 + c];
}

class EffectPreview : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        StartPreviewWindows();
        ASSERT_TRUE(InitEffect());
        ASSERT_TRUE(InitPreviewEffect()) << "the demo pictures are painted into the program folder by the build";
    }
    static void TearDownTestSuite()
    {
        FreePreviewPictures();
        UnInitEffect();
    }
    void SetUp() override
    {
        s_playEnded = false;
        s_frames.clear();
        s_snapshot.clear();
        s_snapshotFrame = ~0u;
        SetPictrelleMessageProc(endProc);
        // 333 x 250: the transition preview cuts both sides to multiples of 16.
        m_playWindow = MakePlayWindow(333, 250);
        ASSERT_TRUE(IsWindow(m_playWindow));
        ASSERT_EQ(SetPlayWindowTo(m_playWindow), 1);
    }
    void TearDown() override
    {
        m_clock = {};
        DirectShowStop();
        SetPlayWindowTo(nullptr);
        DestroyWindow(m_playWindow);
        SetPictrelleMessageProc(nullptr);
        ReleaseCurrentProject();
        FreeRec(m_disk);
    }

    // Plays the preview that the player set up again, from its first frame, on a clock of the test's, with every
    // frame recorded on its way to `callback`; returns when the GUI has been told that play ended. The player's
    // first play, on the system clock, is stopped the way choosing the same motion again stops it.
    void replayOnManualClock(FrameCallback callback)
    {
        ASSERT_NE(g_pStillspring, nullptr);
        ASSERT_EQ(PlayMotion(0), 0);
        s_frames.clear();
        s_playEnded = false;
        s_forwardTo = callback;
        g_pStillspring->SetFrameCallback(recordingCallback);
        m_clock = ComPtr<ManualClock>(new ManualClock);
        ComPtr<IMediaFilter> filter;
        ASSERT_EQ(g_pGraphBuilder->QueryInterface(IID_IMediaFilter, filter.putVoid()), S_OK);
        ASSERT_EQ(filter->SetSyncSource(m_clock.get()), S_OK);
        ASSERT_EQ(DirectShowReplay(static_cast<int>(PreviewTotalFrames())), 0);
        ASSERT_EQ(DirectShowPlay(), 0);
        m_clock->SetTime(60 * kSecond);
        MSG message;
        while (!s_playEnded && GetMessageW(&message, nullptr, 0, 0) > 0)
            DispatchMessageW(&message);
        EXPECT_EQ(s_endCode, WPARAM(EC_COMPLETE));
    }

    // A 160 x 120 movie project with one album of two colour items, the first with `transition`.
    void makeProject(const TransitionRec& transition)
    {
        m_disk = MakePreviewProject();
        SlideRec* slide = m_disk->m_Slides.m_Items[0];
        for (UINT colour : {0xFFC02020u, 0xFF2040C0u}) {
            MediaRec* item = AddItem(slide->m_Body.m_Video.m_Media);
            item->m_Type = kMediaColor;
            item->m_Length = 2 * kSecond;
            item->m_Parameter = new ColorRec{colour, colour, 0, 0};
        }
        slide->m_Body.m_Video.m_Media.m_Items[0]->m_Transition = transition;
        SetDisk(m_disk);
    }

    HWND m_playWindow = nullptr;
    ComPtr<ManualClock> m_clock;
    DiskRec* m_disk = nullptr;
};

int indexOf(const char16_t* name)
{
    for (int i = 0; i < GetTransitionCount(); ++i) {
        if (std::u16string(GetTransitionName(static_cast<UINT>(i))->Name) == name)
            return i;
    }
    return -1;
}

// "Fade" over the two demo pictures at 320 x 240: frames 0 .. 25 reach the renderer, frame 12 is the outgoing
// and incoming pictures blended about half and half, and the end of play reaches the GUI.
TEST_F(EffectPreview, FadeDeliversFramesZeroToTwentyFiveAndBlendsHalfWay)
{
    const int fade = indexOf(u"Fade");
    ASSERT_GT(fade, 0);
    TransitionRec rec{fade, 0, 0, 0, 0, 0};
    ASSERT_EQ(PlayTransition(&rec), 1);
    EXPECT_EQ(g_image_width, 320);
    EXPECT_EQ(g_image_height, 240);
    EXPECT_EQ(PreviewTotalFrames(), 25u);

    s_snapshotFrame = 12;
    replayOnManualClock(PreviewTransitionCallback);
    EXPECT_EQ(s_frames, framesUpTo(25));
    ASSERT_FALSE(s_snapshot.empty());

    // Where the two pictures differ clearly, frame 12 of 25 lies 12/25 of the way from the first to the second.
    const CBitMapEx& a = g_para.m_SourceA;
    const CBitMapEx& b = g_para.m_SourceB;
    int compared = 0;
    for (int y = 5; y < 240; y += 10) {
        for (int x = 5; x < 320; x += 10) {
            for (int c = 0; c < 3; ++c) {
                const int from = channel(a.Bits(), a.Stride(), x, y, c);
                const int to = channel(b.Bits(), b.Stride(), x, y, c);
                if (std::abs(to - from) < 60)
                    continue;
                const int shown = channel(s_snapshot.data(), g_para.m_Target.Stride(), x, y, c);
                EXPECT_NEAR(shown, from + (to - from) * 12 / 25, 6) << "at " << x << ", " << y << " channel " << c;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 50) << "the demo pictures differ too little to see a blend";
}

// The caller's record comes back normalised: Tile down to 0, 2, 4 or 8, and SubID 1 for an entry that fades by
// default. Indexes outside the catalogue, and play without a play window, start nothing.
TEST_F(EffectPreview, TransitionRecordIsNormalisedAndIndexesOutsideTheCatalogueRefused)
{
    int faded = -1;
    for (int i = 1; i < GetTransitionCount() && faded < 0; ++i) {
        if (GetTransitionName(static_cast<UINT>(i))->DefaultFade)
            faded = i;
    }
    ASSERT_GT(faded, 0) << "the catalogue has an entry with the default fade";

    const int tiles[][2] = {{0, 0}, {1, 0}, {2, 2}, {3, 2}, {5, 4}, {7, 4}, {8, 8}, {12, 8}};
    for (const auto& [tile, expected] : tiles) {
        SCOPED_TRACE(tile);
        TransitionRec rec{faded, 0, tile, 0, 0, 0};
        ASSERT_EQ(PlayTransition(&rec), 1);
        EXPECT_EQ(rec.m_Tile, expected);
        EXPECT_EQ(rec.m_SubID, 1);
        EXPECT_EQ(PreviewTotalFrames(), 25u);
    }
    // A sub-mask already chosen stays.
    TransitionRec chosen{faded, 3, 0, 0, 0, 0};
    ASSERT_EQ(PlayTransition(&chosen), 1);
    EXPECT_EQ(chosen.m_SubID, 3);

    for (int id : {GetTransitionCount(), -1}) {
        TransitionRec rec{id, 0, 5, 0, 0, 0};
        EXPECT_EQ(PlayTransition(&rec), 0);
        EXPECT_EQ(rec.m_Tile, 5);
    }
    for (UINT id : {0u, 300u})
        EXPECT_EQ(PlayMotion(id), 0);

    ASSERT_EQ(SetPlayWindowTo(nullptr), 1);
    TransitionRec rec{faded, 0, 5, 0, 0, 0};
    EXPECT_EQ(PlayTransition(&rec), 0);
    EXPECT_EQ(PlayMotion(1), 0);
}

// A second transition or motion only replays the preview set up before; a motion after a transition sets up
// its own.
TEST_F(EffectPreview, ChoosingAnotherEffectReplaysThePreviewSetUp)
{
    TransitionRec rec{indexOf(u"Fade"), 0, 0, 0, 0, 0};
    ASSERT_EQ(PlayTransition(&rec), 1);
    IStillspring* const built = g_pStillspring;
    const BYTE* const pixels = g_para.m_SourceA.Bits();
    rec.m_ID = indexOf(u"Down");
    ASSERT_EQ(PlayTransition(&rec), 1);
    EXPECT_EQ(g_pStillspring, built);
    EXPECT_EQ(g_para.m_SourceA.Bits(), pixels) << "the demo pictures were not stretched again";

    ASSERT_EQ(PlayMotion(1), 1);
    EXPECT_EQ(g_pStillspring, built) << "the graph is re-used";
    ASSERT_EQ(DirectShowStop(), 0);
    ASSERT_EQ(PlayMotion(1), 1);
    EXPECT_NE(g_pStillspring, nullptr);
}

// "Zoom In" over begin.jpg and a caption of 1 s entrance, 2 s emphasis and 1 s exit deliver every frame of
// their length.
TEST_F(EffectPreview, MotionAndCaptionDeliverTheirFrameCounts)
{
    ASSERT_EQ(PlayMotion(1), 1);
    EXPECT_EQ(PreviewTotalFrames(), 25u);
    replayOnManualClock(PreviewMotionCallback);
    EXPECT_EQ(s_frames, framesUpTo(25));

    SettingRec setting{};
    setting.m_OutFormat = kOutMp4;
    setting.m_Width = 160;
    setting.m_Height = 120;
    setting.m_FrameRateA = 10;
    setting.m_FrameRateB = 1;
    TextRec text{};
    CopyText(text.m_Caption, u"Hello");
    text.m_Rect = {0.1f, 0.1f, 0.8f, 0.3f};
    CopyText(text.m_Font.m_Name, u"DejaVu Sans");
    text.m_Font.m_Size = 20;
    text.m_Font.m_Color = 0xFFFFFFFF;
    text.m_EntranceTime = kSecond;
    text.m_EmphasisTime = 2 * kSecond;
    text.m_ExitTime = kSecond;
    ASSERT_EQ(PlayText(FALSE, &text, &setting), 1);
    EXPECT_EQ(PreviewTotalFrames(), 40u);
    EXPECT_EQ(g_image_width * 120, g_image_height * 160) << "the caption is shown at the output's aspect";
    replayOnManualClock(PreviewTextCallback);
    EXPECT_EQ(s_frames, framesUpTo(40));
}

// The item players: a media item without motion plays nothing and says so with 1; an item's transition towards
// the next item plays for its own length.
TEST_F(EffectPreview, ItemPlayersTakeTheProjectsItems)
{
    TransitionRec transition{indexOf(u"Fade"), 0, 0, 0, 15 * kSecond / 10, 0};
    makeProject(transition);
    ASSERT_EQ(PlayTransitionEx(0, 0, 0), 1);
    EXPECT_EQ(PreviewTotalFrames(), 15u);
    EXPECT_EQ(g_image_width * 120, g_image_height * 160) << "the item is shown at the output's aspect";
    // The last item hands over to an empty picture.
    ASSERT_EQ(PlayTransitionEx(0, 0, 1), 1);
    EXPECT_EQ(PreviewTotalFrames(), 1u);
    EXPECT_EQ(PlayTransitionEx(0, 0, 2), 0);
    EXPECT_EQ(PlayTransitionEx(0, 1, 0), 0);

    EXPECT_EQ(PlayMotionEx(0, 0, 0), 0) << "a colour item has no picture to move";
    // A picture item holds a picture's record: the tree frees each item's record by its type.
    MediaRec& picture = *m_disk->m_Slides.m_Items[0]->m_Body.m_Video.m_Media.m_Items[1];
    delete static_cast<ColorRec*>(picture.m_Parameter);
    picture.m_Type = kMediaPicture;
    picture.m_Parameter = NewRec<PictureParameterRec>();
    EXPECT_EQ(PlayMotionEx(0, 0, 1), 1);
    EXPECT_EQ(g_pStillspring, nullptr) << "nothing was built for an item without motion";
}

} // namespace
