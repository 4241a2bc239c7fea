// The peer benchmark's slideshow written as our project DIR/Bench.xml, from the options --pics DIR --music FILE
// --format dvd|h264 --out DIR [--count N] of a command line. Every picture of --pics (01.jpg .. 12.jpg, taken in
// turn until --count pictures) is shown 4 s between two 1 s "Fade" transitions (the first one 5 s before its
// fade), with a pan-and-zoom from the whole picture into its bottom-right 5/6 on even positions and out of its
// top-right 5/6 on odd ones, and the music from the start of the album, measured by the probe the program measures
// imported sound with. The two pan-and-zoom motions are designed motions saved into the program folder's registry.
// The movie goes to DIR/Bench.MPG (MPEG-2 720x480 16:9, 29.97 frames/s, AC-3) or DIR/Bench.MP4 (H.264 1280x720,
// 30 frames/s, AAC).
#pragma once

#include <tools/common/CommandLine.h>
#include <tools/common/EngineLogCapture.h>

#include <filesystem>
#include <vector>

// The options WriteBenchProject reads, for a program's usage.
std::vector<ToolOption> BenchProjectOptions();

// The project file WriteBenchProject writes for these options: DIR/Bench.xml, DIR made absolute.
std::filesystem::path BenchProjectFile(const CommandLine& line);

// Writes the project; kExitDone, or the code of the ToolExit it ends with after saying why in `tool`'s name:
// kExitUsage (a wrong format or count), kExitMissing (a picture), kExitUnreadable (the music cannot be measured),
// kExitNoEngine (no "Fade" among the transitions), kExitFailed (the motions, a link or the project not written).
// Releases the transition library and the motions it loads before it returns.
int WriteBenchProject(const ToolDescription& tool, const CommandLine& line, const EngineLogCapture& capture);
