// Custom fades: the mask picture (fitted, turned, repeated per tile, or "??" when missing) and the frames
// drawn from it through the dispatch.
#include <engine/tests/PictureFixtures.h>
#include <engine/tests/ProjectFixtures.h>

#include <engine/effects/CustomEffects.h>
#include <engine/records/ProjectRecordOps.h>
#include <engine/render/CustomFadeTransition.h>
#include <engine/render/GlobalParam.h>
#include <engine/render/MaskTransition.h>
#include <engine/render/TransitionFrame.h>
#include <outside/quorrel/Quorrel.h>

#include <gtest/gtest.h>

using namespace Gdiplus;

namespace {

// Checks how the mask picture of a custom fade is fitted and turned, and how its frames blend the
// two pictures. The fixture writes two mask pictures to a temporary folder, Fade enters one of
// them in slot 0 of the shared effect table, and Play sends frame 0 and then a later frame through
// DrawTransitionFrame. Frame 0 must come first because it makes the mask the later frame uses.
// Frames also change the alpha of the work pictures, so a test that plays twice resets them in
// between.
constexpr int kW = 80;
constexpr int kH = 40;

TEST(CustomFadeMask, FitAspectKeepsThePicturesShape)
{
    struct Case {
        const char* name;
        int iw, ih, w, h;
        Rect expected;
    };
    // The scale is the smaller of the two side ratios: 400 x 100 into 200 x 200 is halved to 200 x
    // 50 and starts at (200 - 50) / 2 = 75. The line would shrink to a hundredth of a pixel, so
    // its height is raised to 1 and its top is 99 / 2 = 49 in whole numbers.
    const Case cases[] = {
        {"same aspect: whole", 40, 20, 80, 40, Rect(0, 0, 80, 40)},
        {"taller: width fitted, centred", 100, 100, 200, 100, Rect(50, 0, 100, 100)},
        {"wider: height fitted, centred", 400, 100, 200, 200, Rect(0, 75, 200, 50)},
        {"a line keeps one pixel", 10000, 1, 100, 100, Rect(0, 49, 100, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect fitted = FitAspect(c.iw, c.ih, c.w, c.h);
        EXPECT_EQ(fitted.X, c.expected.X);
        EXPECT_EQ(fitted.Y, c.expected.Y);
        EXPECT_EQ(fitted.Width, c.expected.Width);
        EXPECT_EQ(fitted.Height, c.expected.Height);
    }
}

class CustomFade : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Left half opaque, right half transparent.
        CBitMapEx picture;
        ASSERT_EQ(picture.Instance(40, 20), Ok);
        // Only x below 20 is written, so the transparent right half relies on a new bitmap
        // starting out as zeros. Rows are found through the stride in bytes and only then read as
        // pixels.
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x)
                reinterpret_cast<uint32_t*>(picture.Bits() + y * picture.Stride())[x] = 0xFFFFFFFFu;
        }
        ASSERT_EQ(picture.SaveToPngFile(m_folder.path("half.png").c_str()), Ok);
        // Alpha 0x80 is the 128 in the worked values of the tests below.
        WriteFlatPicture(m_folder.path("flat.png"), 40, 20, 0x80FFFFFFu);
    }
    // With a count of 0 the dispatch finds no slot, so a later test cannot pick up a fade whose
    // picture went away with the folder.
    void TearDown() override { CustomEffects().m_Fade.m_Count = 0; }

    // Slot 0 of the fades with this mask picture.
    CustomFadeRec& Fade(const std::string& picture, UINT mixed = 0, UINT blackness = 0, UINT fill = 1)
    {
        CustomFadeRec& fade = CustomEffects().m_Fade.m_Slots[0];
        // Cleared first, so that no option from an earlier fade in the slot survives.
        fade = CustomFadeRec{};
        CopyText(fade.m_szThunbail, m_folder.path(picture));
        fade.m_Mixed = mixed;
        fade.m_Blackness = blackness;
        fade.m_FillScreen = fill;
        CustomEffects().m_Fade.m_Count = 1;
        return fade;
    }
    // Frames 0 and n of 10 of fade slot 0, the target back to its background between them.
    void Play(UINT n, int id = 4000, int tile = 1, int rotation = 0)
    {
        TransitionRec rec{};
        rec.m_ID = id;
        rec.m_Tile = tile;
        rec.m_Rotation = rotation;
        ASSERT_EQ(DrawTransitionFrame(10, &rec, 0), 0);
        EXPECT_TRUE(IsNear(g_para.m_Target, kRed)) << "frame 0 shows the outgoing picture";
        if (n > 0) {
            // Back to green, so any part the frame leaves uncovered shows the background and not
            // the red of frame 0.
            ASSERT_EQ(g_para.m_Target.ClearImage(kGreen), Ok);
            EXPECT_EQ(DrawTransitionFrame(10, &rec, n), 0);
        }
    }
    // Every pixel of the target within 1 of `color`, as the fade's rounding leaves it.
    static bool IsNear(const CBitMapEx& bitmap, uint32_t color)
    {
        for (int y = 0; y < bitmap.Height(); ++y) {
            for (int x = 0; x < bitmap.Width(); ++x) {
                if (!NearColor(PixelAt(bitmap, x, y), color, 1))
                    return false;
            }
        }
        return true;
    }

    TempFolder m_folder;
    WorkFrame m_frame{kW, kH};
};

