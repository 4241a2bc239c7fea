// The shared Direct3D pieces of the transitions: device, scene, read-back, mesh builders, the frame skeleton's
// failure paths, the per-thread state and the water routines.
#include "EffectTestSupport.h"

#include <transitions/BoxTransitions.h>
#include <transitions/EffectMeshes.h>
#include <transitions/MeshTransitions.h>
#include <transitions/PlaneTransitions.h>
#include <transitions/Water.h>

#include <outside/kxlog/KxLog.h>
#include <outside/quorrel/Quorrel.h>

#include <algorithm>
#include <array>
#include <barrier>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

// The lines the log receives while this object lives.
class CapturedLog {
public:
    CapturedLog()
    {
        // The sink captures this object's address, which is why copying is deleted. Each line is
        // copied into a string, since a string_view does not own its characters. The sink is
        // installed in the constructor's body, when m_lines already exists.
        m_previous = SetKxLogSink([this](std::string_view line) { m_lines.emplace_back(line); });
    }
    // The body runs before the members are destroyed, so no line can reach m_lines once it is
    // gone. Captures that overlap have to end in reverse order, or an older sink comes back too
    // early.
    ~CapturedLog() { SetKxLogSink(m_previous); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // Compares whole lines, so a line that merely contains the text does not count.
    size_t CountOf(const std::string& line) const { return size_t(std::count(m_lines.begin(), m_lines.end(), line)); }

private:
    KxLogSink m_previous;
    std::vector<std::string> m_lines;
};

} // namespace

using EffectDeviceTest = EffectTest;

