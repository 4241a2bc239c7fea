// Fatal signals and uncaught C++ exceptions, turned into EXCEPTION_POINTERS for one filter.
#include <platform/win32/Exceptions.h>

#include <platform/win32/MessageBox.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

// installHandlers and removeHandlers both walk this list, so a signal added here is also given
// back. A new entry needs a case in codeOfSignal, or it is reported as STATUS_FATAL_APP_EXIT, as
// SIGABRT is.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// The filter and all it calls run on this stack after a fault in the thread that owns it.
// ForEachModuleForCrash alone keeps 4096 + 4352 + 4096 = 12544 bytes of buffers there.
constexpr size_t kAlternateStackBytes = 256 * 1024;
constexpr int kMaxFrames = 64;

// Null means that the handlers are not installed. It is atomic because a handler may read it on
// one thread while another thread changes the filter.
std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> s_filter{nullptr};
std::atomic<UINT> s_errorMode{0};
// The thread id of the report being written, 0 while none is.
std::atomic<long> s_reportingThread{0};
// Kept only so that removeHandlers can put it back; onTerminate does not call it.
std::terminate_handler s_previousTerminate = nullptr;

// Static memory, so it is there when the thread's own stack has no room left for a handler's
// frame.
alignas(16) char s_alternateStack[kAlternateStackBytes];

// What the dump adds about the failure beyond the exception record; written only by the reporting thread.
int s_signal = 0;
int s_signalCode = 0;
void* s_signalAddress = nullptr;
char s_cxxDescription[512];

// The record and context are static so that a failure report needs no allocation. WriteCrashDump
// also compares addresses with s_record to tell a report made here from one a caller built.
EXCEPTION_RECORD s_record;
CONTEXT s_context;
EXCEPTION_POINTERS s_pointers{&s_record, &s_context};

// Kernel thread ids are positive, which leaves 0 free to mean that no report is running.
long currentThreadId()
{
    return static_cast<long>(syscall(SYS_gettid));
}

// True for the first failing thread; a second thread waits until the process ends; a failure inside the
// report itself lets the default action end the process.
bool beginReport()
{
    // A failed exchange puts the current owner's id into `expected`, and the test below uses it to
    // tell another thread's failure from a second failure in the reporting thread.
    long expected = 0;
    const long self = currentThreadId();
    if (s_reportingThread.compare_exchange_strong(expected, self))
        return true;
    if (expected != self) {
        for (;;)
            pause();
    }
    return false;
}

// Picks the Windows code from the signal number and, where one signal covers several causes, from
// si_code. The stack pointer helps only with SIGSEGV on x86-64; elsewhere a SIGSEGV is an access
// violation.
DWORD codeOfSignal(int signal, const siginfo_t* info, const ucontext_t* context)
{
    switch (signal) {
    case SIGSEGV: {
#if defined(__x86_64__)
        // A fault within a page below the stack pointer is the stack running into its guard page.
        const auto fault = reinterpret_cast<uintptr_t>(info->si_addr);
        const auto stack = static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RSP]);
        // The window reaches from just under 64 KiB below the stack pointer to 255 bytes above it.
        // With the pointer at 0x20000, faults from 0x10001 to 0x200FF count as stack overflow,
        // while 0x10000 is an access violation. Adding to `fault` instead of subtracting from
        // `stack` avoids wrapping below zero.
        if (fault < stack + 256 && fault + 64 * 1024 > stack)
            return EXCEPTION_STACK_OVERFLOW;
#else
        (void)context;
#endif
        return EXCEPTION_ACCESS_VIOLATION;
    }
    case SIGBUS:
        return info->si_code == BUS_ADRALN ? EXCEPTION_DATATYPE_MISALIGNMENT : EXCEPTION_IN_PAGE_ERROR;
    case SIGILL:
        return info->si_code == ILL_PRVOPC || info->si_code == ILL_PRVREG ? EXCEPTION_PRIV_INSTRUCTION
                                                                          : EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGFPE:
        switch (info->si_code) {
        case FPE_INTDIV:
            return EXCEPTION_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF:
            return EXCEPTION_INT_OVERFLOW;
        case FPE_FLTDIV:
            return EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF:
            return EXCEPTION_FLT_OVERFLOW;
        case FPE_FLTUND:
            return EXCEPTION_FLT_UNDERFLOW;
        case FPE_FLTRES:
            return EXCEPTION_FLT_INEXACT_RESULT;
        case FPE_FLTSUB:
            return EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
        // Integer and floating-point causes both arrive as SIGFPE; whatever has no case above,
        // invalid operations included, ends here.
        default:
            return EXCEPTION_FLT_INVALID_OPERATION;
        }
    default:
        return STATUS_FATAL_APP_EXIT;
    }
}

