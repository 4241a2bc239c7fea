// Unhandled exceptions: fatal signals and uncaught C++ exceptions, handed to one filter, and the
// async-signal-safe means such a filter has to write its report.
//
// What counts as an unhandled exception, and the code it gets in Windows numbering:
//   SIGSEGV  EXCEPTION_ACCESS_VIOLATION, or EXCEPTION_STACK_OVERFLOW for a fault just below the stack pointer
//   SIGBUS   EXCEPTION_DATATYPE_MISALIGNMENT for an alignment fault, else EXCEPTION_IN_PAGE_ERROR
//   SIGILL   EXCEPTION_ILLEGAL_INSTRUCTION, or EXCEPTION_PRIV_INSTRUCTION for a privileged one
//   SIGFPE   the integer or floating-point code of the fault (divide by zero, overflow, ...)
//   SIGABRT  STATUS_FATAL_APP_EXIT (abort() ends a program this way)
//   an exception that no catch takes (std::terminate): EXCEPTION_CPP_EXCEPTION
// The filter runs on the thread that failed; for signals on an alternate stack (of the thread that installed
// the filter; other threads use their own stack, so a stack overflow there cannot be reported). While it runs,
// another thread that fails waits for ever, so one report is written at a time. When the filter returns, the
// process ends as it would have without a filter (the signal's default action; abort for C++ exceptions).
//
// A filter runs in a signal handler: it may call only async-signal-safe functions. This layer's functions are
// not, except those marked "signal-safe" below; prepare every path and text it needs beforehand.
#pragma once

#include <platform/win32/Types.h>

#include <string_view>

constexpr DWORD EXCEPTION_ACCESS_VIOLATION = 0xC0000005u;
constexpr DWORD EXCEPTION_ARRAY_BOUNDS_EXCEEDED = 0xC000008Cu;
constexpr DWORD EXCEPTION_BREAKPOINT = 0x80000003u;
constexpr DWORD EXCEPTION_DATATYPE_MISALIGNMENT = 0x80000002u;
constexpr DWORD EXCEPTION_FLT_DENORMAL_OPERAND = 0xC000008Du;
constexpr DWORD EXCEPTION_FLT_DIVIDE_BY_ZERO = 0xC000008Eu;
constexpr DWORD EXCEPTION_FLT_INEXACT_RESULT = 0xC000008Fu;
constexpr DWORD EXCEPTION_FLT_INVALID_OPERATION = 0xC0000090u;
constexpr DWORD EXCEPTION_FLT_OVERFLOW = 0xC0000091u;
constexpr DWORD EXCEPTION_FLT_STACK_CHECK = 0xC0000092u;
constexpr DWORD EXCEPTION_FLT_UNDERFLOW = 0xC0000093u;
constexpr DWORD EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001Du;
constexpr DWORD EXCEPTION_IN_PAGE_ERROR = 0xC0000006u;
constexpr DWORD EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094u;
constexpr DWORD EXCEPTION_INT_OVERFLOW = 0xC0000095u;
constexpr DWORD EXCEPTION_INVALID_DISPOSITION = 0xC0000026u;
constexpr DWORD EXCEPTION_NONCONTINUABLE_EXCEPTION = 0xC0000025u;
constexpr DWORD EXCEPTION_PRIV_INSTRUCTION = 0xC0000096u;
constexpr DWORD EXCEPTION_SINGLE_STEP = 0x80000004u;
constexpr DWORD EXCEPTION_STACK_OVERFLOW = 0xC00000FDu;
constexpr DWORD STATUS_FATAL_APP_EXIT = 0x40000015u;
// The code of a C++ exception that nothing caught.
constexpr DWORD EXCEPTION_CPP_EXCEPTION = 0xE06D7363u;

constexpr DWORD EXCEPTION_NONCONTINUABLE = 0x1;
constexpr DWORD EXCEPTION_MAXIMUM_PARAMETERS = 15;

constexpr LONG EXCEPTION_EXECUTE_HANDLER = 1;
constexpr LONG EXCEPTION_CONTINUE_SEARCH = 0;
constexpr LONG EXCEPTION_CONTINUE_EXECUTION = -1;

// For an access violation: ExceptionInformation[0] is 0 for a read, 1 for a write, and [1] the address.
struct EXCEPTION_RECORD {
    DWORD ExceptionCode;
    DWORD ExceptionFlags;
    EXCEPTION_RECORD* ExceptionRecord;
    PVOID ExceptionAddress;
    DWORD NumberParameters;
    ULONG_PTR ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
};

// The x86-64 registers at the fault. ContextFlags is CONTEXT_FULL when they were read, 0 when they are not
// known (C++ exceptions, other processors).
constexpr DWORD CONTEXT_FULL = 0x10000Bu;
struct CONTEXT {
    DWORD ContextFlags;
    DWORD EFlags;
    DWORD64 Rax, Rcx, Rdx, Rbx, Rsp, Rbp, Rsi, Rdi;
    DWORD64 R8, R9, R10, R11, R12, R13, R14, R15;
    DWORD64 Rip;
};

struct EXCEPTION_POINTERS {
    EXCEPTION_RECORD* ExceptionRecord;
    CONTEXT* ContextRecord;
};
typedef EXCEPTION_POINTERS* PEXCEPTION_POINTERS;