TEST_F(EffectDeviceTest, BackBufferKeepsTheFrameUpTo1024By768)
{
    struct Case {
        int32_t width, height;
        int32_t expected_width, expected_height;
    };
    // Both sides shrink by one factor, the smaller of 1024 / width and 768 / height, and are cut
    // down to whole pixels: 1000 x 800 takes 0.96 and gives 960 x 768, 1025 x 100 gives 99.9 and
    // so 99. A side that would become 0 is held at 1, as for 2049 x 2. Frames that already fit are
    // not enlarged.
    const Case cases[] = {
        {1920, 1080, 1024, 576}, {640, 480, 640, 480},    {1000, 800, 960, 768}, {1024, 768, 1024, 768},
        {720, 576, 720, 576},    {2560, 1440, 1024, 576}, {1025, 100, 1024, 99}, {1, 1, 1, 1},
        {2049, 2, 1024, 1},      {2, 2049, 1, 768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const BackBufferSize size = EffectBackBufferSize(c.width, c.height);
        EXPECT_EQ(size.width, c.expected_width);
        EXPECT_EQ(size.height, c.expected_height);
    }
}

TEST_F(EffectDeviceTest, TexturesTakeTheFrameSizeOrASquarePowerOfTwo)
{
    struct Case {
        const char* name;
        d3d9_testing::TextureCaps caps;
        UINT side_width, side_height;
        float u_scale, v_scale;
    };
    // The square case takes one side for both directions, the first power of two that holds 720.
    // The scales are the part of it the picture covers: 720 / 1024 = 0.703125 and 576 / 1024 =
    // 0.5625. Both are exact in a float, so the checks below can ask for equality.
    const Case cases[] = {
        {"any size", d3d9_testing::TextureCaps::NonPowerOfTwo, 720, 576, 1.0f, 1.0f},
        {"power of two", d3d9_testing::TextureCaps::SquarePowerOfTwo, 1024, 1024, 0.703125f, 0.5625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d3d9_testing::SetTextureCaps(c.caps);
        EffectRun run(720, 576);
        ASSERT_EQ(CreateEffectDevice(720, 576), 1);
        ASSERT_EQ(SetupEffectScene(run.Bitmaps()[1], run.Bitmaps()[2]), 1);
        const EffectDeviceState& state = EffectDevice();
        D3DSURFACE_DESC description = {};
        ASSERT_EQ(state.incomingTexture->GetLevelDesc(0, &description), D3D_OK);
        EXPECT_EQ(description.Width, c.side_width);
        EXPECT_EQ(description.Height, c.side_height);
        EXPECT_EQ(state.uScale, c.u_scale);
        EXPECT_EQ(state.vScale, c.v_scale);
        // The picture's pixels, unchanged, from the texture's top-left.
        D3DLOCKED_RECT locked = {};
        ASSERT_EQ(state.incomingTexture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Row 575 is reached through Pitch, not 720 * 4 bytes, because the rows of the 1024-wide
        // texture are longer than the picture's. Its pixel 719 is the picture's last, so a copy
        // that stops short or steps by the wrong row length shows up here.
        const auto* last_row =
            reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(locked.pBits) + 575 * locked.Pitch);
        EXPECT_EQ(last_row[719], IncomingColor(719, 575));
        state.incomingTexture->UnlockRect(0);
        // The next case needs a device and textures made under its own caps, not the ones left
        // from this case.
        ReleaseEffectDevice();
    }
}

TEST_F(EffectDeviceTest, AFullFrameQuadReadsBackThePictureExactly)
{
    for (const auto caps : {d3d9_testing::TextureCaps::NonPowerOfTwo, d3d9_testing::TextureCaps::SquarePowerOfTwo}) {
        SCOPED_TRACE(caps == d3d9_testing::TextureCaps::NonPowerOfTwo ? "any size" : "power of two");
        d3d9_testing::SetTextureCaps(caps);
        EffectRun run(720, 480);
        run.Frame(
            [](const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total) {
                EffectSteps steps;
                // The quad takes half sizes: 360 and 240 are half of the 720 x 480 frame, so its
                // corners fall on the frame's corners and each texel should land on one pixel.
                steps.build = [&](EffectDeviceState&) { BuildBackgroundQuad(360, 240, 1, 1); };
                steps.draw = [](IDirect3DDevice9& device, EffectDeviceState& state) {
                    UsePictureStage(device);
                    DrawMeshTriangles(device, state.quadBuffer.get(), state.outgoingTexture.get(), 0, 2);
                };
                return RunEffectFrame(nullptr, bitmaps, frame, total, steps);
            },
            0, 1);
        EXPECT_EQ(run.Differences(1), 0u);
    }
}

TEST_F(EffectDeviceTest, GridOf26By26Has676VerticesAnd3750Indices)
{
    EffectRun run(640, 480);
    ASSERT_EQ(CreateEffectDevice(640, 480), 1);
    ASSERT_EQ(SetupEffectScene(run.Bitmaps()[1], run.Bitmaps()[2]), 1);
    EffectDeviceState& state = EffectDevice();
    ASSERT_EQ(BuildGridMesh(26, 26, 320, 240, state.gridVertices, state.gridIndices), D3D_OK);
    {
        // Vertices lie row by row, 26 to a row: 25 ends the first row, 650 = 25 * 26 starts the
        // last, and 27 is the second vertex of the second row. There are 25 cells across 640
        // units, hence the step of 25.6. The block ends this lock's life before the buffers are
        // locked again.
        const LockedVertices<MeshVertex> vertices(state.gridVertices.get(), 676);
        ASSERT_TRUE(vertices);
        const MeshVertex& top_left = vertices[0];
        const MeshVertex& top_right = vertices[25];
        const MeshVertex& bottom_left = vertices[650];
        EXPECT_EQ(top_left.x, -320.0f);
        EXPECT_EQ(top_left.y, 240.0f);
        EXPECT_EQ(top_right.x, 320.0f);
        EXPECT_EQ(top_right.u, 1.0f);
        EXPECT_EQ(bottom_left.y, -240.0f);
        EXPECT_EQ(bottom_left.v, 1.0f);
        EXPECT_EQ(vertices[27].x, -320.0f + 25.6f);
        EXPECT_EQ(top_left.diffuse, 0xFF000000u);
    }
    // One vertex more than the grid has must be refused. Together with the lock of 676 above, this
    // pins the buffer's exact length.
    EXPECT_FALSE((LockedVertices<MeshVertex>(state.gridVertices.get(), 677)));
    uint16_t* indices = nullptr;
    ASSERT_EQ(state.gridIndices->Lock(0, 0, reinterpret_cast<void**>(&indices), 0), D3D_OK);
    // Cells column by column: (0, 0), then (0, 1) below it; each top-left, top-right, bottom-right, then
    // top-left, bottom-right, bottom-left.
    const uint16_t first[12] = {0, 1, 27, 0, 27, 26, 26, 27, 53, 26, 53, 52};
    EXPECT_TRUE(std::equal(first, first + 12, indices));
    // Room for 676 * 6 indices; the 625 cells write the first 3750.
    EXPECT_EQ(indices[3749], 674u);
    // The last cell, number 624, starts at index 624 * 6 = 3744. Its top-left vertex is 24 * 26 +
    // 24 = 648, and its bottom-left, the final index, is one row further at 674.
    EXPECT_EQ(indices[3744], 648u);
    // The 306 indices behind the last cell must read zero, so a draw that ran into them would get
    // triangles with all corners on vertex 0, which cover nothing.
    for (size_t i = 3750; i < 676 * 6; ++i)
        ASSERT_EQ(indices[i], 0u) << i;
    state.gridIndices->Unlock();
    // The buffer holds 676 * 6 indices of 2 bytes, which is 676 * 12 bytes. Asking for one index
    // more has to fail, so the room is exactly that and no larger.
    EXPECT_NE(state.gridIndices->Lock(0, 676 * 12 + 2, reinterpret_cast<void**>(&indices), 0), D3D_OK);
}

TEST_F(EffectDeviceTest, MeshesTooSmallOrTooLargeAreNotMade)
{
    EffectRun run(64, 48);
    ASSERT_EQ(CreateEffectDevice(64, 48), 1);
    ASSERT_EQ(SetupEffectScene(run.Bitmaps()[1], run.Bitmaps()[2]), 1);
    EffectDeviceState& state = EffectDevice();
    struct Case {
        int32_t columns, rows;
        bool made;
    };
    // A grid needs two vertices each way to have a cell at all. At the upper end 256 x 256 makes
    // 65536 vertices, whose highest index 65535 still fits 16 bits, while 257 x 256 makes 65792
    // and does not.
    const Case grids[] = {{1, 5, false}, {5, 1, false},    {0, 0, false},
                          {2, 2, true},  {256, 256, true}, {257, 256, false}};
    for (const Case& c : grids) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
        // A good grid is put in place before each case, so the checks below show that a refused
        // build also drops the buffers it was handed. Without this, empty buffers could simply
        // mean that none had been made yet.
        ASSERT_EQ(BuildGridMesh(4, 4, 32, 24, state.gridVertices, state.gridIndices), D3D_OK);
        EXPECT_EQ(SUCCEEDED(BuildGridMesh(c.columns, c.rows, 32, 24, state.gridVertices, state.gridIndices)), c.made);
        EXPECT_EQ(bool(state.gridVertices), c.made);
        EXPECT_EQ(bool(state.gridIndices), c.made);
    }
    // Fills quadBuffer first, for the same reason: the refused build that follows must leave it
    // empty, not holding the mesh from before.
    ASSERT_EQ(BuildCellMesh(32, 24, 3, 3), D3D_OK);
    EXPECT_EQ(BuildCellMesh(32, 24, 0, 0), E_INVALIDARG);
    EXPECT_FALSE(state.quadBuffer);
    EXPECT_EQ(BuildCellMesh2(32, 24, 0, 3), E_INVALIDARG);
    EXPECT_FALSE(state.quadBuffer);
}

TEST_F(EffectDeviceTest, GridsBeyondSixteenBitIndicesAreMadeCoarser)
{
    struct Case {
        int32_t columns, rows;
        int32_t expected_columns, expected_rows;
    };
    // "3D Warp" takes W / 6 by H / 6: 106 x 80 at 640 x 480, 426 x 240 at 2560 x 1440.
    const Case cases[] = {
        {106, 80, 106, 80}, {256, 256, 256, 256}, {426, 240, 341, 192}, {2000, 40, 1810, 36}, {0, 0, 0, 0}};
    // Both sides shrink by the root of 65536 / (columns * rows) and are cut down to whole numbers.
    // For 426 x 240 that is the root of 65536 / 102240, about 0.8006, giving 341.07 and 192.15, so
    // 341 x 192. Grids at or under the limit, and the empty one, come back as they were.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
        const GridSize grid = FitGridToIndexRange(c.columns, c.rows);
        EXPECT_EQ(grid.columns, c.expected_columns);
        EXPECT_EQ(grid.rows, c.expected_rows);
        EXPECT_LE(int64_t(grid.columns) * grid.rows, 65536);
    }
}