// On other processors than x86-64 the context stays zeroed. ContextFlags is then 0, which makes
// WriteCrashDump print the registers as not available, and the exception address taken from Rip is
// 0.
void fillContext(const ucontext_t* context)
{
    s_context = CONTEXT{};
#if defined(__x86_64__)
    const greg_t* registers = context->uc_mcontext.gregs;
    s_context.ContextFlags = CONTEXT_FULL;
    s_context.EFlags = static_cast<DWORD>(registers[REG_EFL]);
    s_context.Rax = registers[REG_RAX];
    s_context.Rcx = registers[REG_RCX];
    s_context.Rdx = registers[REG_RDX];
    s_context.Rbx = registers[REG_RBX];
    s_context.Rsp = registers[REG_RSP];
    s_context.Rbp = registers[REG_RBP];
    s_context.Rsi = registers[REG_RSI];
    s_context.Rdi = registers[REG_RDI];
    s_context.R8 = registers[REG_R8];
    s_context.R9 = registers[REG_R9];
    s_context.R10 = registers[REG_R10];
    s_context.R11 = registers[REG_R11];
    s_context.R12 = registers[REG_R12];
    s_context.R13 = registers[REG_R13];
    s_context.R14 = registers[REG_R14];
    s_context.R15 = registers[REG_R15];
    s_context.Rip = registers[REG_RIP];
#else
    (void)context;
#endif
}

// Ends the process by the signal itself, so that the parent sees the same wait status as without a
// filter. The callers rely on it not returning.
void endAsWithoutFilter(int signal)
{
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    // Inside its own handler the signal is blocked, and raise would only leave it pending.
    // Unblocking it after the default action is set lets raise end the process at once.
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(signal);
    // Reached only if raise did not end the process; the status follows the shell's convention,
    // for example 128 + 11 = 139 for SIGSEGV.
    _exit(128 + signal);
}

// Fills the static record and context, hands them to the filter and then ends the process whatever
// the filter returns. The filter runs on the signal stack with this signal blocked, so it should
// keep to calls that work in a signal handler.
void onFatalSignal(int signal, siginfo_t* info, void* raw_context)
{
    // Loaded once, so that a filter removed by another thread after the check cannot turn the call
    // below into a call through null.
    const LPTOP_LEVEL_EXCEPTION_FILTER filter = s_filter.load();
    if (!filter || !beginReport())
        endAsWithoutFilter(signal);
    const auto* context = static_cast<const ucontext_t*>(raw_context);
    // This comes before the record is filled, because ExceptionAddress is read from s_context.Rip.
    fillContext(context);
    s_signal = signal;
    s_signalCode = info->si_code;
    s_signalAddress = info->si_addr;
    s_record = EXCEPTION_RECORD{};
    s_record.ExceptionCode = codeOfSignal(signal, info, context);
    s_record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
    s_record.ExceptionAddress = reinterpret_cast<PVOID>(s_context.Rip);
    // Only access violations carry parameters: first 1 for a write or 0 otherwise, then the
    // address that was touched. A fault judged to be a stack overflow has none.
    if (s_record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION) {
#if defined(__x86_64__)
        // Bit 1 of the page-fault error code is set for a write.
        s_record.ExceptionInformation[0] = (context->uc_mcontext.gregs[REG_ERR] & 2) ? 1 : 0;
#endif
        s_record.ExceptionInformation[1] = reinterpret_cast<ULONG_PTR>(info->si_addr);
        s_record.NumberParameters = 2;
    }
    filter(&s_pointers);
    endAsWithoutFilter(signal);
}

