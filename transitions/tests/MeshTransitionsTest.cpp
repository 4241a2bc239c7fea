// The mesh, cell and water transitions: exact frames, the cells' timing, and the random rows by their
// properties with a fixed seed.
#include "EffectTestSupport.h"

#include <transitions/EffectMeshes.h>
#include <transitions/MeshTransitions.h>

#include <string>

namespace {

// The grid's vertices after the last frame drawn.
std::vector<MeshVertex> GridVertices(size_t count)
{
    const LockedVertices<MeshVertex> vertices(EffectDevice().gridVertices.get(), count);
    return vertices ? std::vector<MeshVertex>(vertices.begin(), vertices.end()) : std::vector<MeshVertex>();
}

} // namespace

using MeshTransitions = EffectTest;

TEST_F(MeshTransitions, ShowThePicturesExactlyWhereNothingHasMovedYetOrAnyLonger)
{
    ExpectExactFrames(
        {
            {"3D Crunch", Transition3DCrunch, 0, 10, 1},
            // Every vertex at the centre: only the incoming background shows.
            {"3D Crunch", Transition3DCrunch, 10, 10, 2},
            {"3D Cell Fly Out", Transition3DCellFlyOut, 0, 10, 1},
            {"3D Cell Fly Out", Transition3DCellFlyOut, 10, 10, 2},
            {"3D Cell Fly In", Transition3DCellFlyIn, 10, 10, 2},
            {"3D Cell Rotate", Transition3DCellRotate, 0, 12, 1},
            {"3D Cell Rotate", Transition3DCellRotate, 12, 12, 2},
            {"3D Cell Rotate2", Transition3DCellRotate2, 0, 12, 1},
            // The back faces come round the right way.
            {"3D Cell Rotate2", Transition3DCellRotate2, 12, 12, 2},
            {"3D Swirl", Transition3DSwirl, 10, 10, 2},
        },
        720, 480);
}

TEST_F(MeshTransitions, CellRotateHasNoCellsBelowFourFrames)
{
    // T = 3 gives T / 4 = 0 cells: every frame is the incoming picture copied into the target.
    EffectRun run(640, 480);
    for (uint32_t frame = 0; frame <= 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(run.Frame(Transition3DCellRotate, frame, 3), 1);
        EXPECT_EQ(run.Differences(2), 0u);
        EXPECT_FALSE(EffectDevice().quadBuffer);
    }
}

TEST_F(MeshTransitions, CellRotateTurnsTenByTenCellsForTwentyFramesEach)
{
    // T = 40: n = 10 cells a side, each turning for d = 20 frames after frame row + column. A flat cell shows the
    // outgoing picture. A turned one is culled once its back faces the camera: for the cells left of the centre
    // that is as soon as it passes a quarter turn (reached after some 15.2 frames); a cell right of the centre,
    // seen from its left, stays in view longer. Only the middle half of each cell is looked at: a turning
    // neighbour may reach over the edges.
    constexpr int32_t kWidth = 720, kHeight = 480, kSide = 10;
    EffectRun run(kWidth, kHeight);
    const auto cell_is = [&](int32_t row, int32_t column, int picture) {
        const int32_t cw = kWidth / kSide, ch = kHeight / kSide;
        for (int32_t y = row * ch + ch / 4; y < row * ch + 3 * ch / 4; y += 3) {
            for (int32_t x = column * cw + cw / 4; x < column * cw + 3 * cw / 4; x += 3) {
                const uint32_t expected = picture == 1 ? OutgoingColor(x, y) : IncomingColor(x, y);
                if (run.Pixel(x, y) != expected)
                    return false;
            }
        }
        return true;
    };
    int flat = 0, gone = 0;
    for (uint32_t frame = 0; frame <= 40; ++frame) {
        run.Frame(Transition3DCellRotate, frame, 40);
        if (frame % 5 != 0)
            continue;
        SCOPED_TRACE("frame " + std::to_string(frame));
        for (int32_t row = 0; row < kSide; ++row) {
            for (int32_t column = 0; column < kSide; ++column) {
                SCOPED_TRACE("cell " + std::to_string(row) + "," + std::to_string(column));
                const uint32_t start = uint32_t(row + column);
                if (frame <= start) {
                    EXPECT_TRUE(cell_is(row, column, 1));
                    ++flat;
                } else if (frame > start + 16 && column < kSide / 2) {
                    EXPECT_TRUE(cell_is(row, column, 2));
                    ++gone;
                }
            }
        }
    }
    EXPECT_GT(flat, 100);
    EXPECT_GT(gone, 100);
}

TEST_F(MeshTransitions, StaticDissolveIsGreyNoiseEverywhereAtTheMiddle)
{
    EffectRun run(720, 480);
    run.Through(Transition3DStaticDisslove, 5, 10);
    size_t grey = 0;
    for (int32_t y = 0; y < 480; ++y) {
        for (int32_t x = 0; x < 720; ++x) {
            const uint32_t pixel = run.Pixel(x, y);
            const uint32_t b = pixel & 0xFF, g = (pixel >> 8) & 0xFF, r = (pixel >> 16) & 0xFF;
            grey += pixel >> 24 == 0xFF && b == g && g == r;
        }
    }
    EXPECT_EQ(grey, size_t(720) * 480);
}

