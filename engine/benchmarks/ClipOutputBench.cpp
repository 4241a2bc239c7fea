// Frames per second of whole output runs: an album that is half clips (MPEG-2 720x480 clips in an MPEG-2
// 720x480 output) against the same album with colour items in place of the clips, through the registered
// frame source, clip decoders and encoder of the program folder.
#include <engine/base/EngineMessages.h>
#include <engine/base/JobState.h>
#include <engine/output/OutputRun.h>
#include <engine/project/CurrentProject.h>
#include <engine/records/ProjectRecordOps.h>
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
    DiskRec* disk = NewRec<DiskRec>();
    SettingRec& setting = disk->m_Setting;
    setting.m_OutFormat = kOutMpeg2;
    setting.m_VideoFourCC = MakeFourCC('M', 'P', 'G', '2');
    setting.m_AudioFourCC = MakeFourCC('M', 'P', '2', ' ');
    setting.m_Width = 720;
    setting.m_Height = 480;
    setting.m_FrameRateA = 30000;
    setting.m_FrameRateB = 1001;
    setting.m_DefaultFormat = 8;
    setting.m_DefaultNorm = 2;
    setting.m_DefaultAspect = 2;
    CopyText(setting.m_Name, u"bench");
    CopyText(setting.m_ProjectPath, ToUtf16(folder + "/project/"));
    CopyText(setting.m_OutPath, ToUtf16(folder + "/out/"));
    SlideRec* slide = AddItem(disk->m_Slides);
    CopyText(slide->m_Name, u"Album");
    for (int i = 0; i < kItems; ++i) {
        MediaRec* item = AddItem(slide->m_Body.m_Video.m_Media);
        item->m_Length = kItemLength;
        if (i % 2 == 1 && !clip.empty()) {
            item->m_Type = kMediaVideo;
            item->m_Width = 720;
            item->m_Height = 480;
            auto* parameter = NewRec<VideoParameterRec>();
            CopyText(parameter->m_File, ToUtf16(clip));
            parameter->m_Length = kItemLength;
            parameter->m_MediaStop = kItemLength;
            item->m_Parameter = parameter;
        } else {
            item->m_Type = kMediaColor;
            item->m_Parameter = new ColorRec{0xFF336699u + static_cast<UINT>(i), 0, 0, 0};
        }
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
