// Speed of the Direct3D transitions: every frame of a 25-frame transition of every row at 720x480 and at 1280x720,
// with a device of its own and with one prepared ahead and kept, and the rasteriser's fill rate. A frame over the
// preview's budget shows wherever it falls: the first frame (device, textures and meshes made on the spot), the worst
// of the others, and their median.
#include "Direct3DBench.h"
#include "EveryFrameBench.h"

#include <transitions/BoxTransitions.h>
#include <transitions/EffectDevice.h>
#include <transitions/EffectMeshes.h>
#include <transitions/MeshTransitions.h>
#include <transitions/PlaneTransitions.h>

#include <outside/quorrel/CBitMapEx.h>

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace {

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

// Every frame of whole transitions of the row (EveryFrameBench.h). `prepared`: before each transition, untimed,
// the frame source's word that it comes (PrepareEffectDevice), so its first frame takes up the device kept from
// the one before.
void EveryFrame(benchmark::State& state, FrameEffectFn effect, int32_t width, int32_t height, bool prepared)
{
    std::array<CBitMapEx, 3> bitmaps;
    MakeBitmaps(bitmaps, width, height);
    const EffectParams params = {1, 0, 0};
    TransitionSteps steps;
    if (prepared)
        steps.beforeTransition = [&] { PrepareEffectDevice(width, height); };
    steps.beforeFrame = [&] { bitmaps[0].ClearImage(0xFF000000u); };
    steps.draw = [&](uint32_t frame) { effect(&params, bitmaps.data(), frame, kEveryFrameTotal); };
    TimeEveryFrame(state, steps);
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
                EveryFrameOptions(
                    benchmark::RegisterBenchmark(name.c_str(), EveryFrame, row.effect, width, height, prepared));
            }
        }
    }
}
