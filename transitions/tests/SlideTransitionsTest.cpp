/*
 * Checks, to the last bit, where slide-style transition geometries put a 640 by 480 picture at a
 * given frame. A table pairs each geometry function with a direction, a progress and the rectangle
 * it must produce, and one loop runs every row. The functions take x, y, width and height by
 * pointer and overwrite the full-area rectangle they are handed. A separate test pins down the
 * rounding of the zoom-out geometry at an in-between frame.
 */
#include <transitions/SlideTransitions.h>

#include <gtest/gtest.h>

namespace {

struct Placement {
    float x, y, width, height;
};

struct Case {
    const char* name;
    SlideGeometryFn geometry;
    // The meaning depends on the geometry: 1 is the top edge for a plain slide but the top-right
    // corner for the corner variants. Rows with 4 or -1 expect the full area unchanged.
    int32_t direction;
    // Progress is frame / total, and frame may equal total, which is the finished position. Frame
    // 1 of 4 from the right leaves three quarters of 640 to travel, so x is 480.
    int32_t frame, total;
    Placement expected;
};

// A 640 by 480 area. Expected values are single-precision results (q = 1/3 rounded to single precision first
// gives 213.33334, not 213.33333).
const Case kCases[] = {
    {"Slide from the left, first frame", TransitionSlide, 0, 0, 25, {-640, 0, 640, 480}},
    {"Slide from the left, last frame", TransitionSlide, 0, 25, 25, {0, 0, 640, 480}},
    {"Slide from the top, a third", TransitionSlide, 1, 1, 3, {0, -320, 640, 480}},
    {"Slide from the right, a quarter", TransitionSlide, 2, 1, 4, {480, 0, 640, 480}},
    {"Slide from the bottom, first frame", TransitionSlide, 3, 0, 9, {0, 480, 640, 480}},
    {"Zoom In first frame", TransitionSlideZoomIn, 0, 0, 25, {320, 240, 0, 0}},
    {"Zoom In a quarter", TransitionSlideZoomIn, 2, 1, 4, {240, 180, 160, 120}},
    {"Zoom Out & Fade first frame", TransitionSlideZoomOutFade, 0, 0, 25, {-213.33334f, -160, 1066.6667f, 800}},
    {"Zoom Out & Fade last frame", TransitionSlideZoomOutFade, 3, 25, 25, {0, 0, 640, 480}},
    {"Crush In from the left", TransitionSlideCrushIn, 0, 1, 4, {0, 0, 160, 480}},
    {"Crush In from the top", TransitionSlideCrushIn, 1, 3, 4, {0, 0, 640, 360}},
    {"Crush In from the right, half", TransitionSlideCrushIn, 2, 25, 50, {320, 0, 320, 480}},
    {"Crush In from the bottom", TransitionSlideCrushIn, 3, 1, 4, {0, 360, 640, 120}},
    {"Corner Crush In top-left", TransitionSlideCornerCrushIn, 0, 1, 4, {0, 0, 160, 120}},
    {"Corner Crush In top-right", TransitionSlideCornerCrushIn, 1, 1, 4, {480, 0, 160, 120}},
    {"Corner Crush In bottom-left", TransitionSlideCornerCrushIn, 2, 1, 4, {0, 360, 160, 120}},
    {"Corner Crush In bottom-right", TransitionSlideCornerCrushIn, 3, 1, 4, {480, 360, 160, 120}},
    {"Corner from the top-left", TransitionSlideCorner, 0, 0, 10, {-640, -480, 640, 480}},
    {"Corner from the top-right", TransitionSlideCorner, 1, 5, 10, {320, -240, 640, 480}},
    {"Corner from the bottom-left", TransitionSlideCorner, 2, 10, 10, {0, 0, 640, 480}},
    {"Corner from the bottom-right, first frame", TransitionSlideCorner, 3, 0, 10, {640, 480, 640, 480}},
    {"Slide, direction 4", TransitionSlide, 4, 1, 2, {0, 0, 640, 480}},
    {"Crush In, direction 4", TransitionSlideCrushIn, 4, 1, 2, {0, 0, 640, 480}},
    {"Corner Crush In, direction 4", TransitionSlideCornerCrushIn, 4, 1, 2, {0, 0, 640, 480}},
    {"Corner, direction -1", TransitionSlideCorner, -1, 1, 2, {0, 0, 640, 480}},
};

} // namespace

TEST(SlideGeometries, PlaceTheMovingPictureExactly)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const EffectParams params = {3, c.direction, 0};
        // Reset for each row, because the call writes its result into these fields and a leftover
        // rectangle would become the next row's input.
        Placement placed = {0, 0, 640, 480};
        c.geometry(&params, &placed.x, &placed.y, &placed.width, &placed.height, c.frame, c.total);
        // Exact equality is deliberate: a tolerance would hide a change in the order of rounding.
        // A failed EXPECT_EQ does not stop the loop, so the remaining fields and rows are still
        // checked.
        EXPECT_EQ(placed.x, c.expected.x);
        EXPECT_EQ(placed.y, c.expected.y);
        EXPECT_EQ(placed.width, c.expected.width);
        EXPECT_EQ(placed.height, c.expected.height);
    }
}

TEST(SlideGeometries, ZoomOutAndFadeRoundsItsShareToSinglePrecisionFirst)
{
    // q = 2/9 rounded to single precision is 0.222222224; 640 q rounds to 142.222229, 480 q to 106.666664.
    const EffectParams params = {1, 0, 0};
    Placement placed = {0, 0, 640, 480};
    TransitionSlideZoomOutFade(&params, &placed.x, &placed.y, &placed.width, &placed.height, 1, 3);
    EXPECT_EQ(placed.x, -142.222229f);
    EXPECT_EQ(placed.y, -106.666664f);
    // The picture grows by the offset on both sides and so stays centred: 640 + 2 * 142.222229
    // gives 924.444458.
    EXPECT_EQ(placed.width, 924.444458f);
    EXPECT_EQ(placed.height, 693.333313f);
}
