// Speed of the Direct3D transitions: the middle frame of a 25-frame transition of every row at 720x480 and at
// 1280x720 (each sample is one whole transition, of which frame 12 is timed), and the rasteriser's fill rate.
#include "Direct3DBench.h"

#include <transitions/BoxTransitions.h>
#include <transitions/EffectMeshes.h>
#include <transitions/MeshTransitions.h>
#include <transitions/PlaneTransitions.h>

#include <outside/quorrel/CBitMapEx.h>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <ctime>
#include <string>

namespace {

constexpr uint32_t kTotal = 25;
constexpr uint32_t kMiddle = kTotal / 2;

struct Row {
    const char* name;
    FrameEffectFn effect;
};

constexpr Row kRows[] = {
    {"Rotate", Transition3DRotate},
    {"RotateHorizontal", Transition3DRotateHorizontal},
    {"Rotate3", Transition3DRotate3},
    {"Rotate4", Transition3DRotate4},
    {"Rotate5", Transition3DRotate5},
    {"OpenDoor", Transition3DOpenDoor},
    {"OpenTwoDoor", Transition3DOpenTwoDoor},
    {"Cube", Transition3DCube},
    {"Cube2", Transition3DCube2},
    {"CubeFlyOut", Transition3DCubeFlyOut},
    {"CubeFlyIn", Transition3DCubeFlyIn},
    {"CubeAndDoor", Transition3DCubeAndDoor},
    {"CubeFly3", Transition3DCubeFly3},
    {"PlaneFlyOut", Transition3DPlaneFlyOut},
    {"PlaneFlyIn", Transition3DPlaneFlyIn},
    {"PlaneFly3", Transition3DPlaneFly3},
    {"Fly", Transition3DFly},
    {"StaticDisslove", Transition3DStaticDisslove},
    {"Crunch", Transition3DCrunch},
    {"SpeedCrunch", Transition3DSpeedCrunch},
    {"Swirl", Transition3DSwirl},
    {"Warp", Transition3DWarp},
    {"WarpDisslove", Transition3DWarpDisslove},
    {"Melt", Transition3DMelt},
    {"RotateIn", Transition3DRotateIn},
    {"FlyIn", Transition3DFlyIn},
    {"Water", Transition3DWater},
    {"CellFlyOut", Transition3DCellFlyOut},
    {"CellRotate", Transition3DCellRotate},
    {"CellRotate2", Transition3DCellRotate2},
    {"CellFlyIn", Transition3DCellFlyIn},
};

// Two pictures, a gradient and a checkerboard, and a target, as the engine hands them over.
void MakeBitmaps(std::array<CBitMapEx, 3>& bitmaps, int32_t width, int32_t height)
{
    for (CBitMapEx& bitmap : bitmaps)
        bitmap.Instance(width, height, Gdiplus::PixelFormat32bppARGB);
    for (int32_t y = 0; y < height; ++y) {
        auto* outgoing = reinterpret_cast<uint32_t*>(bitmaps[1].Bits() + size_t(y) * bitmaps[1].Stride());
        auto* incoming = reinterpret_cast<uint32_t*>(bitmaps[2].Bits() + size_t(y) * bitmaps[2].Stride());
        for (int32_t x = 0; x < width; ++x) {
            outgoing[x] = 0xFF000000u | uint32_t(x * 255 / width) << 16 | uint32_t(y * 255 / height);
            incoming[x] = ((x / 32 + y / 32) % 2) ? 0xFFF08020u : 0xFFFFD070u;
        }
    }
}

void MiddleFrame(benchmark::State& state, FrameEffectFn effect, int32_t width, int32_t height)
{
    std::array<CBitMapEx, 3> bitmaps;
    MakeBitmaps(bitmaps, width, height);
    const EffectParams params = {1, 0, 0};
    double processor_ms = 0;
    for (auto _ : state) {
        for (uint32_t frame = 0; frame <= kTotal; ++frame) {
            bitmaps[0].ClearImage(0xFF000000u);
            const auto start = std::chrono::steady_clock::now();
            const std::clock_t processor_start = std::clock();
            effect(&params, bitmaps.data(), frame, kTotal);
            if (frame == kMiddle) {
                state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
                processor_ms += 1000.0 * double(std::clock() - processor_start) / CLOCKS_PER_SEC;
            }
        }
    }
    // On a loaded machine the processor time tells what the frame costs when it has a core to itself.
    state.counters["cpu_ms"] = benchmark::Counter(processor_ms / double(state.iterations()));
}

// A full-frame textured quad at 1024 x 768, cleared and drawn each time: the pixels the rasteriser fills per second.
void FillRate(benchmark::State& state)
{
    constexpr int32_t kWidth = 1024;
    constexpr int32_t kHeight = 768;
    std::array<CBitMapEx, 3> bitmaps;
    MakeBitmaps(bitmaps, kWidth, kHeight);
    CreateEffectDevice(kWidth, kHeight);
    SetupEffectScene(bitmaps[1], bitmaps[2]);
    BuildBackgroundQuad(kWidth / 2, kHeight / 2, 1, 1);
    EffectDeviceState& effect = EffectDevice();
    IDirect3DDevice9& device = *effect.device.get();
    UsePictureStage(device);
    for (auto _ : state) {
        device.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        device.BeginScene();
        DrawMeshTriangles(device, effect.quadBuffer.get(), effect.outgoingTexture.get(), 0, 2);
        device.EndScene();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
    ReleaseEffectDevice();
}

} // namespace

void RegisterDirect3DBenchmarks()
{
    benchmark::RegisterBenchmark("Direct3D/FillRate1024x768", FillRate)->Unit(benchmark::kMillisecond);
    for (const auto& [width, height] : {std::pair{720, 480}, std::pair{1280, 720}}) {
        for (const Row& row : kRows) {
            const std::string name = "Direct3D/MiddleFrame/" + std::string(row.name) + "/" + std::to_string(width) +
                                     "x" + std::to_string(height);
            benchmark::RegisterBenchmark(name.c_str(), MiddleFrame, row.effect, width, height)
                ->UseManualTime()
                ->Iterations(1)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true)
                ->Unit(benchmark::kMillisecond);
        }
    }
}
