#include <outside/quorrel/FrameResampler.h>
#include <outside/quorrel/Quorrel.h>
#include <outside/quorrel/tests/BitmapPixels.h>
#include <platform/base/Processor.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace Gdiplus;

namespace {

// A picture with detail in every channel and at every scale: ramps, a checker of 3-pixel cells and noise-like
// bits, so a wrong tap position or weight shows.
void Paint(CBitMapEx& bitmap)
{
    for (INT y = 0; y < bitmap.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(bitmap.Bits() + size_t(y) * bitmap.Stride());
        for (INT x = 0; x < bitmap.Width(); ++x) {
            const uint32_t checker = ((x / 3 + y / 3) % 2) ? 0xC0u : 0x20u;
            row[x] = 0xFF000000u | ((uint32_t(x * 255 / bitmap.Width()) & 0xFF) << 16) | (checker << 8) |
                     (uint32_t((x * 7) ^ (y * 13)) & 0xFF);
        }
    }
}

// The largest difference of one channel between the two same-size bitmaps, alpha included.
int LargestDifference(const CBitMapEx& a, const CBitMapEx& b)
{
    int largest = 0;
    for (INT y = 0; y < a.Height(); ++y)
        for (INT x = 0; x < a.Width(); ++x)
            for (int shift = 0; shift < 32; shift += 8)
                largest = std::max(largest, std::abs(int((PixelAt(a, x, y) >> shift) & 0xFF) -
                                                     int((PixelAt(b, x, y) >> shift) & 0xFF)));
    return largest;
}

class FrameResamplerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(InitGdiPlusFunctions()); }
    void TearDown() override { g_interpolationMode = InterpolationModeLowQuality; }
};

struct Sizes {
    INT sourceWidth, sourceHeight, targetWidth, targetHeight;
};

// The disc sizes (a 16:9 and a 4:3 frame composed square and stored wider or narrower), a change of both axes,
// and the same size.
constexpr Sizes kSizes[] = {
    {852, 480, 720, 480}, {640, 480, 720, 480}, {1024, 576, 720, 576}, {300, 200, 230, 170}, {64, 48, 64, 48},
};

TEST_F(FrameResamplerTest, DrawsWhatTheSmoothStretchDrawsToALevel)
{
    for (const Sizes& sizes : kSizes) {
        SCOPED_TRACE(testing::Message() << sizes.sourceWidth << "x" << sizes.sourceHeight << " to " << sizes.targetWidth
                                        << "x" << sizes.targetHeight);
        CBitMapEx source;
        ASSERT_EQ(source.InstanceEx(sizes.sourceWidth, sizes.sourceHeight), Ok);
        Paint(source);
        CBitMapEx drawn;
        CBitMapEx resampled;
        ASSERT_EQ(drawn.InstanceEx(sizes.targetWidth, sizes.targetHeight), Ok);
        ASSERT_EQ(resampled.InstanceEx(sizes.targetWidth, sizes.targetHeight), Ok);
        g_interpolationMode = InterpolationModeBilinear;
        ASSERT_TRUE(FrameResampler::Takes(resampled, source, g_interpolationMode));
        ASSERT_EQ(drawn.Stretch(source), Ok);
        FrameResampler resampler;
        ASSERT_EQ(resampler.Resample(resampled, source), Ok);
        EXPECT_LE(LargestDifference(drawn, resampled), 1);
    }
}

TEST_F(FrameResamplerTest, AUniformFrameStaysUniformToItsEdges)
{
    // Edge pixels repeat: nothing outside the frame is blended into the first or last row or column.
    CBitMapEx source;
    ASSERT_EQ(source.InstanceEx(852, 480), Ok);
    ASSERT_EQ(source.ClearImage(0xFF6B8A9Cu), Ok);
    CBitMapEx target;
    ASSERT_EQ(target.InstanceEx(720, 400), Ok);
    FrameResampler resampler;
    ASSERT_EQ(resampler.Resample(target, source), Ok);
    for (INT y = 0; y < target.Height(); ++y)
        for (INT x = 0; x < target.Width(); ++x)
            ASSERT_EQ(PixelAt(target, x, y), 0xFF6B8A9Cu) << x << ", " << y;
}

