#include <platform/gdi/Paint.h>
#include <platform/gdiplus/Gdiplus.h>

#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/Gdi.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Gdiplus;

namespace {

// Pixels as the callers see them: 32-bit words 0xAARRGGBB, stored as bytes B, G, R, A.
struct Pixels {
    Pixels(int width, int height, uint32_t fill, PixelFormat format)
        : width(width),
          height(height),
          words(size_t(width) * height, fill),
          bitmap(width, height, width * 4, format, reinterpret_cast<BYTE*>(words.data()))
    {
    }
    uint32_t at(int x, int y) const { return words[size_t(y) * width + x]; }
    uint32_t& at(int x, int y) { return words[size_t(y) * width + x]; }

    int width;
    int height;
    std::vector<uint32_t> words;
    Bitmap bitmap;
};

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

int Channel(uint32_t argb, int shift)
{
    return int((argb >> shift) & 0xFF);
}

TEST(Graphics, UnscaledDrawBlendsInStraightAlphaByTheDocumentedRule)
{
    struct Case {
        const char* name;
        uint32_t source;
        uint32_t target;
        PixelFormat target_format;
        uint32_t expected;
    };
    const Case cases[] = {
        {"half red over opaque blue", 0x80FF0000u, kBlue, PixelFormat32bppRGB, 0xFF80007Fu},
        {"half red over half blue", 0x80FF0000u, 0x800000FFu, PixelFormat32bppARGB, 0xC0AA0055u},
        {"alpha 0 leaves the target", 0x00FFFFFFu, 0x12345678u, PixelFormat32bppARGB, 0x12345678u},
        {"alpha 255 replaces", 0xFF0A0B0Cu, 0x80FFFFFFu, PixelFormat32bppARGB, 0xFF0A0B0Cu},
        {"alpha 1 over transparent", 0x010AC81Eu, 0x00FA3264u, PixelFormat32bppARGB, 0x010AC81Eu},
        {"alpha 254 over opaque", 0xFE0AC81Eu, 0xFFFA3264u, PixelFormat32bppARGB, 0xFF0BC71Eu},
        {"alpha 77 over alpha 200", 0x4D646464u, 0xC8C80032u, PixelFormat32bppARGB, 0xD9A42444u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pixels target(3, 2, c.target, c.target_format);
        Pixels source(3, 2, c.source, PixelFormat32bppARGB);
        Graphics graphics(&target.bitmap);
        ASSERT_EQ(graphics.DrawImage(&source.bitmap, 0, 0), Ok);
        for (uint32_t word : target.words)
            EXPECT_EQ(word, c.expected) << std::hex << word;
    }
}

// The unscaled blend of one pixel as GdiplusInternal.h states it, with the general straight-alpha rule for every
// target alpha, opaque ones included.
uint32_t BlendedByTheRule(uint32_t source, uint32_t target, bool target_has_alpha)
{
    const uint32_t a = source >> 24;
    if (a == 0)
        return target;
    if (a == 255)
        return source;
    const uint32_t b = target_has_alpha ? target >> 24 : 255;
    const uint32_t s = 255 * a;
    const uint32_t t = b * (255 - a);
    const uint32_t sum = s + t;
    uint32_t blended = (target_has_alpha ? (sum + 127) / 255 : 255u) << 24;
    for (int shift : {0, 8, 16})
        blended |= ((uint32_t(Channel(source, shift)) * s + uint32_t(Channel(target, shift)) * t + sum / 2) / sum)
                   << shift;
    return blended;
}

// Scattered bytes that do not follow the row or column, so neighbouring pixels differ in every channel.
uint32_t Scatter(int row, int column, uint32_t salt)
{
    uint32_t h = uint32_t(row) * 73856093u ^ uint32_t(column) * 19349663u ^ salt * 83492791u;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

// Frame-sized blends take eight or four pixels at a time, with the rest of a row and alpha targets that are not
// opaque pixel by pixel. Every source alpha meets many colours in every column; on an alpha target, bands of opaque
// rows alternate with rows where opaque, clear and partial target alphas are mixed. In the cases with runs the
// source is opaque, clear or partial in runs of five pixels (a 3-D render's opaque and clear areas), so groups of
// four lie wholly inside a run as often as across two.
TEST(Graphics, UnscaledDrawMatchesTheRuleForEveryAlphaRowWidthAndOffset)
{
    struct Case {
        const char* name;
        PixelFormat target_format;
        int width;
        int source_x;
        bool runs = false;
    };
    const Case cases[] = {
        {"rgb, 1 wide", PixelFormat32bppRGB, 1, 0},       {"rgb, 3 wide", PixelFormat32bppRGB, 3, 1},
        {"rgb, 5 wide", PixelFormat32bppRGB, 5, 2},       {"rgb, 7 wide", PixelFormat32bppRGB, 7, 3},
        {"rgb, 17 wide", PixelFormat32bppRGB, 17, 1},     {"rgb, 259 wide", PixelFormat32bppRGB, 259, 3},
        {"argb, 1 wide", PixelFormat32bppARGB, 1, 3},     {"argb, 3 wide", PixelFormat32bppARGB, 3, 2},
        {"argb, 5 wide", PixelFormat32bppARGB, 5, 1},     {"argb, 7 wide", PixelFormat32bppARGB, 7, 0},
        {"argb, 17 wide", PixelFormat32bppARGB, 17, 2},   {"argb, 259 wide", PixelFormat32bppARGB, 259, 1},
        {"rgb, runs", PixelFormat32bppRGB, 259, 2, true}, {"argb, runs", PixelFormat32bppARGB, 259, 3, true},
    };
    constexpr int kRows = 256 * 4;
    constexpr int kSourceY = 3;
    // The draw lands at (2, 1), inside a margin that must stay as it was.
    constexpr int kLeft = 2;
    constexpr int kTop = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool target_has_alpha = c.target_format == PixelFormat32bppARGB;
        Pixels source(c.source_x + c.width + 2, kSourceY + kRows + 1, 0, PixelFormat32bppARGB);
        for (int y = 0; y < source.height; ++y) {
            for (int x = 0; x < source.width; ++x) {
                const int run = (x / 5 + y) % 3;
                const uint32_t alpha = !c.runs || run == 2 ? uint32_t((x + y) & 0xFF) : run == 0 ? 0u : 255u;
                source.at(x, y) = (alpha << 24) | (Scatter(y, x, 1) & 0xFFFFFFu);
            }
        }
        Pixels target(kLeft + c.width + 3, kTop + kRows + 2, 0, c.target_format);
        for (int y = 0; y < target.height; ++y) {
            for (int x = 0; x < target.width; ++x) {
                const uint32_t mixed_alpha = Scatter(y, x, 2) & 0xFF;
                const bool opaque = !target_has_alpha || (y / 256) % 2 == 0 || mixed_alpha < 128;
                target.at(x, y) = (opaque ? 0xFF000000u : mixed_alpha << 24) | (Scatter(y, x, 3) & 0xFFFFFFu);
            }
        }
        std::vector<uint32_t> expected = target.words;
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < c.width; ++x) {
                uint32_t& pixel = expected[size_t(kTop + y) * target.width + kLeft + x];
                pixel = BlendedByTheRule(source.at(c.source_x + x, kSourceY + y), pixel, target_has_alpha);
            }
        }
        Graphics graphics(&target.bitmap);
        ASSERT_EQ(graphics.DrawImage(&source.bitmap, kLeft, kTop, c.source_x, kSourceY, c.width, kRows, UnitPixel), Ok);
        size_t mismatches = 0;
        size_t first = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            if (target.words[i] != expected[i] && mismatches++ == 0)
                first = i;
        }
        EXPECT_EQ(mismatches, 0u) << "first at (" << first % target.width << ", " << first / target.width
                                  << "): " << std::hex << target.words[first] << " instead of " << expected[first];
    }
}