// Copies as much as fits and always ends the target with a zero, so `capacity` must be at least 1.
// A capacity of 4 turns "abcdef" into "abc"; a null text gives an empty string.
void copyText(char* target, size_t capacity, const char* text)
{
    size_t length = 0;
    while (text && text[length] && length + 1 < capacity) {
        target[length] = text[length];
        ++length;
    }
    target[length] = '\0';
}

// Reports an uncaught C++ exception, or a direct call of std::terminate, through the same filter
// as a signal. No machine context exists here, so the context stays empty and the dump shows no
// registers.
void onTerminate()
{
    const LPTOP_LEVEL_EXCEPTION_FILTER filter = s_filter.load();
    if (filter && beginReport()) {
        s_context = CONTEXT{};
        // Zero tells WriteCrashDump that this report came from no signal, so it looks at the C++
        // description instead.
        s_signal = 0;
        s_record = EXCEPTION_RECORD{};
        s_record.ExceptionCode = EXCEPTION_CPP_EXCEPTION;
        s_record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
        s_cxxDescription[0] = '\0';
        // The type is null when terminate was called with no exception being handled; the
        // description then stays empty.
        if (const std::type_info* type = abi::__cxa_current_exception_type()) {
            copyText(s_cxxDescription, sizeof s_cxxDescription, type->name());
            try {
                // Rethrowing is how the exception in flight is reached as a std::exception for its
                // what() text. Any other type lands in the catch-all and leaves just the type
                // name.
                std::rethrow_exception(std::current_exception());
            } catch (const std::exception& error) {
                const size_t used = std::strlen(s_cxxDescription);
                copyText(s_cxxDescription + used, sizeof s_cxxDescription - used, ": ");
                copyText(s_cxxDescription + used + 2, sizeof s_cxxDescription - used - 2, error.what());
            } catch (...) {
            }
        }
        filter(&s_pointers);
    }
    // abort() would come back here through the SIGABRT handler: end the way it would without a filter.
    endAsWithoutFilter(SIGABRT);
}

// Called when a filter replaces none. A signal stack belongs to one thread, so the one set here
// serves the thread that makes this call.
void installHandlers()
{
    stack_t alternate{};
    alternate.ss_sp = s_alternateStack;
    alternate.ss_size = sizeof s_alternateStack;
    sigaltstack(&alternate, nullptr);
    // The first backtrace loads the unwinder, which allocates; do it now rather than in a signal handler.
    void* warm[2];
    backtrace(warm, 2);
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    // SA_SIGINFO passes the cause and the registers to the handler; SA_ONSTACK moves it to the
    // alternate stack, without which a stack overflow could not be handled at all.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // With an empty mask only the signal being handled is blocked. A different fatal signal raised
    // by the filter enters the handler again, where beginReport refuses it and the process ends.
    sigemptyset(&action.sa_mask);
    for (const int signal : kFatalSignals)
        sigaction(signal, &action, nullptr);
    s_previousTerminate = std::set_terminate(onTerminate);
}

void removeHandlers()
{
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (const int signal : kFatalSignals)
        sigaction(signal, &fallback, nullptr);
    std::set_terminate(s_previousTerminate);
}

