// The crash filter and its report.
#include <engine/startup/CrashReport.h>

#include <outside/kxlog/KxLog.h>
#include <platform/win32/Format.h>
#include <platform/win32/MessageBox.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Text.h>
#include <platform/win32/Threads.h>

#include <cstring>

namespace {

// Turns an unhandled exception into a report in two phases joined by these statics.
// PrepareCrashReport fills them while the heap still works, building the paths and the box text
// with ordinary strings. CrashFilter later only reads them and puts its own lines together in
// CrashText objects, so it depends on the preparation having run first. The filter and LogModules
// both reach the log through writeLine, and the log is copied only after the last of those lines.
CrashFilePath s_currentLog;
CrashFilePath s_crashLog;
CrashFilePath s_crashDump;
// The box text again, for standard error. It holds at most 1023 UTF-16 units of at most 3 UTF-8
// bytes each, so 3069 bytes plus the line feed and the NUL fit in 4096.
char s_boxTextUtf8[4096];
CrashMessageBox s_box;

const char kSeparator[] =
    "============================================================================================";
// sizeof counts the closing NUL, hence 92 + 1.
static_assert(sizeof kSeparator == 92 + 1);

void writeLine(const char* text)
{
    KxLogWriteLineSignalSafe(text);
}

void writeModuleLine(const char* path, ULONG_PTR base, void*)
{
    CrashText line;
    line.append("\t").append(path).append(" (0x").appendHex(base, 16).append(")");
    writeLine(line.c_str());
}

} // namespace

void PrepareCrashReport(const std::u16string& log_folder)
{
    const std::u16string crashLog = log_folder + u"/Crash.log";
    const std::u16string crashDump = log_folder + u"/Crash.mdmp";
    // The source of the copy the filter makes, so this has to be the name of the log being
    // written.
    PrepareCrashFilePath(log_folder + u"/Log_0.log", s_currentLog);
    PrepareCrashFilePath(crashLog, s_crashLog);
    PrepareCrashFilePath(crashDump, s_crashDump);
    WCHAR text[1024];
    _snwprintf(text, std::size(text),
               u"Application Fault! \r\nPlease send the following two files to our support center:\r\n%ls\r\n%ls",
               crashLog.c_str(), crashDump.c_str());
    // _snwprintf writes no NUL when the text fills the buffer; very long folder names are cut at
    // 1023 characters here. The NUL must be in place before the next call reads the text with %ls.
    text[std::size(text) - 1] = 0;
    _snprintf(s_boxTextUtf8, sizeof s_boxTextUtf8, "%ls\n", text);
    s_boxTextUtf8[sizeof s_boxTextUtf8 - 1] = 0;
    PrepareCrashMessageBox(u"Application Fault", text, MB_ICONHAND | MB_SYSTEMMODAL | MB_SETFOREGROUND, s_box);
}

