// Frames per second of whole output runs: an album that is half clips (MPEG-2 720x480 clips in an MPEG-2
// 720x480 output) against the same album with colour items in place of the clips, through the registered
// frame source, clip decoders and encoder of the program folder.
#include <engine/base/EngineMessages.h>
#include <engine/base/JobState.h>
#include <engine/output/OutputRun.h>
#include <engine/project/CurrentProject.h>
#include <engine/records/ProjectBuilder.h>
#include <engine/startup/MainWindowProc.h>
#include <engine/startup/Startup.h>
#include <outside/encodrift/IEncodrift.h>
#include <outside/kxlog/KxLog.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/testing/CommandOutput.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Text.h>
#include <resources/ResourcePaths.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kItems = 8;
constexpr INT64 kItemLength = 20000000; // 2 s
// Frames 0..N of a 16 s album at 30000/1001 frames a second.
constexpr double kAlbumFrames = 16.0 * 30000 / 1001 + 1;

bool s_complete = false;
LPARAM s_result = 0;

int recordCompletion(UINT message, WPARAM, LPARAM lParam)
{
    if (message == CM_JOB_COMPLETE) {
        s_complete = true;
        s_result = lParam;
    }
    return 1;
}

bool startEngineOnce()
{
    static const bool started = [] {
        setenv("TOVARI_PROGRAM_DIR", TOVARI_BENCH_PROGRAM_DIR, 0);
        g_DisplayWidth = 1024;
        g_DisplayHeight = 768;
        SetKxLogSink([](std::string_view) {});
        return InitInstance() && LoadHintFile(ProgramResource(kResLanguageFile).c_str(), kResLanguageRoot);
    }();
    return started;
}

// An album of kItems items of 2 s, every other one a clip of `clip` when it is not empty, the others colour.
DiskRec* makeDisk(const std::string& folder, const std::string& clip)
{
    DiskRec* disk = NewProject(
        u"bench",
        {kOutMpeg2, MakeFourCC('M', 'P', 'G', '2'), MakeFourCC('M', 'P', '2', ' '), 720, 480, 30000, 1001, 0, 8, 2, 2},
        ToUtf16(folder + "/project/"), ToUtf16(folder + "/out/"));
    MpegRec& body = AddAlbum(*disk, u"Album")->m_Body;
    for (int i = 0; i < kItems; ++i) {
        if (i % 2 == 1 && !clip.empty())
            AddClip(body, ToUtf16(clip), 720, 480, kItemLength);
        else
            AddColor(body, 0xFF336699u + static_cast<UINT>(i), kItemLength);
    }
    return disk;
}

void OutputAlbum(benchmark::State& state, bool with_clips)
{
    if (!startEngineOnce()) {
        state.SkipWithError("the engine did not start");
        return;
    }
    TempFolder folder;
    std::string clip;
    if (with_clips) {
        clip = folder.root() + "/clip.mpg";
        const std::string made =
            CommandOutput("ffmpeg -nostdin -v error -f lavfi -i testsrc2=s=720x480:r=30000/1001:d=2 -f lavfi -i "
                          "sine=f=440:d=2:sample_rate=48000 -c:v mpeg2video -b:v 6M -c:a mp2 -f mpeg '" +
                          clip + "' && echo ok");
        if (made != "ok\n") {
            state.SkipWithError("ffmpeg could not make the clip");
            return;
        }
    }
    DiskRec* disk = makeDisk(folder.root(), clip);
    SetDisk(disk);
    SetPictrelleMessageProc(recordCompletion);
    double frames = 0;
    for (auto _ : state) {
        s_complete = false;
        if (!CreateDiskImage()) {
            state.SkipWithError("the run did not start");
            break;
        }
        while (!s_complete || g_JobState.m_bRunning.load()) {
            MSG message;
            if (GetMessageW(&message, nullptr, 0, 0) <= 0)
                break;
            DispatchMessageW(&message);
        }
        if (s_result != static_cast<LPARAM>(kResultMainOutput)) {
            state.SkipWithError("the run failed");
            break;
        }
        frames += kAlbumFrames;
    }
    state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    SetPictrelleMessageProc(nullptr);
    ReleaseCurrentProject();
    FreeRec(disk);
}

} // namespace

BENCHMARK_CAPTURE(OutputAlbum, half_clips, true)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(OutputAlbum, colour_only, false)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