TEST(Graphics, DrawingABitmapOntoItselfReadsTheOldPixels)
{
    Pixels picture(4, 1, 0, PixelFormat32bppARGB);
    const uint32_t initial[4] = {kRed, kGreen, kBlue, 0xFF111111u};
    std::copy(initial, initial + 4, picture.words.begin());
    Graphics graphics(&picture.bitmap);
    ASSERT_EQ(graphics.DrawImage(&picture.bitmap, 1, 0), Ok);
    EXPECT_EQ(picture.words, (std::vector<uint32_t>{kRed, kRed, kGreen, kBlue}));
}

TEST(Graphics, ClearIsUnblendedAndRgbKeepsOpaqueAlpha)
{
    Pixels argb(4, 4, kRed, PixelFormat32bppARGB);
    Pixels rgb(4, 4, kRed, PixelFormat32bppRGB);
    Graphics(&argb.bitmap).Clear(Color(0x40123456u));
    Graphics(&rgb.bitmap).Clear(Color(0x00123456u));
    EXPECT_EQ(argb.at(2, 2), 0x40123456u);
    EXPECT_EQ(rgb.at(2, 2), 0xFF123456u);
}

TEST(Graphics, RgbTargetStaysOpaqueUnderScaledBlendedDraws)
{
    Pixels target(16, 16, kBlue, PixelFormat32bppRGB);
    Pixels source(4, 4, 0x80FF0000u, PixelFormat32bppARGB);
    Graphics graphics(&target.bitmap);
    graphics.SetInterpolationMode(InterpolationModeBilinear);
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    graphics.RotateTransform(10);
    ASSERT_EQ(graphics.DrawImage(&source.bitmap, RectF(2.3f, 1.7f, 11, 9), 0, 0, 4, 4, UnitPixel), Ok);
    bool blended = false;
    for (uint32_t word : target.words) {
        EXPECT_EQ(word >> 24, 0xFFu);
        blended |= Channel(word, 16) > 0;
    }
    EXPECT_TRUE(blended);
}

