// What the import costs per clip: open, both lengths, the picture's size and the written picture, beside the
// ffprobe program reading the same file's format and streams. The machine's load average is printed first.
#include <outside/probity/Probity.h>

#include <platform/win32/Text.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The clips stay here between runs. MakeClips only checks that a file exists, so after changing a
// clip's options its old file must be deleted by hand.
const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "probity-bench";

struct Clip {
    const char* file;
    const char* options;
};
// The benchmark argument is an index into this table. A new row also needs the loop bound in
// MakeClips raised and another Arg on both benchmarks.
const Clip kClips[] = {
    {"h264-1080p.mp4", "-f lavfi -i testsrc2=s=1920x1080:r=25:d=10 -f lavfi -i sine=d=10 -c:v libx264 -pix_fmt yuv420p "
                       "-c:a aac"},
    {"mpeg2-480.mpg", "-f lavfi -i testsrc2=s=720x480:r=30000/1001:d=10 -f lavfi -i sine=d=10 -c:v mpeg2video -b:v 6M "
                      "-c:a mp2 -f vob"},
};

std::string pathOf(int clip)
{
    return (kFolder / kClips[clip].file).string();
}

void MakeClips()
{
    std::filesystem::create_directories(kFolder);
    for (int i = 0; i < 2; ++i) {
        // A clip that cannot be made is only reported; the run goes on, and the benchmarks of that
        // clip then end with an error.
        if (!std::filesystem::exists(pathOf(i)) &&
            std::system(
                ("ffmpeg -nostdin -v error -y " + std::string(kClips[i].options) + " '" + pathOf(i) + "'").c_str()) !=
                0)
            std::fprintf(stderr, "cannot make %s\n", pathOf(i).c_str());
    }
}

void BM_ProbeAndPicture(benchmark::State& state)
{
    // Both names are converted outside the loop, so the conversion is not timed.
    const std::u16string path = ToUtf16(pathOf(int(state.range(0))));
    const std::u16string picture = ToUtf16((kFolder / "picture.jpg").string());
    for (auto _ : state) {
        int64_t video = 0;
        int64_t audio = 0;
        int values[6] = {};
        // The chain stops at the first call that fails. Opening the file anew in each round
        // matters, because MediaProbe keeps its decoded picture and a second query on the same
        // object would cost almost nothing.
        const bool ok = SetMediaFile(path.c_str()) == 0 && GetVideoLength(&video) == 0 && GetAudioLength(&audio) == 0 &&
                        GetVideoInfo(&values[0], &values[1], &values[2], &values[3], &values[4], &values[5]) == 0 &&
                        SaveVideoToFile(picture.c_str()) == 0;
        // Runs before the check, so a failed round leaves no file open either.
        FreeMedia();
        if (!ok) {
            state.SkipWithError("the probe failed");
            return;
        }
    }
    state.SetLabel(kClips[state.range(0)].file);
}
BENCHMARK(BM_ProbeAndPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Each round starts a shell and a process, and that start is part of the measured time. Compare
// wall time, since the CPU column does not count child processes.
void BM_Ffprobe(benchmark::State& state)
{
    const std::string command =
        "ffprobe -v error -show_format -show_streams '" + pathOf(int(state.range(0))) + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ffprobe failed");
            return;
        }
    }
    state.SetLabel(kClips[state.range(0)].file);
}
BENCHMARK(BM_Ffprobe)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    MakeClips();
    double load[3] = {};
    // getloadavg returns how many averages it filled in; with fewer than three nothing is printed.
    if (getloadavg(load, 3) == 3)
        std::printf("load average: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