// Repeats until all bytes are out, since write may take only a part of them or be interrupted by a
// signal before it takes any.
bool writeAll(int descriptor, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t done = ::write(descriptor, data, size);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

bool writeLine(int descriptor, const CrashText& line)
{
    return writeAll(descriptor, line.c_str(), line.size()) && writeAll(descriptor, "\n", 1);
}

struct DumpModules {
    int descriptor;
    bool ok;
};

void writeModuleLine(const char* path, ULONG_PTR base, void* context)
{
    auto* dump = static_cast<DumpModules*>(context);
    CrashText line;
    line.append("  0x").appendHex(base, 16).append(" ").append(path);
    // The write stands before the old result, so later modules are still listed after one line has
    // failed, while `ok` stays false once it was false.
    dump->ok = writeLine(dump->descriptor, line) && dump->ok;
}

// Reads hexadecimal digits at *text, moving past them.
ULONG_PTR readHex(const char*& text)
{
    ULONG_PTR value = 0;
    for (;; ++text) {
        const char c = *text;
        if (c >= '0' && c <= '9')
            value = value * 16 + static_cast<ULONG_PTR>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value = value * 16 + static_cast<ULONG_PTR>(c - 'a' + 10);
        else
            return value;
    }
}

// One line of /proc/self/maps: "start-end perms offset dev inode   path". Visits file mappings at offset 0
// whose path differs from the last one visited.
void visitMapLine(char* line, CrashModuleVisitor visit, void* context, char* lastPath, size_t lastCapacity)
{
    const char* cursor = line;
    const ULONG_PTR start = readHex(cursor);
    // The fields before the path hold no slash, so the first one starts the path. Anonymous memory
    // and entries such as "[heap]" have none and are skipped.
    const char* path = std::strchr(line, '/');
    int field = 0;
    const char* offsetText = nullptr;
    for (const char* c = line; *c && c < (path ? path : c + 1); ++c) {
        // Counts the places where a space is followed by a field. The first is before the
        // permissions and the second before the offset, so in "1000-2000 r--p 00000000 ..."
        // offsetText points at the zeros.
        if (*c == ' ' && c[1] != ' ' && ++field == 2)
            offsetText = c + 1;
    }
    // A library usually has several mappings in a row; the one at offset 0 gives its load address.
    // The comparison with the last path drops a repeated offset-0 mapping only when no other file
    // was visited in between.
    if (!path || !offsetText || readHex(offsetText) != 0 || std::strcmp(path, lastPath) == 0)
        return;
    copyText(lastPath, lastCapacity, path);
    visit(path, start, context);
}

} // namespace

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter)
{
    // Handlers change only when the filter goes from null to set or back. Replacing one filter by
    // another just swaps the pointer, which keeps s_previousTerminate from being overwritten with
    // onTerminate.
    const LPTOP_LEVEL_EXCEPTION_FILTER previous = s_filter.exchange(filter);
    if (filter && !previous)
        installHandlers();
    else if (!filter && previous)
        removeHandlers();
    return previous;
}

UINT SetErrorMode(UINT mode)
{
    return s_errorMode.exchange(mode);
}

HANDLE GetCurrentProcess()
{
    return INVALID_HANDLE_VALUE;
}

// To be called before a failure, because the conversion allocates. A path that does not fit with
// its terminating zero is left empty, and the functions that take a CrashFilePath then return
// false.
void PrepareCrashFilePath(std::u16string_view path, CrashFilePath& prepared)
{
    const std::string native = path::ToNative(path);
    prepared.native[0] = '\0';
    if (native.size() < sizeof prepared.native)
        std::memcpy(prepared.native, native.c_str(), native.size() + 1);
}