TEST(Graphics, SourceRectangleOutsideThePictureLeavesTheTargetAsItWas)
{
    // A 10 x 10 picture drawn from (-5, -5, 20, 20): only its own pixels land, at scale 1 and at scale 2.
    struct Case {
        const char* name;
        int scale;
    };
    for (const Case c : {Case{"unscaled", 1}, Case{"scaled", 2}}) {
        SCOPED_TRACE(c.name);
        const int size = 20 * c.scale;
        Pixels target(size, size, kGreen, PixelFormat32bppRGB);
        Pixels picture(10, 10, kRed, PixelFormat32bppARGB);
        Graphics graphics(&target.bitmap);
        graphics.SetInterpolationMode(InterpolationModeBilinear);
        ASSERT_EQ(graphics.DrawImage(&picture.bitmap, RectF(0, 0, REAL(size), REAL(size)), -5, -5, 20, 20, UnitPixel),
                  Ok);
        const int inner_first = 5 * c.scale;
        const int inner_last = 15 * c.scale - 1;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const bool inside = x >= inner_first && x <= inner_last && y >= inner_first && y <= inner_last;
                if (!inside) {
                    ASSERT_EQ(target.at(x, y), kGreen) << x << "," << y;
                } else if (x > inner_first && x < inner_last && y > inner_first && y < inner_last) {
                    ASSERT_EQ(target.at(x, y), kRed) << x << "," << y;
                }
            }
        }
    }
}