TEST_F(FrameResamplerTest, BandsMakeTheWholeFrameAndReuseAcrossSizes)
{
    CBitMapEx source;
    ASSERT_EQ(source.InstanceEx(300, 200), Ok);
    Paint(source);
    CBitMapEx whole;
    ASSERT_EQ(whole.InstanceEx(230, 170), Ok);
    FrameResampler resampler;
    // A first frame of another size, so the second must not keep its taps.
    CBitMapEx other;
    ASSERT_EQ(other.InstanceEx(64, 48), Ok);
    ASSERT_EQ(resampler.Resample(other, source), Ok);
    ASSERT_EQ(resampler.Resample(whole, source), Ok);

    CBitMapEx banded;
    ASSERT_EQ(banded.InstanceEx(230, 170), Ok);
    FrameResampler top;
    FrameResampler bottom;
    ASSERT_EQ(top.Resample(banded, source, -5, 61), Ok);
    ASSERT_EQ(bottom.Resample(banded, source, 61, 1000), Ok);
    EXPECT_EQ(LargestDifference(whole, banded), 0);
}

// Parts at fractional offsets, enlarged and reduced, over an opaque frame and over a work bitmap with alpha, whose
// draw the raster engine rounds a little differently.
TEST_F(FrameResamplerTest, DrawsAPartAsTheSmoothStretchDrawsItToAFewLevels)
{
    struct Case {
        const char* name;
        RectF part;
        PixelFormat target_format;
        int tolerance;
    };
    const Case cases[] = {
        {"enlarged", RectF(180, 67.56f, 680, 405.36f), PixelFormat32bppRGB, 1},
        {"reduced", RectF(100.3f, 56.7f, 833.4f, 468.8f), PixelFormat32bppRGB, 2},
        {"at whole pixels", RectF(180, 67, 680, 405), PixelFormat32bppRGB, 2},
        {"into alpha", RectF(180, 67.56f, 680, 405.36f), PixelFormat32bppARGB, 3},
        // As a pan-and-zoom works it out from fractions of the picture: a rounding error past both edges.
        {"a rounding error past the edges", RectF(0.3754f, 0.2112f, 999.6247f, 562.7889f), PixelFormat32bppRGB, 2},
    };
    CBitMapEx source;
    ASSERT_EQ(source.Instance(1000, 563), Ok);
    Paint(source);
    g_interpolationMode = InterpolationModeBilinear;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitMapEx drawn;
        CBitMapEx resampled;
        ASSERT_EQ(drawn.Instance(852, 480, c.target_format), Ok);
        ASSERT_EQ(resampled.Instance(852, 480, c.target_format), Ok);
        drawn.GetGraphics()->SetSmoothingMode(SmoothingModeHighQuality);
        ASSERT_TRUE(FrameResampler::Takes(resampled, source, c.part, g_interpolationMode));
        ASSERT_EQ(drawn.Stretch(source, 0, 0, 852, 480, c.part.X, c.part.Y, c.part.Width, c.part.Height), Ok);
        FrameResampler resampler;
        ASSERT_EQ(resampler.Resample(resampled, source, c.part, 0, 480), Ok);
        EXPECT_LE(LargestDifference(drawn, resampled), c.tolerance);
    }
}