TEST_F(CustomFade, MaskPictureFittedTurnedOrMissing)
{
    CBitMapEx target;
    // Filled with 7, which is neither an empty nor an expected mask value, so an unwritten pixel
    // would show.
    std::vector<uint8_t> mask(kW * kH, 7);
    ASSERT_EQ(LoadMaskPicture(target, mask.data(), m_folder.path("flat.png").c_str(), 0, true, kW, kH), 0);
    EXPECT_EQ(std::count(mask.begin(), mask.end(), 0x80), kW * kH);

    // Without filling, the 40 x 20 picture keeps its shape in 40 x 40 and lies in rows 10 to 29,
    // so rows 5 and 35 are empty. The mask rows are now 40 bytes long and not kW.
    ASSERT_EQ(LoadMaskPicture(target, mask.data(), m_folder.path("flat.png").c_str(), 0, false, 40, 40), 0);
    EXPECT_EQ(mask[5 * 40 + 20], 0) << "band above";
    EXPECT_EQ(mask[20 * 40 + 20], 0x80);
    EXPECT_EQ(mask[35 * 40 + 20], 0) << "band below";

    // Rotation 1 is a quarter turn: the picture becomes 20 x 40 and the empty bands move to the
    // left and right, with the picture in columns 10 to 29.
    ASSERT_EQ(LoadMaskPicture(target, mask.data(), m_folder.path("flat.png").c_str(), 1, false, 40, 40), 0);
    EXPECT_EQ(mask[20 * 40 + 5], 0) << "band left of the turned picture";
    EXPECT_EQ(mask[20 * 40 + 20], 0x80);

    ASSERT_TRUE(InitGdiPlusFunctions());
    ASSERT_EQ(LoadMaskPicture(target, mask.data(), m_folder.path("none.png").c_str(), 0, true, kW, kH), 0);
    UnInitGdiPlusFunctions();
    const auto inked = std::count_if(mask.begin(), mask.end(), [](uint8_t value) { return value != 0; });
    // The exact glyph pixels depend on the font, so the test asks only for some ink that covers
    // less than half of the mask.
    EXPECT_GT(inked, 20);
    EXPECT_LT(inked, kW * kH / 2);
    EXPECT_EQ(PixelAt(target, 0, 0) >> 24, 0u);
}

