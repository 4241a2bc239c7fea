/*
 * Checks where FitPicture places a picture of a given size in an area, from a table of cases that
 * pins down the scaling and the rounding.
 */
#include <gui/app/preview/PreviewGeometry.h>

#include <gtest/gtest.h>

TEST(FitPicture, PlacesPicturesByTheirSizeAgainstTheArea)
{
    struct Case {
        const char* name;
        int width, height, area_width, area_height;
        RECT expected; // x, y, width, height
    };
    // 640 x 480 in 327 x 240 scales by 0.5 to 320 x 240, and the left margin of 3.5 becomes 4. An
    // unscaled picture has its margin cut off instead: (327 - 200) / 2 is 63.5 and gives 63.
    const Case cases[] = {
        {"larger: the width fills, 3.5 rounds to 4", 640, 480, 327, 240, {4, 0, 320, 240}},
        {"smaller in both: unscaled, centred", 200, 100, 327, 240, {63, 70, 200, 100}},
        {"as wide as the area: scaled, not centred unscaled", 327, 100, 327, 240, {0, 70, 327, 100}},
        {"tall: the height fills", 100, 400, 320, 240, {130, 0, 60, 240}},
        {"wide: 106.56 rounds up, 66.5 to even", 1000, 333, 320, 240, {0, 66, 320, 107}},
        {"2.5 rounds to 2 (halves to even)", 320, 235, 320, 240, {0, 2, 320, 235}},
        {"same aspect: fills exactly", 640, 480, 320, 240, {0, 0, 320, 240}},
        {"no pixels: an empty place at the centre", 0, 0, 320, 240, {160, 120, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT place = FitPicture(c.width, c.height, c.area_width, c.area_height);
        EXPECT_EQ(place.left, c.expected.left);
        EXPECT_EQ(place.top, c.expected.top);
        EXPECT_EQ(place.right, c.expected.right);
        EXPECT_EQ(place.bottom, c.expected.bottom);
    }
}
