// Processes: starting programs, waiting for them and reading how they ended.
//
// A program named "X.exe" is the program `X`: the callers name their tools the Windows way and the build
// puts `X` in the program folder. Children start without a console: standard input reads /dev/null and
// standard output and error are the caller's unless STARTF_USESTDHANDLES says otherwise. They stay in the
// caller's process group, so interrupting the program from a terminal stops its tools too.
//
// Exit codes: a child that returns or exits with n reports n & 0xFF, because Linux keeps only the low
// eight bits of an exit status; a child ending with -1 is therefore seen as 255, not as 0xFFFFFFFF. A
// child killed by signal N reports 128 + N, as shells report it (a crash with SIGSEGV is 139), except after
// TerminateProcess, which reports the code passed to it.
#pragma once

#include <platform/win32/Handles.h>

#include <string>
#include <string_view>
#include <vector>

constexpr DWORD CREATE_UNICODE_ENVIRONMENT = 0x00000400;
constexpr DWORD CREATE_NO_WINDOW = 0x08000000;
constexpr DWORD NORMAL_PRIORITY_CLASS = 0x00000020;

constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;
constexpr DWORD STARTF_FORCEOFFFEEDBACK = 0x00000080;
constexpr DWORD STARTF_USESTDHANDLES = 0x00000100;

// The Windows record; only cb, dwFlags and the hStd* fields (with STARTF_USESTDHANDLES) have an effect.
struct STARTUPINFOW {
    DWORD cb;
    LPWSTR lpReserved;
    LPWSTR lpDesktop;
    LPWSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
typedef STARTUPINFOW* LPSTARTUPINFOW;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

extern "C" {
// Starts a program. `command_line` is split into the child's argv by SplitCommandLine. The program is
// `application_name` when given (with `command_line` NULL, the argv is that name alone), else the first word
// of the command line. A trailing ".exe" (any case) is dropped and '\' read as '/'. A name with a folder is
// taken as it is (relative to the caller's current folder); a bare name is looked up in ProgramFolder()
// first, then in $PATH.
// `environment` NULL inherits the caller's environment; otherwise it is a block of "NAME=value" strings,
// each ending in a NUL, with one more NUL at the end: UTF-16 with CREATE_UNICODE_ENVIRONMENT, UTF-8 without.
// `current_directory` NULL keeps the caller's folder. Other descriptors of the caller are never inherited,
// whatever `inherit_handles` says. Window, console and priority flags have no effect; CREATE_SUSPENDED is
// refused with ERROR_INVALID_PARAMETER.
// On success fills `process_information` with two handles the caller closes: the process and its main thread,
// both signalled when the child ends. The child is reaped by this layer even if nobody waits for it.
// Fails with FALSE and ERROR_FILE_NOT_FOUND for a program that is not found, ERROR_ACCESS_DENIED for one that
// cannot be run, ERROR_DIRECTORY for a missing current folder. Thread-safe; does not block on the child.
TOVARI_EXPORT BOOL CreateProcessW(LPCWSTR application_name, LPWSTR command_line,
                                  LPSECURITY_ATTRIBUTES process_attributes, LPSECURITY_ATTRIBUTES thread_attributes,
                                  BOOL inherit_handles, DWORD creation_flags, LPVOID environment,
                                  LPCWSTR current_directory, LPSTARTUPINFOW startup_info,
                                  LPPROCESS_INFORMATION process_information);
// STILL_ACTIVE (259) while the child runs, then its exit code as the header comment describes.
TOVARI_EXPORT BOOL GetExitCodeProcess(HANDLE process, LPDWORD exit_code);
// Kills the child (SIGKILL); its exit code becomes `exit_code`. Succeeds for a child that already ended.
// GetCurrentProcess() (Exceptions.h) ends the calling process at once instead (see there).
TOVARI_EXPORT BOOL TerminateProcess(HANDLE process, UINT exit_code);
// Ends the calling process with `exit_code` (its low eight bits reach the parent): stdio buffers are flushed
// and static destructors run, as with exit().
[[noreturn]] TOVARI_EXPORT void ExitProcess(UINT exit_code);
TOVARI_EXPORT DWORD GetCurrentProcessId();
}

// Splits a command line into arguments the way Windows programs do:
// - The first argument is the program: when it starts with a double quote it runs to the next double
//   quote, otherwise to the first space or tab; backslashes in it are plain characters.
// - Later arguments are separated by spaces and tabs outside double quotes; a double quote starts or ends
//   a quoted part, and "" inside a quoted part is one literal quote.
// - 2n backslashes before a double quote become n backslashes and the quote acts as above; 2n+1 backslashes
//   before a double quote become n backslashes and a literal quote; other backslashes are kept as they are.
// - An unterminated quote runs to the end of the line.
// Blanks before the first argument are skipped; an empty line gives no arguments.
TOVARI_EXPORT std::vector<std::u16string> SplitCommandLine(std::u16string_view command_line);