typedef LONG (*LPTOP_LEVEL_EXCEPTION_FILTER)(EXCEPTION_POINTERS* exception);

constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
constexpr UINT SEM_NOGPFAULTERRORBOX = 0x0002;
constexpr UINT SEM_NOOPENFILEERRORBOX = 0x8000;

extern "C" {
// Installs `filter` (NULL removes it, restoring the default actions) and returns the previous one. Call it on
// the thread that should get the alternate stack (the GUI thread).
TOVARI_EXPORT LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);
// Stores the mode and returns the previous one; there are no system error boxes here to suppress.
TOVARI_EXPORT UINT SetErrorMode(UINT mode);
// The pseudo-handle of the calling process. TerminateProcess(GetCurrentProcess(), code) ends the process at
// once with `code` (its low eight bits), without running destructors or flushing: signal-safe.
TOVARI_EXPORT HANDLE GetCurrentProcess();
}

// A path prepared for use in a filter: the operating system's name, made beforehand because making it
// allocates. Empty when the path did not fit.
struct CrashFilePath {
    char native[4096];
};
TOVARI_EXPORT void PrepareCrashFilePath(std::u16string_view path, CrashFilePath& prepared);

// Signal-safe: copies the file `from` over `to` (replacing it) with plain reads and writes. False when either
// cannot be opened or a write fails.
TOVARI_EXPORT bool CopyFileForCrash(const CrashFilePath& from, const CrashFilePath& to);

// Signal-safe: replaces `to` with a crash dump of the calling thread. The dump is UTF-8 text in sections:
//   "Tovari crash dump 1"                          the format and its version
//   "Process: <pid>" "Thread: <id>"
//   "Exception: code 0x<code> at 0x<address>"      then "Signal: <n> code <si_code> address 0x<address>" for
//                                                  signals, or "C++ exception: <type>: <what()>"
//   "Registers:" then one "  <NAME> 0x<16 hex>" line each, or "  not available"
//   "Stack:" then "  #<n> 0x<16 hex>" per frame, innermost first (the filter's own frames included)
//   "Modules:" then "  0x<16 hex base> <path>" per loaded file
// False when the file cannot be created or written.
TOVARI_EXPORT bool WriteCrashDump(const CrashFilePath& to, const EXCEPTION_POINTERS* exception, DWORD thread_id);

// Signal-safe: calls visit(path, base address) for each file mapped into the process (executable, libraries),
// once each, in address order. False, with no call, when the process's map cannot be read.
using CrashModuleVisitor = void (*)(const char* path, ULONG_PTR base, void* context);
TOVARI_EXPORT bool ForEachModuleForCrash(CrashModuleVisitor visit, void* context);

// Signal-safe: writes `text` to standard error.
TOVARI_EXPORT void WriteStandardErrorForCrash(const char* text);

// A message box prepared for a filter. A filter cannot show a box itself: the fault may have left the heap or a
// lock taken, and a box needs both. The program tovari_crashbox, beside this library, shows it in a process of
// its own (a Qt box when this process shows its boxes through Qt).
struct CrashMessageBox {
    char program[4096];
    char type[16];
    char caption[256];
    char text[4096];
};
TOVARI_EXPORT void PrepareCrashMessageBox(std::u16string_view caption, std::u16string_view text, UINT type,
                                          CrashMessageBox& prepared);
// Signal-safe: shows the box and waits until it is answered. The answer (ID*), or 0 when the program could not
// run.
TOVARI_EXPORT int ShowCrashMessageBox(const CrashMessageBox& box);

// Signal-safe text building into a fixed buffer, for the lines of a filter. Text beyond the capacity is cut.
class CrashText {
public:
    CrashText& append(const char* text)
    {
        while (text && *text && m_length + 1 < sizeof m_text)
            m_text[m_length++] = *text++;
        m_text[m_length] = '\0';
        return *this;
    }
    // Hexadecimal, padded with zeros to at least `min_digits`.
    CrashText& appendHex(UINT64 value, int min_digits = 1, bool upper_case = true)
    {
        const char* const alphabet = upper_case ? "0123456789ABCDEF" : "0123456789abcdef";
        char digits[16];
        int count = 0;
        do {
            digits[count++] = alphabet[value & 0xF];
            value >>= 4;
        } while (value);
        while (count < min_digits && count < 16)
            digits[count++] = '0';
        while (count > 0 && m_length + 1 < sizeof m_text)
            m_text[m_length++] = digits[--count];
        m_text[m_length] = '\0';
        return *this;
    }
    CrashText& appendDecimal(INT64 value)
    {
        char digits[24];
        int count = 0;
        const bool negative = value < 0;
        UINT64 magnitude = negative ? 0 - static_cast<UINT64>(value) : static_cast<UINT64>(value);
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        if (negative)
            digits[count++] = '-';
        while (count > 0 && m_length + 1 < sizeof m_text)
            m_text[m_length++] = digits[--count];
        m_text[m_length] = '\0';
        return *this;
    }
    const char* c_str() const { return m_text; }
    size_t size() const { return m_length; }

private:
    char m_text[1024] = {};
    size_t m_length = 0;
};