TEST_F(EffectDeviceTest, WarpGridsAre106By80At640By480)
{
    EffectRun run(640, 480);
    ASSERT_EQ(run.Frame(Transition3DWarp, 0, 10), 1);
    const EffectDeviceState& state = EffectDevice();
    // 640 / 6 is cut down to 106 and 480 / 6 is 80. The pair of locks, one that fits and one a
    // vertex longer, fixes the count at 8480. The second grid lives in quadBuffer and must hold as
    // many.
    EXPECT_TRUE((LockedVertices<MeshVertex>(state.gridVertices.get(), 106 * 80)));
    EXPECT_FALSE((LockedVertices<MeshVertex>(state.gridVertices.get(), 106 * 80 + 1)));
    EXPECT_TRUE((LockedVertices<MeshVertex>(state.quadBuffer.get(), 106 * 80)));
}

TEST_F(EffectDeviceTest, ASecondTransitionReleasesWhatTheFirstLeft)
{
    const int baseline = d3d9_testing::LiveObjectCount();
    {
        EffectRun run(64, 48);
        run.Frame(Transition3DCrunch, 0, 5);
    }
    // Counted after the run is destroyed: the device belongs to the thread's state, not to
    // EffectRun, and stays until it is released. This is what the crunch alone holds after frame
    // 0, the measure for the count taken below.
    const int crunch_alone = d3d9_testing::LiveObjectCount();
    ReleaseEffectDevice();
    ASSERT_EQ(d3d9_testing::LiveObjectCount(), baseline);

    EffectRun run(64, 48);
    // Abandoned after three of its ten frames.
    run.Through(Transition3DSwirl, 2, 10);
    EXPECT_GT(d3d9_testing::LiveObjectCount(), baseline);
    // Frame 0 of another transition takes over. An equal count means that nothing of the swirl is
    // left beside the crunch's own objects.
    run.Frame(Transition3DCrunch, 0, 5);
    EXPECT_EQ(d3d9_testing::LiveObjectCount(), crunch_alone);
    // A later frame of the abandoned one finds no device of its own and draws nothing.
    EXPECT_EQ(run.Frame(Transition3DSwirl, 3, 10), 0);
    EXPECT_EQ(run.Differences(-1), 0u);
    // Plays the crunch to its last frame, 5 of 5, where a transition lets go of its device. The
    // count can return to the baseline only if the swirl's stray frame has left nothing behind
    // either.
    for (uint32_t frame = 1; frame <= 5; ++frame)
        run.Frame(Transition3DCrunch, frame, 5);
    EXPECT_EQ(d3d9_testing::LiveObjectCount(), baseline);
}

TEST_F(EffectDeviceTest, APreparedDeviceServesTheNextTransitionsOfItsSizeAsANewOneWould)
{
    // Transitions that leave the device in different states (culled boxes, blended grids, a noise texture, the
    // water's texture), played with a device of their own each and then with one prepared ahead and kept.
    const FrameEffectFn effects[] = {Transition3DCube,     Transition3DSwirl, Transition3DStaticDisslove,
                                     Transition3DOpenDoor, Transition3DWater, Transition3DWarp};
    constexpr uint32_t kTotal = 4;
    const int baseline = d3d9_testing::LiveObjectCount();
    // Plays the effects one after another on one EffectRun and keeps a copy of the target after
    // each frame. The two calls differ only in whether a device is prepared before each effect, so
    // any difference in the pictures comes from state carried over on the kept device.
    const auto play = [&](bool prepared) {
        std::vector<std::vector<uint32_t>> frames;
        EffectRun run(64, 48);
        // Some effects draw random numbers. Both plays start from the same seed and run the same
        // effects in the same order, so they see the same sequence and their frames can be
        // compared pixel for pixel.
        crt::srand(7);
        IDirect3DDevice9* first_device = nullptr;
        for (const FrameEffectFn effect : effects) {
            if (prepared) {
                // Asked for again before each effect. With the size unchanged, this must hand back
                // the device that is already there, which the pointer remembered from the first
                // round checks.
                EXPECT_EQ(PrepareEffectDevice(64, 48), 1);
                first_device = first_device ? first_device : EffectDevice().device.get();
                EXPECT_EQ(EffectDevice().device.get(), first_device) << "the device was made anew";
            }
            for (uint32_t frame = 0; frame <= kTotal; ++frame) {
                run.Frame(effect, frame, kTotal);
                frames.push_back(run.Target());
            }
            // Without preparation the last frame releases the device; with it, the device must
            // outlast the last frame to serve the next effect.
            EXPECT_EQ(EffectDevice().device.get() != nullptr, prepared) << "after the last frame";
        }
        return frames;
    };
    const std::vector<std::vector<uint32_t>> alone = play(false);
    // The water's texture stays for the next water frame 0 whether the device is kept or not.
    EffectDevice().effectTexture.reset();
    // With the texture dropped as well, the second play starts from the same empty state as the
    // first, so its water frames cannot profit from what the first one left.
    EXPECT_EQ(d3d9_testing::LiveObjectCount(), baseline);
    const std::vector<std::vector<uint32_t>> kept = play(true);
    ASSERT_EQ(kept.size(), alone.size());
    // Each effect adds kTotal + 1 = 5 frames, so the message works the place out from the index: i
    // = 13 is frame 13 % 5 = 3 of effect 13 / 5 = 2. The sizes were asserted equal first, as the
    // loop indexes both lists.
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_TRUE(kept[i] == alone[i]) << "frame " << i % (kTotal + 1) << " of effect " << i / (kTotal + 1);

    // Another size replaces the kept device; the release leaves nothing.
    EXPECT_EQ(PrepareEffectDevice(80, 60), 1);
    // The back buffer's size tells whether the device really was replaced; 80 x 60 is under the
    // limit, so it is not scaled down.
    ComPtr<IDirect3DSurface9> back_buffer;
    ASSERT_EQ(EffectDevice().device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back_buffer.put()), D3D_OK);
    D3DSURFACE_DESC description = {};
    back_buffer->GetDesc(&description);
    EXPECT_EQ(description.Width, 80u);
    // This reference would keep the surface alive past the device's release and spoil the count at
    // the end.
    back_buffer.reset();
    ReleaseEffectDevice();
    EffectDevice().effectTexture.reset();
    EXPECT_EQ(d3d9_testing::LiveObjectCount(), baseline);
}