// Uses only system calls and a stack buffer, so it can run inside the filter. On failure the
// target may be left incomplete.
bool CopyFileForCrash(const CrashFilePath& from, const CrashFilePath& to)
{
    if (!from.native[0] || !to.native[0])
        return false;
    const int source = open(from.native, O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return false;
    const int target = open(to.native, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = target >= 0;
    char buffer[8192];
    while (ok) {
        const ssize_t got = read(source, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // A read of 0 is the end of the file and means success; a negative one is an error.
            ok = got == 0;
            break;
        }
        ok = writeAll(target, buffer, static_cast<size_t>(got));
    }
    close(source);
    // A file system may report a failed write only at close, so its result counts too.
    if (target >= 0)
        ok = close(target) == 0 && ok;
    return ok;
}

// Writes the dump as text, section by section. Each line is attempted even when an earlier one
// failed, so a damaged dump holds as much as possible, and the result is true only if every step
// worked.
bool WriteCrashDump(const CrashFilePath& to, const EXCEPTION_POINTERS* exception, DWORD thread_id)
{
    if (!to.native[0])
        return false;
    // Removing the old name first gives the dump a new file: a process that still has the old one
    // open keeps its content, and a symbolic link is replaced rather than followed.
    unlink(to.native);
    const int file = open(to.native, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    bool ok = writeLine(file, CrashText().append("Tovari crash dump 1"));
    ok = writeLine(file, CrashText().append("Process: ").appendDecimal(getpid())) && ok;
    ok = writeLine(file, CrashText().append("Thread: ").appendDecimal(thread_id)) && ok;
    const EXCEPTION_RECORD* record = exception ? exception->ExceptionRecord : nullptr;
    if (record) {
        ok = writeLine(file, CrashText()
                                 .append("Exception: code 0x")
                                 .appendHex(record->ExceptionCode, 8, false)
                                 .append(" at 0x")
                                 .appendHex(reinterpret_cast<ULONG_PTR>(record->ExceptionAddress), 16)) &&
             ok;
        // The signal and C++ details are static and belong to s_record alone. For a record built
        // by a caller they would be left over from elsewhere, so only its code and address are
        // written.
        if (record == &s_record && s_signal != 0) {
            ok = writeLine(file, CrashText()
                                     .append("Signal: ")
                                     .appendDecimal(s_signal)
                                     .append(" code ")
                                     .appendDecimal(s_signalCode)
                                     .append(" address 0x")
                                     .appendHex(reinterpret_cast<ULONG_PTR>(s_signalAddress), 16)) &&
                 ok;
        } else if (record == &s_record && record->ExceptionCode == EXCEPTION_CPP_EXCEPTION) {
            ok = writeLine(file, CrashText().append("C++ exception: ").append(s_cxxDescription)) && ok;
        }
    }
    ok = writeLine(file, CrashText().append("Registers:")) && ok;
    const CONTEXT* context = exception ? exception->ContextRecord : nullptr;
    // The flags equal CONTEXT_FULL only where fillContext, or a caller, supplied registers; a C++
    // exception's context is zeroed and takes the other branch.
    if (context && context->ContextFlags == CONTEXT_FULL) {
        const struct {
            const char* name;
            DWORD64 value;
        } registers[] = {{"RIP", context->Rip}, {"RSP", context->Rsp}, {"RBP", context->Rbp},
                         {"RAX", context->Rax}, {"RBX", context->Rbx}, {"RCX", context->Rcx},
                         {"RDX", context->Rdx}, {"RSI", context->Rsi}, {"RDI", context->Rdi},
                         {"R8", context->R8},   {"R9", context->R9},   {"R10", context->R10},
                         {"R11", context->R11}, {"R12", context->R12}, {"R13", context->R13},
                         {"R14", context->R14}, {"R15", context->R15}, {"EFLAGS", context->EFlags}};
        for (const auto& entry : registers)
            ok =
                writeLine(file, CrashText().append("  ").append(entry.name).append(" 0x").appendHex(entry.value, 16)) &&
                ok;
    } else {
        ok = writeLine(file, CrashText().append("  not available")) && ok;
    }
    ok = writeLine(file, CrashText().append("Stack:")) && ok;
    void* frames[kMaxFrames];
    // This walks the calling thread's stack, so the first frames are those of the dump and the
    // filter, and the failing code follows. Frames beyond kMaxFrames are left out.
    const int count = backtrace(frames, kMaxFrames);
    for (int i = 0; i < count; ++i) {
        ok = writeLine(file, CrashText().append("  #").appendDecimal(i).append(" 0x").appendHex(
                                 reinterpret_cast<ULONG_PTR>(frames[i]), 16)) &&
             ok;
    }
    ok = writeLine(file, CrashText().append("Modules:")) && ok;
    DumpModules modules{file, true};
    ForEachModuleForCrash(writeModuleLine, &modules);
    ok = modules.ok && ok;
    return close(file) == 0 && ok;
}

// Reads the map in blocks and rebuilds its lines, without allocating. The visitor gets a path that
// is valid only during the call, as the line buffer is reused.
bool ForEachModuleForCrash(CrashModuleVisitor visit, void* context)
{
    const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0)
        return false;
    char buffer[4096];
    char line[4096 + 256];
    size_t lineLength = 0;
    char lastPath[4096] = {};
    for (;;) {
        const ssize_t got = read(maps, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] != '\n') {
                // A line may span two blocks, so lineLength carries over between reads. Characters
                // beyond 4351 are dropped, which keeps a place for the terminating zero.
                if (lineLength + 1 < sizeof line)
                    line[lineLength++] = buffer[i];
                continue;
            }
            line[lineLength] = '\0';
            visitMapLine(line, visit, context, lastPath, sizeof lastPath);
            lineLength = 0;
        }
    }
    close(maps);
    return true;
}

