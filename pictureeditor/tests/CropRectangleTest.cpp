/*
 * Checks the arithmetic that ties a crop, given as fractions of a picture, to a rectangle in
 * display pixels and to four margins. Laid sets up one known layout; the drag and side tables
 * start each row from a new one, make one call, and compare both its result and, through
 * ExpectRect, the rectangle. A refused call must leave the rectangle as it was, so the refused
 * rows expect the starting one.
 */
#include <pictureeditor/CropRectangle.h>

#include <gtest/gtest.h>

namespace {

// A 1024 x 768 source in an 820 x 600 area: shown 800 x 600 at (10, 0).
CropRectangle Laid(double ratio = 0)
{
    CropRectangle crop;
    EXPECT_TRUE(crop.Layout(SIZE{820, 600}, SIZE{1024, 768}, CropRect{}));
    // The ratio has to be set before Whole, which then takes the largest rectangle of that shape:
    // 2 : 1 in the 800 x 600 picture gives {10, 0, 810, 400}.
    crop.SetRatio(ratio);
    crop.Whole();
    return crop;
}

void ExpectRect(const CropRectangle& crop, RECT expected)
{
    const RECT rect = crop.Rect();
    EXPECT_EQ(rect.left, expected.left);
    EXPECT_EQ(rect.top, expected.top);
    EXPECT_EQ(rect.right, expected.right);
    EXPECT_EQ(rect.bottom, expected.bottom);
}

} // namespace

TEST(CropRectangle, LaysOutAndGivesTheCropBack)
{
    CropRectangle crop;
    // The fractions refer to the shown picture, not to the area around it: left is 10 + 0.25 * 800
    // = 210 and bottom is (0.5 + 0.25) * 600 = 450.
    ASSERT_TRUE(crop.Layout(SIZE{820, 600}, SIZE{1024, 768}, CropRect{0.25f, 0.5f, 0.5f, 0.25f}));
    EXPECT_EQ(crop.Origin().x, 10);
    EXPECT_EQ(crop.Display().cx, 800);
    ExpectRect(crop, RECT{210, 300, 610, 450});
    const CropRect back = crop.Fractions();
    EXPECT_FLOAT_EQ(back.x, 0.25f);
    EXPECT_FLOAT_EQ(back.y, 0.5f);
    EXPECT_FLOAT_EQ(back.width, 0.5f);
    EXPECT_FLOAT_EQ(back.height, 0.25f);

    // Without a source nothing is laid out and no edge can be set.
    CropRectangle empty;
    EXPECT_FALSE(empty.Layout(SIZE{820, 600}, SIZE{0, 0}, CropRect{}));
    EXPECT_FALSE(empty.SetCutPos(1, 10));
    EXPECT_FALSE(empty.SetCutPos(3, 10));
}

TEST(CropRectangle, DragsWithAndWithoutARatio)
{
    struct Case {
        const char* name;
        double ratio;
        int handle;
        int dx;
        int dy;
        bool accepted;
        RECT expected;
    };
    // With a ratio the opposite corner stays put. Moving by (40, 10) leaves a width of 760, so the
    // height is 570 and the top 30. Moving by (10, 10) leaves a height of 590, so the width is 786
    // whole pixels and the left 810 - 786 = 24.
    const Case cases[] = {
        {"4:3 top-left, mostly sideways: the width leads", 4.0 / 3, 1, 40, 10, true, {50, 30, 810, 600}},
        {"4:3 top-left, as much down as sideways: the height leads", 4.0 / 3, 1, 10, 10, true, {24, 10, 810, 600}},
        {"4:3 bottom-right beyond the picture is refused", 4.0 / 3, 3, 50, 0, false, {10, 0, 810, 600}},
        {"free top-left to under 10 pixels is refused", 0, 1, 795, 0, false, {10, 0, 810, 600}},
        {"free right edge in", 0, 8, -100, 0, true, {10, 0, 710, 600}},
        {"free move beyond the left side keeps the x", 0, 0, -20, 0, true, {10, 0, 810, 600}},
        {"free bottom edge up", 0, 6, 0, -50, true, {10, 0, 810, 550}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CropRectangle crop = Laid(test.ratio);
        crop.Whole();
        if (test.ratio > 0)
            ExpectRect(crop, RECT{10, 0, 810, 600});
        EXPECT_EQ(crop.Drag(test.handle, test.dx, test.dy), test.accepted);
        ExpectRect(crop, test.expected);
    }
}

TEST(CropRectangle, SetsEachSideFromSourcePixels)
{
    struct Case {
        const char* name;
        double ratio;
        int side;
        int value;
        bool accepted;
        RECT expected;
    };
    // Values are source pixels counted inwards from the side and scaled by 800 / 1024, so 128
    // moves the left edge by 100 to 110. At 2 : 1 the remaining width of 700 needs a height of
    // 350, which puts the top at 50. A top of -96 would need a width of 950, and the left edge
    // would leave the picture.
    const Case cases[] = {
        {"left", 0, 1, 128, true, {110, 0, 810, 600}},
        {"top", 0, 2, 96, true, {10, 75, 810, 600}},
        {"right", 0, 3, 256, true, {10, 0, 610, 600}},
        {"bottom", 0, 4, 192, true, {10, 0, 810, 450}},
        {"other sides keep the size", 0, 9, 50, true, {10, 0, 810, 600}},
        {"left with 2:1", 2, 1, 128, true, {110, 50, 810, 400}},
        {"top with 2:1", 2, 2, 96, true, {160, 75, 810, 400}},
        {"top with 2:1 past the left side is refused", 2, 2, -96, false, {10, 0, 810, 400}},
        {"right with 2:1", 2, 3, 512, true, {10, 0, 410, 200}},
        {"right with 1:1 past the bottom is refused", 1, 3, 0, false, {10, 0, 610, 600}},
        {"bottom with 1:1", 1, 4, 384, true, {10, 0, 310, 300}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CropRectangle crop = Laid(test.ratio);
        EXPECT_EQ(crop.SetCutPos(test.side, test.value), test.accepted);
        ExpectRect(crop, test.expected);
    }
}

TEST(CropRectangle, MarginsRoundTheHostsWay)
{
    struct Case {
        CropRect crop;
        float expected[4];
    };
    // On a 100 x 100 picture the margins read as percentages, in the order left, top, right,
    // bottom. The expected values are uneven on purpose: 10.3 becomes 11 and 9.3 becomes 10, while
    // 10.7 and 39.7 stay as they are.
    const Case cases[] = {
        {CropRect{}, {0, 0, 0, 0}},
        {CropRect{0.103f, 0.25f, 0.5f, 0.5f}, {11, 25, 39.7f, 25}},
        {CropRect{0.107f, 0, 0.8f, 1}, {10.7f, 0, 10, 0}},
    };
    for (const Case& test : cases) {
        float margins[4];
        CropRectangle::Margins(test.crop, SIZE{100, 100}, margins);
        for (int side = 0; side < 4; ++side)
            EXPECT_NEAR(margins[side], test.expected[side], 1e-4) << "side " << side << " of x " << test.crop.x;
    }
}