TEST_F(EffectDeviceTest, WithoutADeviceTheEffectsLogAndLeaveTheTarget)
{
    struct Case {
        const char* name;
        FrameEffectFn effect;
        int prefill; // -1 none: the target keeps what it had
    };
    const Case cases[] = {
        {"3D Rotate", Transition3DRotate, -1},
        {"3D Open Door", Transition3DOpenDoor, 2},
        {"3D Fly In", Transition3DFlyIn, 1},
        {"3D Crunch", Transition3DCrunch, -1},
        {"3D Water", Transition3DWater, 2},
        {"3D Cell Fly In", Transition3DCellFlyIn, 1},
        {"3D Static Disslove", Transition3DStaticDisslove, -1},
    };
    d3d9_testing::SetDeviceCreation(d3d9_testing::DeviceCreation::Fails);
    const int baseline = d3d9_testing::LiveObjectCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CapturedLog log;
        EffectRun run(64, 48);
        // Frame 0 is where the device would be made, and the later frames run without one. Each
        // must return 0 and still leave the target as the prefill column says, so a failed effect
        // shows a whole picture, or the untouched target, and no half-drawn one.
        for (uint32_t frame = 0; frame <= 3; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            EXPECT_EQ(run.Frame(c.effect, frame, 3), 0);
            EXPECT_EQ(run.Differences(c.prefill), 0u);
        }
        // Four frames but one line: the frames after the failed one must give up without logging
        // the failure again.
        EXPECT_EQ(log.CountOf("CreateDevice() - FAILED"), 1u);
        EXPECT_EQ(d3d9_testing::LiveObjectCount(), baseline);
    }
}

TEST_F(EffectDeviceTest, DeviceFallsBackToASixteenBitDepthBuffer)
{
    // Creation with a D24S8 depth buffer is refused, so the first attempt fails and a second one
    // with 16 bits has to succeed. The refusal must not be logged as a failure, and frame 0 must
    // still show the outgoing picture.
    d3d9_testing::SetDeviceCreation(d3d9_testing::DeviceCreation::RefusesD24S8);
    const CapturedLog log;
    EffectRun run(64, 48);
    EXPECT_EQ(run.Frame(Transition3DRotate, 0, 2), 1);
    EXPECT_EQ(run.Differences(1), 0u);
    EXPECT_EQ(log.CountOf("CreateDevice() - FAILED"), 0u);
}

TEST_F(EffectDeviceTest, ReadBackNeedsATargetAndASurface)
{
    EffectRun run(8, 8);
    EXPECT_EQ(ReadBackToBitmap(nullptr, nullptr), 0);
    EXPECT_EQ(ReadBackToBitmap(&run.Bitmaps()[0], nullptr), 0);
    CBitMapEx empty;
    EXPECT_EQ(TextureFromBitmap(empty, EffectDevice().outgoingTexture), 0);
}

