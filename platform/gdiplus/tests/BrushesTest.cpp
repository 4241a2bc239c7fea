/*
 * Checks gradient and hatch brushes by the pixels they leave. Each test fills a Canvas, a bitmap
 * laid over a plain vector of 32-bit words, and reads single pixels back from that vector.
 * Gradient pixels are compared with a tolerance per channel, because a pixel shows the colour at
 * its centre and not at a stop; the hatch has hard cells and is compared exactly. The canvas
 * starts at 0, so a pixel that was not painted can be recognised.
 */
#include <platform/gdiplus/Gdiplus.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Gdiplus;

namespace {

struct Canvas {
    Canvas(int width, int height)
        : width(width),
          words(size_t(width) * height, 0),
          bitmap(width, height, width * 4, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(words.data()))
    {
    }
    uint32_t at(int x, int y) const { return words[size_t(y) * width + x]; }
    int width;
    // Must stay declared before the bitmap: the bitmap draws straight into this memory, so the
    // words have to exist first and be destroyed last. They must not be resized either.
    std::vector<uint32_t> words;
    Bitmap bitmap;
};

// Colours within `tolerance` per channel: the defining points of a gradient fall between pixel centres.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance)
{
    // Goes through the four bytes one by one, alpha included, since the difference of whole words
    // would mix the channels.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((actual >> shift) & 0xFF);
        const int e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
    }
    return ::testing::AssertionSuccess();
}

TEST(Brushes, ThreeColourLinearGradientHitsItsStops)
{
    Canvas canvas(200, 4);
    LinearGradientBrush brush(PointF(0, 0), PointF(200, 0), Color(0xFFFF0000u), Color(0xFF0000FFu));
    const Color colors[3] = {Color(0xFFFF0000u), Color(0xFF00FF00u), Color(0xFF0000FFu)};
    const REAL positions[3] = {0, 0.5f, 1};
    ASSERT_EQ(brush.SetInterpolationColors(colors, positions, 3), Ok);
    Graphics(&canvas.bitmap).FillRectangle(&brush, 0, 0, 200, 4);
    // The centre of pixel 0 is at 0.5, which is 0.5 % of the way to the green stop at 100: about
    // 1.3 of 255 off pure red, within the tolerance of 3.
    EXPECT_TRUE(Near(canvas.at(0, 1), 0xFFFF0000u, 3));
    EXPECT_TRUE(Near(canvas.at(100, 1), 0xFF00FF00u, 3));
    EXPECT_TRUE(Near(canvas.at(199, 1), 0xFF0000FFu, 3));
    EXPECT_TRUE(Near(canvas.at(50, 1), 0xFF808000u, 3)) << "halfway between the first two stops";

    // The first position must be 0, so a list starting at 0.1 is refused.
    const REAL bad_positions[3] = {0.1f, 0.5f, 1};
    EXPECT_EQ(brush.SetInterpolationColors(colors, bad_positions, 3), InvalidParameter);
}

TEST(Brushes, PathGradientOverRectangleAndCircle)
{
    // Blend from the outline (position 0) through 0.4 to the centre (1).
    const Color colors[3] = {Color(0xFF0000FFu), Color(0xFF00FF00u), Color(0xFFFF0000u)};
    const REAL positions[3] = {0, 0.4f, 1};
    struct Case {
        const char* name;
        bool circle;
    };
    for (const Case c : {Case{"rectangle", false}, Case{"circle", true}}) {
        SCOPED_TRACE(c.name);
        Canvas canvas(200, 100);
        GraphicsPath path;
        // The circle has its centre at (100, 50) and a radius of 100, so along the middle row its
        // outline is as far away as the rectangle's. Both shapes can therefore share the expected
        // colours.
        if (c.circle)
            path.AddEllipse(0, -50, 200, 200);
        else
            path.AddRectangle(RectF(0, 0, 200, 100));
        PathGradientBrush brush(&path);
        ASSERT_EQ(brush.SetInterpolationColors(colors, positions, 3), Ok);
        Graphics(&canvas.bitmap).FillRectangle(&brush, 0, 0, 200, 100);
        EXPECT_TRUE(Near(canvas.at(100, 50), 0xFFFF0000u, 4)) << "centre";
        // 60 % of the way from the centre to the outline is blend position 0.4.
        EXPECT_TRUE(Near(canvas.at(160, 50), 0xFF00FF00u, 8)) << "the middle stop";
        if (!c.circle) {
            EXPECT_TRUE(Near(canvas.at(199, 50), 0xFF0000FFu, 8)) << "the outline";
        }
    }
}

TEST(Brushes, TwoColourPathGradientUsesCentreAndSurround)
{
    Canvas canvas(100, 100);
    GraphicsPath path;
    path.AddEllipse(0, 0, 100, 100);
    PathGradientBrush brush(&path);
    brush.SetCenterColor(Color(0xFFFFFFFFu));
    Color surround(0xFF000000u);
    INT count = 1;
    ASSERT_EQ(brush.SetSurroundColors(&surround, &count), Ok);
    Graphics(&canvas.bitmap).FillRectangle(&brush, 0, 0, 100, 100);
    EXPECT_TRUE(Near(canvas.at(50, 50), 0xFFFFFFFFu, 5)) << "half a pixel from the centre";
    // The pixel's centre is 25.5 from the middle of a radius of 50, or 51 % of the way to black:
    // about 125, against the 128 expected.
    EXPECT_TRUE(Near(canvas.at(75, 50), 0xFF808080u, 4));
    // The corner pixel's centre is about 68.6 from the middle, beyond the radius of 50.
    EXPECT_EQ(canvas.at(1, 1), 0u) << "outside the circle nothing is drawn";
}

TEST(Brushes, LargeCheckerBoardIsFourPixelSquaresFromTheOrigin)
{
    Canvas canvas(16, 16);
    HatchBrush brush(HatchStyleLargeCheckerBoard, Color(0xFFF5F4F3u), Color(0xFFD0CCC8u));
    ASSERT_EQ(brush.GetLastStatus(), Ok);
    Graphics(&canvas.bitmap).FillRectangle(&brush, 0, 0, 16, 16);
    EXPECT_EQ(canvas.at(0, 0), 0xFFF5F4F3u);
    EXPECT_EQ(canvas.at(3, 3), 0xFFF5F4F3u);
    EXPECT_EQ(canvas.at(4, 0), 0xFFD0CCC8u);
    EXPECT_EQ(canvas.at(4, 4), 0xFFF5F4F3u);
    // Cell column 15 / 4 = 3 and row 11 / 4 = 2 add up to an odd number, which means the second
    // colour; (4, 4) lies in cell 1, 1, an even sum, and has the first.
    EXPECT_EQ(canvas.at(15, 11), 0xFFD0CCC8u);
}

} // namespace
