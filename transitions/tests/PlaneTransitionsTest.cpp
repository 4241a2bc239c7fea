// The plane transitions on blocky pictures: exact frames where the geometry is the identity, frames that render
// nothing, and cell centres of turned pictures against projections worked by hand.
#include "EffectTestSupport.h"

#include <transitions/PlaneTransitions.h>

using PlaneTransitions = EffectTest;

TEST_F(PlaneTransitions, ShowThePicturesExactlyWhereTheGeometryIsTheIdentity)
{
    const std::vector<ExactFrame> cases = {
        {"3D Rotate", Transition3DRotate, 0, 10, 1},
        {"3D Rotate, unmirrored", Transition3DRotate, 10, 10, 2},
        {"3D Rotate Horizontal", Transition3DRotateHorizontal, 0, 10, 1},
        {"3D Rotate Horizontal, upright", Transition3DRotateHorizontal, 10, 10, 2},
        {"3D Rotate 5", Transition3DRotate5, 0, 8, 1},
        {"3D Rotate 5", Transition3DRotate5, 8, 8, 2},
        {"3D Cube", Transition3DCube, 0, 4, 1},
        {"3D Cube", Transition3DCube, 4, 4, 2},
        {"3D Cube2", Transition3DCube2, 0, 7, 1},
        {"3D Cube2", Transition3DCube2, 7, 7, 2},
        {"3D Fly", Transition3DFly, 0, 5, 1},
        {"3D Fly", Transition3DFly, 5, 5, 2},
        {"3D Rotate In", Transition3DRotateIn, 9, 9, 2},
        {"3D Fly In", Transition3DFlyIn, 6, 6, 2},
        {"3D Open Door", Transition3DOpenDoor, 0, 6, 1},
        {"3D Open Two Door", Transition3DOpenTwoDoor, 0, 6, 1},
    };
    ExpectExactFrames(cases, 720, 480);
    ExpectExactFrames(cases, 101, 77);
    // The largest frame drawn without scaling.
    ExpectExactFrames({cases[0], cases[1], cases[7]}, 1024, 768);
}

TEST_F(PlaneTransitions, ShowThePicturesExactlyThroughPowerOfTwoTextures)
{
    d3d9_testing::SetTextureCaps(d3d9_testing::TextureCaps::SquarePowerOfTwo);
    ExpectExactFrames({{"3D Rotate", Transition3DRotate, 0, 2, 1},
                       {"3D Rotate", Transition3DRotate, 2, 2, 2},
                       {"3D Cube", Transition3DCube, 3, 3, 2}},
                      720, 576);
}

TEST_F(PlaneTransitions, RenderNothingWhereThePicturesAreEdgeOnOrBeyondTheFarPlane)
{
    ExpectExactFrames(
        {
            // Edge-on at the middle: the render is all clear colour, and the target keeps what it had.
            {"3D Rotate at t = 0.5", Transition3DRotate, 5, 10, -1},
            {"3D Rotate Horizontal at t = 0.5", Transition3DRotateHorizontal, 2, 4, -1},
            // Both halves at 120 degrees face away and are culled.
            {"3D Rotate 5 frame 4 of 8", Transition3DRotate5, 4, 8, -1},
            // Lying flat 25 h beyond the picture plane: past the far plane. The prefill stays.
            {"3D Fly In frame 0 of 50", Transition3DFlyIn, 0, 50, 1},
        },
        720, 480);
}

TEST_F(PlaneTransitions, Rotate5FoldsTheOutgoingHalvesThenUnfoldsTheIncoming)
{
    EffectRun run(720, 480);
    for (uint32_t frame = 0; frame <= 8; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        run.Frame(Transition3DRotate5, frame, 8);
        // Beside the centre line both halves stay in view at 30 and 60 degrees.
        const uint32_t left = run.Pixel(355, 240);
        const uint32_t right = run.Pixel(365, 240);
        if (frame == 3 || frame == 4 || frame == 5) {
            EXPECT_EQ(left, kUntouched);
        } else if (frame < 4) {
            EXPECT_TRUE(IsOutgoingColor(left) && IsOutgoingColor(right));
        } else {
            EXPECT_TRUE(IsIncomingColor(left) && IsIncomingColor(right));
        }
    }
}

TEST_F(PlaneTransitions, RotateShowsTheCardTurnedBySixtyDegrees)
{
    // Frame 1 of 3: a = 3.1415926 / 3. A point (x, y) of the card turns to x' = x cos a, z' = -x sin a and shows
    // at W / 2 + x' d / (d + z'), H / 2 - y d / (d + z'), d the eye's distance from the plane z = 0.
    constexpr int32_t kWidth = 720, kHeight = 480;
    EffectRun run(kWidth, kHeight);
    run.Through(Transition3DRotate, 1, 3);
    const double angle = 3.1415926 / 3;
    const double w = kWidth * 0.5, h = kHeight * 0.5;
    const double d = ViewDistance(h);
    const int checked = ExpectCellCentres(run, [&](double tx, double ty) {
        const double x = tx - w, y = h - ty;
        const double turned_x = x * std::cos(angle), turned_z = -x * std::sin(angle);
        const double scale = d / (d + turned_z);
        return std::pair{w + turned_x * scale, h - y * scale};
    });
    EXPECT_GT(checked, 1000);
    // Beyond the card's near edge the target keeps what it had.
    EXPECT_EQ(run.Pixel(5, 240), kUntouched);
}

TEST_F(PlaneTransitions, OpenDoorShowsItsMirroredBackOnlyOnWideFrames)
{
    struct Case {
        const char* name;
        FrameEffectFn effect;
        int32_t width;
        bool back_in_view;
    };
    const Case cases[] = {
        {"3D Open Door, 720 x 480", Transition3DOpenDoor, 720, true},
        {"3D Open Door, 4:3", Transition3DOpenDoor, 640, false},
        {"3D Open Two Door, 720 x 480", Transition3DOpenTwoDoor, 720, true},
        {"3D Open Two Door, 4:3", Transition3DOpenTwoDoor, 640, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectRun run(c.width, 480);
        run.Through(c.effect, 6, 6);
        if (!c.back_in_view) {
            EXPECT_EQ(run.Differences(2), 0u);
            continue;
        }
        // At 120 degrees the door's back lies along the left edge, some 13 pixels wide at mid-height.
        for (int32_t y = 200; y < 280; y += 10) {
            EXPECT_TRUE(IsOutgoingColor(run.Pixel(2, y))) << y;
            EXPECT_TRUE(IsIncomingColor(run.Pixel(30, y))) << y;
        }
        if (c.effect == Transition3DOpenTwoDoor) {
            EXPECT_TRUE(IsOutgoingColor(run.Pixel(c.width - 3, 240)));
        }
    }
}

TEST_F(PlaneTransitions, RotateInTurnsTheIncomingCardTowardsTheCamera)
{
    // Halfway (b = 45 degrees) the card's left edge stands at x = -w cos b in the plane z = 0 and its right edge
    // at x = w cos b, 2 w sin b behind it: on screen from about 105 to 495 over the outgoing picture.
    EffectRun run(720, 480);
    run.Through(Transition3DRotateIn, 2, 4);
    EXPECT_TRUE(IsOutgoingColor(run.Pixel(95, 240)));
    EXPECT_TRUE(IsIncomingColor(run.Pixel(115, 240)));
    EXPECT_TRUE(IsIncomingColor(run.Pixel(480, 240)));
    EXPECT_TRUE(IsOutgoingColor(run.Pixel(510, 240)));
}