// A bilinear draw has no prefilter: reduced by two and more (a pan-and-zoom over a photo kept at twice the scale the
// frame shows it), it blends the two pixels about each target pixel's centre as at any other scale, and so do the
// taps here. Whole pictures and parts at fractional offsets, reduced by 1.5 to 6 on one axis or both, over an
// opaque frame and into a work bitmap with alpha.
TEST_F(FrameResamplerTest, ReducesPastTwoThirdsAsTheBilinearStretchDoes)
{
    struct Case {
        const char* name;
        RectF part;
        INT targetWidth, targetHeight;
    };
    const Case cases[] = {
        {"whole, by 2", RectF(0, 0, 1704, 960), 852, 480},
        {"whole, by 2.25 (a 1080p photo on a disc frame)", RectF(0, 0, 1920, 1080), 852, 480},
        {"part, by 1.76", RectF(100.3f, 56.7f, 1500.4f, 844.8f), 852, 480},
        {"part, by 2.8 across and 1.5 down", RectF(10.3f, 5.7f, 1700.4f, 958.1f), 607, 640},
        {"part, by 6", RectF(300.3f, 200.7f, 1200.4f, 676.8f), 200, 112},
    };
    CBitMapEx source;
    ASSERT_EQ(source.Instance(1920, 1080), Ok);
    Paint(source);
    g_interpolationMode = InterpolationModeBilinear;
    for (const Case& c : cases) {
        for (const PixelFormat format : {PixelFormat32bppRGB, PixelFormat32bppARGB}) {
            SCOPED_TRACE(testing::Message() << c.name << (format == PixelFormat32bppRGB ? ", opaque" : ", alpha"));
            CBitMapEx drawn;
            CBitMapEx resampled;
            ASSERT_EQ(drawn.Instance(c.targetWidth, c.targetHeight, format), Ok);
            ASSERT_EQ(resampled.Instance(c.targetWidth, c.targetHeight, format), Ok);
            drawn.GetGraphics()->SetSmoothingMode(SmoothingModeHighQuality);
            ASSERT_TRUE(FrameResampler::Takes(resampled, source, c.part, g_interpolationMode));
            ASSERT_EQ(drawn.Stretch(source, 0, 0, REAL(c.targetWidth), REAL(c.targetHeight), c.part.X, c.part.Y,
                                    c.part.Width, c.part.Height),
                      Ok);
            FrameResampler resampler;
            ASSERT_EQ(resampler.Resample(resampled, source, c.part, 0, c.targetHeight), Ok);
            EXPECT_LE(LargestDifference(drawn, resampled), format == PixelFormat32bppRGB ? 2 : 4);
        }
    }
}

// The 256-bit lanes (and the 512-bit ones, where the processor has them) give the very bytes of the 128-bit ones:
// whole frames reduced and enlarged to widths that leave columns over after steps of eight and of four, and parts at
// fractional offsets, one at the source's right edge, whose last taps repeat its last pixel; reductions whose steps of
// eight pixels take more than 32 of a row go the 256-bit way. Heights change too, so rows are blended down before
// they go across.
TEST_F(FrameResamplerTest, WideLanesGiveTheBytesOfNarrowOnes)
{
    if (!HasAvx2())
        GTEST_SKIP() << "the processor has no AVX2";
    struct Case {
        const char* name;
        INT sourceWidth, sourceHeight;
        RectF part;
        INT targetWidth, targetHeight;
    };
    const Case cases[] = {
        {"disc frame", 852, 480, RectF(0, 0, 852, 480), 720, 480},
        {"full HD reduced", 1920, 1080, RectF(0, 0, 1920, 1080), 1281, 721},
        {"small reduced", 37, 23, RectF(0, 0, 37, 23), 29, 17},
        {"narrower than a step", 7, 5, RectF(0, 0, 7, 5), 5, 4},
        {"small enlarged", 29, 17, RectF(0, 0, 29, 17), 45, 31},
        {"4:3 enlarged", 640, 480, RectF(0, 0, 640, 480), 723, 576},
        {"part reduced", 1000, 563, RectF(100.3f, 56.7f, 833.4f, 468.8f), 852, 480},
        {"part enlarged", 1000, 563, RectF(180, 67.56f, 680, 405.36f), 852, 480},
        {"part at the right edge", 1000, 563, RectF(970.25f, 500.5f, 29.75f, 62.5f), 61, 37},
        {"photo's crop on a disc frame", 1920, 1080, RectF(120.3f, 67.6f, 1650.4f, 928.3f), 720, 480},
        {"reduced past a quarter", 1920, 1080, RectF(0, 0, 1920, 1080), 250, 141},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitMapEx source;
        ASSERT_EQ(source.InstanceEx(c.sourceWidth, c.sourceHeight), Ok);
        Paint(source);
        CBitMapEx narrow;
        CBitMapEx wide;
        ASSERT_EQ(narrow.InstanceEx(c.targetWidth, c.targetHeight), Ok);
        ASSERT_EQ(wide.InstanceEx(c.targetWidth, c.targetHeight), Ok);
        FrameResampler sse2(VectorLanes::Sse2);
        FrameResampler widest;
        ASSERT_EQ(sse2.Resample(narrow, source, c.part, 0, c.targetHeight), Ok);
        ASSERT_EQ(widest.Resample(wide, source, c.part, 0, c.targetHeight), Ok);
        EXPECT_EQ(LargestDifference(narrow, wide), 0);
    }
}