TEST_F(MeshTransitions, OpaqueDrawsTakeTheirAlphaFromThePicture)
{
    // Frame 1 of 10 of "3D Static Disslove": the picture drawn opaque, then noise at k = 0.2 over it. Had the
    // picture kept the noise's vertex alpha, the render would be mostly transparent and the target's old
    // content would show through; the blended noise lets some 16 percent through, no more.
    EffectRun run(720, 480);
    run.Through(Transition3DStaticDisslove, 1, 10);
    uint32_t lowest_blue = 255;
    for (int32_t y = 0; y < 480; y += 3) {
        for (int32_t x = 0; x < 720; x += 3)
            lowest_blue = std::min(lowest_blue, run.Pixel(x, y) & 0xFF);
    }
    EXPECT_GT(lowest_blue, 0x90u);
}

TEST_F(MeshTransitions, ATotalOfOneDividesByOne)
{
    // T / 2 is 0: "3D Warp" and "3D Static Disslove" take 1 instead. Frame 1 is then the incoming picture.
    for (const FrameEffectFn effect : {Transition3DWarp, Transition3DStaticDisslove}) {
        EffectRun run(640, 480);
        EXPECT_EQ(run.Through(effect, 1, 1), 1);
        EXPECT_EQ(run.Differences(2), 0u);
    }
}

TEST_F(MeshTransitions, MeltsVerticesOnlyFall)
{
    EffectRun run(200, 150);
    std::vector<MeshVertex> before;
    for (uint32_t frame = 0; frame < 10; ++frame) {
        run.Frame(Transition3DMelt, frame, 10);
        const std::vector<MeshVertex> after = GridVertices(100 * 100);
        ASSERT_EQ(after.size(), 10000u);
        if (!before.empty()) {
            size_t fell = 0;
            for (size_t i = 0; i < after.size(); ++i) {
                ASSERT_LE(after[i].y, before[i].y) << i;
                ASSERT_EQ(after[i].x, before[i].x) << i;
                fell += after[i].y < before[i].y;
            }
            EXPECT_GT(fell, 9000u);
        }
        before = after;
    }
}

TEST_F(MeshTransitions, SpeedCrunchVerticesStopOnceAcrossTheCentreLines)
{
    EffectRun run(220, 110);
    std::vector<MeshVertex> start, before;
    for (uint32_t frame = 0; frame < 12; ++frame) {
        run.Frame(Transition3DSpeedCrunch, frame, 12);
        const std::vector<MeshVertex> after = GridVertices(11 * 11);
        ASSERT_EQ(after.size(), 121u);
        if (start.empty())
            start = before = GridVertices(121);
        for (size_t i = 0; i < after.size(); ++i) {
            SCOPED_TRACE("vertex " + std::to_string(i) + " frame " + std::to_string(frame));
            const int column = int(i % 11), row = int(i / 11);
            // Left of the centre column heading right, right of it heading left; the centre column stays.
            if (column == 5) {
                EXPECT_EQ(after[i].x, 0.0f);
            } else if (column < 5) {
                EXPECT_GE(after[i].x, before[i].x);
                if (before[i].x >= 0) {
                    EXPECT_EQ(after[i].x, before[i].x) << "moved after crossing";
                }
            } else {
                EXPECT_LE(after[i].x, before[i].x);
                if (before[i].x <= 0) {
                    EXPECT_EQ(after[i].x, before[i].x) << "moved after crossing";
                }
            }
            if (row == 5) {
                EXPECT_EQ(after[i].y, 0.0f);
            } else if (row < 5) {
                EXPECT_LE(after[i].y, before[i].y);
                if (before[i].y <= 0) {
                    EXPECT_EQ(after[i].y, before[i].y) << "moved after crossing";
                }
            } else {
                EXPECT_GE(after[i].y, before[i].y);
                if (before[i].y >= 0) {
                    EXPECT_EQ(after[i].y, before[i].y) << "moved after crossing";
                }
            }
        }
        before = after;
    }
}

TEST_F(MeshTransitions, GridsThatMoveAnewEveryFrameKeepTheirBuffers)
{
    // Holding the first frame's buffers keeps their memory taken, so a buffer made again cannot come back at the
    // same address.
    struct Case {
        const char* name;
        FrameEffectFn effect;
    };
    for (const Case& c : {Case{"3D Swirl", Transition3DSwirl}, Case{"3D Warp", Transition3DWarp}}) {
        SCOPED_TRACE(c.name);
        const FrameEffectFn effect = c.effect;
        EffectRun run(160, 120);
        run.Through(effect, 1, 6);
        const auto buffers = [] {
            const EffectDeviceState& state = EffectDevice();
            return std::vector<ComPtr<IUnknown>>{
                ComPtr<IUnknown>(state.gridVertices.get()), ComPtr<IUnknown>(state.quadBuffer.get()),
                ComPtr<IUnknown>(state.gridIndices.get()), ComPtr<IUnknown>(state.gridIndices2.get())};
        };
        const std::vector<ComPtr<IUnknown>> held = buffers();
        for (uint32_t frame = 2; frame <= 5; ++frame) {
            run.Frame(effect, frame, 6);
            const std::vector<ComPtr<IUnknown>> now = buffers();
            for (size_t i = 0; i < held.size(); ++i) {
                ASSERT_TRUE(held[i]) << "buffer " << i;
                EXPECT_EQ(now[i].get(), held[i].get()) << "buffer " << i << " at frame " << frame;
            }
        }
        ReleaseEffectDevice();
    }
}

