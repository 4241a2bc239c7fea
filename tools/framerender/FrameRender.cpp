// FrameRender --project FILE [--album N] [--menu] --frames LIST --out DIR: composes frames of one album of a
// project as the output run would and writes each wanted frame as DIR/frame_NNNNN.png (frame numbers from 0;
// frames beyond the album's last are left out). Effect libraries come from the program folder
// ($TOVARI_PROGRAM_DIR moves it); the engine's log lines go to standard error. Exit codes: 0 done, 2 bad command
// line, 3 the project cannot be read, 4 the album cannot be opened, 5 a frame cannot be composed or written.
#include "FrameRenderer.h"

#include <platform/win32/Text.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace {

enum ExitCode : int { kDone = 0, kUsage = 2, kNoProject = 3, kNoAlbum = 4, kNotRendered = 5 };

struct Options {
    std::string project;
    int album = 0;
    bool menu = false;
    std::vector<UINT> frames;
    std::string out;
};

void printUsage()
{
    std::fprintf(stderr, "usage: FrameRender --project FILE [--album N] [--menu] --frames LIST --out DIR\n"
                         "Writes the frames in LIST (\"0,12,37\") of album N (default 0; with --menu, menu N) of the\n"
                         "project as DIR/frame_NNNNN.png, composed as the output run composes them.\n");
}

std::optional<Options> parse(int argc, char** argv)
{
    Options options;
    bool haveFrames = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--menu") {
            options.menu = true;
        } else if (argument == "--project" && hasValue) {
            options.project = argv[++i];
        } else if (argument == "--out" && hasValue) {
            options.out = argv[++i];
        } else if (argument == "--album" && hasValue) {
            const std::string value = argv[++i];
            char* end = nullptr;
            options.album = static_cast<int>(std::strtol(value.c_str(), &end, 10));
            if (value.empty() || *end != '\0' || options.album < 0) {
                std::fprintf(stderr, "FrameRender: '%s' is not an album number\n", value.c_str());
                return std::nullopt;
            }
        } else if (argument == "--frames" && hasValue) {
            Result<std::vector<UINT>> frames = ParseFrameList(argv[++i]);
            if (!frames) {
                std::fprintf(stderr, "FrameRender: %s\n", frames.error().message().c_str());
                return std::nullopt;
            }
            options.frames = frames.value();
            haveFrames = true;
        } else {
            std::fprintf(stderr, "FrameRender: unknown or incomplete argument '%s'\n", argument.c_str());
            return std::nullopt;
        }
    }
    if (options.project.empty() || options.out.empty() || !haveFrames) {
        std::fprintf(stderr, "FrameRender: --project, --frames and --out are needed\n");
        return std::nullopt;
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        printUsage();
        return kUsage;
    }
    std::error_code error;
    std::filesystem::create_directories(options->out, error);
    if (error) {
        std::fprintf(stderr, "FrameRender: cannot make the folder '%s': %s\n", options->out.c_str(),
                     error.message().c_str());
        return kNotRendered;
    }

    FrameRenderer renderer;
    if (Result<void> loaded = renderer.loadProject(ToUtf16(options->project)); !loaded) {
        std::fprintf(stderr, "FrameRender: %s\n", loaded.error().message().c_str());
        return kNoProject;
    }
    const Result<UINT> opened = renderer.open(options->album, options->menu);
    if (!opened) {
        std::fprintf(stderr, "FrameRender: %s\n", opened.error().message().c_str());
        return kNoAlbum;
    }
    const Result<void> rendered = renderer.render(options->frames, [&](UINT n, CBitMapEx& frame) -> Result<void> {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%05u.png", n);
        const std::string file = (std::filesystem::path(options->out) / name).string();
        if (const Gdiplus::Status status = frame.SaveToPngFile(ToUtf16(file).c_str()); status != Gdiplus::Ok)
            return Error("write", file, "the picture could not be saved", status);
        return {};
    });
    if (!rendered) {
        std::fprintf(stderr, "FrameRender: %s\n", rendered.error().message().c_str());
        return kNotRendered;
    }
    for (UINT n : options->frames) {
        if (n > opened.value())
            std::fprintf(stderr, "FrameRender: frame %u is beyond the album's last frame %u, left out\n", n,
                         opened.value());
    }
    return kDone;
}