TEST_F(EffectDeviceTest, AlphaLevelRoundsAndSaturates)
{
    struct Case {
        float value;
        uint32_t expected;
    };
    // The value is scaled by 255 and rounded to nearest: 0.5 gives 127.5 and so 128, 0.999 gives
    // 254.7 and so 255. Values outside 0 to 1 stop at the ends. NaN has to be caught apart, as it
    // fails ordinary comparisons and converting it to an integer is undefined.
    const Case cases[] = {{1.5f, 255}, {1.0f, 255}, {0.999f, 255}, {0.5f, 128},
                          {0.2f, 51},  {0.0f, 0},   {-0.1f, 0},    {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(AlphaLevel(c.value), c.expected);
    }
}

TEST_F(EffectDeviceTest, RandomFloatScalesTheRuntimesRand)
{
    crt::srand(1);
    // The generator's first values after srand(1): 41, 18467, 6334.
    EXPECT_EQ(RandomFloat(0, 3), 41.0f / 32767.0f * 3.0f);
    // The order of these calls matters, since each draw moves the generator on. If equal bounds
    // took a number, the next line would get 6334 in place of 18467 and the last check would fail
    // too.
    EXPECT_EQ(RandomFloat(2, 2), 2.0f) << "equal bounds draw no number";
    EXPECT_EQ(RandomFloat(-1, 1), -1.0f + 18467.0f / 32767.0f * 2.0f);
    EXPECT_EQ(crt::rand(), 6334);
}

TEST_F(EffectDeviceTest, EachThreadHasItsOwnDevice)
{
    // Two transitions playing frame by frame in turn on two threads give what each gives alone.
    constexpr uint32_t kTotal = 6;
    std::vector<std::vector<uint32_t>> alone(2), together(2);
    const FrameEffectFn effects[2] = {Transition3DRotate, Transition3DCube};
    // The reference: each transition plays from start to end on this thread, with no other beside
    // it, and its frames are joined into one long list of pixels.
    for (int i = 0; i < 2; ++i) {
        EffectRun run(96, 64);
        for (uint32_t frame = 0; frame <= kTotal; ++frame) {
            run.Frame(effects[i], frame, kTotal);
            const std::vector<uint32_t> target = run.Target();
            alone[size_t(i)].insert(alone[size_t(i)].end(), target.begin(), target.end());
        }
    }
    const int baseline = d3d9_testing::LiveObjectCount();
    // Both threads meet here before each frame, so neither can get more than one frame ahead and
    // their device work is truly mixed. Both loops must make the same number of stops, or one
    // thread would wait forever.
    std::barrier turns(2);
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        // The loop variable is captured by value because it changes while the thread runs. Both
        // lists in `together` exist before the threads start and each thread touches its own, so
        // no lock is needed.
        threads.emplace_back([&, i] {
            EffectRun run(96, 64);
            for (uint32_t frame = 0; frame <= kTotal; ++frame) {
                turns.arrive_and_wait();
                run.Frame(effects[i], frame, kTotal);
                const std::vector<uint32_t> target = run.Target();
                together[size_t(i)].insert(together[size_t(i)].end(), target.begin(), target.end());
            }
        });
    }
    // Joining comes before the comparison: it makes the threads' writes visible here, and their
    // per-thread devices are gone by then, which the final count relies on.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_TRUE(together[0] == alone[0]);
    EXPECT_TRUE(together[1] == alone[1]);
    EXPECT_EQ(d3d9_testing::LiveObjectCount(), baseline);
}

TEST_F(EffectDeviceTest, AThreadsEndReleasesWhatItsTransitionLeft)
{
    const int baseline = d3d9_testing::LiveObjectCount();
    std::thread([] {
        EffectRun run(64, 48);
        run.Through(Transition3DStaticDisslove, 2, 10);
        run.Through(Transition3DWater, 1, 10);
        // Makes sure the abandoned transitions did leave something behind; otherwise the check
        // after the join would prove nothing.
        EXPECT_GT(d3d9_testing::LiveObjectCount(), 0);
    }).join();
    EXPECT_EQ(d3d9_testing::LiveObjectCount(), baseline);
}

TEST_F(EffectDeviceTest, RefractionTableOfWater)
{
    WaterState water;
    RefractionTable(water, 1.333f, 1.0f);
    struct Case {
        int slope;
        int expected;
    };
    // The offset is even in the slope; from 113 on it passes 127 and reads back as a negative byte.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {-2, 1}, {112, 127}, {113, -128}, {-113, -128}, {255, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slope);
        // The table is indexed by slope + 256, so slope 0 sits in the middle at 256, -113 at 143
        // and 255 at 511, the last entry. An offset of 128 does not fit a signed byte and reads
        // back as 128 - 256 = -128.
        EXPECT_EQ(water.refraction[size_t(c.slope + 256) % 512], c.expected);
    }
}

