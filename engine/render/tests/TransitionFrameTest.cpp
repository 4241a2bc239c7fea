// The transition dispatch through catalogue rows of a stand-in transition library (and the real "Fade"), and
// the designed path and combine transitions: what lands in the output frame.
#include <engine/tests/CatalogueFolder.h>
#include <engine/tests/LogCapture.h>
#include <engine/tests/PictureFixtures.h>

#include <engine/effects/CustomEffects.h>
#include <engine/effects/EffectCatalogue.h>
#include <engine/render/GlobalParam.h>
#include <engine/render/MaskTransition.h>
#include <engine/render/TransitionFrame.h>
#include <platform/win32/Numeric.h>

#include <gtest/gtest.h>

namespace {

// Catalogue identifiers of the stand-in library's rows.
constexpr int kLevelMask = 1;
// A slide whose moving picture is the incoming one. The SlidesMoveThePictureByTheGeometry cases
// show it whole at frame 0 and half the frame to the right at frame 5 of 10.
constexpr int kSlideIn = 2;
// The same geometry run backwards with the outgoing picture moving, so frame 2 of 10 is placed as
// frame 8 would be.
constexpr int kSlideOut = 3;
// Fills the whole frame with one colour and has no mask or slide, so it also serves as a wrong
// kind of row where a fade or a slide is asked for.
constexpr int kFill = 4;
constexpr int kNotDrawn = 5;

// The frame divides evenly in the cases below: 8 cells per side are 10 x 5 pixels each, and a
// quarter of the frame is 20 x 10.
constexpr int kW = 80;
constexpr int kH = 40;

// Starts from a zeroed record, so an argument left out means no tiling, no turn and no sub-mask.
TransitionRec Transition(int id, int tile = 0, int rotation = 0, int sub_id = 0)
{
    TransitionRec rec{};
    rec.m_ID = id;
    rec.m_SubID = sub_id;
    rec.m_Tile = tile;
    rec.m_Rotation = rotation;
    return rec;
}

// Every test starts with the test library loaded and a fresh work frame. The expectations rely on
// that frame holding red as the outgoing picture (m_MotionA), blue as the incoming one (m_MotionB)
// and green in the target, so a pixel's colour tells which layer it came from.
class TransitionDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder.add(FakeLibrary("drawing", "libWipewerk.so"), "libWipewerk.so");
        LoadTransitionLibrary();
        // Identifiers 0 to 5: none, then the five rows named above. A fatal check, because the
        // tests address rows by number.
        ASSERT_EQ(GetTransitionCount(), 6);
    }
    void TearDown() override
    {
        // The designed transitions live in global tables. Zero counts hide the slots a test
        // filled, so identifiers such as 1000 or 3000 name nothing again in the next test.
        CustomEffects().m_Path.m_Count = 0;
        CustomEffects().m_Combine.m_Count = 0;
        CustomEffects().m_Fade.m_Count = 0;
    }

    // With the default total of 10, n reads as tenths of the transition; frame 10 is still drawn
    // and 11 is past the end.
    HRESULT Draw(const TransitionRec& rec, UINT n, UINT total = 10) { return DrawTransitionFrame(total, &rec, n); }
    const CBitMapEx& Target() const { return g_para.m_Target; }

    CatalogueFolder m_folder;
    WorkFrame m_frame{kW, kH};
};

TEST_F(TransitionDispatch, PastTheEndOrWithoutFramesTheIncomingPictureShows)
{
    struct Case {
        const char* name;
        int id;
        UINT n, total;
    };
    // Past the end means n above total, or a total of 0 even at frame 0. The identifier plays no
    // part: none and an unknown one give the same result.
    const Case cases[] = {
        {"past the end", kLevelMask, 11, 10},
        {"no frames", kLevelMask, 0, 0},
        {"none past the end", 0, 5, 4},
        {"unknown past the end", 4321, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_para.m_Target.ClearImage(kGreen);
        // A null record gets the same answer, so the range has to be tested before the record is
        // read.
        EXPECT_EQ(DrawTransitionFrame(c.total, nullptr, c.n), 1);
        g_para.m_Target.ClearImage(kGreen);
        const TransitionRec rec = Transition(c.id);
        EXPECT_EQ(Draw(rec, c.n, c.total), 1);
        EXPECT_TRUE(IsFlat(Target(), kBlue));
    }
}

TEST_F(TransitionDispatch, NoneAndIdentifiersThatNameNothingKeepTheBackground)
{
    // With one designed path, 1000 and 2000 are valid while 1001 and 2001 are the first
    // identifiers beyond it. Likewise 6 is the first one past the library's rows.
    CustomEffects().m_Path.m_Count = 1;
    for (const int id : {0, 6, 999, 1001, 2001, 3000, 4000, 5000, 6000, 99999, -1}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Draw(Transition(id), 5), 0);
        // Green is what the target held before the call, so result 0 here means that nothing was
        // drawn, unlike the blue cut past the end.
        EXPECT_TRUE(IsFlat(Target(), kGreen));
    }
}