// Hands out string literals only, never null, so the filter can append the result without a check
// or an allocation.
const char* ExceptionDescription(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
        return "The thread tried to read from or write to a virtual address for which it does not have the "
               "appropriate access.";
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
        return "The thread tried to access an array element that is out of bounds and the underlying hardware "
               "supports bounds checking.";
    case EXCEPTION_BREAKPOINT:
        return "A breakpoint was encountered.";
    case EXCEPTION_DATATYPE_MISALIGNMENT:
        return "The thread tried to read or write data that is misaligned on hardware that does not provide "
               "alignment.";
    case EXCEPTION_FLT_DENORMAL_OPERAND:
        return "One of the operands in a floating-point operation is denormal.";
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
        return "The thread tried to divide a floating-point value by a floating-point divisor of zero.";
    case EXCEPTION_FLT_INEXACT_RESULT:
        return "The result of a floating-point operation cannot be represented exactly as a decimal fraction.";
    case EXCEPTION_FLT_INVALID_OPERATION:
        return "This exception represents any floating-point exception not included in this list.";
    case EXCEPTION_FLT_OVERFLOW:
        return "The exponent of a floating-point operation is greater than the magnitude allowed by the "
               "corresponding type.";
    case EXCEPTION_FLT_STACK_CHECK:
        return "The stack overflowed or underflowed as the result of a floating-point operation.";
    case EXCEPTION_FLT_UNDERFLOW:
        return "The exponent of a floating-point operation is less than the magnitude allowed by the "
               "corresponding type.";
    case EXCEPTION_ILLEGAL_INSTRUCTION:
        return "The thread tried to execute an invalid instruction.";
    case EXCEPTION_IN_PAGE_ERROR:
        return "The thread tried to access a page that was not present, and the system was unable to load the "
               "page.";
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
        return "The thread tried to divide an integer value by an integer divisor of zero.";
    case EXCEPTION_INT_OVERFLOW:
        return "The result of an integer operation caused a carry out of the most significant bit of the result.";
    case EXCEPTION_INVALID_DISPOSITION:
        return "An exception handler returned an invalid disposition to the exception dispatcher.";
    case EXCEPTION_NONCONTINUABLE_EXCEPTION:
        return "The thread tried to continue execution after a noncontinuable exception occurred.";
    case EXCEPTION_PRIV_INSTRUCTION:
        return "The thread tried to execute an instruction whose operation is not allowed in the current machine "
               "mode.";
    case EXCEPTION_SINGLE_STEP:
        return "A trace trap or other single-instruction mechanism signaled that one instruction has been "
               "executed.";
    case EXCEPTION_STACK_OVERFLOW:
        return "The thread used up its stack.";
    case EXCEPTION_CPP_EXCEPTION:
        return "C++ Exception";
    default:
        return "Unknow code .";
    }
}

void LogModules()
{
    writeLine(kSeparator);
    // The closing separator depends on the answer of the walk, so a list without it is one whose
    // walk did not succeed.
    if (ForEachModuleForCrash(writeModuleLine, nullptr))
        writeLine(kSeparator);
}

LONG CrashFilter(EXCEPTION_POINTERS* exception)
{
    const EXCEPTION_RECORD* record = exception->ExceptionRecord;
    writeLine("!!!!!");
    // The temporary CrashText lives until the end of the full expression, so the pointer from
    // c_str() is still valid while writeLine runs.
    writeLine(CrashText()
                  .append("ExceptionAddres:0x")
                  .appendHex(reinterpret_cast<ULONG_PTR>(record->ExceptionAddress), 16)
                  .append(", Code=0x")
                  .appendHex(record->ExceptionCode, 1, false)
                  .append("(")
                  .append(ExceptionDescription(record->ExceptionCode))
                  .append(")")
                  .c_str());
    writeLine("!!!!!");
    LogModules();
    // Both names are logged before the files are made, so that Crash.log carries them too; the
    // lines do not prove that the files exist.
    writeLine(CrashText().append("Crash Log:").append(s_crashLog.native).c_str());
    writeLine(CrashText().append("Mini Dump:").append(s_crashDump.native).c_str());
    // Every line went straight to the file with write(2), so it is complete on disk; the descriptor itself is
    // closed by the process's end.
    g_handle_log_file_enc_mgr = nullptr;
    // Has to follow the last writeLine, as later lines would be missing from the copy. The dump is
    // tried whether or not the copy succeeds.
    CopyFileForCrash(s_currentLog, s_crashLog);
    // The filter runs on the thread that faulted, so the current id is the one that belongs with
    // the exception.
    WriteCrashDump(s_crashDump, exception, GetCurrentThreadId());
    WriteStandardErrorForCrash(s_boxTextUtf8);
    ShowCrashMessageBox(s_box);
    // Unlike ExitProcess, this runs no exit handlers or static destructors, which might touch what
    // the fault has damaged.
    TerminateProcess(GetCurrentProcess(), 0xFFFFFFFFu);
    return EXCEPTION_EXECUTE_HANDLER;
}