TEST_F(EffectDeviceTest, WaterRendersSteepSlopesFromInsideTheTable)
{
    ASSERT_EQ(CreateEffectDevice(512, 1), 1);
    ComPtr<IDirect3DTexture9> textures[2];
    for (ComPtr<IDirect3DTexture9>& texture : textures) {
        ASSERT_EQ(D3DXCreateTexture(EffectDevice().device.get(), 512, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                    texture.put()),
                  D3D_OK);
    }
    // The picture's texel in column x is 0xFF000000 + x.
    D3DLOCKED_RECT locked = {};
    ASSERT_EQ(textures[0]->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (uint32_t x = 0; x < 512; ++x)
        static_cast<uint32_t*>(locked.pBits)[x] = 0xFF000000u + x;
    textures[0]->UnlockRect(0);

    WaterState water;
    ResetWater(water, 512, 1);
    RefractionTable(water, 1.333f, 1.0f);
    // Slopes of -600 and +600 at columns 300 and 301, as a drop's rim gives: the table is read at
    // ((d + 256) mod 512) taken non-negative, 168 and 344, never before or past it.
    water.current[301] = -600;
    ASSERT_TRUE(WaterRender(water, *textures[0].get(), *textures[1].get()));
    // Column 300 sees -600 - 0 and column 301 sees 0 + 600. A negative slope subtracts its table
    // entry from the column, a positive one adds it. The field is one row high, so there is no
    // slope downwards to move the line as well.
    const int32_t falling = 300 - water.refraction[168];
    const int32_t rising = 301 + water.refraction[344];
    // Both source columns must lie inside the picture, because a read from outside gives no
    // picture texel and the expected values below would not hold.
    ASSERT_GT(falling, 0);
    ASSERT_LT(falling, 512);
    ASSERT_GT(rising, 0);
    ASSERT_LT(rising, 512);
    ASSERT_EQ(textures[1]->LockRect(0, &locked, nullptr, 0), D3D_OK);
    const auto* texels = static_cast<const uint32_t*>(locked.pBits);
    EXPECT_EQ(texels[300], 0xFF000000u + uint32_t(falling));
    EXPECT_EQ(texels[301], 0xFF000000u + uint32_t(rising));
    // Flat water passes the picture through; the last column has no slope.
    EXPECT_EQ(texels[100], 0xFF000064u);
    EXPECT_EQ(texels[511], 0xFF0001FFu);
    textures[1]->UnlockRect(0);
}

namespace {

// A field of heights drawn from `values` by a fixed sequence, so every pairing of extremes meets somewhere.
std::vector<int32_t> MixedHeights(size_t count, const std::vector<int32_t>& values, uint32_t seed)
{
    std::vector<int32_t> heights(count);
    for (int32_t& height : heights) {
        // A linear congruential step in unsigned arithmetic, where wrapping is defined, so a seed
        // gives the same field on each run. The pick uses the upper 16 bits, since the low bits of
        // such a generator repeat after very few steps. `values` must not be empty, as its size is
        // the divisor.
        seed = seed * 1103515245u + 12345u;
        height = values[(seed >> 16) % values.size()];
    }
    return heights;
}

int32_t ClampedHeight(double value)
{
    // Clamping comes before the conversion, as converting a double outside int32's range is
    // undefined. Both limits are exact in a double. The conversion then cuts towards zero: 4.76
    // becomes 4 and -4.76 becomes -4.
    return int32_t(
        std::clamp(value, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

} // namespace

TEST_F(EffectDeviceTest, WaterStepsEveryCellByTheDampedWaveWhateverItsHeights)
{
    // Odd halves, values past single precision's 24 bits, and the ends of int32, whose sums overflow 32 bits.
    const std::vector<int32_t> values = {0,
                                         1,
                                         -1,
                                         3,
                                         -3,
                                         101,
                                         -77,
                                         16777217,
                                         -16777219,
                                         1073741825,
                                         -1073741827,
                                         std::numeric_limits<int32_t>::max(),
                                         std::numeric_limits<int32_t>::min()};
    // Widths around the four cells a step may take at once, and single rows and columns.
    const std::pair<int32_t, int32_t> sizes[] = {{1, 1}, {1, 4}, {2, 3}, {5, 3}, {6, 2}, {9, 4}, {13, 5}, {37, 3}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        WaterState water;
        ResetWater(water, width, height);
        // The fields are sized by the reset and then filled from different seeds, so the two do
        // not simply repeat each other. The copy is taken before the step because the step
        // overwrites `other`, which is also one of its inputs.
        water.current = MixedHeights(water.current.size(), values, 7);
        water.other = MixedHeights(water.other.size(), values, 11);
        const WaterState before = water;
        WaterStep(water);
        // A neighbour beyond the edge is read as the nearest cell of the field, so a corner counts
        // itself twice. In a 1 x 1 field all four neighbours are the cell itself.
        const auto at = [&](int32_t x, int32_t y) {
            return int64_t(
                before.current[size_t(std::clamp(y, 0, height - 1)) * width + size_t(std::clamp(x, 0, width - 1))]);
        };
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const int64_t sum = at(x, y - 1) + at(x, y + 1) + at(x - 1, y) + at(x + 1, y);
                const int64_t previous = before.other[size_t(y) * width + x];
                // The integer half cuts towards zero, and the difference is rounded to single
                // precision before the damping. With a neighbour sum of 5 and a previous height of
                // -3 this is 2 + 3 = 5, then 5 / 1.05 = 4.76, stored as 4. Doing the whole sum in
                // double would give other results for heights past 24 bits.
                const int32_t expected = ClampedHeight(double(static_cast<float>(sum / 2 - previous) / 1.05f));
                ASSERT_EQ(water.other[size_t(y) * width + x], expected) << "cell " << x << ", " << y;
            }
        }
        // The step reads `current` and writes `other`; it does not exchange the two.
        EXPECT_EQ(water.current, before.current);
    }
}

TEST_F(EffectDeviceTest, WaterDropsRaiseConesCutByTheFieldsEdges)
{
    struct Drop {
        int32_t x, y, radius, strength;
    };
    // Inside, across each edge and corner, larger than the field, a point, and onto heights near int32's top.
    const Drop drops[] = {{20, 12, 7, 3},  {0, 0, 5, 50},   {39, 24, 9, 2}, {-3, 10, 6, 4},
                          {20, 30, 8, 11}, {15, 10, 60, 1}, {5, 5, 0, 9},   {30, 3, 4, 1000000000}};
    WaterState water;
    ResetWater(water, 40, 25);
    water.current = MixedHeights(water.current.size(), {0, 5, -9, 2147483000, -2147483000}, 3);
    // The drops are not independent: each lands on the heights the earlier ones left, so the field
    // is copied before each drop to have the old values to compare with.
    for (const Drop& drop : drops) {
        SCOPED_TRACE("drop at " + std::to_string(drop.x) + ", " + std::to_string(drop.y));
        const std::vector<int32_t> before = water.current;
        WaterDrop(water, drop.x, drop.y, drop.radius, drop.strength);
        for (int32_t y = 0; y < water.height; ++y) {
            for (int32_t x = 0; x < water.width; ++x) {
                const int64_t distance2 = int64_t(x - drop.x) * (x - drop.x) + int64_t(y - drop.y) * (y - drop.y);
                const int32_t old = before[size_t(y) * water.width + x];
                // The rise is distance times strength, nothing at the centre and greatest on the
                // rim, which still belongs to the drop. For radius 7 and strength 3, a cell 3
                // across and 4 down is 5 away and rises by 15. The cut to an integer comes after
                // adding the old height: 4.24 on -9 gives -4, not -5. The drop of strength
                // 1000000000 runs into the upper limit.
                const int32_t expected = distance2 > int64_t(drop.radius) * drop.radius
                                             ? old
                                             : ClampedHeight(std::sqrt(double(distance2)) * drop.strength + old);
                ASSERT_EQ(water.current[size_t(y) * water.width + x], expected) << "cell " << x << ", " << y;
            }
        }
    }
}

TEST_F(EffectDeviceTest, WaterRefractsEveryTexelByItsSlopesWhateverTheirSize)
{
    // Slopes of every size, some past 32 bits, small ones that stay inside the picture, and both signs.
    const std::vector<int32_t> values = {0,
                                         1,
                                         -2,
                                         5,
                                         40,
                                         -90,
                                         300,
                                         -700,
                                         113,
                                         1073741825,
                                         -1073741827,
                                         std::numeric_limits<int32_t>::max(),
                                         std::numeric_limits<int32_t>::min()};
    const std::pair<int32_t, int32_t> sizes[] = {{1, 1}, {3, 2}, {9, 3}, {17, 4}, {40, 5}, {300, 3}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        ASSERT_EQ(CreateEffectDevice(width, height), 1);
        ComPtr<IDirect3DTexture9> textures[2];
        for (ComPtr<IDirect3DTexture9>& texture : textures) {
            ASSERT_EQ(D3DXCreateTexture(EffectDevice().device.get(), UINT(width), UINT(height), 1, 0, D3DFMT_A8R8G8B8,
                                        D3DPOOL_MANAGED, texture.put()),
                      D3D_OK);
        }
        // The picture's texel at (x, y) is 0xFF000000 + y * 4096 + x.
        D3DLOCKED_RECT locked = {};
        ASSERT_EQ(textures[0]->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Locked.Pitch counts bytes; divided by the 4 bytes of a texel it steps through rows of
        // uint32_t, which may be longer than the width.
        const size_t pitch = size_t(locked.Pitch) / 4;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x)
                static_cast<uint32_t*>(locked.pBits)[size_t(y) * pitch + x] = 0xFF000000u + uint32_t(y * 4096 + x);
        }
        textures[0]->UnlockRect(0);
        WaterState water;
        ResetWater(water, width, height);
        RefractionTable(water, 1.333f, 1.0f);
        water.current = MixedHeights(water.current.size(), values, 5);
        ASSERT_TRUE(WaterRender(water, *textures[0].get(), *textures[1].get()));

        const auto height_at = [&](int32_t x, int32_t y) { return int64_t(water.current[size_t(y) * width + x]); };
        // The mask does the same as a modulus taken non-negative, for negative slopes too: -600 +
        // 256 = -344, and -344 & 511 is 168. The entry is added in the direction of the slope's
        // sign. A negative entry therefore moves the texel the opposite way.
        const auto moved = [&](int64_t at, int64_t slope) {
            const int64_t offset = water.refraction[size_t((slope + 256) & 511)];
            return slope < 0 ? at - offset : at + offset;
        };
        ASSERT_EQ(textures[1]->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                // The differences are taken in 64 bits, because int32's maximum minus its minimum
                // needs 33. The last column has no right neighbour and the last row none below, so
                // their slope that way is 0.
                const int64_t across = x + 1 < width ? height_at(x + 1, y) - height_at(x, y) : 0;
                const int64_t down = y + 1 < height ? height_at(x, y + 1) - height_at(x, y) : 0;
                const int64_t column = moved(x, across);
                const int64_t line = moved(y, down);
                const bool inside = column >= 0 && column < width && line >= 0 && line < height;
                // The whole texel turns opaque black if either coordinate leaves the picture;
                // neither is clamped to the edge. A line is worth 4096, well above the widest size
                // here, so column and line cannot be confused in the expected value.
                const uint32_t expected = inside ? 0xFF000000u + uint32_t(line * 4096 + column) : 0xFF000000u;
                ASSERT_EQ(static_cast<const uint32_t*>(locked.pBits)[size_t(y) * pitch + x], expected)
                    << "texel " << x << ", " << y;
            }
        }
        textures[1]->UnlockRect(0);
    }
}

