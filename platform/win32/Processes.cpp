/*
 * Starts child programs with posix_spawn and reports how they end through waitable handles.
 * CreateProcessW splits the command line, finds the executable, gathers the child's redirections
 * and signal settings in a SpawnSetup and spawns, then leaves a detached thread blocked on the
 * child. That thread collects the exit status, stores the code under WaitLock() and wakes the
 * waiters; GetExitCodeProcess reads it under the same lock. A separate lock in each Process orders
 * termination against the collection of the status. The process handle and the main-thread handle
 * rest on one shared Process, so they become signalled together.
 */
#include <platform/win32/Errors.h>
#include <platform/win32/Folders.h>
#include <platform/win32/KernelObject.h>
#include <platform/win32/Path.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Text.h>
#include <platform/win32/Threads.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace win32 {
namespace {

// Kept alive by the handles and by the reaper thread, each holding a shared_ptr, so a caller may
// close both handles early and the child is still reaped. m_reap_lock guards what decides whether
// the pid may be signalled, WaitLock() guards what waiters read; reap() releases the first before
// it takes the second.
class Process final : public KernelObject {
public:
    explicit Process(pid_t pid) : m_pid(pid) {}

    bool isWaitable() const override { return true; }
    // The caller must hold WaitLock(), under which reap() sets the flag.
    bool isSignaledLocked() const override { return m_ended; }

    pid_t pid() const { return m_pid; }
    DWORD exitCodeLocked() const { return m_exit_code; }

