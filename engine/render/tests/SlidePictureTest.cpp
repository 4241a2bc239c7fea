// Loading media items into work bitmaps: fitted sizes, own sizes for moving pictures, stretch rectangles,
// the stretch part of a picture and the blank placeholder.
#include <engine/tests/LogCapture.h>
#include <engine/tests/PictureFixtures.h>
#include <engine/tests/ProjectFixtures.h>

#include <engine/effects/CustomEffects.h>
#include <engine/project/CurrentProject.h>
#include <engine/render/FrameSize.h>
#include <engine/render/GlobalParam.h>
#include <engine/render/PictureMotion.h>
#include <engine/render/SlidePicture.h>
#include <outside/quorrel/Quorrel.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace Gdiplus;

namespace {

TEST(SlidePicture, FitsIntoTheBoundWithoutEnlarging)
{
    struct Case {
        const char* name;
        int width, height, bound_width, bound_height;
        int expected_width, expected_height;
    };
    const Case cases[] = {
        {"photo 4:3", 4000, 3000, 720, 480, 640, 480},       {"small stays", 320, 240, 720, 480, 320, 240},
        {"exactly the bound", 720, 480, 720, 480, 720, 480}, {"wide", 900, 400, 720, 480, 720, 320},
        {"only too tall", 700, 960, 720, 480, 350, 480},     {"a line keeps a pixel", 20000, 1, 720, 480, 720, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FittedSize size = FitIntoBound(c.width, c.height, c.bound_width, c.bound_height);
        EXPECT_EQ(size.width, c.expected_width);
        EXPECT_EQ(size.height, c.expected_height);
    }
}

TEST(SlidePicture, StretchRectanglesByMode)
{
    struct Case {
        const char* name;
        int mode;
        float sw, sh, dw, dh;
        float x, y, w, h;
        int result;
    };
    const Case cases[] = {
        {"fit, source narrower", 0, 400, 300, 720, 480, -0.0625f, 0, 1.125f, 1, 1},
        {"fit, source wider", 0, 1000, 300, 720, 480, 0, -0.6111111f, 1, 2.2222222f, 1},
        {"centre at pixel scale", 1, 800, 600, 720, 480, 0.05f, 0.1f, 0.9f, 0.8f, 1},
        {"fill", 2, 400, 300, 720, 480, 0, 0.0555556f, 1, 0.8888889f, 1},
        {"stretch", 3, 400, 300, 720, 480, 0, 0, 1, 1, 1},
        {"unknown mode keeps the record", 4, 400, 300, 720, 480, 7, 8, 9, 10, 0},
        {"negative mode keeps the record", -1, 400, 300, 720, 480, 7, 8, 9, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StretchRec stretch{c.mode, 7, 8, 9, 10};
        EXPECT_EQ(SetStretchValue(&stretch, c.sw, c.sh, c.dw, c.dh), c.result);
        EXPECT_NEAR(stretch.m_X, c.x, 1e-5);
        EXPECT_NEAR(stretch.m_Y, c.y, 1e-5);
        EXPECT_NEAR(stretch.m_Width, c.w, 1e-5);
        EXPECT_NEAR(stretch.m_Height, c.h, 1e-5);
    }
}

class SlidePictureFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetTempPath((m_folder.path() + u"/").c_str());
        m_setting = SettingRec{};
        g_Project.m_Setting = &m_setting;
        m_media = MediaRec{};
        m_media.m_Stretch = StretchRec{3, 0, 0, 1, 1};
    }
    void TearDown() override { g_Project.m_Setting = nullptr; }

    // The item names `name` in the temporary folder, a picture of width x height made there.
    void UsePicture(const std::string& name, int width, int height, uint32_t color = kRed)
    {
        WriteFlatPicture(m_folder.path(name), width, height, color);
        CopyText(m_media.m_File, ToUtf16(name));
        m_media.m_Width = width;
        m_media.m_Height = height;
    }

    TempFolder m_folder;
    SettingRec m_setting;
    MediaRec m_media;
    WorkFrame m_frame{720, 480};
};

TEST_F(SlidePictureFiles, LoadMediaKeepsOwnSizeOnlyForMovingPicturesAtHigherQualityOrPixelScale)
{
    UsePicture("photo.png", 1000, 600);
    struct Case {
        const char* name;
        int motion, stretch_mode, quality;
        int width, height;
    };
    const Case cases[] = {
        {"still: fitted to the frame", 0, 0, 0, 720, 432},
        {"moving at quality 0: fitted to 9/8 of the frame", 3, 0, 0, 810, 486},
        {"moving at pixel scale: own size", 3, 1, 0, 1000, 600},
        {"moving at quality 1: own size", 3, 0, 1, 1000, 600},
        {"moving at quality 2: own size", 3, 2, 2, 1000, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_media.m_Motion = c.motion;
        m_media.m_Stretch.m_Mode = c.stretch_mode;
        m_setting.m_Quality = c.quality;
        CBitMapEx target;
        ASSERT_EQ(LoadMedia(&m_media, &target), 1);
        EXPECT_EQ(target.Width(), c.width);
        EXPECT_EQ(target.Height(), c.height);
        EXPECT_TRUE(NearColor(PixelAt(target, c.width / 2, c.height / 2), kRed, 1));
    }
}

// A picture its motion shows at under 1/3 of its size at most is averaged down once to twice that scale, a pixel
// over on each side, so that every frame's draw still halves it or more; at a larger scale, or for a turn, it
// keeps its own size (each frame's draw reduces it).
TEST_F(SlidePictureFiles, LoadMediaAveragesALargeMovingPictureDownToWhatItsMotionShows)
{
    UsePicture("photo.png", 4000, 2400);
    m_setting.m_Quality = 1;
    m_media.m_Stretch.m_Mode = 0;
    struct Case {
        const char* name;
        UINT type;
        float least; // the smallest part of the picture the motion shows, as a fraction of it
        int width, height;
    };
    const Case cases[] = {
        {"zoom to 5/6: 0.216 of its size, loaded at 0.432", 1, 5.0f / 6, 1731, 1038},
        {"zoom to 1/2: 0.36 of its size, kept", 1, 0.5f, 4000, 2400},
        {"a turn: kept", 5, 5.0f / 6, 4000, 2400},
    };
    MotionRec& motion = CustomEffects().m_Motions[40];
    const MotionRec saved = motion;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        motion = MotionRec{};
        motion.m_ID = 40;
        motion.m_Type = c.type;
        motion.to = EffectRect{0, 0, c.least - 1, c.least - 1};
        m_media.m_Motion = 40;
        CBitMapEx target;
        ASSERT_EQ(LoadMedia(&m_media, &target), 1);
        EXPECT_EQ(target.Width(), c.width);
        EXPECT_EQ(target.Height(), c.height);
        EXPECT_TRUE(NearColor(PixelAt(target, c.width / 2, c.height / 2), kRed, 1));
    }
    motion = saved;
}

// A photo larger than the frame, zooming in to 5/6, drawn on frames that are resampled on their way to the
// encoder (a disc's): every frame keeps the detail of the photo's part reduced once onto the frame, as the raster
// engine draws it from the photo at its own size, whether the photo is kept at its own size or averaged down
// when it is loaded. Loaded at only the scale the motion shows it, each frame blended neighbouring pixels near
// their own size and kept under two thirds of that detail.
TEST_F(SlidePictureFiles, AMovingPictureKeepsTheDetailOfOneReductionOntoTheFrame)
{
    struct Case {
        const char* name;
        int width, height;
        int cell; // squares of this many pixels: about five pixels of the frame
        int loaded_width;
    };
    const Case cases[] = {
        {"shown at 0.48 at most: kept", 1800, 1200, 12, 1800},
        {"shown at 0.24 at most: averaged down to 0.48", 3600, 2400, 24, 1731},
    };
    MotionRec& motion = CustomEffects().m_Motions[40];
    const MotionRec saved = motion;
    motion = MotionRec{};
    motion.m_ID = 40;
    motion.m_Type = 1;
    motion.to = EffectRect{1.0f / 6, 1.0f / 6, 5.0f / 6 - 1, 5.0f / 6 - 1};
    m_media.m_Motion = 40;
    m_media.m_Stretch.m_Mode = 0;
    m_setting.m_Quality = 1;
    // As the output run at quality 1 draws: bilinear, on frames with a smooth graphics state.
    const int interpolation = g_interpolationMode;
    g_interpolationMode = InterpolationModeBilinear;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitMapEx whole;
        ASSERT_EQ(whole.Instance(c.width, c.height), Ok);
        for (int y = 0; y < c.height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(whole.Bits() + size_t(y) * whole.Stride());
            for (int x = 0; x < c.width; ++x)
                row[x] = 0xFF000000u | (((x / c.cell + y / c.cell) % 2) ? 0xC0C0C0u : 0x202020u);
        }
        ASSERT_EQ(whole.SaveToPngFile(m_folder.path("detail.png").c_str()), Ok);
        CopyText(m_media.m_File, u"detail.png");
        m_media.m_Width = c.width;
        m_media.m_Height = c.height;
        CBitMapEx loaded;
        ASSERT_EQ(LoadMedia(&m_media, &loaded), 1);
        EXPECT_EQ(loaded.Width(), c.loaded_width);
        for (const UINT n : {0u, 50u, 100u}) {
            SCOPED_TRACE(n);
            CBitMapEx once;
            CBitMapEx drawn;
            for (CBitMapEx* frame : {&once, &drawn}) {
                ASSERT_EQ(frame->Instance(720, 480, PixelFormat32bppRGB), Ok);
                frame->GetGraphics()->SetInterpolationMode(InterpolationModeHighQuality);
                frame->GetGraphics()->SetSmoothingMode(SmoothingModeHighQuality);
            }
            ASSERT_EQ(DrawMotionFrame(n, motion, once, whole, 100), S_OK);
            g_MovieFrames = true;
            ASSERT_EQ(DrawMotionFrame(n, motion, drawn, loaded, 100), S_OK);
            g_MovieFrames = false;
            const double reference = Detail(once);
            ASSERT_GT(reference, 10.0);
            // Kept: the very same draw. Averaged down first: two reductions, the second by half or more, keep
            // about four fifths of it.
            EXPECT_GE(Detail(drawn), 0.75 * reference);
        }
    }
    g_interpolationMode = interpolation;
    motion = saved;
}

