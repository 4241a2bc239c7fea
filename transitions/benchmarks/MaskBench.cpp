// Speed of the heaviest masks at a 1080p tile (one frame at the middle of a 25-frame transition) and of a
// whole 25-frame transition of each, as the engine would draw it for one output second; and of the
// two-dimensional frame effects (FrameEffectBench.cpp), the Direct3D ones (Direct3DBench.cpp) and every frame of
// every row of the catalogue (EveryFrameBench.cpp), so one run puts them side by side.
#include "Direct3DBench.h"
#include "EveryFrameBench.h"

#include <transitions/MaskTransitions.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1088;
constexpr int32_t kTotal = 25;

void DrawMiddleFrame(benchmark::State& state, MaskEffectFn draw)
{
    std::vector<uint8_t> mask(static_cast<size_t>(kWidth) * kHeight);
    draw(mask.data(), kWidth, kHeight, 0, kTotal);
    for (auto _ : state) {
        std::fill(mask.begin(), mask.end(), 0);
        draw(mask.data(), kWidth, kHeight, kTotal / 2, kTotal);
        benchmark::DoNotOptimize(mask.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight);
}

void DrawWholeTransition(benchmark::State& state, MaskEffectFn draw)
{
    std::vector<uint8_t> mask(static_cast<size_t>(kWidth) * kHeight);
    for (auto _ : state) {
        for (int32_t frame = 0; frame <= kTotal; ++frame) {
            std::fill(mask.begin(), mask.end(), 0);
            draw(mask.data(), kWidth, kHeight, frame, kTotal);
        }
        benchmark::DoNotOptimize(mask.data());
    }
}

} // namespace

void RegisterFrameEffectBenchmarks();

int main(int argc, char** argv)
{
    struct Mask {
        const char* name;
        MaskEffectFn draw;
    };
    const Mask masks[] = {
        {"Fade", TransitionFade},
        {"SmoothDown", TransitionSmoothDown},
        {"SmoothRectIn", TransitionSmoothRectIn},
        {"SmoothDiagonal", TransitionSmoothDiagonal},
        {"SmoothDiamondIn", TransitionSmoothDiamondIn},
        {"Circle", TransitionCircle},
        {"SmoothCircle", TransitionSmoothCircle},
        {"SmoothCrossIn", TransitionSmoothCrossIn},
        {"SmoothRotate", TransitionSmoothRotate},
        {"SmoothStream", TransitionSmoothStream},
        {"SmoothPixel", TransitionSmoothPixel},
        {"PixelLine", TransitionPixelLine},
        {"Plasma", TransitionPlasma},
    };
    for (const Mask& mask : masks)
        benchmark::RegisterBenchmark((std::string("MiddleFrame/") + mask.name).c_str(), DrawMiddleFrame, mask.draw);
    for (const Mask& mask : masks) {
        benchmark::RegisterBenchmark((std::string("WholeTransition/") + mask.name).c_str(), DrawWholeTransition,
                                     mask.draw)
            ->Unit(benchmark::kMillisecond);
    }
    RegisterFrameEffectBenchmarks();
    RegisterDirect3DBenchmarks();
    RegisterCatalogueBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