    // Runs on the reaper thread until the child has ended, then signals the handle.
    void reap()
    {
        // Wait without reaping first: until the zombie is collected below, under m_reap_lock, its pid cannot
        // be given to another process, so terminate() never signals a stranger.
        siginfo_t info{};
        // Blocks without m_reap_lock, so terminate() can get in while the child runs. An
        // interrupted wait is repeated; any other failure falls through to waitpid, which then
        // decides the result.
        while (waitid(P_PID, m_pid, &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
        }
        DWORD exit_code = 0;
        {
            std::lock_guard guard(m_reap_lock);
            int status = 0;
            pid_t reaped = -1;
            while ((reaped = waitpid(m_pid, &status, 0)) < 0 && errno == EINTR) {
            }
            // Set even when waitpid failed: either way the pid is no longer one that terminate()
            // may signal.
            m_reaped = true;
            // The order matters: a child that exits by itself before the SIGKILL takes effect
            // keeps its own code, and the code given to terminate() counts only for a death by
            // SIGKILL. So exit(3) gives 3, terminate(7) gives 7, SIGTERM (15) gives 143, and a
            // SIGKILL sent without terminate() gives 137.
            if (reaped != m_pid)
                exit_code = 255; // someone else collected the status (SIGCHLD ignored): it is lost
            else if (WIFEXITED(status))
                exit_code = static_cast<DWORD>(WEXITSTATUS(status));
            else if (m_terminate_code && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                exit_code = *m_terminate_code;
            else if (WIFSIGNALED(status))
                exit_code = 128 + static_cast<DWORD>(WTERMSIG(status));
        }
        std::lock_guard guard(WaitLock());
        // Code and flag change under one lock before the waiters are woken, so whoever sees the
        // handle signalled also reads the final code.
        m_exit_code = exit_code;
        m_ended = true;
        NotifyWaitersLocked();
    }

    // Returns without waiting for the end; reap() signals the handle later. Once the status is
    // collected this does nothing, and the recorded code stays.
    void terminate(UINT exit_code)
    {
        std::lock_guard guard(m_reap_lock);
        if (m_reaped)
            return;
        // Stored before the signal is sent and under the lock, so reap() finds it however fast the
        // child dies. A second call before the collection replaces the code.
        m_terminate_code = exit_code;
        kill(m_pid, SIGKILL);
    }

private:
    const pid_t m_pid;
    std::mutex m_reap_lock;
    bool m_reaped = false;                 // under m_reap_lock
    std::optional<DWORD> m_terminate_code; // under m_reap_lock
    bool m_ended = false;                  // under WaitLock()
    DWORD m_exit_code = STILL_ACTIVE;      // under WaitLock()
};

// The handle of the child's main thread, which ends with the child.
class ProcessMainThread final : public KernelObject {
public:
    // Shares ownership of the Process, so this handle keeps working after the process handle is
    // closed.
    explicit ProcessMainThread(std::shared_ptr<Process> process) : m_process(std::move(process)) {}
    bool isWaitable() const override { return true; }
    bool isSignaledLocked() const override { return m_process->isSignaledLocked(); }

private:
    std::shared_ptr<Process> m_process;
};

// Owns the posix_spawn attribute and file-action objects.
class SpawnSetup {
public:
    SpawnSetup()
    {
        posix_spawnattr_init(&m_attributes);
        posix_spawn_file_actions_init(&m_actions);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attributes);
    }
    // A copy would make two destructors destroy the same posix_spawn objects.
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawnattr_t m_attributes;
    posix_spawn_file_actions_t m_actions;
};

// Only space and tab separate arguments; a line break is an ordinary character.
bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// What the callers write as a Windows program name, as the name of our program.
std::u16string ProgramName(std::u16string_view name)
{
    // Only this extension is dropped: "Tool.EXE" becomes "Tool", while "run.sh" stays as it is.
    if (_wcsicmp(path::Extension(name).c_str(), u".exe") == 0)
        return path::ReplaceExtension(name, u"");
    return std::u16string(name);
}

// Keeps "not there" apart from "there but not runnable", which FindProgram reports as different
// errors.
enum class Runnable { Missing, NotExecutable, Yes };

Runnable Check(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return Runnable::Missing;
    // Folders usually carry the execute permission too, so the test for a regular file is what
    // rejects them.
    if (!S_ISREG(info.st_mode) || access(path.c_str(), X_OK) != 0)
        return Runnable::NotExecutable;
    return Runnable::Yes;
}

// The full path of the program to run, or nullopt with the last error set.
std::optional<std::string> FindProgram(std::u16string_view name)
{
    const std::u16string program = ProgramName(name);
    if (program.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    if (program.find_first_of(u"/\\") != std::u16string::npos) {
        std::u16string full_name = program;
        // The child may start in another folder, so a relative name is made absolute against ours.
        if (full_name.front() != u'/') {
            char folder[4096];
            if (!getcwd(folder, sizeof folder)) {
                SetLastErrorFromErrno(errno);
                return std::nullopt;
            }
            full_name = path::Join(ToUtf16(folder), full_name);
        }
        const std::string native = path::ToNative(full_name);
        switch (Check(native)) {
        case Runnable::Missing:
            SetLastErrorFromErrno(ENOENT, native.c_str());
            return std::nullopt;
        case Runnable::NotExecutable:
            SetLastError(ERROR_ACCESS_DENIED);
            return std::nullopt;
        case Runnable::Yes:
            return native;
        }
    }
    std::vector<std::u16string> folders = {ProgramFolder()};
    if (const char* search_path = std::getenv("PATH")) {
        std::string_view rest(search_path);
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            // An empty element is skipped, not taken as the current folder: "/usr/bin::/bin" adds
            // just /usr/bin and /bin.
            if (colon != 0)
                folders.push_back(ToUtf16(rest.substr(0, colon)));
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    bool found_but_not_executable = false;
    for (const std::u16string& folder : folders) {
        const std::string native = path::ToNative(path::Join(folder, program));
        const Runnable runnable = Check(native);
        if (runnable == Runnable::Yes)
            return native;
        // A file that cannot be run does not end the search, since a later folder may hold one
        // that can; it only changes the error reported when none does.
        found_but_not_executable = found_but_not_executable || runnable == Runnable::NotExecutable;
    }
    SetLastError(found_but_not_executable ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND);
    return std::nullopt;
}

// The "NAME=value" strings of an environment block (see CreateProcessW).
std::vector<std::string> EnvironmentStrings(const void* block, bool utf16)
{
    // The block carries no length, so its end is the empty string after the last entry. For "A=1",
    // "B=2" the steps go from offset 0 to 4 to 8, where the 0 ends the loop. A block that starts
    // with a 0 gives no strings, hence a child with an empty environment.
    std::vector<std::string> strings;
    if (utf16) {
        for (auto text = static_cast<const char16_t*>(block); *text;) {
            const std::u16string_view entry(text);
            strings.push_back(ToUtf8(entry));
            text += entry.size() + 1;
        }
    } else {
        for (auto text = static_cast<const char*>(block); *text;) {
            strings.emplace_back(text);
            text += strings.back().size() + 1;
        }
    }
    return strings;
}

// The pointers lead into the strings' own storage, so `strings` must outlive the result and stay
// unchanged until the spawn. The closing null is what marks the end for posix_spawn; no strings
// give an array of just that null.
std::vector<char*> PointerArray(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Points the child's descriptor `target` at the object behind `handle`, or at /dev/null for no handle.
bool RedirectTo(SpawnSetup& setup, HANDLE handle, int target)
{
    if (!handle || handle == INVALID_HANDLE_VALUE) {
        posix_spawn_file_actions_addopen(&setup.m_actions, target, "/dev/null", target == 0 ? O_RDONLY : O_WRONLY, 0);
        return true;
    }
    const std::shared_ptr<KernelObject> object = LookupHandle(handle);
    if (!object || object->descriptor() < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // Only the descriptor's number is recorded here and the copy is made during the spawn, so the
    // handle must stay open until then. The copy does not carry close-on-exec and so survives into
    // the program.
    posix_spawn_file_actions_adddup2(&setup.m_actions, object->descriptor(), target);
    return true;
}

} // namespace
} // namespace win32

using namespace win32;

std::vector<std::u16string> SplitCommandLine(std::u16string_view line)
{
    std::vector<std::u16string> arguments;
    size_t i = 0;
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    if (i == line.size())
        return arguments;

    // The program name has rules of its own: no escapes, one quoted stretch at most.
    std::u16string program;
    // Whatever follows the closing quote starts the next argument even without a blank: `"my
    // tool"-v` gives `my tool` and `-v`.
    if (line[i] == u'"') {
        const size_t close = line.find(u'"', i + 1);
        const size_t end = close == std::u16string_view::npos ? line.size() : close;
        program = line.substr(i + 1, end - i - 1);
        i = close == std::u16string_view::npos ? line.size() : close + 1;
    } else {
        while (i < line.size() && !IsBlank(line[i]))
            program += line[i++];
    }
    arguments.push_back(std::move(program));

    for (;;) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        if (i == line.size())
            return arguments;
        // Begun only at a non-blank character and added even when it stays empty, so `""` passes
        // an empty argument.
        std::u16string argument;
        bool quoted = false;
        while (i < line.size() && (quoted || !IsBlank(line[i]))) {
            if (line[i] == u'\\') {
                // The whole run is counted first, because its meaning depends on the character
                // after it. With `\\\"` the count is 3: one backslash and a literal quote. With
                // `\\"` it is 2: one backslash, and the quote is left for the next pass, where it
                // opens or closes a quoted part.
                size_t num_backslashes = 0;
                while (i < line.size() && line[i] == u'\\') {
                    ++num_backslashes;
                    ++i;
                }
                if (i < line.size() && line[i] == u'"') {
                    argument.append(num_backslashes / 2, u'\\');
                    if (num_backslashes % 2 == 1)
                        argument += line[i++]; // escaped: a literal quote
                } else {
                    argument.append(num_backslashes, u'\\');
                }
            } else if (line[i] == u'"') {
                // The doubled quote leaves the quoted part open: `"a""b c"` is the single argument
                // `a"b c`.
                if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
                    argument += u'"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                argument += line[i++];
            }
        }
        arguments.push_back(std::move(argument));
    }
}

// Program, folder and redirections are settled before the spawn, so those errors return with no
// child started. `process_information` is written only on success.
BOOL CreateProcessW(LPCWSTR application_name, LPWSTR command_line, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                    DWORD creation_flags, LPVOID environment, LPCWSTR current_directory, LPSTARTUPINFOW startup_info,
                    LPPROCESS_INFORMATION process_information)
{
    if (!process_information || (creation_flags & CREATE_SUSPENDED)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<std::u16string> arguments =
        command_line ? SplitCommandLine(command_line) : std::vector<std::u16string>();
    if (application_name && *application_name && arguments.empty())
        arguments.emplace_back(application_name);
    if (arguments.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Only the path to execute is resolved; argv[0] keeps the caller's spelling, such as
    // "tool.exe".
    const std::optional<std::string> program =
        FindProgram(application_name && *application_name ? std::u16string_view(application_name) : arguments[0]);
    if (!program)
        return FALSE;

    SpawnSetup setup;
    if (current_directory && *current_directory) {
        const std::string folder = path::ToNative(current_directory);
        struct stat info {};
        // Checked here because a failed change of folder during the spawn would come back as an
        // error number like that of a missing program.
        if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            SetLastError(ERROR_DIRECTORY);
            return FALSE;
        }
        posix_spawn_file_actions_addchdir_np(&setup.m_actions, folder.c_str());
    }
    const bool use_std_handles = startup_info && (startup_info->dwFlags & STARTF_USESTDHANDLES);
    // File actions run in the order they are added. The redirections must therefore come before
    // the closing of descriptors from 3 upwards, which would otherwise close their sources first.
    if (use_std_handles) {
        if (!RedirectTo(setup, startup_info->hStdInput, STDIN_FILENO) ||
            !RedirectTo(setup, startup_info->hStdOutput, STDOUT_FILENO) ||
            !RedirectTo(setup, startup_info->hStdError, STDERR_FILENO))
            return FALSE;
    } else {
        // Output and error get no action here and are thus inherited.
        posix_spawn_file_actions_addopen(&setup.m_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    // Our descriptors (files, sockets, shared memory) are ours: a tool must not keep them open.
    posix_spawn_file_actions_addclosefrom_np(&setup.m_actions, STDERR_FILENO + 1);

    // The child starts with no blocked signals and default actions, whatever this process ignores.
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&setup.m_attributes, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&setup.m_attributes, &signals);
    // Without these flags posix_spawn ignores the mask and the default set stored above.
    posix_spawnattr_setflags(&setup.m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> argument_strings;
    for (const std::u16string& argument : arguments)
        argument_strings.push_back(ToUtf8(argument));
    std::vector<char*> argv = PointerArray(argument_strings);
    std::vector<std::string> environment_strings;
    if (environment)
        environment_strings = EnvironmentStrings(environment, (creation_flags & CREATE_UNICODE_ENVIRONMENT) != 0);
    // Without a block this holds only the closing null and is not used; the spawn then gets
    // `environ`.
    std::vector<char*> envp = PointerArray(environment_strings);

    pid_t pid = 0;
    // posix_spawn returns its error number rather than setting errno, so the result itself is
    // translated.
    if (const int error = posix_spawn(&pid, program->c_str(), &setup.m_actions, &setup.m_attributes, argv.data(),
                                      environment ? envp.data() : environ);
        error != 0) {
        SetLastErrorFromErrno(error, program->c_str());
        return FALSE;
    }

    auto process = std::make_shared<Process>(pid);
    try {
        // The lambda holds its own shared_ptr, so the detached thread does not depend on the
        // caller's handles.
        std::thread([process] { process->reap(); }).detach();
    } catch (const std::system_error&) {
        // Without a reaper nobody would ever learn how the child ends: stop it rather than leak it.
        process->terminate(0);
        // Runs on the calling thread, and briefly, as the child has just been killed; it also
        // keeps a zombie from staying behind.
        process->reap();
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    process_information->hProcess = AddHandle(process);
    process_information->hThread = AddHandle(std::make_shared<ProcessMainThread>(process));
    process_information->dwProcessId = static_cast<DWORD>(pid);
    // On Linux the main thread's id equals the process id.
    process_information->dwThreadId = static_cast<DWORD>(pid);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE handle, LPDWORD exit_code)
{
    auto process = LookupHandleAs<Process>(handle);
    if (!process || !exit_code) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The lock reap() stores the code under, so a read gives either STILL_ACTIVE or the final
    // code.
    std::lock_guard guard(WaitLock());
    *exit_code = process->exitCodeLocked();
    return TRUE;
}

BOOL TerminateProcess(HANDLE handle, UINT exit_code)
{
    // GetCurrentProcess()'s pseudo-handle: end now, as from a signal handler.
    if (handle == INVALID_HANDLE_VALUE)
        _exit(static_cast<int>(exit_code & 0xFF));
    auto process = LookupHandleAs<Process>(handle);
    if (!process) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The new code appears only once the reaper has collected the child, so wait on the handle
    // before reading it.
    process->terminate(exit_code);
    return TRUE;
}

void ExitProcess(UINT exit_code)
{
    std::exit(static_cast<int>(exit_code));
}

// Every window message asks which process owns the window, and getpid is a system call each time; the number is
// kept, and a forked child takes its own before it runs anything.
DWORD GetCurrentProcessId()
{
    // Relaxed access is enough: the number stands alone, and call_once orders the first store
    // before the load.
    static std::atomic<DWORD> process{0};
    static std::once_flag watch;
    std::call_once(watch, [] {
        process.store(static_cast<DWORD>(getpid()), std::memory_order_relaxed);
        // A forked child inherits `watch` as already done and would keep the parent's number; this
        // handler, run in the child, replaces it.
        pthread_atfork(nullptr, nullptr,
                       [] { process.store(static_cast<DWORD>(getpid()), std::memory_order_relaxed); });
    });
    return process.load(std::memory_order_relaxed);
}