TEST_F(SlidePictureFiles, BlankAndColourItemsReleaseTheTarget)
{
    for (const int type : {kMediaBlank, kMediaColor, kMediaGradient2, kMediaGradient3}) {
        SCOPED_TRACE(type);
        m_media.m_Type = type;
        CBitMapEx target;
        ASSERT_EQ(target.Instance(8, 8), Ok);
        EXPECT_EQ(LoadMedia(&m_media, &target), 1);
        EXPECT_EQ(target.Bits(), nullptr);
    }
    m_media.m_Type = 5;
    CBitMapEx target;
    EXPECT_EQ(LoadMedia(&m_media, &target), 0);
}

TEST_F(SlidePictureFiles, PictureWithoutItsParameterRecordIsNotLoadedAndLoggedOnce)
{
    m_media.m_Type = kMediaPicture;
    m_media.m_Parameter = nullptr;
    m_media.m_Width = 100;
    m_media.m_Height = 100;
    CBitMapEx target;
    LogCapture log;
    EXPECT_EQ(LoadMedia(&m_media, &target), 0);
    m_media.m_Motion = 3;
    m_setting.m_Quality = 1;
    EXPECT_EQ(LoadMedia(&m_media, &target), 0);
    EXPECT_EQ(LoadMediaImage(&m_media, &g_para.m_Temp), 0);
    // Once per run at most: an earlier test may already have written it.
    EXPECT_LE(log.count("WARNING: a picture without its parameter record is not drawn"), 1u);
    EXPECT_EQ(target.Bits(), nullptr);
}

