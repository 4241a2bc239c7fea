// The box and slab transitions on blocky pictures: exact end frames, the slabs' edge faces and bars, and the
// enlarged first frame of "3D Cube Fly Out", against projections worked by hand.
#include "EffectTestSupport.h"

#include <transitions/BoxTransitions.h>

namespace {

constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kBlack = 0xFF000000u;

struct Point3 {
    double x, y, z;
};

// RotationX(a) then RotationY(a) then a push of `depth` along z, as the tumbling solids move.
Point3 Tumble(Point3 p, double angle, double depth)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const Point3 about_x = {p.x, p.y * c - p.z * s, p.y * s + p.z * c};
    return {about_x.x * c + about_x.z * s, about_x.y, -about_x.x * s + about_x.z * c + depth};
}

// Where a point shows with the camera pulled back by `pull_back`: the plane z = -pull_back fills the frame.
std::pair<double, double> Project(Point3 p, int32_t width, int32_t height, double pull_back)
{
    const double scale = ViewDistance(height * 0.5) / (p.z + ViewDistance(height * 0.5) + pull_back);
    return {width * 0.5 + p.x * scale, height * 0.5 - p.y * scale};
}

} // namespace

using BoxTransitions = EffectTest;

TEST_F(BoxTransitions, EndOnThePicturesExactly)
{
    ExpectExactFrames(
        {
            // Nothing is read back at the end: the incoming prefill.
            {"3D Cube Fly Out", Transition3DCubeFlyOut, 6, 6, 2},
            {"3D Plane Fly Out", Transition3DPlaneFlyOut, 6, 6, 2},
            // The front face fills the frame, after a whole turn or none.
            {"3D Cube Fly In", Transition3DCubeFlyIn, 6, 6, 2},
            {"3D Plane Fly In", Transition3DPlaneFlyIn, 6, 6, 2},
            {"3D Plane Fly3", Transition3DPlaneFly3, 6, 6, 2},
            {"3D Plane Fly3", Transition3DPlaneFly3, 0, 6, 1},
            {"3D Cube And Door", Transition3DCubeAndDoor, 6, 6, 2},
            // The closed door fills the frame in front of the box.
            {"3D Cube And Door", Transition3DCubeAndDoor, 0, 6, 1},
            // Drawn over with the incoming picture after the last read-back.
            {"3D Cube Fly3", Transition3DCubeFly3, 6, 6, 2},
            // The back face upright and unmirrored after the half turn.
            {"3D Rotate 3", Transition3DRotate3, 0, 6, 1},
            {"3D Rotate 3", Transition3DRotate3, 6, 6, 2},
            {"3D Rotate 4", Transition3DRotate4, 0, 6, 1},
            {"3D Rotate 4", Transition3DRotate4, 6, 6, 2},
        },
        720, 480);
}

TEST_F(BoxTransitions, SlabsShowABlueBarAtTheMiddleOfTheirHalfTurn)
{
    // The edge face stands in the plane z = 0, d = W / 20 behind the picture plane: W / 10 wide there, and
    // D / (D + d) of that on screen (D the camera's distance from the picture plane).
    constexpr int32_t kWidth = 720, kHeight = 480;
    const double d = kWidth / 20.0;
    const double scale = ViewDistance(kHeight * 0.5) / (ViewDistance(kHeight * 0.5) + d);
    const double half_bar = d * scale;
    for (const bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "3D Rotate 3" : "3D Rotate 4");
        EffectRun run(kWidth, kHeight);
        run.Through(vertical ? Transition3DRotate3 : Transition3DRotate4, 1, 2);
        const double across = (vertical ? kWidth : kHeight) * 0.5;
        const double along = (vertical ? kHeight : kWidth) * 0.5 * scale;
        const auto pixel = [&](double a, double b) { return vertical ? run.Pixel(a, b) : run.Pixel(b, a); };
        const double length = vertical ? kHeight : kWidth;
        for (double b = length * 0.5 - along + 2; b < length * 0.5 + along - 2; b += 7) {
            EXPECT_EQ(pixel(across - half_bar + 1.5, b), kBlue) << b;
            EXPECT_EQ(pixel(across + half_bar - 1.5, b), kBlue) << b;
            EXPECT_EQ(pixel(across - half_bar - 1.5, b), kUntouched) << b;
            EXPECT_EQ(pixel(across + half_bar + 1.5, b), kUntouched) << b;
        }
        EXPECT_EQ(pixel(across, length * 0.5 - along - 2), kUntouched);
    }
    EXPECT_NEAR(2 * half_bar, 67.8, 0.1);
}