// A large reduction averages the source first. Drawn from a part of a picture (the pan-and-zoom of a photo), the
// average takes only that part: the picture's rows around it, read in place, never bleed in, at either edge.
TEST(Graphics, HighQualityReductionOfAPartAveragesOnlyThatPart)
{
    struct Case {
        const char* name;
        int part_x, part_y;
    };
    // A 64 x 32 picture: red, with a 32 x 16 blue part at the given place; the part drawn into 8 x 4.
    const Case cases[] = {{"inside", 16, 8}, {"top left", 0, 0}, {"bottom right", 32, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pixels picture(64, 32, kRed, PixelFormat32bppRGB);
        for (int y = c.part_y; y < c.part_y + 16; ++y)
            for (int x = c.part_x; x < c.part_x + 32; ++x)
                picture.at(x, y) = kBlue;
        Pixels target(8, 4, kGreen, PixelFormat32bppRGB);
        Graphics graphics(&target.bitmap);
        graphics.SetInterpolationMode(InterpolationModeHighQualityBicubic);
        ASSERT_EQ(
            graphics.DrawImage(&picture.bitmap, RectF(0, 0, 8, 4), REAL(c.part_x), REAL(c.part_y), 32, 16, UnitPixel),
            Ok);
        for (uint32_t word : target.words)
            ASSERT_EQ(word, kBlue) << std::hex << word;
    }
}

TEST(Graphics, ParallelogramDrawPutsCellCentresWhereThePointsSay)
{
    // A 2 x 2 grid of 10-pixel cells onto the parallelogram (10,10) (70,20) (0,60).
    Pixels picture(20, 20, 0, PixelFormat32bppARGB);
    const uint32_t cells[2][2] = {{kRed, kGreen}, {kBlue, 0xFFFFFF00u}};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            picture.at(x, y) = cells[y / 10][x / 10];
    Pixels target(80, 80, 0xFF000000u, PixelFormat32bppRGB);
    Graphics graphics(&target.bitmap);
    graphics.SetInterpolationMode(InterpolationModeNearestNeighbor);
    const PointF points[3] = {PointF(10, 10), PointF(70, 20), PointF(0, 60)};
    ASSERT_EQ(graphics.DrawImage(&picture.bitmap, points, 3, 0, 0, 20, 20, UnitPixel), Ok);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const double u = (5.0 + 10 * column) / 20;
            const double v = (5.0 + 10 * row) / 20;
            const double x = 10 + u * 60 + v * -10;
            const double y = 10 + u * 10 + v * 50;
            EXPECT_EQ(target.at(int(x), int(y)), cells[row][column]) << "cell " << column << "," << row;
        }
    }
    EXPECT_EQ(graphics.DrawImage(&picture.bitmap, points, 4, 0, 0, 20, 20, UnitPixel), InvalidParameter);
}

// Smoothing 1 (high speed) draws turned edges hard, pixel in or out; smoothing 2 (high quality) gives them
// partly covered pixels, as do turned picture draws with it.
TEST(Graphics, SmoothingModeDecidesWhetherTurnedEdgesAreSoft)
{
    struct Case {
        SmoothingMode mode;
        bool soft;
    };
    for (const Case c : {Case{SmoothingModeHighSpeed, false}, Case{SmoothingModeHighQuality, true}}) {
        SCOPED_TRACE(int(c.mode));
        Pixels filled(40, 40, 0, PixelFormat32bppARGB);
        Pixels drawn(40, 40, 0, PixelFormat32bppARGB);
        Pixels picture(20, 20, kRed, PixelFormat32bppARGB);
        SolidBrush red{Color(kRed)};
        for (Pixels* target : {&filled, &drawn}) {
            Graphics graphics(&target->bitmap);
            graphics.SetSmoothingMode(c.mode);
            graphics.SetInterpolationMode(InterpolationModeLowQuality);
            graphics.TranslateTransform(20, 20);
            graphics.RotateTransform(30);
            const Status status = target == &filled ? graphics.FillRectangle(&red, -10, -10, 20, 20)
                                                    : graphics.DrawImage(&picture.bitmap, -10, -10);
            ASSERT_EQ(status, Ok);
        }
        for (const Pixels* target : {&filled, &drawn}) {
            int partial = 0;
            for (uint32_t word : target->words)
                partial += (word >> 24) != 0 && (word >> 24) != 0xFF;
            EXPECT_EQ(partial > 0, c.soft) << partial << " partly covered pixels";
        }
    }
}