TEST_F(SlidePictureFiles, LoadsTheFirstFileWithItsPage)
{
    const std::u16string first = m_folder.path("first.png");
    WriteFlatPicture(first, 400, 200, kBlue);
    PictureParameterRec parameter{};
    CopyText(parameter.m_OldFile, first);
    m_media.m_Type = kMediaPicture;
    m_media.m_Parameter = &parameter;
    m_media.m_Width = 400;
    m_media.m_Height = 200;
    CBitMapEx target;
    ASSERT_EQ(LoadSourceBitmapEx(&m_media, &target, 200, 200), 1);
    EXPECT_EQ(target.Width(), 200);
    EXPECT_EQ(target.Height(), 100);
    ASSERT_EQ(LoadSourceBitmap(&m_media, &target), 1);
    EXPECT_EQ(target.Width(), 400);
    EXPECT_EQ(target.Ready(), 1u);
    EXPECT_TRUE(NearColor(PixelAt(target, 10, 10), kBlue, 0));
}

TEST_F(SlidePictureFiles, FailedLoadsAreLoggedWithTheirCall)
{
    CopyText(m_media.m_File, u"missing.png");
    m_media.m_Width = 100;
    m_media.m_Height = 100;
    CBitMapEx target;
    LogCapture log;
    EXPECT_EQ(LoadSourceBitmapEx(&m_media, &target, 720, 480), 0);
    EXPECT_EQ(LoadSourceBitmap(&m_media, &target), 0);
    // Each failed call's line, then the picture it could not read and why.
    ASSERT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(log.lines()[0].rfind("FAILED on Source.LoadFileEx(t, newWidth, newHeight) (Status=", 0), 0u);
    EXPECT_EQ(log.lines()[2].rfind("FAILED on Source.LoadFile(t) (Status=", 0), 0u);
    EXPECT_NE(log.lines()[2].find("LINE:"), std::string::npos);
    for (size_t i : {1u, 3u}) {
        EXPECT_EQ(log.lines()[i].rfind("The picture ", 0), 0u) << log.lines()[i];
        EXPECT_TRUE(log.lines()[i].ends_with("missing.png cannot be read: it is missing")) << log.lines()[i];
    }
}

