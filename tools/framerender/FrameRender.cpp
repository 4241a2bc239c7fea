// FrameRender --project FILE [--album N] [--menu] [--raw] --frames LIST --out DIR: composes frames of one album
// of a project as the output run would and writes each wanted frame as DIR/frame_NNNNN.png (frame numbers from
// 0; frames beyond the album's last are left out), or with --raw all of them into one file of raw BGRA. Effect
// libraries come from the program folder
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

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

namespace {

const ToolDescription kTool{
    "FrameRender",
    "--project FILE [--album N] [--menu] [--raw] [--size WxH] --frames LIST --out DIR",
    "Writes the frames in LIST (\"0,12,37\") of album N (default 0; with --menu, menu N) of the project as\n"
    "DIR/frame_NNNNN.png, composed as the output run composes them. Frames beyond the album's last are left\n"
    "out. A run of many frames shows its progress; Ctrl-C stops it.\n"
    "With --raw the frames go one after the other, in frame order, into DIR/frames.bgra: each its rows from the\n"
    "top, 4 bytes a pixel (blue, green, red, alpha), nothing between them. A pipe made there beforehand is\n"
    "written to as it is, so another program can take the frames as they come.\n"
    "With --size an album's frames come at that size, as the output run hands them to an encoder of that size (a\n"
    "disc's 720x480): a frame of one photo alone drawn straight at it, any other resampled to it.",
    {
        {{"--project"}, "FILE", "the project file", true},
        {{"--album"}, "N", "the album (or menu) number, from 0"},
        {{"--menu"}, "", "a menu instead of an album"},
        {{"--raw"}, "", "one file of raw BGRA frames, DIR/frames.bgra, instead of pictures"},
        {{"--size"}, "WxH", "an album's frames at the encoder's size"},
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
    bool raw = false;
    int width = 0; // --size; 0: the output size
    int height = 0;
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
    options.raw = line.has("--raw");
    if (line.has("--album")) {
        const std::string value = line.value("--album");
        char* end = nullptr;
        const long album = std::strtol(value.c_str(), &end, 10);
        if (value.empty() || *end != '\0' || album < 0 || album > 9999)
            return UsageError(kTool, "'" + value + "' is not an album number");
        options.album = static_cast<int>(album);
    }
    if (line.has("--size")) {
        const std::string value = line.value("--size");
        int width = 0;
        int height = 0;
        char end = 0;
        if (std::sscanf(value.c_str(), "%dx%d%c", &width, &height, &end) != 2 || width < 1 || height < 1 ||
            width > 8192 || height > 8192)
            return UsageError(kTool, "'" + value + "' is not a frame size (WxH)");
        options.width = width;
        options.height = height;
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

// The file of raw frames: each frame's rows, without the padding a bitmap's stride may have.
class RawFrameFile {
public:
    explicit RawFrameFile(std::string path) : m_path(std::move(path)) {}
    ~RawFrameFile()
    {
        if (m_file)
            std::fclose(m_file);
    }
    RawFrameFile(const RawFrameFile&) = delete;
    RawFrameFile& operator=(const RawFrameFile&) = delete;

    Result<void> open()
    {
        // "w" truncates a file and opens a pipe for writing alike.
        m_file = std::fopen(m_path.c_str(), "wb");
        if (!m_file)
            return Error("open", m_path, std::strerror(errno), errno);
        return {};
    }
    Result<void> append(const CBitMapEx& frame)
    {
        const size_t row_bytes = size_t(frame.Width()) * 4;
        for (int y = 0; y < frame.Height(); ++y) {
            if (std::fwrite(frame.Bits() + size_t(y) * frame.Stride(), 1, row_bytes, m_file) != row_bytes)
                return Error("write", m_path, std::strerror(errno), errno);
        }
        return {};
    }
    Result<void> close()
    {
        const int closed = std::fclose(m_file);
        m_file = nullptr;
        if (closed != 0)
            return Error("finish", m_path, std::strerror(errno), errno);
        return {};
    }

private:
    std::string m_path;
    std::FILE* m_file = nullptr;
};

// Writes each frame as a picture of its own.
Result<void> writePicture(const std::string& folder, UINT n, CBitMapEx& frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05u.png", n);
    const std::string file = (std::filesystem::path(folder) / name).string();
    if (const Gdiplus::Status status = frame.SaveToPngFile(ToUtf16(file).c_str()); status != Gdiplus::Ok)
        return Error("write", file, "the picture could not be saved", status);
    return {};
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
    renderer.setEncoderSize(options.width, options.height);
    const Result<UINT> opened = renderer.open(options.album, options.menu);
    if (!opened)
        return capture.fail(kTool, kExitNotStarted, opened.error().message(), projectLines, logFile());

    RawFrameFile raw((std::filesystem::path(options.out) / "frames.bgra").string());
    if (options.raw) {
        if (Result<void> opened_raw = raw.open(); !opened_raw)
            return Fail(kTool, kExitFailed, opened_raw.error().message());
    }
    ProgressLine progress(stdout);
    InterruptWatch interrupt;
    const auto report = [&](UINT frame, UINT last) {
        if (last >= kProgressFrames)
            progress.show(static_cast<int>(UINT64(frame) * 100 / last),
                          "frame " + std::to_string(frame) + " of " + std::to_string(last));
        return !InterruptWatch::interrupted();
    };
    Result<void> rendered = renderer.render(
        options.frames,
        [&](UINT n, CBitMapEx& frame) -> Result<void> {
            return options.raw ? raw.append(frame) : writePicture(options.out, n, frame);
        },
        report);
    progress.end();
    if (rendered && options.raw)
        rendered = raw.close();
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
