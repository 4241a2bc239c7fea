// OutputDriver --project FILE [--overwrite] [--movie FILE]: makes the outputs of a project (its movie files, or its
// disc streams and disc) without the GUI. It starts the engine from the program folder ($TOVARI_PROGRAM_DIR moves it),
// reads the project, runs the output and delivers the engine's messages on its main thread as the GUI does, printing
// the jobs, their progress and the result. The engine's log lines go to its log file only; when the run
// fails, the driver says which job failed and the engine's own lines about it. Ctrl-C cancels the run (a
// second one ends the program at once).
#include "ProjectRun.h"

#include <engine/Pictrelle.h>

namespace {

const ToolDescription kTool{
    "OutputDriver",
    "--project FILE [--overwrite] [--movie FILE]",
    "Makes the outputs of the project (its movie files, or its disc) as the program's output window does,\n"
    "printing each job, its progress and the result. The engine's log (log/Log_0.log in the program folder,\n"
    "or in the user's folder) has every line of the run; a failed run is explained on standard error.\n"
    "Ctrl-C cancels the run and leaves nothing unfinished under an output's name.\n"
    "The program keeps no record of the movies it made: a file already at an album's movie name (a movie of an\n"
    "earlier run included) is replaced only with --overwrite; without it the run stops before it encodes.\n"
    "--movie moves the movie of a project of one album, made as a movie file, to FILE once it is complete.",
    {{{"--project"}, "FILE", "the project file", true},
     {{"--overwrite"}, "", "replace files already at the movies' names"},
     {{"--movie"}, "FILE", "where the album's movie goes once it is complete"}},
    "",
    {
        {kExitDone, "every job is done"},
        {kExitUsage, "the command line is wrong"},
        {kExitMissing, "the project file is missing"},
        {kExitUnreadable, "the project file cannot be read"},
        {kExitNoEngine, "the engine does not start (its registry cannot be read)"},
        {kExitNotStarted, "the run does not start (the project's check fails, or a file is at a movie's name)"},
        {kExitFailed, "a job fails"},
        {kExitCancelled, "cancelled with Ctrl-C"},
    },
    DottedVersion(GetDllVersion()),
};

} // namespace

int main(int argc, char** argv)
{
    const std::variant<CommandLine, int> line = CommandLine::parse(kTool, argc, argv);
    if (const int* code = std::get_if<int>(&line))
        return *code;
    const CommandLine& options = std::get<CommandLine>(line);
    return RunProject(kTool, options.value("--project"), options.has("--overwrite"),
                      options.has("--movie") ? options.value("--movie") : "");
}