TEST(Graphics, ClipsAreHardEdgedAtPixelCentres)
{
    // (2.5 .. 12.5): pixel centres 2.5 to 11.5 are inside; a centre on the right edge is not.
    Pixels target(16, 4, kGreen, PixelFormat32bppARGB);
    Graphics graphics(&target.bitmap);
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    graphics.SetClip(RectF(2.5f, 0, 10, 4));
    SolidBrush red{Color(kRed)};
    graphics.FillRectangle(&red, 0, 0, 16, 4);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(target.at(x, 1), (x >= 2 && x <= 11) ? kRed : kGreen) << x;

    // Everything but a rectangle, as a region: the unscaled draw honours it too.
    Pixels source(16, 4, kBlue, PixelFormat32bppARGB);
    Region outside(RectF(0, 0, 16, 4));
    outside.Exclude(RectF(4, 0, 8, 4));
    graphics.SetClip(&outside);
    graphics.DrawImage(&source.bitmap, 0, 0);
    graphics.ResetClip();
    EXPECT_EQ(target.at(3, 0), kBlue);
    EXPECT_EQ(target.at(4, 0), kRed);
    EXPECT_EQ(target.at(11, 0), kRed);
    EXPECT_EQ(target.at(12, 0), kBlue);
}

TEST(Graphics, RotatedRegionClipFollowsTheTransform)
{
    // A square turned 45 degrees about its centre: the centre is in, the corners of its bounds are out.
    Pixels target(40, 40, 0, PixelFormat32bppARGB);
    Graphics graphics(&target.bitmap);
    Region square(RectF(10, 10, 20, 20));
    Matrix turn;
    turn.RotateAt(45, PointF(20, 20));
    square.Transform(&turn);
    graphics.SetClip(&square);
    graphics.Clear(Color(kRed));
    EXPECT_EQ(target.at(20, 20), kRed);
    EXPECT_EQ(target.at(11, 11), 0u);
    EXPECT_EQ(target.at(20, 7), kRed) << "the turned corner reaches above the square";
    EXPECT_TRUE(square.IsVisible(20, 6));
    EXPECT_FALSE(square.IsVisible(11, 11));
}

TEST(Graphics, PrependedTransformsTurnAboutTheTranslatedOrigin)
{
    // Translate to (20, 10), then turn 90 degrees: a pixel drawn at (5, 0) lands at (20, 15).
    Pixels target(40, 40, 0, PixelFormat32bppARGB);
    Pixels dot(1, 1, kRed, PixelFormat32bppARGB);
    Graphics graphics(&target.bitmap);
    graphics.TranslateTransform(20, 10);
    graphics.RotateTransform(90);
    graphics.DrawImage(&dot.bitmap, 5, 0);
    EXPECT_EQ(target.at(19, 15), kRed);
}

// A memory DC holding a black top-down 32-bit picture of its own.
struct PictureDc {
    explicit PictureDc(int side) : side(side), dc(CreateCompatibleDC(nullptr))
    {
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), side, -side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        words = static_cast<const uint32_t*>(bits);
        SelectObject(dc, dib);
    }
    ~PictureDc()
    {
        DeleteDC(dc);
        DeleteObject(dib);
    }
    uint32_t at(int x, int y) const { return words[y * side + x]; }
    int side;
    HDC dc;
    HBITMAP dib = nullptr;
    const uint32_t* words = nullptr;
};

TEST(Graphics, DrawsOnADeviceContext)
{
    PictureDc picture(8);
    {
        Graphics graphics(picture.dc);
        ASSERT_EQ(graphics.GetLastStatus(), Ok);
        SolidBrush red{Color(kRed)};
        graphics.FillRectangle(&red, 2, 2, 4, 4);
    }
    EXPECT_EQ(picture.at(3, 3), kRed);
    EXPECT_EQ(picture.at(0, 0) & 0xFFFFFFu, 0u);

    Graphics nothing(static_cast<HDC>(nullptr));
    EXPECT_EQ(nothing.GetLastStatus(), InvalidParameter);
}