// The wide lanes blend rows down by another sum than the byte loop's: every pair of levels, one above the other,
// at every weight a row can take, must give the byte loop's level. The source's two rows hold all 65,536 pairs
// (byte i: i % 256 above, i / 256 below); at this height the target's rows take each weight from 0 to 255 once,
// and its columns are the source's, so nothing is blended across.
TEST_F(FrameResamplerTest, WideLanesBlendEveryPairOfLevelsAtEveryWeightAsTheByteLoop)
{
    if (!HasAvx2())
        GTEST_SKIP() << "the processor has no AVX2";
    CBitMapEx source;
    ASSERT_EQ(source.InstanceEx(16384, 2), Ok);
    for (size_t i = 0; i < 65536; ++i) {
        source.Bits()[i] = uint8_t(i % 256);
        source.Bits()[size_t(source.Stride()) + i] = uint8_t(i / 256);
    }
    CBitMapEx narrow;
    CBitMapEx wide;
    ASSERT_EQ(narrow.InstanceEx(16384, 512), Ok);
    ASSERT_EQ(wide.InstanceEx(16384, 512), Ok);
    FrameResampler sse2(VectorLanes::Sse2);
    FrameResampler widest;
    ASSERT_EQ(sse2.Resample(narrow, source), Ok);
    ASSERT_EQ(widest.Resample(wide, source), Ok);
    size_t differing = 0;
    for (INT y = 0; y < 512; ++y)
        differing += std::memcmp(narrow.Bits() + size_t(y) * narrow.Stride(), wide.Bits() + size_t(y) * wide.Stride(),
                                 65536) != 0;
    EXPECT_EQ(differing, 0u);
    // The rows in between are blends, not copies of one source row: the weights were taken.
    EXPECT_NE(std::memcmp(wide.Bits() + 300 * size_t(wide.Stride()), source.Bits(), 65536), 0);
    EXPECT_NE(std::memcmp(wide.Bits() + 300 * size_t(wide.Stride()), source.Bits() + source.Stride(), 65536), 0);
}

