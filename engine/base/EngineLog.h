// The engine log: one file per run in the log folder, the nine runs before kept, the header that describes
// the machine, and the ways in for the GUI and the stream filters.
//
// The lines are written by the log library's PRINTF (outside/kxlog), which the engine library passes on to
// whatever links it: PRINTF comes with the engine as its dependency, so a module that links or loads the
// engine writes to the same log.
#pragma once

#include <engine/base/BaseExports.h>
#include <outside/kxlog/KxLog.h>
#include <platform/base/Diagnostics.h>

#include <cstdarg>
#include <string>
#include <string_view>

// The log lines of a failed step: "FAILED(hr=0x%x) in <call>, FILE:%s, LINE:%d" with an HRESULT, and
// "FAILED on <call>, FILE:%s, LINE:%d" without one. `call` is a string literal without percent signs.
#define PRINTF_FAILED_HR(hr, call) \
    PRINTF("FAILED(hr=0x%x) in " call ", FILE:%s, LINE:%d", static_cast<unsigned>(hr), __FILE__, __LINE__)
#define PRINTF_FAILED_ON(call) PRINTF("FAILED on " call ", FILE:%s, LINE:%d", __FILE__, __LINE__)

// The log folder is "log" in the program folder when a log file can be made there, else in the user's folder.
// Opening rotates Log_0.log .. Log_8.log to Log_1.log .. Log_9.log (the old Log_9.log goes; only the files
// present move) and creates a new Log_0.log, whose handle goes to the log library. When neither folder takes a
// log file, shows the "Create log file Failed" box and returns FALSE. GUI thread, at start-up.
BOOL OpenEngineLog();
// Closes the log file; the result of the close, FALSE when none was open.
BOOL CloseEngineLog();
// The folder of the open log (with no trailing separator); empty before it is opened.
const std::u16string& EngineLogFolder();

// The house diagnostics' sink while the engine runs (start-up to shut-down): each line goes into the log as
// "module: level: text", debug lines included, so a run keeps all its lines in one file. An error line is also
// noted as the running job's failure (JobFailure.h). Any thread.
void LogDiagnostic(DiagnosticLevel level, std::string_view module, std::string_view text);

// The memory figures between two star lines tagged with `tag`.
void LogMemoryStatus(int tag);
// The allocation-failure handler: logs the failure, then throws std::bad_alloc.
void AllocFailedHandler();
