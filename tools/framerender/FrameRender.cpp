// FrameRender --project FILE [--album N] [--menu] --frames LIST --out DIR: composes frames of one album of a
// project as the output run would and writes each wanted frame as DIR/frame_NNNNN.png (frame numbers from 0;
// frames beyond the album's last are left out). Effect libraries come from the program folder
// ($TOVARI_PROGRAM_DIR moves it). The engine's log lines go to its log file; when a frame cannot be made, the
// tool says why in the engine's own lines. A long run shows its progress; Ctrl-C stops it.
#include "FrameRenderer.h"

#include <engine/Pictrelle.h>
#include <engine/base/EngineLog.h>
#include <platform/win32/Text.h>
#include <tools/common/CommandLine.h>
#include <tools/common/EngineLogCapture.h>
#include <tools/common/InterruptWatch.h>
#include <tools/common/ProgressLine.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const ToolDescription kTool{
    "FrameRender",
    "--project FILE [--album N] [--menu] --frames LIST --out DIR",
    "Writes the frames in LIST (\"0,12,37\") of album N (default 0; with --menu, menu N) of the project as\n"
    "DIR/frame_NNNNN.png, composed as the output run composes them. Frames beyond the album's last are left\n"
    "out. A run of many frames shows its progress; Ctrl-C stops it.",
    {
        {{"--project"}, "FILE", "the project file", true},
        {{"--album"}, "N", "the album (or menu) number, from 0"},
        {{"--menu"}, "", "a menu instead of an album"},
        {{"--frames"}, "LIST", "frame numbers, comma-separated", true},
        {{"--out"}, "DIR", "the folder for the pictures (made when missing)", true},
    },
    "",
    {
        {kExitDone, "every wanted frame is written"},
        {kExitUsage, "the command line is wrong"},
        {kExitMissing, "the project file is missing"},
        {kExitUnreadable, "the project file cannot be read"},
        {kExitNotStarted, "the album cannot be opened (no such album, unusable settings, no output folder)"},
        {kExitFailed, "a frame cannot be composed (a picture cannot be loaded) or written"},
        {kExitCancelled, "stopped with Ctrl-C"},
    },
    DottedVersion(GetDllVersion()),
};

// A render up to at least this frame shows its progress: below it, the frames come too fast to need it.
constexpr UINT kProgressFrames = 250;

struct Options {
    std::string project;
    int album = 0;
    bool menu = false;
    std::vector<UINT> frames;
    std::string out;
};

// The options, or the exit code to end with.
std::variant<Options, int> readOptions(int argc, char** argv)
{
    const std::variant<CommandLine, int> parsed = CommandLine::parse(kTool, argc, argv);
    if (const int* code = std::get_if<int>(&parsed))
        return *code;
    const CommandLine& line = std::get<CommandLine>(parsed);
    Options options;
    options.project = line.value("--project");
    options.out = line.value("--out");
    options.menu = line.has("--menu");
    if (line.has("--album")) {
        const std::string value = line.value("--album");
        char* end = nullptr;
        const long album = std::strtol(value.c_str(), &end, 10);
        if (value.empty() || *end != '\0' || album < 0 || album > 9999)
            return UsageError(kTool, "'" + value + "' is not an album number");
        options.album = static_cast<int>(album);
    }
    Result<std::vector<UINT>> frames = ParseFrameList(line.value("--frames"));
    if (!frames)
        return UsageError(kTool, frames.error().message());
    options.frames = std::move(frames.value());
    return options;
}

// The engine's log file for the run: the lines of a frame renderer belong in it, not on the terminal.
struct EngineLogFile {
    EngineLogFile() { OpenEngineLog(); }
    ~EngineLogFile() { CloseEngineLog(); }
};

// The engine's log file of this run; empty when none could be made.
std::string logFile()
{
    return EngineLogFolder().empty() ? std::string() : ToUtf8(EngineLogFolder()) + "/Log_0.log";
}

int run(const Options& options)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(options.project, error))
        return Fail(kTool, kExitMissing, "there is no project file '" + options.project + "'");
    std::filesystem::create_directories(options.out, error);
    if (error)
        return Fail(kTool, kExitNotStarted, "cannot make the folder '" + options.out + "': " + error.message());

    EngineLogCapture capture;
    EngineLogFile log;
    FrameRenderer renderer;
    // What loading the effect catalogue logs says nothing about this project.
    const size_t projectLines = capture.lineCount();
    if (Result<void> loaded = renderer.loadProject(ToUtf16(options.project)); !loaded)
        return capture.fail(kTool, kExitUnreadable, "'" + options.project + "' is not a readable project file",
                            projectLines, logFile());
    const Result<UINT> opened = renderer.open(options.album, options.menu);
    if (!opened)
        return capture.fail(kTool, kExitNotStarted, opened.error().message(), projectLines, logFile());

    ProgressLine progress(stdout);
    InterruptWatch interrupt;
    const auto report = [&](UINT frame, UINT last) {
        if (last >= kProgressFrames)
            progress.show(static_cast<int>(UINT64(frame) * 100 / last),
                          "frame " + std::to_string(frame) + " of " + std::to_string(last));
        return !InterruptWatch::interrupted();
    };
    const Result<void> rendered = renderer.render(
        options.frames,
        [&](UINT n, CBitMapEx& frame) -> Result<void> {
            char name[32];
            std::snprintf(name, sizeof name, "frame_%05u.png", n);
            const std::string file = (std::filesystem::path(options.out) / name).string();
            if (const Gdiplus::Status status = frame.SaveToPngFile(ToUtf16(file).c_str()); status != Gdiplus::Ok)
                return Error("write", file, "the picture could not be saved", status);
            return {};
        },
        report);
    progress.end();
    if (!rendered && InterruptWatch::interrupted())
        return Fail(kTool, kExitCancelled, "stopped; the frames not yet composed are not written");
    if (!rendered)
        return capture.fail(kTool, kExitFailed, rendered.error().message(), projectLines, logFile());
    for (UINT n : options.frames) {
        if (n > opened.value())
            std::fprintf(stderr, "FrameRender: frame %u is beyond the album's last frame %u, left out\n", n,
                         opened.value());
    }
    return kExitDone;
}

} // namespace

int main(int argc, char** argv)
{
    const std::variant<Options, int> options = readOptions(argc, argv);
    if (const int* code = std::get_if<int>(&options))
        return *code;
    return run(std::get<Options>(options));
}