TEST_F(BoxTransitions, CubeFlyOutStartsEnlarged)
{
    // The box's front face stands w deep but the camera is pulled back by h only: at 720 x 576 the outgoing
    // picture shows D / (D + h - w) = 1.1155 times enlarged, its edges cut off by the frame.
    constexpr int32_t kWidth = 720, kHeight = 576;
    EffectRun run(kWidth, kHeight);
    run.Frame(Transition3DCubeFlyOut, 0, 10);
    const double w = kWidth * 0.5, h = kHeight * 0.5;
    const double scale = ViewDistance(h) / (ViewDistance(h) + h - w);
    EXPECT_NEAR(scale, 1.1155, 1e-4);
    const int checked = ExpectCellCentres(run, [&](double tx, double ty) {
        return std::pair{w + (tx - w) * scale, h + (ty - h) * scale};
    });
    EXPECT_GT(checked, 1000);
    // The frame's corner shows a part of the picture further in: texel w + (0.5 - w) / scale - 0.5, 37.2 across.
    const double corner_x = w + (0.5 - w) / scale - 0.5, corner_y = h + (0.5 - h) / scale - 0.5;
    EXPECT_EQ(run.Pixel(0, 0), OutgoingColor(int32_t(corner_x), int32_t(corner_y)));
}

TEST_F(BoxTransitions, PlaneFlyEdgeFacesTurningToTheCameraAreBlackOutAndInAndBlueIn3)
{
    constexpr int32_t kWidth = 720, kHeight = 480;
    const double w = kWidth * 0.5, h = kHeight * 0.5, d = w / 10;
    const double pi = 3.1415927410125732;
    struct Case {
        const char* name;
        FrameEffectFn effect;
        uint32_t frame, total;
        double angle, depth;
        uint32_t edge;
    };
    // Frames where the slab has tipped 22.5 degrees: enough for the camera, which looks down on the bottom face
    // and from the left on the right one, to see both from outside.
    const Case cases[] = {
        {"3D Plane Fly Out", Transition3DPlaneFlyOut, 2, 8, pi * 2 / 16, w * 10 * 2 / 8, kBlack},
        {"3D Plane Fly In", Transition3DPlaneFlyIn, 6, 8, pi * 2 / 16, w * 8 * 2 / 8, kBlack},
        {"3D Plane Fly3", Transition3DPlaneFly3, 1, 8, pi * 1 / 8, w * 8 * 1 / 4, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectRun run(kWidth, kHeight);
        run.Through(c.effect, c.frame, c.total);
        for (const Point3 centre : {Point3{0, -h, 0}, Point3{w, 0, 0}}) {
            const auto [sx, sy] = Project(Tumble(centre, c.angle, c.depth), kWidth, kHeight, d);
            EXPECT_EQ(run.Pixel(sx, sy), c.edge) << "face centre at " << sx << "," << sy;
        }
    }
}

TEST_F(BoxTransitions, SolidsSwitchPicturesAtTheMiddle)
{
    struct Case {
        const char* name;
        FrameEffectFn effect;
        uint32_t frame;
        bool incoming;
    };
    // Ten frames: the first half (f < 5) shows the outgoing picture on the faces, the rest the incoming one.
    const Case cases[] = {
        {"3D Cube Fly3", Transition3DCubeFly3, 4, false},
        {"3D Cube Fly3", Transition3DCubeFly3, 5, true},
        {"3D Plane Fly3", Transition3DPlaneFly3, 1, false},
        {"3D Plane Fly3", Transition3DPlaneFly3, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " frame " + std::to_string(c.frame));
        EffectRun run(720, 480);
        run.Through(c.effect, c.frame, 10);
        const uint32_t centre = run.Pixel(360, 240);
        EXPECT_TRUE(c.incoming ? IsIncomingColor(centre) : IsOutgoingColor(centre)) << std::hex << centre;
        ReleaseEffectDevice();
    }
}

TEST_F(BoxTransitions, CubeAndDoorOpensOnTheTumblingBox)
{
    EffectRun run(720, 480);
    // t = 0.5: the leaves at 60 degrees still cover the frame's sides.
    run.Through(Transition3DCubeAndDoor, 5, 10);
    EXPECT_TRUE(IsOutgoingColor(run.Pixel(3, 240)));
    EXPECT_TRUE(IsOutgoingColor(run.Pixel(716, 240)));
    EXPECT_TRUE(IsIncomingColor(run.Pixel(360, 240)));
    // t = 0.8: the leaves have turned 96 degrees, but culling goes by the winding on screen, and the camera, w to
    // the side of each hinge and D + w in front, sees a leaf's front until it passes 90 + atan(w / D) degrees,
    // 121.9 at 720 x 480. So the leaves are drawn still, narrowed to the frame's sides, the box between them and
    // the clear colour around it.
    for (uint32_t frame = 6; frame <= 8; ++frame)
        run.Frame(Transition3DCubeAndDoor, frame, 10);
    EXPECT_TRUE(IsOutgoingColor(run.Pixel(3, 240)));
    EXPECT_TRUE(IsOutgoingColor(run.Pixel(716, 240)));
    EXPECT_TRUE(IsIncomingColor(run.Pixel(360, 240)));
    EXPECT_EQ(run.Pixel(360, 5), kUntouched);
}
