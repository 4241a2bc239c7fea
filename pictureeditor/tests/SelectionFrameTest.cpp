/*
 * Drives a selection frame as a mouse would: hit-test a point, begin a drag there, step to another
 * point, then read the corners. Hit codes and cursor numbers are checked from tables. The two
 * corner orders differ: hit codes run A top-left, B bottom-left, C bottom-right, D top-right,
 * while Corners() runs the other way round, so C is index 2 but D is index 1 and B is index 3.
 */
#include <pictureeditor/SelectionFrame.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A 200 x 100 frame at (100, 100), in the layer's order top-left, top-right, bottom-right, bottom-left.
SelectionFrame Frame()
{
    SelectionFrame frame;
    frame.SetCorners({POINT{100, 100}, POINT{300, 100}, POINT{300, 200}, POINT{100, 200}});
    return frame;
}

// A failed ASSERT leaves only this helper, not the test: the frame then stays undragged and the
// caller's own checks still run.
void Drag(SelectionFrame& frame, POINT from, POINT to, int expected_code)
{
    ASSERT_EQ(frame.HitTest(from), expected_code);
    frame.BeginDrag(from);
    frame.DragStep(to);
}

} // namespace

TEST(SelectionFrame, HitCodesInTheirOrderAndZones)
{
    struct Case {
        POINT point;
        int code;
    };
    // The points probe the zone limits. An offset of 4 from a corner still hits it, while (105,
    // 105), 5 inside, is a move. Outside, rotation still answers at 16 in both directions, but 17
    // to the left gives nothing. (200, 90) gives nothing either, as it lies above the middle of an
    // edge, far from a corner.
    const Case cases[] = {
        {{100, 100}, FrameHitCornerA}, {{104, 96}, FrameHitCornerA},  {{100, 150}, FrameHitEdgeAB},
        {{100, 200}, FrameHitCornerB}, {{200, 200}, FrameHitEdgeBC},  {{300, 200}, FrameHitCornerC},
        {{300, 150}, FrameHitEdgeCD},  {{300, 100}, FrameHitCornerD}, {{200, 100}, FrameHitEdgeDA},
        {{105, 105}, FrameHitMove},    {{150, 150}, FrameHitMove},    {{95, 94}, FrameHitRotateA},
        {{84, 84}, FrameHitRotateA},   {{90, 210}, FrameHitRotateB},  {{310, 210}, FrameHitRotateC},
        {{316, 84}, FrameHitRotateD},  {{83, 100}, FrameHitNothing},  {{200, 90}, FrameHitNothing},
        {{400, 400}, FrameHitNothing},
    };
    SelectionFrame frame = Frame();
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.point.x) + ", " + std::to_string(test.point.y));
        EXPECT_EQ(frame.HitTest(test.point), test.code);
    }
}

TEST(SelectionFrame, CursorSectors)
{
    struct Case {
        double degrees;
        int rotate;
        int resize;
    };
    // Sectors are 45 degrees wide, centred on multiples of 45, and include their upper limit: 22.5
    // still gives 109, 22.6 gives 110. Past 337.5 the first sector returns. Resize cursors repeat
    // after 180 degrees, so 0 and 180 both give 102.
    const Case cases[] = {{0, 109, 102},     {22.5, 109, 102},  {22.6, 110, 103},  {67.5, 110, 103},
                          {90, 111, 101},    {112.5, 111, 101}, {135, 112, 104},   {157.5, 112, 104},
                          {180, 113, 102},   {202.5, 113, 102}, {225, 114, 103},   {270, 115, 101},
                          {292.5, 115, 101}, {315, 116, 104},   {337.5, 116, 104}, {337.6, 109, 102}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.degrees);
        EXPECT_EQ(SelectionFrame::RotateCursor(test.degrees), test.rotate);
        EXPECT_EQ(SelectionFrame::ResizeCursor(test.degrees), test.resize);
    }
    // Angles grow clockwise on the screen, where y grows downward.
    const SelectionFrame::Point centre{0, 0};
    EXPECT_DOUBLE_EQ(SelectionFrame::AngleDegrees(centre, {10, 0}), 0);
    EXPECT_DOUBLE_EQ(SelectionFrame::AngleDegrees(centre, {0, 10}), 90);
    EXPECT_DOUBLE_EQ(SelectionFrame::AngleDegrees(centre, {0, -10}), 270);
    EXPECT_DOUBLE_EQ(SelectionFrame::AngleDegrees(centre, {0, 0}), 0);
    const SelectionFrame frame = Frame();
    EXPECT_EQ(frame.CursorFor(FrameHitMove, POINT{150, 150}), kCursorMove);
    EXPECT_EQ(frame.CursorFor(FrameHitNothing, POINT{150, 150}), 0);
    // The point is far from corner C; its angle about the centre (200, 150) decides. An offset of
    // (110, 10) is about 5 degrees, in the first sector.
    EXPECT_EQ(frame.CursorFor(FrameHitRotateC, POINT{310, 160}), 109) << "right of the centre";
}

