// Loading and saving a project of 1,000 media items (every kind, captions, frames, music and effects).
#include <engine/project/CurrentProject.h>
#include <engine/project/ProjectFile.h>
#include <engine/records/ProjectRecordOps.h>

#include <engine/tests/ProjectFixtures.h>

#include <outside/kxlog/KxLog.h>
#include <platform/win32/Text.h>

#include <benchmark/benchmark.h>

#include <clocale>

namespace {

constexpr int kItems = 1000;

// The check after loading logs a few lines per item; a log file would take them, here they are dropped.
void quietLog()
{
    SetKxLogSink([](std::string_view) {});
}

void BM_SaveProject(benchmark::State& state)
{
    quietLog();
    TempFolder folder;
    DiskRec* disk = MakeRichProject(kItems, folder.path());
    const std::u16string file = folder.path("bench.xml");
    for (auto _ : state) {
        if (!SaveDiskToXmlFile(disk, file.c_str()))
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder.root() + "/bench.xml"));
    FreeRec(disk);
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

void BM_LoadProject(benchmark::State& state)
{
    quietLog();
    TempFolder folder;
    DiskRec* disk = MakeRichProject(kItems, folder.path());
    const std::u16string file = folder.path("bench.xml");
    SaveDiskToXmlFile(disk, file.c_str());
    FreeRec(disk);
    for (auto _ : state) {
        if (!LoadDiskFromXmlFile(file.c_str()))
            state.SkipWithError("load failed");
    }
    ReleaseCurrentProject();
}
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
