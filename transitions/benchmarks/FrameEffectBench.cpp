// Speed of the two-dimensional frame effects: the middle frame of a 25-frame transition at 720 x 480 and
// 1280 x 720 on blocky pictures, with 8 tiles per side, 8 strips or bands, direction 1 (the most work the
// engine asks for: it gives Tile 0, 2, 4 or 8).
#include <transitions/StripTransitions.h>
#include <transitions/TiledTransitions.h>

#include <benchmark/benchmark.h>

#include <outside/quorrel/CBitMapEx.h>

#include <cstring>
#include <string>

namespace {

constexpr uint32_t kTotal = 25;

// The pictures are built before the timed loop, so only the effect's own call is measured. The
// target is not cleared between iterations: each draw lands on the previous result.
void DrawMiddleFrame(benchmark::State& state, FrameEffectFn draw)
{
    // Width and height come from the Args pair given at registration, in that order.
    const int32_t width = int32_t(state.range(0));
    const int32_t height = int32_t(state.range(1));
    CBitMapEx bitmaps[3];
    bitmaps[0].Instance(width, height, Gdiplus::PixelFormat32bppRGB);
    for (int i = 1; i < 3; ++i) {
        bitmaps[i].Instance(width, height, Gdiplus::PixelFormat32bppARGB);
        for (int32_t y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(bitmaps[i].Bits() + size_t(y) * bitmaps[i].Stride());
            // Blocks are 16 pixels square, and the XOR reaches only the low 16 bits, so alpha
            // stays 0xFF and red stays 0x60 or 0xC0, keeping the two pictures different at every
            // pixel. For picture 1 at x = 16, y = 0: 0x604020 ^ 37 gives 0xFF604005.
            for (int32_t x = 0; x < width; ++x)
                row[x] = 0xFF000000u | (uint32_t(i * 0x604020) ^ uint32_t((x / 16 * 37 + y / 16 * 91) & 0xFFFF));
        }
    }
    const EffectParams params{8, 1, 0};
    for (auto _ : state) {
        // Integer division makes this frame 12 of 25.
        draw(&params, bitmaps, kTotal / 2, kTotal);
        benchmark::DoNotOptimize(bitmaps[0].Bits());
    }
}

} // namespace

// MaskBench.cpp declares this function itself, so a changed signature must be changed there too;
// main calls it before the benchmarks run.
void RegisterFrameEffectBenchmarks()
{
    struct Row {
        const char* name;
        FrameEffectFn draw;
    };
    const Row rows[] = {
        {"Push", TransitionPush},
        {"SlideInterlace", TransitionSlideInterlace},
        {"Page", TransitionPage},
        {"RotateIn", TransitionRotateIn},
        {"RotateOut", TransitionRotateOut},
        {"RotateIn2", TransitionRotateIn2},
        {"RotateOut2", TransitionRotateOut2},
        {"RollRectOut", TransitionRollRectOut},
        {"RollRectIn", TransitionRollRectIn},
        {"RollStarIn", TransitionRollStarIn},
        {"RollStarOut", TransitionRollStarOut},
        {"RotateZoomIn", TransitionRotateZoomIn},
        {"RotateZoomOut", TransitionRotateZoomOut},
        {"OpenDoor", TransitionOpenDoor},
        {"CloseDoor", TransitionCloseDoor},
        {"OpenTwoDoor", TransitionOpenTwoDoor},
        {"CloseTwoDoor", TransitionCloseTwoDoor},
        {"RotateDoor", TransitionRotateDoor},
        {"Overturn", TransitionOverturn},
        {"Bar2", TransitionBar2},
        {"FlyIn", TransitionFlyIn},
        {"Canvas", TransitionCanvas},
        {"FourCross", TransitionFourCross},
        {"Blur", TransitionBlur},
        {"Bar", TransitionBar},
        {"BarnDoor", TransitionBarnDoor},
    };
    for (const Row& row : rows) {
        // row.draw is stored with the benchmark and passed as DrawMiddleFrame's second argument,
        // so the local table may go once registration is done. Each Args pair makes a separate
        // run, such as FrameEffect/Push/720/480.
        benchmark::RegisterBenchmark((std::string("FrameEffect/") + row.name).c_str(), DrawMiddleFrame, row.draw)
            ->Args({720, 480})
            ->Args({1280, 720})
            ->Unit(benchmark::kMillisecond);
    }
}