// A window paints a windowless control into its own DC with the origin moved to the control and the clip cut to
// it: the control's pictures land on the control and stay inside it.
TEST(Graphics, DrawsInTheDeviceContextsCoordinatesAndInsideItsClip)
{
    PictureDc picture(12);
    const HDC dc = picture.dc;
    const int saved = SaveDC(dc);
    OffsetViewportOrgEx(dc, 5, 3, nullptr);
    IntersectClipRect(dc, 0, 0, 2, 4);
    {
        Graphics graphics(dc);
        SolidBrush red{Color(kRed)};
        graphics.FillRectangle(&red, 0, 0, 10, 10);
    }
    RestoreDC(dc, saved);
    const auto at = [&picture](int x, int y) { return picture.at(x, y); };
    EXPECT_EQ(at(5, 3), kRed) << "the logical origin";
    EXPECT_EQ(at(6, 6), kRed) << "the clip's far corner";
    EXPECT_EQ(at(4, 3) & 0xFFFFFFu, 0u);
    EXPECT_EQ(at(5, 2) & 0xFFFFFFu, 0u);
    EXPECT_EQ(at(7, 3) & 0xFFFFFFu, 0u) << "right of the clip";
    EXPECT_EQ(at(5, 7) & 0xFFFFFFu, 0u) << "below the clip";
}

// A control that paints its parent's background through its own DC moves the origin left of and above the DC's
// pixels: the parent's pictures still land where they lie under the control.
TEST(Graphics, DrawsThroughAnOriginLeftOfAndAboveTheDeviceContextsPixels)
{
    PictureDc picture(12);
    const int saved = SaveDC(picture.dc);
    OffsetViewportOrgEx(picture.dc, -3, -2, nullptr);
    {
        Graphics graphics(picture.dc);
        SolidBrush red{Color(kRed)};
        graphics.FillRectangle(&red, 4, 4, 2, 2);
        Pixels dot(1, 1, kRed, PixelFormat32bppARGB);
        graphics.DrawImage(&dot.bitmap, 9, 3);
    }
    RestoreDC(picture.dc, saved);
    EXPECT_EQ(picture.at(1, 2), kRed);
    EXPECT_EQ(picture.at(2, 3), kRed);
    EXPECT_EQ(picture.at(0, 1) & 0xFFFFFFu, 0u);
    EXPECT_EQ(picture.at(3, 4) & 0xFFFFFFu, 0u);
    EXPECT_EQ(picture.at(6, 1), kRed) << "an unscaled picture";
    EXPECT_EQ(picture.at(5, 1) & 0xFFFFFFu, 0u);
}

TEST(Graphics, BlurSpreadsAnEdgeAndKeepsTheCallersMemory)
{
    Pixels picture(32, 8, 0xFF000000u, PixelFormat32bppARGB);
    for (int y = 0; y < 8; ++y)
        for (int x = 16; x < 32; ++x)
            picture.at(x, y) = 0xFFFFFFFFu;
    Blur blur;
    const BlurParams parameters{10, FALSE};
    ASSERT_EQ(blur.SetParameters(&parameters), Ok);
    ASSERT_EQ(picture.bitmap.ApplyEffect(&blur, nullptr), Ok);
    const int left = Channel(picture.at(13, 4), 0);
    const int middle = Channel(picture.at(16, 4), 0);
    const int right = Channel(picture.at(19, 4), 0);
    EXPECT_LT(0, left);
    EXPECT_LT(left, middle);
    EXPECT_LT(middle, right);
    EXPECT_LT(right, 255);
    EXPECT_EQ(picture.at(0, 0), 0xFF000000u) << "far from the edge nothing changes";
    const BlurParams too_wide{300, FALSE};
    EXPECT_EQ(blur.SetParameters(&too_wide), InvalidParameter);
}

TEST(Graphics, BlurLeavesAFlatPictureAsItIsAtEveryRadius)
{
    // White everywhere gives the largest sums a box of bytes can hold, for every box width up to the widest.
    for (const float radius : {1.0f, 3.0f, 50.0f, 100.0f, 255.0f}) {
        SCOPED_TRACE(radius);
        Pixels picture(40, 30, 0xFFFFFFFFu, PixelFormat32bppARGB);
        Blur blur;
        const BlurParams parameters{radius, FALSE};
        ASSERT_EQ(blur.SetParameters(&parameters), Ok);
        ASSERT_EQ(picture.bitmap.ApplyEffect(&blur, nullptr), Ok);
        int changed = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                changed += picture.at(x, y) != 0xFFFFFFFFu;
        EXPECT_EQ(changed, 0);
    }
}