TEST_F(SlidePictureFiles, ClipItemWithoutClipGraphFailsWithTheReadyVideoLine)
{
    m_media.m_Type = kMediaVideo;
    VideoParameterRec clip{};
    CopyText(clip.m_File, u"/clips/a.avi");
    m_media.m_Parameter = &clip;
    m_media.m_VideoIndex = 0;
    CBitMapEx target;
    LogCapture log;
    EXPECT_EQ(LoadSourceBitmapEx(&m_media, &target, 720, 480), 0);
    m_media.m_Parameter = nullptr;
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "The clip /clips/a.avi has no decoding graph");
    EXPECT_EQ(log.lines()[1].rfind("FAILED(hr=0x80004005) in ReadyVideo(Source, pMedia), FILE:", 0), 0u);
}

TEST_F(SlidePictureFiles, MediaImageDrawsTheStretchPartAtOwnSizeWhenItFits)
{
    struct Case {
        const char* name;
        int width, height;
        Box box;
    };
    const Case cases[] = {
        {"small picture centred at its own size", 200, 100, {260, 190, 460, 290}},
        {"large picture fills the bitmap", 1000, 500, {0, 0, 720, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsePicture("part.png", c.width, c.height);
        CBitMapEx& bitmap = g_para.m_Temp;
        bitmap.ClearImage(0);
        ASSERT_EQ(LoadMediaImage(&m_media, &bitmap), 1);
        ExpectBox(BoundingBox(bitmap, kRed), c.box, 0);
    }
}

TEST_F(SlidePictureFiles, StretchBitmapShowsTheFilledPart)
{
    CBitMapEx source;
    ASSERT_EQ(source.Instance(400, 300), Ok);
    source.ClearImage(kRed);
    StretchRec stretch{2, 0, 0, 0, 0};
    CBitMapEx& dest = g_para.m_Temp;
    ASSERT_EQ(StretchBitmap(&dest, &source, &stretch), 1);
    EXPECT_NEAR(stretch.m_Y, 0.0555556f, 1e-5);
    ExpectBox(BoundingBox(dest, kRed), {0, 0, 720, 480}, 0);
}

TEST_F(SlidePictureFiles, DrawPictureFileStretchesOverTheWholeBitmap)
{
    WriteFlatPicture(m_folder.path("whole.png"), 30, 20, kBlue);
    CBitMapEx& bitmap = g_para.m_Temp;
    ASSERT_EQ(DrawPictureFile(m_folder.path("whole.png").c_str(), &bitmap), 1);
    ExpectBox(BoundingBox(bitmap, kBlue), {0, 0, 720, 480}, 0);
    LogCapture log;
    EXPECT_EQ(DrawPictureFile(m_folder.path("none.png").c_str(), &bitmap), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("FAILED on image.GetLastStatus() (Status=", 0), 0u);
}

TEST(SlidePictureBlank, WhiteTextOnlyInACentredBoxOnBlack)
{
    ASSERT_TRUE(InitGdiPlusFunctions());
    {
        WorkFrame frame(360, 240);
        ASSERT_EQ(LoadBlank(), 1);
        const CBitMapEx& target = g_para.m_Target;
        for (int x = 0; x < 360; ++x) {
            EXPECT_EQ(PixelAt(target, x, 0), 0xFF000000u);
            EXPECT_EQ(PixelAt(target, x, 239), 0xFF000000u);
        }
        const Box text = BoundingBox(target, 0xFFFFFFFFu);
        EXPECT_GT(text.right - text.left, 20);
        EXPECT_NEAR((text.left + text.right) / 2, 180, 6);
        EXPECT_NEAR((text.top + text.bottom) / 2, 120, 6);
        EXPECT_LT(text.bottom - text.top, 60);
    }
    UnInitGdiPlusFunctions();
}

TEST(SlidePictureBlank, FreeWorkBitmapsReleasesAllEleven)
{
    for (CBitMapEx* bitmap : {&g_para.m_Target, &g_para.m_Ground, &g_para.m_ReadyFrame})
        ASSERT_EQ(bitmap->Instance(4, 4), Ok);
    FreeWorkBitmaps();
    for (CBitMapEx* bitmap : {&g_para.m_Target, &g_para.m_Ground, &g_para.m_ReadyFrame})
        EXPECT_EQ(bitmap->Bits(), nullptr);
}

} // namespace