TEST_F(MeshTransitions, RandomRowsGiveTheSameBytesForTheSameSeed)
{
    for (const FrameEffectFn effect : {Transition3DStaticDisslove, Transition3DSpeedCrunch, Transition3DWarp,
                                       Transition3DWarpDisslove, Transition3DMelt, Transition3DWater}) {
        std::vector<uint32_t> runs[2];
        for (std::vector<uint32_t>& frames : runs) {
            crt::srand(7);
            EffectRun run(160, 120);
            for (uint32_t frame = 0; frame <= 6; ++frame) {
                run.Frame(effect, frame, 6);
                const std::vector<uint32_t> target = run.Target();
                frames.insert(frames.end(), target.begin(), target.end());
            }
        }
        EXPECT_TRUE(runs[0] == runs[1]);
    }
}

TEST_F(MeshTransitions, GridsOfSmallTrianglesDrawTheSameBytesInVectorLanes)
{
    // The fine grids of "3D Warp" and "3D Melt" (cells of a few pixels, Melt's stretched tall as they fall) over
    // pictures that change from pixel to pixel, where a texel chosen otherwise would show: every frame the same
    // whether the small triangles are filled whole or by the span loops. At 1280 x 720 Warp's grids are large enough
    // to be filled from a copy of the texture made at each draw.
    struct Case {
        FrameEffectFn effect;
        int32_t width;
        int32_t height;
    };
    for (const Case c :
         {Case{Transition3DWarp, 400, 300}, Case{Transition3DMelt, 400, 300}, Case{Transition3DWarp, 1280, 720}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const FrameEffectFn effect = c.effect;
        std::vector<uint32_t> runs[2];
        for (const bool small : {false, true}) {
            d3d9_testing::SetSmallTriangleLanes(small);
            crt::srand(7);
            EffectRun run(c.width, c.height);
            for (int picture = 1; picture <= 2; ++picture) {
                CBitMapEx& bitmap = run.Bitmaps()[picture];
                for (int32_t y = 0; y < bitmap.Height(); ++y) {
                    auto* row = reinterpret_cast<uint32_t*>(bitmap.Bits() + size_t(y) * bitmap.Stride());
                    for (int32_t x = 0; x < bitmap.Width(); ++x) {
                        const uint32_t value = uint32_t(x * 0x9E3779B1u) ^ uint32_t((y + 977 * picture) * 0x85EBCA77u);
                        row[x] = 0xFF000000u | ((value ^ value >> 13) & 0x00FFFFFFu);
                    }
                }
            }
            std::vector<uint32_t>& frames = runs[small ? 1 : 0];
            for (uint32_t frame = 0; frame <= 8; ++frame) {
                run.Frame(effect, frame, 8);
                const std::vector<uint32_t> target = run.Target();
                frames.insert(frames.end(), target.begin(), target.end());
            }
            ReleaseEffectDevice();
        }
        d3d9_testing::SetSmallTriangleLanes(true);
        ASSERT_EQ(runs[0].size(), runs[1].size());
        size_t differences = 0;
        for (size_t i = 0; i < runs[0].size(); ++i)
            differences += runs[0][i] != runs[1][i];
        EXPECT_EQ(differences, 0u);
    }
}

TEST_F(MeshTransitions, WaterRipplesTheOutgoingPictureAndFades)
{
    EffectRun run(320, 240);
    run.Frame(Transition3DWater, 0, 8);
    // Twenty drops move much of the picture about; all of it still comes from the outgoing picture (blue byte
    // 0xF0 against the incoming 0x10), a little of the incoming one showing through the blend.
    size_t moved = 0;
    for (int32_t y = 0; y < 240; ++y) {
        for (int32_t x = 0; x < 320; ++x) {
            const uint32_t pixel = run.Pixel(x, y);
            ASSERT_GT(pixel & 0xFF, 0xC0u) << x << "," << y;
            moved += (pixel & 0xFF0000u) != (OutgoingColor(x, y) & 0xFF0000u);
        }
    }
    EXPECT_GT(moved, 1000u);
    for (uint32_t frame = 1; frame <= 8; ++frame)
        run.Frame(Transition3DWater, frame, 8);
    // At the end the water is all but transparent over the incoming picture.
    for (int32_t y = 0; y < 240; y += 7) {
        for (int32_t x = 0; x < 320; x += 7)
            EXPECT_LT(run.Pixel(x, y) & 0xFF, 0x20u) << x << "," << y;
    }
}
