// A project's outputs made without the GUI, as the program's output window makes them: the engine started from the
// program folder ($TOVARI_PROGRAM_DIR moves it), the project read, the output run, and the engine's messages
// delivered on the calling (main) thread as the GUI does, the jobs, their progress and the result printed on
// standard output. The engine's log lines go to its log file only; when the run fails, the words say which job
// failed, with the engine's own lines about it. Ctrl-C cancels the run (a second one ends the program at once).
#pragma once

#include <tools/common/CommandLine.h>

#include <string>

// Runs `project`; kExitDone, or the code of the ToolExit it ends with after saying why in `tool`'s name. Without
// `overwrite` a file already at a movie's name stops the run before it encodes. A non-empty `movie` takes the
// movie of a project of one album, made as a movie file, to that name once it is complete (refused before the run
// for any other project, and a file already there without `overwrite`).
int RunProject(const ToolDescription& tool, const std::string& project, bool overwrite, const std::string& movie);
