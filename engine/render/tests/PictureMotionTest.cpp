// Motion rectangles by frame, the fitted destination, and drawing them.
#include <engine/tests/LogCapture.h>
#include <engine/tests/PictureFixtures.h>

#include <engine/effects/CustomEffects.h>
#include <engine/records/FrameTime.h>
#include <engine/render/PictureMotion.h>
#include <outside/quorrel/FrameResampler.h>
#include <outside/quorrel/Quorrel.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace Gdiplus;

namespace {

constexpr EffectRect kFrom{0.1f, 0.2f, -0.2f, -0.4f};
constexpr EffectRect kTo{0.3f, 0.0f, -0.5f, -0.1f};
constexpr EffectRect kCtrl1{0.2f, 0.4f, -0.3f, -0.2f};
constexpr EffectRect kCtrl2{0.0f, 0.1f, -0.1f, -0.6f};
constexpr EffectRect kCtrl3{0.4f, 0.3f, -0.4f, -0.3f};

MotionRec Motion(UINT id, UINT type)
{
    MotionRec motion{};
    motion.m_ID = id;
    motion.m_Type = type;
    motion.from = kFrom;
    motion.to = kTo;
    motion.ctrl1 = kCtrl1;
    motion.ctrl2 = kCtrl2;
    motion.ctrl3 = kCtrl3;
    return motion;
}

EffectRect Sum(std::initializer_list<std::pair<double, EffectRect>> terms)
{
    double x = 0, y = 0, w = 0, h = 0;
    for (const auto& [weight, rect] : terms) {
        x += weight * rect.x;
        y += weight * rect.y;
        w += weight * rect.w;
        h += weight * rect.h;
    }
    return {float(x), float(y), float(w), float(h)};
}

EffectRect Linear(double t)
{
    return Sum({{1 - t, kFrom}, {t, kTo}});
}

void ExpectRect(const EffectRect& actual, const EffectRect& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5);
    EXPECT_NEAR(actual.y, expected.y, 1e-5);
    EXPECT_NEAR(actual.w, expected.w, 1e-5);
    EXPECT_NEAR(actual.h, expected.h, 1e-5);
}

// A flat red source of width x height and a green 720 x 480 target.
void MakePictures(CBitMapEx& source, int width, int height, CBitMapEx& target)
{
    ASSERT_EQ(source.Instance(width, height), Ok);
    source.ClearImage(kRed);
    ASSERT_EQ(target.Instance(720, 480, PixelFormat32bppRGB), Ok);
    target.ClearImage(kGreen);
}

class MotionSpan : public ::testing::Test {
protected:
    void TearDown() override { g_MotionSpan = 50; }
};