TEST_F(EffectDeviceTest, ReadBackStretchesTheRenderAsTheRasterEngineDoesTakingTheNearestPixel)
{
    // The interpolation mode is global, so it is kept to be put back at the end for whatever runs
    // next.
    const int mode = g_interpolationMode;
    g_interpolationMode = Gdiplus::InterpolationModeLowQuality;
    // Frames larger than the largest back buffer, of several ratios; the back buffer holds clear, opaque and
    // translucent pixels with every column and row told apart.
    const std::pair<int32_t, int32_t> frames[] = {{1280, 720}, {1920, 1080}, {1100, 800}, {1299, 733}, {2000, 1001}};
    for (const auto& [width, height] : frames) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        ASSERT_EQ(CreateEffectDevice(width, height), 1);
        ComPtr<IDirect3DSurface9> back_buffer;
        ASSERT_EQ(EffectDevice().device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back_buffer.put()), D3D_OK);
        D3DSURFACE_DESC description = {};
        ASSERT_EQ(back_buffer->GetDesc(&description), D3D_OK);
        D3DLOCKED_RECT locked = {};
        ASSERT_EQ(back_buffer->LockRect(&locked, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < description.Height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch);
            for (UINT x = 0; x < description.Width; ++x) {
                const uint32_t alpha = (x / 3 + y / 5) % 3 == 0 ? 0 : (x + y) % 7 == 0 ? 0x80 : 0xFF;
                // Red and green take the low bytes of x and y, and blue the bits above them, so no
                // two positions share a colour. For x = 700 and y = 300 red is 0xBC, green 0x2C
                // and blue 0x21. A stretch that picks a neighbouring pixel is thus seen at once.
                row[x] = alpha << 24 | (x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x >> 8) << 4 | (y >> 8));
            }
        }
        CBitMapEx picture;
        ASSERT_EQ(picture.Instance(INT(description.Width), INT(description.Height), Gdiplus::PixelFormat32bppARGB,
                                   locked.Pitch, static_cast<BYTE*>(locked.pBits), 0),
                  Gdiplus::Ok);
        // One target for the read-back under test, one for the raster engine's own stretch. Both
        // get the same background, because clear and translucent pixels let it show through.
        std::array<CBitMapEx, 2> targets;
        for (CBitMapEx& target : targets) {
            ASSERT_EQ(target.Instance(width, height, Gdiplus::PixelFormat32bppARGB), Gdiplus::Ok);
            target.ClearImage(0xFF204060u);
        }
        targets[1].Stretch(picture, 0, 0, Gdiplus::REAL(width), Gdiplus::REAL(height));
        // The picture was made from the locked pointer, which is valid only until UnlockRect, so
        // it is let go first. The surface must be unlocked before the read-back can lock it
        // itself.
        picture.UnInstance();
        back_buffer->UnlockRect();
        ASSERT_EQ(ReadBackToBitmap(&targets[0], back_buffer.get()), 1);

        // The same pixel everywhere; where it is translucent the blend may round a level apart.
        int64_t translucent = 0;
        for (int32_t y = 0; y < height; ++y) {
            const BYTE* ours = targets[0].Bits() + size_t(y) * targets[0].Stride();
            const BYTE* theirs = targets[1].Bits() + size_t(y) * targets[1].Stride();
            for (int32_t i = 0; i < width * 4; ++i) {
                if (ours[i] == theirs[i])
                    continue;
                ++translucent;
                ASSERT_LE(std::abs(int(ours[i]) - int(theirs[i])), 1) << "byte " << i << " of row " << y;
            }
        }
        // The count is of bytes, not pixels, and is held under a hundredth of the pixel count:
        // fewer than 9216 bytes for 1280 x 720.
        EXPECT_LT(translucent, int64_t(width) * height / 100);
    }
    g_interpolationMode = mode;
}