TEST_F(TransitionDispatch, MaskBlendLeavesTheAlphasAndTheCrossFade)
{
    EXPECT_EQ(Draw(Transition(kLevelMask, 3, 1), 5), 0);
    EXPECT_TRUE(IsFlat(g_para.m_MotionA, kRed));
    // The mask level of 128 becomes alpha (255 * 128) >> 8 = 127, or 0x7F, and stays in m_MotionB
    // after the draw. A test that draws again with opaque pictures must set the alphas back to 255
    // first.
    EXPECT_TRUE(IsFlat(g_para.m_MotionB, (kBlue & 0xFFFFFFu) | 0x7F000000u));
    EXPECT_TRUE(IsFlat(Target(), Over(kBlue, 127, kRed)));
}

// A frame whose mask is one level over the whole frame is found with its level, and blends at another size as the
// mask transition blends it at the frame's: the frames of a fade a disc draws straight at the encoder's size.
TEST_F(TransitionDispatch, AMaskOfOneLevelIsFoundAndBlendsAtAnySizeAsTheMaskTransition)
{
    struct Case {
        const char* name;
        int id;
        UINT n, total;
        bool uniform;
    };
    const Case cases[] = {
        {"a level mask, tiled and turned", kLevelMask, 5, 10, true},
        {"its last frame", kLevelMask, 10, 10, true},
        {"past the end", kLevelMask, 11, 10, false},
        {"no frames", kLevelMask, 0, 0, false},
        {"a slide", kSlideIn, 5, 10, false},
        {"a whole-frame effect", kFill, 5, 10, false},
        {"a designed path", int(kPathTransitionBase), 5, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at 0 so that the check below also proves that a refused frame reports no level.
        uint8_t level = 0;
        EXPECT_EQ(UniformMaskLevel(Transition(c.id, 3, 1), c.n, c.total, &level), c.uniform);
        EXPECT_EQ(level, c.uniform ? 128 : 0);
    }
    CBitMapEx outgoing;
    CBitMapEx incoming;
    // 67 x 47 is narrower and taller than the 80 x 40 work frame, so a blend that took its size
    // from the work frame would not give a flat result.
    ASSERT_EQ(outgoing.InstanceEx(kW - 13, kH + 7), Gdiplus::Ok);
    ASSERT_EQ(incoming.InstanceEx(kW - 13, kH + 7, Gdiplus::PixelFormat32bppARGB), Gdiplus::Ok);
    outgoing.ClearImage(kRed);
    incoming.ClearImage(kBlue);
    // Takes the level 128 found above. The ordinary draw that follows is compared with the same
    // expected colour, which ties the two ways of blending together.
    BlendUniformMask(outgoing, incoming, 128);
    EXPECT_EQ(Draw(Transition(kLevelMask, 3, 1), 5), 0);
    EXPECT_TRUE(IsFlat(Target(), Over(kBlue, 127, kRed)));
    EXPECT_TRUE(IsFlat(outgoing, Over(kBlue, 127, kRed)));
}

TEST_F(TransitionDispatch, WholeFrameEffectsDrawAndRowsWithoutDrawingCut)
{
    EXPECT_EQ(Draw(Transition(kFill), 3), 0);
    EXPECT_TRUE(IsFlat(Target(), 0xFF123456u));

    g_para.m_Target.ClearImage(kGreen);
    LogCapture log;
    // A row without drawing still succeeds, showing the incoming picture from its first frames on.
    // It is drawn twice to show that the warning is not repeated; at most one line is expected,
    // since an earlier draw in the same run may have logged it.
    EXPECT_EQ(Draw(Transition(kNotDrawn), 3), 0);
    EXPECT_TRUE(IsFlat(Target(), kBlue));
    EXPECT_EQ(Draw(Transition(kNotDrawn), 4), 0);
    EXPECT_LE(log.count("WARNING: transition \"Not drawn yet\" (ID=5) has no drawing yet, drawn as a cut"), 1u);
    EXPECT_LE(log.lines().size(), 1u);
}

TEST_F(TransitionDispatch, SlidesMoveThePictureByTheGeometry)
{
    struct Probe {
        int x;
        uint32_t color;
    };
    struct Case {
        const char* name;
        int id, tile;
        UINT n;
        std::vector<Probe> probes;
    };
    // The moving picture is shifted right by n/total of a cell. For the slide out at frame 2 that
    // is 80 * 8/10 = 64, between the probes at 60 and 70. With two cells per side a cell is 40
    // wide and the shift at halfway 20, so 15 is red, 25 blue and 45 red again.
    const Case cases[] = {
        {"in, halfway", kSlideIn, 0, 5, {{5, kRed}, {35, kRed}, {45, kBlue}, {75, kBlue}}},
        {"in, start", kSlideIn, 0, 0, {{5, kBlue}, {75, kBlue}}},
        {"out runs backwards", kSlideOut, 0, 2, {{5, kBlue}, {60, kBlue}, {70, kRed}}},
        {"in, two cells per side", kSlideIn, 2, 5, {{5, kRed}, {15, kRed}, {25, kBlue}, {45, kRed}, {65, kBlue}}},
        {"tile above 8 is 8", kSlideIn, 40, 5, {{2, kRed}, {8, kBlue}, {12, kRed}, {18, kBlue}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_para.m_Target.ClearImage(kGreen);
        EXPECT_EQ(Draw(Transition(c.id, c.tile), c.n), 0);
        for (const Probe& probe : c.probes) {
            SCOPED_TRACE(probe.x);
            EXPECT_EQ(PixelAt(Target(), probe.x, 20), probe.color);
        }
    }
    g_para.m_Target.ClearImage(kGreen);
    EXPECT_EQ(Draw(Transition(kSlideIn), 5), 0);
    ExpectBox(BoundingBox(Target(), kBlue), {40, 0, 80, 40});
    ExpectBox(BoundingBox(Target(), kRed), {0, 0, 40, 40});
}

TEST_F(TransitionDispatch, SlideThroughSubMaskFadesTheSlidPicture)
{
    // The last argument names the mask row the slide is drawn through. Neither picture is opaque
    // then, so the green of the target shows through and belongs to the expected colours.
    EXPECT_EQ(Draw(Transition(kSlideIn, 0, 2, kLevelMask), 5), 0);
    // Outgoing at ((255 - 128) * 255) >> 8 = 126 over the background; the slid picture at 127 over that.
    const uint32_t outgoing = Over(kRed, 126, kGreen);
    EXPECT_EQ(PixelAt(Target(), 10, 20), outgoing);
    EXPECT_EQ(PixelAt(Target(), 70, 20), Over(kBlue, 127, outgoing));

    // A sub-identifier that names no mask entry leaves the plain slide.
    for (const int sub_id : {kSlideOut, 77, -5}) {
        SCOPED_TRACE(sub_id);
        // Full opacity again, since a masked draw can leave its alphas in the work bitmaps and the
        // plain slide is expected in pure colours.
        g_para.m_MotionA.SetAlpha(255);
        g_para.m_MotionB.SetAlpha(255);
        g_para.m_Target.ClearImage(kGreen);
        EXPECT_EQ(Draw(Transition(kSlideIn, 0, 0, sub_id), 5), 0);
        EXPECT_EQ(PixelAt(Target(), 10, 20), kRed);
        EXPECT_EQ(PixelAt(Target(), 70, 20), kBlue);
    }
}

TEST_F(TransitionDispatch, PathTransitionsFlyFromTheStartRectangle)
{
    PathTransitionRec& path = CustomEffects().m_Path.m_Slots[0];
    path = PathTransitionRec{};
    // Offsets from the whole frame, in fractions of it: x = 0.25 * 80 = 20 and width = (1 - 0.5) *
    // 80 = 40, which gives the box 20..60 by 10..30. The end offsets stay at their defaults, the
    // whole frame.
    path.from = {0.25f, 0.25f, -0.5f, -0.5f};
    path.center = {0.25f, 0.25f, -0.5f, -0.5f};
    CustomEffects().m_Path.m_Count = 1;
    struct Case {
        const char* name;
        int id;
        UINT n;
        uint32_t moving;
        Box box;
    };
    const Case cases[] = {
        {"forwards at the start", 1000, 0, kBlue, {20, 10, 60, 30}},
        {"forwards halfway: 7/8 of the start offsets", 1000, 5, kBlue, {18, 9, 62, 31}},
        {"forwards at the end: the whole frame", 1000, 10, kBlue, {0, 0, 80, 40}},
        {"reversed at the end: the outgoing picture in the start rectangle", 2000, 10, kRed, {20, 10, 60, 30}},
        {"reversed at the start: the outgoing picture whole", 2000, 0, kRed, {0, 0, 80, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_para.m_Target.ClearImage(kGreen);
        EXPECT_EQ(Draw(Transition(c.id), c.n), 0);
        ExpectBox(BoundingBox(Target(), c.moving), c.box);
    }

    // With a fade: the moving picture through the mask over the still one.
    path.m_FadeID = kLevelMask;
    g_para.m_Target.ClearImage(kGreen);
    EXPECT_EQ(Draw(Transition(1000), 10), 0);
    EXPECT_EQ(PixelAt(Target(), 40, 20), Over(kBlue, 127, Over(kRed, 126, kGreen)));
    // A fade identifier that names no mask: no fade.
    path.m_FadeID = kFill;
    g_para.m_MotionA.SetAlpha(255);
    g_para.m_MotionB.SetAlpha(255);
    // The target needs no clearing here: the opaque picture covers all of it at the last frame.
    EXPECT_EQ(Draw(Transition(1000), 10), 0);
    EXPECT_TRUE(IsFlat(Target(), kBlue));
}

TEST_F(TransitionDispatch, CombinesNeedASlideEntry)
{
    auto& combines = CustomEffects().m_Combine;
    // Identifier 3000 + i names slot i. Slot 0 is a valid slide, slot 1 names a mask as its slide,
    // slot 2 an unknown row, and slot 3 a valid slide with an unknown fade. A bad slide fails the
    // draw; a bad fade does not.
    combines.m_Slots[0] = CombineTransitionRec{};
    combines.m_Slots[0].m_SlideID = kSlideIn;
    combines.m_Slots[1] = combines.m_Slots[0];
    combines.m_Slots[1].m_SlideID = kLevelMask;
    combines.m_Slots[2] = combines.m_Slots[0];
    combines.m_Slots[2].m_SlideID = 77;
    combines.m_Slots[3] = combines.m_Slots[0];
    combines.m_Slots[3].m_FadeID = 77;
    combines.m_Count = 4;
    EXPECT_EQ(Draw(Transition(3000), 5), 0);
    EXPECT_EQ(PixelAt(Target(), 70, 20), kBlue);
    EXPECT_EQ(Draw(Transition(3001), 5), E_FAIL);
    EXPECT_EQ(Draw(Transition(3002), 5), E_FAIL);
    EXPECT_EQ(Draw(Transition(3003), 5), 0);

    // The preview takes its combine from this global state instead of a slot. Frame 11 lies past
    // its 10 frames and still returns 0, where DrawTransitionFrame returns 1.
    g_CombinePreview = CombinePreviewState{10, Transition(0), kSlideOut, kLevelMask};
    EXPECT_EQ(DrawCombineTransition(5), 0);
    EXPECT_EQ(DrawCombineTransition(11), 0);
    g_CombinePreview.m_SlideID = kFill;
    EXPECT_EQ(DrawCombineTransition(5), E_FAIL);
    // Global state, put back so that no later test sees this preview.
    g_CombinePreview = CombinePreviewState{};
}

// Runs without the fixture because it loads the built library under the same file name the test
// library uses.
TEST(TransitionFade, MidwayFrameIsTheExactBlend)
{
    CatalogueFolder folder;
    folder.add(BuildProgramFolder() / "libWipewerk.so", "libWipewerk.so");
    LoadTransitionLibrary();
    ASSERT_GT(GetTransitionCount(), 1);
    ASSERT_EQ(std::u16string(GetTransitionName(1)->Name), u"Fade");
    WorkFrame frame(64, 48);
    // The three channels differ within each colour, so swapped channels would show in the result.
    constexpr uint32_t kOutgoing = 0xFF204060u;
    constexpr uint32_t kIncoming = 0xFFC0A080u;
    g_para.m_MotionA.ClearImage(kOutgoing);
    g_para.m_MotionB.ClearImage(kIncoming);
    const TransitionRec rec = Transition(1, 4);
    EXPECT_EQ(DrawTransitionFrame(25, &rec, 12), 0);
    // The Fade mask at frame 12 of 25 is MulDiv(255, 12, 25) = 122; the incoming alpha (255 * 122) >> 8 = 121.
    const int mask = MulDiv(255, 12, 25);
    // The expected colour is computed from the same MulDiv, so its rounding is pinned separately:
    // 255 * 12 / 25 = 122.4 gives 122.
    ASSERT_EQ(mask, 122);
    EXPECT_TRUE(IsFlat(g_para.m_Target, Over(kIncoming, (255 * mask) >> 8, kOutgoing)));
}

} // namespace