void WriteStandardErrorForCrash(const char* text)
{
    if (text)
        writeAll(STDERR_FILENO, text, std::strlen(text));
}

// Does everything that allocates before a failure: finding the helper next to the library or
// program that contains this function, and converting the texts. Caption and text are cut to their
// buffers.
void PrepareCrashMessageBox(std::u16string_view caption, std::u16string_view text, UINT type, CrashMessageBox& prepared)
{
    WCHAR library[MAX_PATH] = {};
    GetModuleFileNameW(ModuleOfAddress(reinterpret_cast<const void*>(&PrepareCrashMessageBox)), library, MAX_PATH);
    const std::string program = path::ToNative(path::Join(path::Folder(library), u"tovari_crashbox"));
    const std::string type_text = std::to_string(type);
    // A path that does not fit is left empty rather than cut into another file's name.
    copyText(prepared.program, sizeof prepared.program,
             program.size() < sizeof prepared.program ? program.c_str() : "");
    copyText(prepared.type, sizeof prepared.type, type_text.c_str());
    copyText(prepared.caption, sizeof prepared.caption, ToUtf8(caption).c_str());
    copyText(prepared.text, sizeof prepared.text, ToUtf8(text).c_str());
}

// Runs the helper and waits until it ends; its exit status is the answer. The result is 0 when
// there is no program path, the start or the wait fails, or a signal ended the helper.
int ShowCrashMessageBox(const CrashMessageBox& box)
{
    if (!box.program[0])
        return 0;
    char qt[] = "--qt";
    char* arguments[] = {const_cast<char*>(box.program), qt,
                         const_cast<char*>(box.type),    const_cast<char*>(box.caption),
                         const_cast<char*>(box.text),    nullptr};
    // Without Qt the helper leaves out "--qt": the arguments start one later.
    char** argv = arguments;
    if (!HasMessageBoxBackend()) {
        // The program name moves over "--qt", so that argv still begins with it: {program, type,
        // caption, text, null}.
        arguments[1] = arguments[0];
        argv = arguments + 1;
    }
    // posix_spawn of a full path takes no lock and allocates nothing in this process. The helper starts with
    // no signal blocked: the one being handled here is blocked in this thread.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, box.program, nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0)
        return 0;
    int status = 0;
    // Only an interrupted wait is repeated. Any other error, such as a child already reaped
    // because SIGCHLD is ignored, would come back for ever.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return 0;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 0;
}