TEST(SelectionFrame, DragSteps)
{
    // The right edge 30 pixels to the right: 30 wider, the same height.
    SelectionFrame edge = Frame();
    // The pointer also goes down by 20, which a side edge must ignore.
    Drag(edge, POINT{300, 150}, POINT{330, 170}, FrameHitEdgeCD);
    EXPECT_EQ(edge.Corners()[1].x, 330);
    EXPECT_EQ(edge.Corners()[2].x, 330);
    EXPECT_EQ(edge.Corners()[1].y, 100);
    EXPECT_EQ(edge.Corners()[2].y, 200);
    EXPECT_EQ(edge.Corners()[0].x, 100);

    // A corner keeps the 2 : 1 proportions, about the opposite corner.
    SelectionFrame corner = Frame();
    // The pointer moves by (40, 10). Width grows from 200 to 240, so height must become 120, which
    // puts the corner at y 220 and not at the pointer's 210.
    Drag(corner, POINT{300, 200}, POINT{340, 210}, FrameHitCornerC);
    EXPECT_EQ(corner.Corners()[0].x, 100);
    EXPECT_EQ(corner.Corners()[0].y, 100);
    EXPECT_EQ(corner.Corners()[2].x, 340);
    EXPECT_EQ(corner.Corners()[2].y, 220);

    // A move shifts every corner.
    SelectionFrame move = Frame();
    Drag(move, POINT{150, 150}, POINT{140, 175}, FrameHitMove);
    EXPECT_EQ(move.Corners()[0].x, 90);
    EXPECT_EQ(move.Corners()[0].y, 125);
    EXPECT_EQ(move.Corners()[2].x, 290);

    // Twelve steps of 30 degrees about the centre bring the corners back.
    SelectionFrame turn = Frame();
    ASSERT_EQ(turn.HitTest(POINT{312, 212}), FrameHitRotateC);
    const SelectionFrame::Point centre = turn.Centre();
    turn.BeginDrag(POINT{312, 212});
    // Farther out than the starting point, as only the angle should count. A large radius also
    // keeps the rounding to whole pixels small in degrees.
    const double radius = 500;
    const double start = std::atan2(212 - centre.y, 312 - centre.x);
    for (int step = 1; step <= 12; ++step) {
        const double angle = start + step * 3.14159265358979323846 / 6;
        turn.DragStep(POINT{LONG(std::lround(centre.x + radius * std::cos(angle))),
                            LONG(std::lround(centre.y + radius * std::sin(angle)))});
        // The corner's offset (-100, -50) turns to (50, -100), since a clockwise quarter turn with
        // y downward maps (x, y) to (-y, x).
        if (step == 3) {
            // A quarter turn clockwise: the top-left corner is now at the top right of the centre.
            EXPECT_NEAR(turn.Corners()[0].x, centre.x + 50, 2);
            EXPECT_NEAR(turn.Corners()[0].y, centre.y - 100, 2);
        }
    }
    // One pixel of tolerance after twelve steps: rounding must not add up from step to step.
    const SelectionFrame original = Frame();
    for (std::size_t index = 0; index < 4; ++index) {
        EXPECT_NEAR(turn.Corners()[index].x, original.Corners()[index].x, 1);
        EXPECT_NEAR(turn.Corners()[index].y, original.Corners()[index].y, 1);
    }
}