TEST_F(MotionSpan, RectangleAtTheFramesOfTheTimeline)
{
    constexpr EffectRect kWhole{};
    struct Case {
        const char* name;
        int span;
        UINT id, n, total;
        EffectRect expected;
    };
    const Case cases[] = {
        {"forwards halfway", 50, 1, 25, 100, Linear(0.5)},
        {"forwards at the end of the span", 50, 1, 50, 100, Linear(1)},
        {"back halfway", 50, 1, 75, 100, Linear(0.5)},
        {"From shrinking", 50, 1, 110, 100, Sum({{0.8, kFrom}})},
        {"whole picture from 3 spans", 50, 1, 150, 100, kWhole},
        {"short item: n / N", 50, 1, 10, 40, Linear(0.25)},
        {"custom motion reaches To", 50, 100, 100, 100, kTo},
        {"custom motion over 200 frames, whole from 150", 50, 100, 150, 200, kWhole},
        {"custom motion over 200 frames before 150", 50, 100, 149, 200, Linear(149.0 / 200)},
        {"output span: forwards", 125, 1, 124, 400, Linear(124.0 / 125)},
        {"output span: back from 125", 125, 1, 125, 400, Linear(1)},
        {"output span: back at 249", 125, 1, 249, 400, Linear(1.0 / 125)},
        {"output span: From whole at 250", 125, 1, 250, 400, kFrom},
        {"output span: From shrunk at 374", 125, 1, 374, 400, Sum({{1.0 / 125, kFrom}})},
        {"output span: whole at 375", 125, 1, 375, 400, kWhole},
        {"motion 0 is the whole picture", 50, 0, 10, 100, kWhole},
        {"an item of no frames shows the whole picture", 50, 1, 0, 0, kWhole},
        {"a designed motion of no frames shows the whole picture", 50, 100, 3, 0, kWhole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_MotionSpan = c.span;
        EffectRect rect{9, 9, 9, 9};
        ASSERT_EQ(MotionOffsetRect(c.n, Motion(c.id, 1), c.total, &rect), S_OK);
        ExpectRect(rect, c.expected);
    }
}

TEST_F(MotionSpan, CurveWeightsHalfway)
{
    struct Case {
        const char* name;
        UINT type;
        EffectRect expected;
    };
    const Case cases[] = {
        {"quadratic", 2, Sum({{0.125, kFrom}, {0.75, kCtrl1}, {0.125, kTo}})},
        {"cubic", 3, Sum({{0.125, kFrom}, {0.375, kCtrl1}, {0.375, kCtrl2}, {0.125, kTo}})},
        {"quartic", 4, Sum({{0.0625, kFrom}, {0.25, kCtrl1}, {0.375, kCtrl2}, {0.25, kCtrl3}, {0.0625, kTo}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectRect rect;
        ASSERT_EQ(MotionOffsetRect(25, Motion(3, c.type), 50, &rect), S_OK);
        ExpectRect(rect, c.expected);
    }
    EffectRect rect;
    EXPECT_EQ(MotionOffsetRect(25, Motion(3, 6), 50, &rect), E_FAIL);
    EXPECT_EQ(MotionOffsetRect(25, Motion(3, 0), 50, &rect), E_FAIL);
}

TEST(PictureMotion, SourceFittedIntoTheTarget)
{
    struct Case {
        const char* name;
        int width, height;
        Box box;
    };
    const Case cases[] = {
        {"smaller: own size centred", 400, 300, {160, 90, 560, 390}},
        {"same aspect: fills", 900, 600, {0, 0, 720, 480}},
        {"wider: full width, centred vertically", 900, 400, {0, 80, 720, 400}},
        {"taller: full height, centred horizontally", 600, 800, {180, 0, 540, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitMapEx source, target;
        MakePictures(source, c.width, c.height, target);
        ASSERT_EQ(DrawMotionFrame(7, Motion(0, 0), target, source, 100), S_OK);
        ExpectBox(BoundingBox(target, kRed), c.box);
        const RectF fitted = FitMotionDestination(REAL(c.width), REAL(c.height), 720, 480);
        EXPECT_NEAR(fitted.X, c.box.left, 0.5);
        EXPECT_NEAR(fitted.Y, c.box.top, 0.5);
    }
}

// A picture within a pixel of the frame's aspect covers it whole (no edge row blended with what lies under it);
// one further off keeps its bands.
TEST(PictureMotion, NearlyFittingSourceCoversTheWholeTarget)
{
    struct Case {
        const char* name;
        int width, height;
        int target_width, target_height;
        bool covers;
    };
    const Case cases[] = {
        {"16:9 into 852 x 480: bands of 0.375 pixel", 1920, 1080, 852, 480, true},
        {"16:9 into 854 x 480: columns of 0.33 pixel", 1920, 1080, 854, 480, true},
        {"a picture one pixel smaller than the frame", 851, 479, 852, 480, true},
        {"wider by more than a pixel keeps its bands", 1920, 1040, 852, 480, false},
        {"two pixels smaller keeps its border", 850, 478, 852, 480, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitMapEx source, target;
        ASSERT_EQ(source.Instance(c.width, c.height, PixelFormat32bppRGB), Ok);
        source.ClearImage(kRed);
        ASSERT_EQ(target.Instance(c.target_width, c.target_height, PixelFormat32bppRGB), Ok);
        target.ClearImage(kGreen);
        ASSERT_EQ(DrawMotionFrame(7, Motion(0, 0), target, source, 100), S_OK);
        EXPECT_EQ(IsFlat(target, kRed), c.covers);
        const RectF fitted =
            FitMotionDestination(REAL(c.width), REAL(c.height), REAL(c.target_width), REAL(c.target_height));
        EXPECT_EQ(fitted.X == 0 && fitted.Y == 0 && fitted.Width == REAL(c.target_width) &&
                      fitted.Height == REAL(c.target_height),
                  c.covers);
    }
}

// A picture with detail at every scale: ramps, a checker of 3-pixel cells and noise-like bits.
void PaintDetail(CBitMapEx& bitmap)
{
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(bitmap.Bits() + size_t(y) * bitmap.Stride());
        for (int x = 0; x < bitmap.Width(); ++x) {
            const uint32_t checker = ((x / 3 + y / 3) % 2) ? 0xC0u : 0x20u;
            row[x] = 0xFF000000u | (uint32_t(x * 255 / bitmap.Width()) << 16) | (checker << 8) |
                     (uint32_t((x * 7) ^ (y * 13)) & 0xFF);
        }
    }
}

int LargestDifference(const CBitMapEx& a, const CBitMapEx& b)
{
    int largest = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            for (int shift = 0; shift < 32; shift += 8)
                largest = std::max(largest, std::abs(int((PixelAt(a, x, y) >> shift) & 0xFF) -
                                                     int((PixelAt(b, x, y) >> shift) & 0xFF)));
    return largest;
}

// A movie's frames, a disc's (stored at another size) and H.264's (stored as composed), draw a motion that covers the
// frame with our resampler: within a few levels of the raster engine's draw, on either kind of work bitmap. A
// preview's frames, and a picture that leaves bands, keep the raster engine's pixels exactly.
TEST(PictureMotion, MovieFramesDrawTheMotionWithinLevelsOfTheRasterEngine)
{
    struct Case {
        const char* name;
        int width, height;
        int target_width, target_height;
        PixelFormat target_format;
        bool movie;
        int tolerance;
    };
    const Case cases[] = {
        {"disc, covering, opaque frame", 1000, 563, 852, 480, PixelFormat32bppRGB, true, 2},
        {"disc, covering, motion bitmap with alpha", 1000, 563, 852, 480, PixelFormat32bppARGB, true, 3},
        // Reduced by 3/2 and more, the raster engine's draw rounds differently again (measured on this detail: 3
        // and 5 levels at most; mean squared errors against an exact bilinear blend of 0.73 and 0.22 for the
        // raster engine, 0.89 for ours, which cuts off as the raster engine does over an opaque frame).
        {"1280 x 720, covering, opaque frame", 1920, 1080, 1280, 720, PixelFormat32bppRGB, true, 3},
        {"1280 x 720, covering, motion bitmap with alpha", 1920, 1080, 1280, 720, PixelFormat32bppARGB, true, 5},
        {"a preview's frames", 1000, 563, 852, 480, PixelFormat32bppRGB, false, 0},
        {"bands left above and below", 1000, 500, 852, 480, PixelFormat32bppRGB, true, 0},
    };
    const int interpolation = g_interpolationMode;
    g_interpolationMode = InterpolationModeBilinear;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitMapEx source;
        ASSERT_EQ(source.Instance(c.width, c.height), Ok);
        PaintDetail(source);
        CBitMapEx raster;
        CBitMapEx drawn;
        ASSERT_EQ(raster.Instance(c.target_width, c.target_height, c.target_format), Ok);
        ASSERT_EQ(drawn.Instance(c.target_width, c.target_height, c.target_format), Ok);
        for (CBitMapEx* target : {&raster, &drawn})
            target->GetGraphics()->SetSmoothingMode(SmoothingModeHighQuality);
        // Frame 40 of 100 of a linear motion: a part of the picture at fractional offsets.
        ASSERT_EQ(DrawMotionFrame(40, Motion(30, 1), raster, source, 100), S_OK);
        g_MovieFrames = c.movie;
        ASSERT_EQ(DrawMotionFrame(40, Motion(30, 1), drawn, source, 100), S_OK);
        g_MovieFrames = false;
        EXPECT_LE(LargestDifference(raster, drawn), c.tolerance);
    }
    g_interpolationMode = interpolation;
}

// Waves of a few pixels' period across and down (a row or a column off moves a channel by up to 15 levels), and a
// ramp: smooth enough that one bilinear reduction and two agree within a few levels.
void PaintWaves(CBitMapEx& bitmap)
{
    constexpr double kTurn = 6.283185307179586;
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(bitmap.Bits() + size_t(y) * bitmap.Stride());
        for (int x = 0; x < bitmap.Width(); ++x) {
            const auto across = uint32_t(std::lround(128 + 100 * std::sin(kTurn * x / 48)));
            const auto down = uint32_t(std::lround(128 + 100 * std::sin(kTurn * y / 40)));
            row[x] = 0xFF000000u | (uint32_t(x * 255 / bitmap.Width()) << 16) | (down << 8) | across;
        }
    }
}

// A width x height picture painted by `paint`, opaque but for one translucent pixel in its middle row when asked.
void PaintSource(CBitMapEx& source, int width, int height, void (*paint)(CBitMapEx&), bool translucent_pixel)
{
    ASSERT_EQ(source.Instance(width, height), Ok);
    paint(source);
    if (translucent_pixel)
        *reinterpret_cast<uint32_t*>(source.Bits() + size_t(height / 2) * source.Stride() + 400 * 4) = 0x80FFFFFFu;
}

// A disc frame's two routes: composed at 852 x 480 and stored at the encoder's 720 x 480, or drawn straight there.
struct DiscFrames {
    CBitMapEx composed;
    CBitMapEx stored;
    CBitMapEx straight;

    // A 4:3 disc composes 640 x 480 and stores 720 x 480.
    void Make(int frame_width = 852)
    {
        ASSERT_EQ(composed.InstanceEx(frame_width, 480), Ok);
        ASSERT_EQ(stored.InstanceEx(720, 480), Ok);
        ASSERT_EQ(straight.InstanceEx(720, 480), Ok);
    }
    // The composed frame onto the encoder's size, as the hand-over stores it.
    void Store()
    {
        FrameResampler store;
        ASSERT_EQ(store.Resample(stored, composed), Ok);
    }
};

// Over all pixels and the three colours.
double MeanDifference(const CBitMapEx& a, const CBitMapEx& b)
{
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            for (int shift = 0; shift < 24; shift += 8)
                sum += std::abs(int((PixelAt(a, x, y) >> shift) & 0xFF) - int((PixelAt(b, x, y) >> shift) & 0xFF));
    return sum / (3.0 * a.Width() * a.Height());
}

// A disc's motion frame drawn straight at the encoder's 720 x 480 shows what the 852 x 480 frame (a 4:3 disc's 640 x
// 480) shows once stored at 720 x 480: the same part of the photo, the pixel aspect folded into the one resampling.
// Where the frame would not be replaced by the photo alone (bands, a translucent pixel read, a turn, a preview) nothing
// is drawn.
TEST(PictureMotion, AFrameDrawnStraightAtTheEncodersSizeShowsWhatTheStoredFrameShows)
{
    struct Case {
        const char* name;
        int width, height;
        UINT type, n;
        bool translucent_pixel, movie;
        bool drawn;
        int frame_width = 852;
    };
    const Case cases[] = {
        {"moving and zooming", 1000, 563, 1, 40, false, true, true},
        {"its first frame", 1000, 563, 1, 0, false, true, true},
        {"its last frame", 1000, 563, 1, 100, false, true, true},
        {"a photo larger than the frame", 1920, 1080, 3, 70, false, true, true},
        {"a 4:3 disc's wider pixels", 1000, 750, 1, 40, false, true, true, 640},
        {"a picture with bands left", 1000, 500, 1, 40, false, true, false},
        {"a portrait picture", 563, 1000, 1, 40, false, true, false},
        {"a translucent pixel read", 1000, 563, 1, 40, true, true, false},
        {"a turn", 1000, 563, 5, 40, false, true, false},
        {"a preview's frames", 1000, 563, 1, 40, false, false, false},
    };
    const int interpolation = g_interpolationMode;
    g_interpolationMode = InterpolationModeBilinear;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitMapEx source;
        ASSERT_NO_FATAL_FAILURE(PaintSource(source, c.width, c.height, PaintWaves, c.translucent_pixel));
        const MotionRec motion = Motion(30, c.type);
        DiscFrames frames;
        ASSERT_NO_FATAL_FAILURE(frames.Make(c.frame_width));
        CBitMapEx& composed = frames.composed;
        CBitMapEx& stored = frames.stored;
        CBitMapEx& straight = frames.straight;
        ASSERT_EQ(straight.ClearImage(0xFF123456u), Ok);
        g_MovieFrames = c.movie;
        const HRESULT hr = DrawMotionFrameOnto(c.n, motion, c.frame_width, 480, straight, source, 100, false);
        ASSERT_EQ(DrawMotionFrame(c.n, motion, composed, source, 100), S_OK);
        g_MovieFrames = false;
        if (!c.drawn) {
            EXPECT_EQ(hr, S_FALSE);
            EXPECT_TRUE(IsFlat(straight, 0xFF123456u));
            continue;
        }
        ASSERT_EQ(hr, S_OK);
        ASSERT_NO_FATAL_FAILURE(frames.Store());
        // Measured: at most 2 levels in a pixel and 0.23 on average. A row off gives 16 and 3.5, a column off 14 and
        // 2.9, the part cut to the 720 x 480 pixels' own aspect 199 and 27.
        EXPECT_LE(LargestDifference(stored, straight), 4);
        EXPECT_LE(MeanDifference(stored, straight), 0.5);
    }
    g_interpolationMode = interpolation;
}

// A photo larger than the frame, zooming in to 5/6, on a disc: drawn straight at 720 x 480 its frames keep more of
// the photo's detail than drawn at 852 x 480 and then stored at 720 x 480, two reductions, the second by a sixth.
TEST(PictureMotion, AFrameDrawnStraightKeepsMoreDetailThanTheStoredFrame)
{
    CBitMapEx photo;
    ASSERT_EQ(photo.Instance(1800, 1012), Ok);
    for (int y = 0; y < photo.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(photo.Bits() + size_t(y) * photo.Stride());
        for (int x = 0; x < photo.Width(); ++x)
            row[x] = 0xFF000000u | (((x / 9 + y / 9) % 2) ? 0xC0C0C0u : 0x202020u);
    }
    MotionRec motion{};
    motion.m_ID = 40;
    motion.m_Type = 1;
    motion.to = EffectRect{1.0f / 6, 1.0f / 6, 5.0f / 6 - 1, 5.0f / 6 - 1};
    const int interpolation = g_interpolationMode;
    g_interpolationMode = InterpolationModeBilinear;
    for (const UINT n : {0u, 50u, 100u}) {
        SCOPED_TRACE(n);
        DiscFrames frames;
        ASSERT_NO_FATAL_FAILURE(frames.Make());
        CBitMapEx& composed = frames.composed;
        CBitMapEx& stored = frames.stored;
        CBitMapEx& straight = frames.straight;
        g_MovieFrames = true;
        ASSERT_EQ(DrawMotionFrame(n, motion, composed, photo, 100, true), S_OK);
        ASSERT_EQ(DrawMotionFrameOnto(n, motion, 852, 480, straight, photo, 100, true), S_OK);
        g_MovieFrames = false;
        ASSERT_NO_FATAL_FAILURE(frames.Store());
        // Measured: a sixth more at every frame (68.9 against 58.6 at the first, 55.8 against 48.0 at the last).
        EXPECT_GT(Detail(straight), 1.1 * Detail(stored));
    }
    g_interpolationMode = interpolation;
}

// A frame said to be replaced by the motion's draw needs nothing under it: drawn over two different grounds it comes
// out the same. Only a movie's frame covered by an opaque part is; a translucent pixel the draw reads, bands, a
// turn or a preview's frames keep the ground.
TEST(PictureMotion, AFrameIsSaidReplacedOnlyWhereTheDrawOverwritesEveryPixel)
{
    struct Case {
        const char* name;
        int width, height;
        UINT type;
        bool translucent_pixel, said_opaque, movie;
        bool replaced;
        bool ground_shows; // checked only where it must: the raster engine may overwrite all without saying so
    };
    const Case cases[] = {
        {"covering, opaque", 1000, 563, 1, false, false, true, true, false},
        {"covering, opaque, known so", 1000, 563, 1, false, true, true, true, false},
        {"a translucent pixel read", 1000, 563, 1, true, false, true, false, true},
        {"a preview's frames", 1000, 563, 1, false, true, false, false, false},
        {"bands above and below", 1000, 500, 1, false, true, true, false, true},
        {"a turn", 1000, 563, 5, false, true, true, false, false},
    };
    const int interpolation = g_interpolationMode;
    g_interpolationMode = InterpolationModeBilinear;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitMapEx source;
        ASSERT_NO_FATAL_FAILURE(PaintSource(source, c.width, c.height, PaintDetail, c.translucent_pixel));
        CBitMapEx over_black;
        CBitMapEx over_white;
        ASSERT_EQ(over_black.InstanceEx(852, 480), Ok);
        ASSERT_EQ(over_white.InstanceEx(852, 480), Ok);
        ASSERT_EQ(over_white.ClearImage(0xFFFFFFFFu), Ok);
        g_MovieFrames = c.movie;
        const MotionRec motion = Motion(30, c.type);
        const bool replaced = MotionFrameReplacesTarget(40, motion, over_black, source, 100, c.said_opaque);
        EXPECT_EQ(replaced, c.replaced);
        ASSERT_EQ(DrawMotionFrame(40, motion, over_black, source, 100, c.said_opaque), S_OK);
        ASSERT_EQ(DrawMotionFrame(40, motion, over_white, source, 100, c.said_opaque), S_OK);
        g_MovieFrames = false;
        const int difference = LargestDifference(over_black, over_white);
        if (replaced) {
            EXPECT_EQ(difference, 0);
        }
        if (c.ground_shows) {
            EXPECT_GT(difference, 0);
        }
    }
    g_interpolationMode = interpolation;
}

// The scale a picture is loaded at for its motion: the largest any frame draws it at, from the smallest of the
// rectangles the motion passes through; never above 1.
TEST(PictureMotion, SourceScaleIsTheLargestAnyFrameDrawsThePictureAt)
{
    constexpr float kSixth = 1.0f / 6;
    struct Case {
        const char* name;
        UINT id, type;
        EffectRect from, to, ctrl;
        double width, height, target_width, target_height;
        double scale;
    };
    const Case cases[] = {
        {"zoom in to 5/6, 16:9 covering 852 x 480: the rows decide",
         30,
         1,
         {},
         {kSixth, kSixth, -kSixth, -kSixth},
         {},
         1920,
         1080,
         852,
         480,
         480.0 / 900},
        {"zoom out from 5/6 into 1280 x 720", 31, 1, {kSixth, 0, -kSixth, -kSixth}, {}, {}, 1920, 1080, 1280, 720, 0.8},
        {"a curve's control rectangle is the smallest part",
         30,
         2,
         {},
         {},
         {0, 0, -0.5f, -0.5f},
         1920,
         1080,
         852,
         480,
         480.0 / 540},
        {"a curve's control rectangle unused by a line",
         30,
         1,
         {},
         {},
         {0, 0, -0.5f, -0.5f},
         1920,
         1080,
         852,
         480,
         480.0 / 1080},
        {"4:3 into 16:9: the height decides", 30, 1, {}, {0, 0, -0.2f, -0.5f}, {}, 1600, 1200, 852, 480, 0.8},
        {"a picture smaller than the frame: never enlarged",
         30,
         1,
         {},
         {0, 0, -0.5f, -0.5f},
         {},
         400,
         300,
         720,
         480,
         1},
        {"no motion", 0, 1, {}, {0, 0, -0.5f, -0.5f}, {}, 1920, 1080, 852, 480, 1},
        {"a turn may show the picture at any scale", 30, 5, {}, {0, 0, -0.5f, -0.5f}, {}, 1920, 1080, 852, 480, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MotionRec motion{};
        motion.m_ID = c.id;
        motion.m_Type = c.type;
        motion.from = c.from;
        motion.to = c.to;
        motion.ctrl1 = c.ctrl;
        EXPECT_NEAR(MotionSourceScale(motion, c.width, c.height, c.target_width, c.target_height), c.scale, 1e-4);
    }
}

TEST(PictureMotion, UnknownTypeLeavesTheTargetAndFailedStretchIsLogged)
{
    CBitMapEx source, target;
    ASSERT_EQ(source.Instance(100, 100), Ok);
    ASSERT_EQ(target.Instance(50, 50, PixelFormat32bppRGB), Ok);
    target.ClearImage(kGreen);
    EXPECT_EQ(DrawMotionFrame(1, Motion(4, 9), target, source, 100), E_FAIL);
    EXPECT_TRUE(IsFlat(target, kGreen));

    CBitMapEx empty;
    LogCapture log;
    EXPECT_EQ(DrawMotionFrame(1, Motion(4, 1), target, empty, 100), E_FAIL);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"FAILD to Stretch, Status=8"});
}

TEST(PictureMotion, RotateZoomKeepsTheCentreAndTurnsThePicture)
{
    const MotionRec& rotate = BuiltInMotions()[21];
    ASSERT_EQ(rotate.m_Type, 5u);
    struct Case {
        const char* name;
        int width, height;
        bool diagonal_covered;
    };
    const Case cases[] = {
        // Smaller than the zoomed frame: shown at its own size, turned, so every corner shows the background.
        {"frame-sized picture", 720, 480, false},
        // Twice the frame: zoomed to 4/3 of it; turned by 22.25 degrees it still covers one diagonal.
        {"double-sized picture", 1440, 960, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitMapEx source, target;
        MakePictures(source, c.width, c.height, target);
        ASSERT_EQ(DrawMotionFrame(100, rotate, target, source, 100), S_OK);
        EXPECT_EQ(PixelAt(target, 360, 240), kRed);
        const uint32_t top_left = PixelAt(target, 0, 0);
        const uint32_t top_right = PixelAt(target, 719, 0);
        EXPECT_EQ(top_left, PixelAt(target, 719, 479));
        EXPECT_EQ(top_right, PixelAt(target, 0, 479));
        if (c.diagonal_covered)
            EXPECT_NE(top_left, top_right);
        else
            EXPECT_TRUE(top_left == kGreen && top_right == kGreen);
        // No frames: the whole picture, unturned, without dividing by zero.
        target.ClearImage(kGreen);
        EXPECT_EQ(DrawMotionFrame(0, rotate, target, source, 0), S_OK);
        EXPECT_TRUE(IsFlat(target, kRed));
    }
}

} // namespace
