// Speed of the Direct3D transitions: every frame of a 25-frame transition of every row at 720x480 and at 1280x720,
// with a device of its own and with one prepared ahead and kept, and the rasteriser's fill rate. A frame over the
// preview's budget shows wherever it falls: the first frame (device, textures and meshes made on the spot), the worst
// of the others, and their median.
#include "Direct3DBench.h"

#include <transitions/BoxTransitions.h>
#include <transitions/EffectDevice.h>
#include <transitions/EffectMeshes.h>
#include <transitions/MeshTransitions.h>
#include <transitions/PlaneTransitions.h>

#include <outside/quorrel/CBitMapEx.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kTotal = 25;
// Whole transitions per row: the first frames of all of them give a median, the other frames a worst and a median.
constexpr int kTransitions = 5;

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

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The first frame, the worst of the others and their median, in milliseconds, as counters named with `prefix`.
void ReportFrames(benchmark::State& state, const char* prefix, const std::vector<double>& first_ms,
                  const std::vector<double>& other_ms)
{
    const std::string name(prefix);
    state.counters[name + "first_ms"] = Median(first_ms);
    state.counters[name + "worst_ms"] = other_ms.empty() ? 0 : *std::max_element(other_ms.begin(), other_ms.end());
    state.counters[name + "median_ms"] = Median(other_ms);
}

// Each iteration plays one whole transition, frames 0 to kTotal, and times every frame; the time reported is the
// mean frame's. Wall times tell a quiet machine's figures; processor times (cpu_) what a frame costs when it has
// a core to itself on a loaded one. `prepared`: before each transition, untimed, the frame source's word that it
// comes (PrepareEffectDevice), so its first frame takes up the device kept from the one before.
void EveryFrame(benchmark::State& state, FrameEffectFn effect, int32_t width, int32_t height, bool prepared)
{
    std::array<CBitMapEx, 3> bitmaps;
    MakeBitmaps(bitmaps, width, height);
    const EffectParams params = {1, 0, 0};
    std::vector<double> first_ms, other_ms, processor_first_ms, processor_other_ms;
    for (auto _ : state) {
        if (prepared) {
            state.PauseTiming();
            PrepareEffectDevice(width, height);
            state.ResumeTiming();
        }
        double transition_seconds = 0;
        for (uint32_t frame = 0; frame <= kTotal; ++frame) {
            bitmaps[0].ClearImage(0xFF000000u);
            const auto start = std::chrono::steady_clock::now();
            const std::clock_t processor_start = std::clock();
            effect(&params, bitmaps.data(), frame, kTotal);
            const double processor_ms = 1000.0 * double(std::clock() - processor_start) / CLOCKS_PER_SEC;
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            transition_seconds += seconds;
            (frame == 0 ? first_ms : other_ms).push_back(1000.0 * seconds);
            (frame == 0 ? processor_first_ms : processor_other_ms).push_back(processor_ms);
        }
        state.SetIterationTime(transition_seconds / double(kTotal + 1));
    }
    ReportFrames(state, "", first_ms, other_ms);
    ReportFrames(state, "cpu_", processor_first_ms, processor_other_ms);
    ReleaseEffectDevice();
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
        for (const bool prepared : {false, true}) {
            for (const Row& row : kRows) {
                const std::string name =
                    std::string(prepared ? "Direct3D/EveryFramePrepared/" : "Direct3D/EveryFrame/") + row.name + "/" +
                    std::to_string(width) + "x" + std::to_string(height);
                benchmark::RegisterBenchmark(name.c_str(), EveryFrame, row.effect, width, height, prepared)
                    ->UseManualTime()
                    ->Iterations(kTransitions)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
}
