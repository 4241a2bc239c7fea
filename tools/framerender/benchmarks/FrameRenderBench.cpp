// Frames per second of composing whole albums through the frame renderer: the fixture album and a 12-photo
// album, each at 720x480 and 1280x720, with the program folder's effect libraries.
#include "../FrameRenderer.h"

#include <engine/records/ProjectRecordOps.h>
#include <outside/kxlog/KxLog.h>
#include <outside/quorrel/Quorrel.h>

#include "CompositionFixture.h"
#include "ProjectFixtures.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <numeric>

namespace {

// Opening, preparing and closing the album happen inside the timed loop, so the rate includes
// them; building the project does not count.
void RenderAlbum(benchmark::State& state, DiskRec* (*make)(const std::filesystem::path&, int, int))
{
    // Declared before the renderer and so destroyed after it: the album's folder outlasts the
    // renderer's shutdown.
    TempFolder root;
    FrameRenderer renderer;
    DiskRec* disk = make(root.path(), int(state.range(0)), int(state.range(1)));
    renderer.useProject(disk);
    UINT frames = 0;
    for (auto _ : state) {
        const Result<UINT> opened = renderer.open(0, false);
        if (!opened) {
            state.SkipWithError(opened.error().message().c_str());
            break;
        }
        // One more than the last frame number, so that frame 0 and the last frame are both
        // rendered.
        std::vector<UINT> all(opened.value() + 1);
        std::iota(all.begin(), all.end(), 0u);
        const Result<void> rendered = renderer.render(all, [](UINT, CBitMapEx&) -> Result<void> { return {}; });
        // Comes before the check so that a failed render is closed too.
        renderer.close();
        if (!rendered) {
            state.SkipWithError(rendered.error().message().c_str());
            break;
        }
        frames += opened.value() + 1;
    }
    // kIsRate divides the count by the elapsed time, which is wall-clock time because of
    // UseRealTime().
    state.counters["frames_per_second"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    // The renderer outlives this function's last line, so it must let go of the tree before
    // FreeRec() frees it.
    renderer.useProject(nullptr);
    FreeRec(disk);
}

DiskRec* MakeTwelvePhotos(const std::filesystem::path& root, int width, int height)
{
    return MakePhotoAlbum(root, 12, width, height);
}

void BM_FixtureAlbum(benchmark::State& state)
{
    RenderAlbum(state, MakeFixtureAlbum);
}
void BM_TwelvePhotoAlbum(benchmark::State& state)
{
    RenderAlbum(state, MakeTwelvePhotos);
}

BENCHMARK(BM_FixtureAlbum)->Args({720, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TwelvePhotoAlbum)->Args({720, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The real effect libraries of the build's program folder, and a quiet log.
    const std::filesystem::path program =
        std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "bin";
    // Set before the benchmarks run, as each renderer loads the effects in its constructor. The 0
    // keeps a value already in the environment.
    setenv("TOVARI_PROGRAM_DIR", program.c_str(), 0);
    SetKxLogSink([](std::string_view) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
