/*
 * Draws single lines, rings and inversions into small zeroed masks and compares the result with
 * pixel sets written by hand or computed independently. Each drawing test passes a lambda to
 * DrawWith, which hands back the finished image, and most then reduce it to the set of its nonzero
 * coordinates. Lines are also held against a closed form that clips by discarding pixels, so a
 * clipped line must keep the steps of the whole one. Rings are checked for gaps, distance from the
 * centre and clipping.
 */
#include <transitions/MaskPrimitives.h>

#include "MaskTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int32_t, int32_t>>;

Pixels SetPixels(const MaskImage& image)
{
    Pixels pixels;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            // Any nonzero level counts and a pixel drawn twice appears once, so levels and
            // overdraw need checks of their own.
            if (image.At(x, y) != 0)
                pixels.insert({x, y});
        }
    }
    return pixels;
}

template<class Draw>
MaskImage DrawWith(int32_t width, int32_t height, Draw draw)
{
    // The frame draws straight into the image's own bytes, so the vector must keep its size until
    // draw has finished.
    MaskImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, 0)};
    MaskFrame frame(image.bytes.data(), width, height, 1, 1);
    draw(frame);
    return image;
}

} // namespace

TEST(MaskLine, SetsThePixelsOfItsDirection)
{
    struct Case {
        const char* name;
        int32_t x0, y0, x1, y1;
        Pixels expected;
    };
    // The short axis steps late in the direction of travel, so swapping the ends changes the
    // pixels: (0, 0) to (3, 1) stays on row 0 until x = 3, while the way back stays on row 1 until
    // x = 0.
    const Case cases[] = {
        {"single pixel", 2, 1, 2, 1, {{2, 1}}},
        {"shallow forwards", 0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
        {"shallow backwards", 3, 1, 0, 0, {{3, 1}, {2, 1}, {1, 1}, {0, 0}}},
        {"steep", 1, 0, 2, 3, {{1, 0}, {1, 1}, {1, 2}, {2, 3}}},
        {"vertical upwards", 4, 3, 4, 0, {{4, 3}, {4, 2}, {4, 1}, {4, 0}}},
        {"diagonal", 0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
        {"clipped at both ends", -3, 2, 9, 2, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
        {"wholly outside", -4, -1, 9, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MaskImage image = DrawWith(6, 4, [&](MaskFrame& mask) { MaskLine(mask, c.x0, c.y0, c.x1, c.y1, 9); });
        EXPECT_EQ(SetPixels(image), c.expected);
        // The set comparison ignores levels; this makes sure that the pixels hold the value passed
        // in.
        EXPECT_EQ(image.CountOf(9), c.expected.size());
    }
}

namespace {

// The pixels of the line's closed form that fall inside a width x height mask.
Pixels ClosedFormPixels(const int32_t (&end)[4], int32_t width, int32_t height)
{
    const int32_t run_x = std::abs(end[2] - end[0]);
    const int32_t run_y = std::abs(end[3] - end[1]);
    // n is the longer run. For a single point it is 0, the loop is skipped and nothing is divided
    // by it.
    const int32_t n = std::max(run_x, run_y);
    const int32_t sx = end[2] > end[0] ? 1 : -1;
    const int32_t sy = end[3] > end[1] ? 1 : -1;
    Pixels pixels = {{end[0], end[1]}};
    for (int32_t k = 1; k <= n; ++k) {
        // On the longer axis this gives exactly k. On the shorter one, run 1 with n = 3 gives 1/3,
        // 2/3 and 3/3, so offsets 0, 0, 1, and k = n lands on the end point. A run of 0 needs its
        // own case, since with n = 1 the quotient would be -1.
        const int32_t offset_x = run_x == 0 ? 0 : ((k + 1) * run_x - 1) / n;
        const int32_t offset_y = run_y == 0 ? 0 : ((k + 1) * run_y - 1) / n;
        pixels.insert({end[0] + sx * offset_x, end[1] + sy * offset_y});
    }
    // Clipping comes after the whole line is worked out, so the pixels left inside do not depend
    // on where the line enters the mask.
    std::erase_if(pixels, [&](const auto& pixel) {
        return pixel.first < 0 || pixel.first >= width || pixel.second < 0 || pixel.second >= height;
    });
    return pixels;
}

} // namespace

TEST(MaskLine, FollowsItsClosedFormAndEndsOnItsEndPoint)
{
    const int32_t ends[][4] = {{0, 0, 17, 5}, {17, 5, 0, 0}, {3, 19, 11, 0}, {19, 19, 0, 7}, {5, 2, 5, 2}};
    for (const auto& end : ends) {
        SCOPED_TRACE(testing::Message() << end[0] << "," << end[1] << " to " << end[2] << "," << end[3]);
        const MaskImage image =
            DrawWith(20, 20, [&](MaskFrame& mask) { MaskLine(mask, end[0], end[1], end[2], end[3], 1); });
        EXPECT_EQ(SetPixels(image), ClosedFormPixels(end, 20, 20));
        // At does no bounds check; all the ends listed here lie inside the 20 x 20 mask.
        EXPECT_EQ(image.At(end[2], end[3]), 1);
    }
}

TEST(MaskLine, ReachingPastTheMaskSetsTheClosedFormsPixelsInside)
{
    // Lines in every direction that start, end or both beyond the mask's sides, steep and shallow, and some that
    // pass by a corner without entering: exactly the closed form's pixels that fall inside are set.
    const int32_t ends[][4] = {
        {-30, 5, 45, 17},  {45, 17, -30, 5},  {7, -40, 13, 60}, {13, 60, 7, -40}, {-25, -25, 44, 44}, {44, -10, -5, 39},
        {-100, 3, 100, 9}, {3, -100, 9, 100}, {-7, 25, 25, -7}, {-10, 5, 5, -10}, {30, 14, 14, 30},   {-3, -60, 22, 70},
        {5, 5, 90, 6},     {19, 0, -80, 19},  {0, 19, 19, -1},  {21, -1, -1, 21}, {-50, 24, 70, -13}, {10, 10, 10, 10},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(testing::Message() << end[0] << "," << end[1] << " to " << end[2] << "," << end[3]);
        const MaskImage image =
            DrawWith(20, 17, [&](MaskFrame& mask) { MaskLine(mask, end[0], end[1], end[2], end[3], 1); });
        EXPECT_EQ(SetPixels(image), ClosedFormPixels(end, 20, 17));
    }
}

TEST(MaskRing, RadiusZeroAndOneSetTheirFewPixels)
{
    // Even radius 0 is three pixels wide, because a ring is widened by one pixel to the left and
    // right.
    const MaskImage dot = DrawWith(9, 9, [](MaskFrame& mask) { MaskRing(mask, 4, 4, 0, 7); });
    EXPECT_EQ(SetPixels(dot), (Pixels{{3, 4}, {4, 4}, {5, 4}}));

    const MaskImage ring = DrawWith(9, 9, [](MaskFrame& mask) { MaskRing(mask, 4, 4, 1, 7); });
    EXPECT_EQ(SetPixels(ring),
              (Pixels{{3, 3}, {4, 3}, {5, 3}, {2, 4}, {3, 4}, {5, 4}, {6, 4}, {3, 5}, {4, 5}, {5, 5}}));
}

TEST(MaskRing, ConsecutiveRadiiLeaveNoGaps)
{
    const int32_t radius = 40;
    // The mask leaves 50 pixels on every side of the centre, so clipping cannot hide a gap at
    // radius 40.
    const MaskImage disc = DrawWith(101, 101, [&](MaskFrame& mask) {
        for (int32_t r = 0; r <= radius; ++r)
            MaskRing(mask, 50, 50, r, 255);
    });
    for (int32_t y = 0; y < disc.height; ++y) {
        for (int32_t x = 0; x < disc.width; ++x) {
            const int32_t dx = x - 50;
            const int32_t dy = y - 50;
            // Only the disc itself must be full; pixels that the widening sets beyond it are not
            // looked at.
            if (dx * dx + dy * dy <= radius * radius) {
                EXPECT_EQ(disc.At(x, y), 255) << "gap at " << x << "," << y;
            }
        }
    }
}

TEST(MaskRing, KeepsEveryPixelWithinOneOfItsRadius)
{
    // Rings beyond the farthest pixel of a mask are skipped whole on the strength of this bound.
    for (int32_t radius = 0; radius <= 120; ++radius) {
        const MaskImage ring = DrawWith(243, 243, [&](MaskFrame& mask) { MaskRing(mask, 121, 121, radius, 1); });
        for (const auto& [x, y] : SetPixels(ring)) {
            const int32_t squared = (x - 121) * (x - 121) + (y - 121) * (y - 121);
            // Without the clamp, radius 0 would give (-1) * (-1) = 1 and reject the centre pixel,
            // whose squared distance is 0.
            const int32_t inner = std::max(radius - 1, 0);
            ASSERT_GE(squared, inner * inner) << "radius " << radius << " at " << x << "," << y;
            // The outer bound needs the 2: a ring of radius 3 about (0, 4) sets (4, 3), at squared
            // distance 17, which is more than 4 * 4 but within 5 * 5.
            ASSERT_LE(squared, (radius + 2) * (radius + 2)) << "radius " << radius << " at " << x << "," << y;
        }
    }
}

TEST(MaskRing, ClipsAtTheMaskEdges)
{
    // Centred on the bottom-left corner, as "Circle" draws: only the quarter inside is set.
    const MaskImage corner = DrawWith(6, 5, [](MaskFrame& mask) { MaskRing(mask, 0, 4, 3, 1); });
    EXPECT_EQ(SetPixels(corner), (Pixels{{0, 1}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}, {4, 3}, {3, 4}, {4, 4}}));
}

TEST(MaskInvert, TurnsEveryByte)
{
    // Both extremes and a level next to one, so that swapping just 0 and 255 would not pass: each
    // byte b becomes 255 - b.
    MaskImage image{3, 1, {0, 1, 255}};
    MaskFrame frame(image.bytes.data(), 3, 1, 0, 1);
    MaskInvert(frame);
    EXPECT_EQ(image.bytes, (std::vector<uint8_t>{255, 254, 0}));
}