TEST(Graphics, LockBitsHandsOutTheRowsAndRgbStaysOpaque)
{
    Pixels picture(4, 2, 0xFF102030u, PixelFormat32bppRGB);
    BitmapData data{};
    const Rect area(1, 1, 2, 1);
    ASSERT_EQ(picture.bitmap.LockBits(&area, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &data), Ok);
    EXPECT_EQ(data.Scan0, &picture.at(1, 1));
    EXPECT_EQ(data.Stride, 16);
    static_cast<uint32_t*>(data.Scan0)[0] = 0x00ABCDEFu;
    EXPECT_EQ(picture.bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data), WrongState);
    ASSERT_EQ(picture.bitmap.UnlockBits(&data), Ok);
    EXPECT_EQ(picture.at(1, 1), 0xFFABCDEFu);
}

} // namespace

namespace {

// A one-pixel rectangle outline: solid, every pixel of an edge is inked; dotted, every other one, and a bad dash
// style is refused.
TEST(Graphics, DottedPenAlternatesInkAndGapAlongAnEdge)
{
    for (const DashStyle style : {DashStyleSolid, DashStyleDot}) {
        Pixels pixels(40, 20, 0xFFFFFFFFu, PixelFormat32bppRGB);
        Pen pen(Color(kBlue), 1.0f);
        ASSERT_EQ(pen.SetDashStyle(style), Ok);
        ASSERT_EQ(Graphics(&pixels.bitmap).DrawRectangle(&pen, 2, 2, 30, 10), Ok);
        int inked = 0;
        int runs = 0; // inked pixels whose left neighbour is inked too
        for (int x = 2; x <= 32; ++x) {
            inked += pixels.at(x, 2) == kBlue;
            runs += x > 2 && pixels.at(x, 2) == kBlue && pixels.at(x - 1, 2) == kBlue;
        }
        if (style == DashStyleSolid) {
            EXPECT_EQ(inked, 31);
        } else {
            EXPECT_GE(inked, 14);
            EXPECT_LE(inked, 17);
            EXPECT_EQ(runs, 0) << "dots, not dashes";
        }
        EXPECT_EQ(pixels.at(10, 6), 0xFFFFFFFFu) << "inside stays unpainted";
    }
    Pen pen{Color(kBlue)};
    EXPECT_EQ(pen.SetDashStyle(static_cast<DashStyle>(9)), InvalidParameter);
}

} // namespace

namespace {

LRESULT PlainWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A window's surface is replaced when the window grows; a graphics of its DC draws on the new one.
TEST(Graphics, AWindowDcGraphicsFollowsTheWindowsCurrentSurface)
{
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = PlainWindow;
    window_class.lpszClassName = u"Graphics Window Test";
    RegisterClassExW(&window_class);
    const HWND hwnd = CreateWindowExW(0, u"Graphics Window Test", u"", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr,
                                      nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    const HDC hdc = GetDC(hwnd);
    Graphics graphics(hdc);
    const SolidBrush red(Color(255, 255, 0, 0));
    graphics.FillRectangle(&red, 0, 0, 5, 5);
    SetWindowPos(hwnd, nullptr, 0, 0, 60, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    graphics.FillRectangle(&red, 40, 30, 5, 5);
    const auto pixels = CopyWindowClientPixels(hwnd);
    ASSERT_TRUE(pixels);
    ASSERT_EQ(pixels->width, 60);
    EXPECT_EQ(pixels->pixels[size_t(2) * 60 + 2] & 0xFFFFFF, 0xFF0000u) << "kept across the resize";
    EXPECT_EQ(pixels->pixels[size_t(32) * 60 + 42] & 0xFFFFFF, 0xFF0000u) << "drawn on the new surface";
    ReleaseDC(hwnd, hdc);
    DestroyWindow(hwnd);
}

} // namespace