TEST_F(FrameResamplerTest, TakesOnlySmoothDrawsOfOpaquePartsWithoutAPrefilter)
{
    CBitMapEx rgb852;
    CBitMapEx rgb720;
    CBitMapEx rgb560;
    CBitMapEx argb720;
    ASSERT_EQ(rgb852.InstanceEx(852, 480), Ok);
    ASSERT_EQ(rgb720.InstanceEx(720, 480), Ok);
    ASSERT_EQ(rgb560.InstanceEx(560, 480), Ok);
    ASSERT_EQ(argb720.InstanceEx(720, 480, PixelFormat32bppARGB), Ok);
    // A picture with alpha, opaque but for one pixel near its right edge.
    CBitMapEx picture;
    ASSERT_EQ(picture.Instance(1000, 500), Ok);
    ASSERT_EQ(picture.ClearImage(0xFF336699u), Ok);
    std::memset(picture.Bits() + 250 * size_t(picture.Stride()) + 990 * 4, 0x80, 4);
    CBitMapEx empty;
    struct Case {
        const char* what;
        const CBitMapEx& target;
        const CBitMapEx& source;
        RectF part;
        int mode;
        bool takes;
    };
    const RectF whole852(0, 0, 852, 480);
    const Case cases[] = {
        {"bilinear", rgb720, rgb852, whole852, InterpolationModeBilinear, true},
        {"high quality", rgb720, rgb852, whole852, InterpolationModeHighQuality, true},
        {"enlarged", rgb852, rgb720, RectF(0, 0, 720, 480), InterpolationModeHighQualityBicubic, true},
        {"into alpha", argb720, rgb852, whole852, InterpolationModeBilinear, true},
        {"nearest pixel", rgb720, rgb852, whole852, InterpolationModeLowQuality, false},
        {"nearest neighbour", rgb720, rgb852, whole852, InterpolationModeNearestNeighbor, false},
        {"reduced below 2/3, averaged down first", rgb560, rgb852, whole852, InterpolationModeHighQuality, false},
        {"reduced below 2/3, bicubic", rgb560, rgb852, whole852, InterpolationModeBicubic, false},
        {"reduced below 2/3, bilinear", rgb560, rgb852, whole852, InterpolationModeBilinear, true},
        {"reduced below 2/3, high-quality bilinear", rgb560, rgb852, whole852, InterpolationModeHighQualityBilinear,
         true},
        {"transparent source", rgb852, argb720, RectF(0, 0, 720, 480), InterpolationModeBilinear, false},
        {"no pixels", empty, rgb852, whole852, InterpolationModeBilinear, false},
        {"part reaching outside", rgb720, rgb852, RectF(-0.5f, 0, 800, 480), InterpolationModeBilinear, false},
        {"part past the bottom", rgb720, rgb852, RectF(0, 1, 852, 480), InterpolationModeBilinear, false},
        {"part past the right edge by 1/100", rgb720, rgb852, RectF(0.5f, 0, 851.51f, 480), InterpolationModeBilinear,
         false},
        {"part past the right edge by a rounding error", rgb720, rgb852, RectF(3.5754f, 0, 848.4247f, 480),
         InterpolationModeBilinear, true},
        {"opaque part of a picture with alpha", rgb720, picture, RectF(0, 0, 900, 500), InterpolationModeBilinear,
         true},
        {"part reading a translucent pixel", rgb720, picture, RectF(100, 0, 900, 500), InterpolationModeBilinear,
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameResampler::Takes(c.target, c.source, c.part, c.mode), c.takes) << c.what;
    EXPECT_TRUE(FrameResampler::Takes(rgb720, rgb852, InterpolationModeBilinear));
    EXPECT_FALSE(FrameResampler::Takes(rgb720, empty, InterpolationModeBilinear));

    // A source its caller knows to be opaque is not looked at again, the other conditions still hold.
    EXPECT_TRUE(FrameResampler::Takes(rgb720, picture, RectF(100, 0, 900, 500), InterpolationModeBilinear, true));
    EXPECT_FALSE(FrameResampler::Takes(rgb720, picture, RectF(100, 0, 900, 500), InterpolationModeLowQuality, true));
    EXPECT_FALSE(FrameResampler::Takes(rgb720, picture, RectF(100, 0, 950, 500), InterpolationModeBilinear, true));

    FrameResampler resampler;
    EXPECT_EQ(resampler.Resample(empty, rgb852), WrongState);
    EXPECT_EQ(resampler.Resample(rgb720, empty), WrongState);
    EXPECT_EQ(resampler.Resample(rgb720, rgb852, RectF(10, 0, 852, 480), 0, 480), InvalidParameter);
}

TEST_F(FrameResamplerTest, APictureIsOpaqueOnlyWhenEveryPixelIs)
{
    CBitMapEx rgb;
    ASSERT_EQ(rgb.InstanceEx(40, 30), Ok);
    CBitMapEx argb;
    ASSERT_EQ(argb.Instance(40, 30), Ok);
    ASSERT_EQ(argb.ClearImage(0xFF336699u), Ok);
    CBitMapEx empty;
    EXPECT_TRUE(FrameResampler::Opaque(rgb));
    EXPECT_TRUE(FrameResampler::Opaque(argb));
    EXPECT_FALSE(FrameResampler::Opaque(empty));
    // One pixel less than opaque anywhere, the corners first: the last row and column count.
    const struct {
        INT x, y;
    } pixels[] = {{0, 0}, {39, 0}, {0, 29}, {39, 29}, {17, 11}};
    for (const auto& pixel : pixels) {
        SCOPED_TRACE(testing::Message() << pixel.x << ", " << pixel.y);
        auto* at = reinterpret_cast<uint32_t*>(argb.Bits() + size_t(pixel.y) * argb.Stride()) + pixel.x;
        const uint32_t kept = *at;
        *at = 0xFE336699u;
        EXPECT_FALSE(FrameResampler::Opaque(argb));
        *at = kept;
    }
}

} // namespace
