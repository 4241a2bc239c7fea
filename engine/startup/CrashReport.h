// Crash reports: an unhandled exception anywhere in the process writes its lines and the module list into the
// log, copies the log to "Crash.log", writes "Crash.mdmp" beside it, asks the user to send both and ends the
// process with exit code -1 (seen as 255).
#pragma once

#include <platform/win32/Exceptions.h>

#include <string>

// Prepares the paths and texts of a report for a log in `log_folder` (the report itself may not allocate).
// Call after the log is opened and before the filter is installed.
void PrepareCrashReport(const std::u16string& log_folder);

// The unhandled-exception filter; never returns. Runs in a signal handler, so all of it is async-signal-safe:
// the box comes last, when the report is complete on disk, shown by a program of its own (the fault may have
// left the heap or a lock taken) while the filter waits; its text also goes to standard error first.
LONG CrashFilter(EXCEPTION_POINTERS* exception);

// The explanation of a Windows exception code, "C++ Exception" for one nothing caught, "Unknow code ." for
// any other code.
const char* ExceptionDescription(DWORD code);

// The loaded modules, one "\t<path> (0x<base>)" line each between two lines of 92 '='; signal-safe.
void LogModules();