TEST_F(EffectDeviceTest, ARenderReadBackOverTheFrameIsTheRenderReadIntoAClearedPictureBlendedOver)
{
    const int mode = g_interpolationMode;
    g_interpolationMode = Gdiplus::InterpolationModeLowQuality;
    // Frames whose render the read-back stretches (1280x720 renders at 1024x576) and one it does not.
    const std::pair<int32_t, int32_t> frames[] = {{1280, 720}, {1100, 800}, {320, 240}};
    const FrameEffectFn effects[] = {Transition3DOpenDoor, Transition3DRotateIn};
    for (const auto& [width, height] : frames) {
        for (const FrameEffectFn effect : effects) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            std::array<CBitMapEx, 3> bitmaps;
            for (CBitMapEx& bitmap : bitmaps)
                ASSERT_EQ(bitmap.Instance(width, height, Gdiplus::PixelFormat32bppARGB), Gdiplus::Ok);
            for (int32_t y = 0; y < height; ++y) {
                auto* outgoing = reinterpret_cast<uint32_t*>(bitmaps[1].Bits() + size_t(y) * bitmaps[1].Stride());
                auto* incoming = reinterpret_cast<uint32_t*>(bitmaps[2].Bits() + size_t(y) * bitmaps[2].Stride());
                for (int32_t x = 0; x < width; ++x) {
                    // Translucent and clear columns in both pictures, so the render holds every kind of alpha.
                    const uint32_t alpha = x % 7 == 0 ? 0 : x % 5 == 0 ? 0x60000000u : 0xFF000000u;
                    // The outgoing picture is a gradient and the incoming one a checkerboard of
                    // 9-pixel squares, so the two are easy to tell apart. Zero alpha wins where
                    // both rules meet: column 35 is clear, column 10 translucent, column 11
                    // opaque.
                    outgoing[x] = alpha | uint32_t(x * 7 % 256) << 16 | uint32_t(y * 3 % 256) << 8 | 0x40u;
                    incoming[x] = alpha | ((x / 9 + y / 9) % 2 ? 0x00F08020u : 0x002050A0u);
                }
            }
            const EffectParams params = {1, 0, 0};
            const uint32_t frame = 9;
            // Frames run in order from 0 because frame 0 makes the device the later ones need.
            // Stopping at 9 of 25 keeps that device alive with the render still in its back
            // buffer. The target is cleared each time, so what it holds at the end comes from
            // frame 9 alone.
            for (uint32_t f = 0; f <= frame; ++f) {
                bitmaps[0].ClearImage(0xFF000000u);
                effect(&params, bitmaps.data(), f, 25);
            }
            // The same frame's render again, the long way: the prefill, the render read into a cleared picture,
            // that one blended over.
            CBitMapEx expected;
            ASSERT_EQ(expected.Instance(width, height, Gdiplus::PixelFormat32bppARGB), Gdiplus::Ok);
            expected.ClearImage(0xFF000000u);
            // The open door draws over the incoming picture and the rotation over the outgoing
            // one, so the reference has to begin with the same picture. It goes over the same
            // black, since the pictures have clear and translucent columns.
            expected.Blt(bitmaps[effect == Transition3DOpenDoor ? 2 : 1]);
            CBitMapEx picture;
            ASSERT_EQ(picture.Instance(width, height, Gdiplus::PixelFormat32bppARGB), Gdiplus::Ok);
            ComPtr<IDirect3DSurface9> back_buffer;
            ASSERT_EQ(EffectDevice().device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back_buffer.put()), D3D_OK);
            // Reads the render by itself, and the Blt below then lays it over the prefill. That
            // makes two steps of what the effect does in one, and both ways must agree to the
            // byte.
            ASSERT_EQ(ReadBackToBitmap(&picture, back_buffer.get()), 1);
            expected.Blt(picture);
            for (int32_t y = 0; y < height; ++y) {
                // Compared row by row over width * 4 bytes, as the strides may differ or hold
                // padding that means nothing.
                ASSERT_EQ(std::memcmp(bitmaps[0].Bits() + size_t(y) * bitmaps[0].Stride(),
                                      expected.Bits() + size_t(y) * expected.Stride(), size_t(width) * 4),
                          0)
                    << "row " << y;
            }
            // The transition was left unfinished, so its device is released here and the next
            // effect or size starts with none.
            ReleaseEffectDevice();
        }
    }
    g_interpolationMode = mode;
}