// Whatever the fade's options, it starts on the outgoing picture and ends on the incoming one, played forwards
// or reversed: no frame between two pictures is the bare background.
TEST_F(CustomFade, FirstFrameShowsTheOutgoingPictureAndLastTheIncoming)
{
    struct Case {
        const char* name;
        int id;
        UINT mixed;
        UINT blackness;
    };
    const Case cases[] = {
        {"plain", 4000, 0, 0},    {"mixed", 4000, 200, 0},          {"blackness", 4000, 0, 1},
        {"reversed", 5000, 0, 0}, {"reversed mixed", 5000, 200, 0}, {"reversed blackness", 5000, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fade("half.png", c.mixed, c.blackness);
        m_frame.Reset();
        TransitionRec rec{};
        rec.m_ID = c.id;
        rec.m_Tile = 1;
        ASSERT_EQ(DrawTransitionFrame(10, &rec, 0), 0);
        EXPECT_TRUE(IsNear(g_para.m_Target, kRed)) << "first frame";
        // Puts the pictures and the background back, so the last frame is judged by itself and not
        // on top of the red from frame 0. The mask made by frame 0 is still used.
        m_frame.Reset();
        EXPECT_EQ(DrawTransitionFrame(10, &rec, 10), 0);
        EXPECT_TRUE(IsNear(g_para.m_Target, kBlue)) << "last frame";
    }
}

TEST_F(CustomFade, LastFrameShowsTheIncomingPictureAt254)
{
    Fade("flat.png");
    Play(10);
    // At the last frame the ramp 128 + 255 = 383 is cut to 255, and (255 * 255) >> 8 = 254 = 0xFE.
    // The incoming picture therefore stays a trace short of opaque and is blended over the
    // outgoing one.
    EXPECT_TRUE(IsFlat(g_para.m_MotionB, 0xFE0000FFu));
    EXPECT_TRUE(IsFlat(g_para.m_Target, Over(kBlue, 254, kRed)));
}

TEST_F(CustomFade, MiddleFrameRampsTheMask)
{
    // MulDiv rounds to the nearest number, so 383 * 5 / 10 = 191.5 counts as 192 below.
    Fade("flat.png");
    Play(5);
    // min(255, MulDiv(128 + 255, 5, 10)) = 192; the incoming alpha (255 * 192) >> 8 = 191.
    EXPECT_TRUE(IsFlat(g_para.m_Target, Over(kBlue, 191, kRed)));
}

TEST_F(CustomFade, BlacknessFadesTheOutgoingPictureInTheFirstHalfOnly)
{
    Fade("flat.png", 0, 1);
    Play(2);
    // Incoming (255 * MulDiv(383, 2, 10) = 77) >> 8 = 76; outgoing (255 * MulDiv(255, 3, 5) = 153) >> 8 = 152.
    EXPECT_TRUE(IsFlat(g_para.m_Target, Over(kBlue, 76, Over(kRed, 152, kGreen))));

    m_frame.Reset();
    // Past the halfway frame 5 the outgoing picture is gone and the green background lies
    // underneath. The incoming alpha comes from MulDiv(383, 6, 10) = 230 and (255 * 230) >> 8 =
    // 229.
    Play(6);
    EXPECT_TRUE(IsFlat(g_para.m_Target, Over(kBlue, 229, kGreen)));
}

TEST_F(CustomFade, MixedShowsTheMaskPictureThroughTheIncomingOne)
{
    // The mask picture is blended into the colours of m_MotionB, and its alpha is then set by the
    // usual ramp: 0xBF is the 191 of the plain fade at frame 5. That is why the expected value
    // keeps only the colour of the blend.
    Fade("flat.png", 200);
    Play(5);
    // Level MulDiv(200, 5, 6) = 167; the picture's alpha (128 * 167) >> 8 = 83 over the incoming picture.
    EXPECT_TRUE(IsFlat(g_para.m_MotionB, (Over(0xFFFFFFFFu, 83, kBlue) & 0xFFFFFFu) | 0xBF000000u));
}

TEST_F(CustomFade, TilesRepeatTheCellMaskAndReversedPlaysBackwards)
{
    Fade("half.png", 50);
    // Two tiles per side make cells of 40 x 20, each with its left half opaque: columns 0 to 19
    // and 40 to 59. The mask is one array with kW bytes for each row, so the first probe is at 15
    // * 80 + 10 = 1210.
    Play(10, 4000, 2);
    for (const auto& [x, opaque] :
         std::vector<std::pair<int, bool>>{{10, true}, {30, false}, {50, true}, {70, false}}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(FrameMask()[15 * kW + x], opaque ? 255 : 0);
    }
    m_frame.Reset();
    // Reversed, frame 10 of 10 is drawn as frame 0 of the fade that starts from the incoming
    // picture, so the blue is exact here and not blended at 254.
    Play(10, 5000);
    EXPECT_TRUE(IsFlat(g_para.m_Target, kBlue)) << "reversed at its end: the incoming picture";
}

TEST(CustomFadeLarge, FrameBeyondTheOldBufferLimit)
{
    TempFolder folder;
    WriteFlatPicture(folder.path("flat.png"), 64, 36, 0x80FFFFFFu);
    // This test has no fixture, so it fills slot 0 itself and has to empty the table at its end.
    CustomFadeRec& fade = CustomEffects().m_Fade.m_Slots[0];
    fade = CustomFadeRec{};
    CopyText(fade.m_szThunbail, folder.path("flat.png"));
    fade.m_Mixed = 100;
    CustomEffects().m_Fade.m_Count = 1;
    // The mask needs 2560 * 1440 = 3686400 bytes here. With 3 tiles the width does not divide
    // evenly (2560 / 3 is about 853.3), so the cells at the right edge are tested as well.
    WorkFrame frame(2560, 1440);
    TransitionRec rec{};
    rec.m_ID = 4000;
    rec.m_Tile = 3;
    rec.m_Rotation = 3;
    EXPECT_EQ(DrawTransitionFrame(25, &rec, 0), 0);
    EXPECT_EQ(DrawTransitionFrame(25, &rec, 12), 0);
    // The last pixel of the outgoing picture must still be opaque after a frame in the middle of
    // the fade.
    EXPECT_EQ(AlphaAt(g_para.m_MotionA, 2559, 1439), 255);
    CustomEffects().m_Fade.m_Count = 0;
}

} // namespace
