// BenchSlideshow --pics DIR --music FILE --format dvd|h264 --out DIR [--count N] --movie FILE [--overwrite]: the
// peer benchmark's slideshow written as our project DIR/Bench.xml (BenchProject.h), then made into its movie as
// OutputDriver makes it (ProjectRun.h), the movie taken to FILE once complete. One process for both, so the
// engine's libraries and FFmpeg's load once. Run it on a program folder of its own ($TOVARI_PROGRAM_DIR) when
// that registry must stay as it is: it saves two designed motions there.
#include "BenchProject.h"

#include <engine/Pictrelle.h>
#include <tools/outputdriver/ProjectRun.h>

#include <string>

namespace {

std::vector<ToolOption> options()
{
    std::vector<ToolOption> all = BenchProjectOptions();
    all.push_back({{"--movie"}, "FILE", "where the movie goes once it is complete", true});
    all.push_back({{"--overwrite"}, "", "replace a file already at FILE"});
    return all;
}

const ToolDescription kTool{
    "BenchSlideshow",
    "--pics DIR --music FILE --format dvd|h264 --out DIR [--count N] --movie FILE [--overwrite]",
    "Writes the peer benchmark's slideshow as the project DIR/Bench.xml (the pictures 01.jpg .. 12.jpg of\n"
    "--pics with pan-and-zoom and 1 s fades, the music under the album; two designed motions saved into the\n"
    "program folder's registry), then makes its movie (MPEG-2 720x480 16:9 or H.264 1280x720) as OutputDriver\n"
    "does and puts it at FILE once it is complete.",
    options(),
    "",
    {
        {kExitDone, "the movie is made"},
        {kExitUsage, "the command line is wrong"},
        {kExitMissing, "a picture is missing"},
        {kExitUnreadable, "the music cannot be measured, or the project written cannot be read"},
        {kExitNoEngine, "the engine does not start, or the transition library has no \"Fade\""},
        {kExitNotStarted, "the run does not start (a file is at FILE and --overwrite is not given)"},
        {kExitFailed, "the project cannot be written, or the run fails"},
        {kExitCancelled, "cancelled with Ctrl-C"},
    },
    DottedVersion(GetDllVersion()),
};

int writeProject(const CommandLine& line)
{
    // The run makes a capture of its own (one at a time).
    const EngineLogCapture capture;
    return WriteBenchProject(kTool, line, capture);
}

} // namespace

int main(int argc, char** argv)
{
    const std::variant<CommandLine, int> parsed = CommandLine::parse(kTool, argc, argv);
    if (const int* code = std::get_if<int>(&parsed))
        return *code;
    const CommandLine& line = std::get<CommandLine>(parsed);
    if (const int code = writeProject(line); code != kExitDone)
        return code;
    return RunProject(kTool, BenchProjectFile(line).string(), line.has("--overwrite"), line.value("--movie"));
}
