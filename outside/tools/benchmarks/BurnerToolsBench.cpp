// Wall time of the burner tool's image ("I") of a DVD folder beside genisoimage run directly, and of its burn
// ("B") onto a pseudo-drive beside genisoimage piped into xorriso directly.
//   burner_tools_bench [benchmark options] [DVD_FOLDER]
// Without a folder a 30-second PAL DVD folder is authored first with ffmpeg and dvdauthor.
#include <platform/testing/PeerProcess.h>
#include <platform/win32/Text.h>
#include <platform/win32/Window.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Set by main before the benchmarks run: the folder given as an argument, or the one authored in
// s_scratch.
std::string s_dvd;
std::string s_scratch;
HWND s_window = nullptr;

// The tool sends its reports as WM_COPYDATA and reads the answers: a 0 to a percent report cancels
// the run, so each report gets 1.
LRESULT answerAll(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return message == WM_COPYDATA ? 1 : DefWindowProcW(hwnd, message, wParam, lParam);
}

void runTool(benchmark::State& state, const std::string& command)
{
    // The window goes first, as a decimal int, then the command, as in: "tool" 1234 I
    // "/x/tool.iso" "/x/dvd" "DEMO".
    const std::u16string line =
        ToUtf16("\"" + std::string(KX_BURN_FILE) + "\" " +
                std::to_string(static_cast<int>(reinterpret_cast<intptr_t>(s_window))) + " " + command);
    // The measured time includes delivering the tool's reports to answerAll, which this process
    // does while it waits.
    if (RunDelivering(line) != 0)
        state.SkipWithError("the burner tool failed");
}

void runShell(benchmark::State& state, const std::string& command)
{
    if (std::system(command.c_str()) != 0)
        state.SkipWithError("the command failed");
}

std::string drive()
{
    // The stdio: prefix makes xorriso treat a plain file as the drive. Both burn benchmarks write
    // to this same file.
    return "stdio:" + s_scratch + "/d.img";
}

void BM_ImageByTheTool(benchmark::State& state)
{
    for (auto _ : state)
        runTool(state, "I \"" + s_scratch + "/tool.iso\" \"" + s_dvd + "\" \"DEMO\"");
}
// The work is done in child processes, so real time is what counts: this process's own CPU time
// would miss it.
BENCHMARK(BM_ImageByTheTool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ImageByGenisoimage(benchmark::State& state)
{
    for (auto _ : state)
        runShell(state, "genisoimage -quiet -dvd-video -V DEMO -o '" + s_scratch + "/direct.iso' '" + s_dvd + "'");
}
BENCHMARK(BM_ImageByGenisoimage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_BurnByTheTool(benchmark::State& state)
{
    for (auto _ : state)
        runTool(state, "B \"" + drive() + "\" \"" + s_dvd + "\" \"DEMO\"");
}
BENCHMARK(BM_BurnByTheTool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_BurnByGenisoimageAndXorriso(benchmark::State& state)
{
    // Without -o genisoimage writes the image to its standard output. The size query and the image
    // share these arguments, so that the size announced is that of the image piped.
    const std::string image = "genisoimage -quiet -dvd-video -V DEMO";
    const std::string folder = " '" + s_dvd + "'";
    // -print-size gives a count of 2048-byte sectors and tsize here wants bytes: 720 sectors
    // become 1474560. blank=as_needed lets each iteration write over the burn before it.
    for (auto _ : state)
        runShell(state, "size=$(" + image + " -print-size" + folder + ") && " + image + folder +
                            " | xorriso -as cdrecord dev=" + drive() +
                            " blank=as_needed tsize=$((size * 2048)) - > /dev/null 2>&1");
}
BENCHMARK(BM_BurnByGenisoimageAndXorriso)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // Takes the benchmark options out of argv, so that what is left at argv[1] is the DVD folder.
    benchmark::Initialize(&argc, argv);
    // A folder of its own for the pseudo-drive's file.
    char scratch[] = "/tmp/tvb-XXXXXX";
    if (!mkdtemp(scratch))
        return 1;
    s_scratch = scratch;
    if (argc > 1) {
        s_dvd = argv[1];
    } else {
        s_dvd = s_scratch + "/dvd";
        // The cd makes the relative name dvd land on s_dvd. The title is added first; the second
        // dvdauthor run, with -T, writes the table of contents for the titles already there.
        const std::string make = "cd '" + s_scratch + "' && ffmpeg -v error -f lavfi -i testsrc=size=720x576:rate=25 " +
                                 "-f lavfi -i sine -t 30 -target pal-dvd a.mpg && VIDEO_FORMAT=PAL dvdauthor -o dvd " +
                                 "-t a.mpg >/dev/null 2>&1 && VIDEO_FORMAT=PAL dvdauthor -o dvd -T >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0)
            return 1;
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = answerAll;
    windowClass.lpszClassName = u"BurnerToolsBenchWindow";
    RegisterClassExW(&windowClass);
    // Must exist before the benchmarks run, since runTool puts its handle on each command line.
    s_window = CreateWindowExW(0, u"BurnerToolsBenchWindow", nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                               nullptr);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Takes the images, the pseudo-drive's file and an authored DVD with it.
    std::filesystem::remove_all(s_scratch);
    return 0;
}
