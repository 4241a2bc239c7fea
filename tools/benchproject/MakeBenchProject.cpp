// MakeBenchProject --pics DIR --music FILE --format dvd|h264 --out DIR [--count N]: writes the slideshow of the
// peer benchmark as our project DIR/Bench.xml (BenchProject.h). Run it on a program folder of its own
// ($TOVARI_PROGRAM_DIR) when that registry must stay as it is: it saves two designed motions there.
#include "BenchProject.h"

#include <engine/Pictrelle.h>

namespace {

const ToolDescription kTool{
    "MakeBenchProject",
    "--pics DIR --music FILE --format dvd|h264 --out DIR [--count N]",
    "Writes the peer benchmark's slideshow as the project DIR/Bench.xml: the pictures 01.jpg .. 12.jpg of\n"
    "--pics with pan-and-zoom and 1 s fades, the music under the album. Its movie is DIR/Bench.MPG (MPEG-2\n"
    "720x480 16:9) or DIR/Bench.MP4 (H.264 1280x720). Saves two designed motions into the program folder's\n"
    "registry.",
    BenchProjectOptions(),
    "",
    {
        {kExitDone, "the project is written"},
        {kExitUsage, "the command line is wrong"},
        {kExitMissing, "a picture is missing"},
        {kExitUnreadable, "the music cannot be measured"},
        {kExitNoEngine, "the transition library has no \"Fade\""},
        {kExitFailed, "the motions or the project cannot be written"},
    },
    DottedVersion(GetDllVersion()),
};

} // namespace

int main(int argc, char** argv)
{
    const std::variant<CommandLine, int> parsed = CommandLine::parse(kTool, argc, argv);
    if (const int* code = std::get_if<int>(&parsed))
        return *code;
    EngineLogCapture capture;
    // No GDI+ start-up: the program reads and draws no picture, and the start-up's offscreen Qt application was
    // some 7 ms of the benchmark's measured time.
    return WriteBenchProject(kTool, std::get<CommandLine>(parsed), capture);
}
