// Running the programs of a tool.
#include <outside/tools/ToolProcess.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kPollMs = 200;
constexpr auto kTickInterval = std::chrono::milliseconds(500);

class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&m_actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&m_actions); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

bool blank(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

int exitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 255;
}

// Spawns one program of a pipeline: standard input from `input` (or its m_Input), standard output to `output`
// (or its m_Output, or the lines), standard error to the lines. 0 or the spawn's error.
int spawnOne(const ChildCommand& command, int input, int output, int lines, pid_t& pid)
{
    FileActions actions;
    if (input >= 0)
        posix_spawn_file_actions_adddup2(actions.get(), input, 0);
    else
        posix_spawn_file_actions_addopen(actions.get(), 0,
                                         command.m_Input.empty() ? "/dev/null" : command.m_Input.c_str(), O_RDONLY, 0);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(actions.get(), output, 1);
    else if (command.m_Output.empty())
        posix_spawn_file_actions_adddup2(actions.get(), lines, 1);
    else
        posix_spawn_file_actions_addopen(actions.get(), 1, command.m_Output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    posix_spawn_file_actions_adddup2(actions.get(), lines, 2);
    if (!command.m_Folder.empty())
        posix_spawn_file_actions_addchdir_np(actions.get(), command.m_Folder.c_str());

    std::vector<char*> argv;
    for (const std::string& argument : command.m_Arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** entry = environ; *entry; ++entry)
        envp.push_back(*entry);
    for (const std::string& entry : command.m_Environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    return posix_spawnp(&pid, argv[0], actions.get(), nullptr, argv.data(), envp.data());
}

int waitFor(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return exitCodeOf(status);
}

// Splits the programs' output into lines as it comes, holding at most kLongestToolLine bytes of a line not yet
// ended, so neither memory nor the search for line ends grows with what a program writes.
class LineSplitter {
public:
    explicit LineSplitter(const std::function<bool(std::string_view)>& on_line) : m_onLine(on_line) {}

    // Passes on each line `bytes` ends; false once `on_line` said stop.
    bool feed(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const size_t end = bytes.find_first_of("\r\n");
            const std::string_view piece = bytes.substr(0, end);
            if (!m_cutting) {
                const size_t room = kLongestToolLine - m_line.size();
                m_line.append(piece.substr(0, room));
                if (piece.size() > room) {
                    if (!pass())
                        return false;
                    m_cutting = true;
                }
            }
            if (end == std::string_view::npos)
                return true;
            if (m_cutting)
                m_cutting = false;
            else if (!pass())
                return false;
            bytes.remove_prefix(end + 1);
        }
        return true;
    }
    // Passes on the last line, which no line end closed.
    bool finish() { return m_cutting || pass(); }

private:
    bool pass()
    {
        const bool keepGoing = blank(m_line) || m_onLine(m_line);
        m_line.clear();
        return keepGoing;
    }

    const std::function<bool(std::string_view)>& m_onLine;
    std::string m_line;
    bool m_cutting = false; // the line was passed on cut: the rest of it is dropped up to its end
};

// Whether the run goes on, asked between reads: the tick at its interval and the time limit.
class RunWatch {
public:
    RunWatch(const std::function<bool()>& on_tick, std::optional<std::chrono::milliseconds> time_limit)
        : m_onTick(on_tick), m_start(std::chrono::steady_clock::now()), m_lastTick(m_start), m_limit(time_limit)
    {
    }
    bool check()
    {
        const auto now = std::chrono::steady_clock::now();
        if (m_limit && now - m_start >= *m_limit) {
            m_timedOut = true;
            return false;
        }
        if (now - m_lastTick < kTickInterval)
            return true;
        m_lastTick = now;
        return m_onTick();
    }
    // How long a wait may last before the next check.
    int waitMs() const
    {
        if (!m_limit)
            return kPollMs;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            *m_limit - (std::chrono::steady_clock::now() - m_start));
        return static_cast<int>(std::clamp<long long>(left.count() + 1, 1, kPollMs));
    }
    bool timedOut() const { return m_timedOut; }

private:
    const std::function<bool()>& m_onTick;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastTick;
    std::optional<std::chrono::milliseconds> m_limit;
    bool m_timedOut = false;
};

// Reaps the programs that ended; true when every one has.
bool reapEnded(const std::vector<pid_t>& pids, std::vector<std::optional<int>>& codes)
{
    bool all = true;
    for (size_t i = 0; i < pids.size(); ++i) {
        if (codes[i])
            continue;
        int status = 0;
        if (waitpid(pids[i], &status, WNOHANG) == pids[i])
            codes[i] = exitCodeOf(status);
        else
            all = false;
    }
    return all;
}

} // namespace

std::string FileArgument(const std::string& name)
{
    return name.starts_with('-') ? "./" + name : name;
}

ChildEnd RunChild(const ChildCommand& command, const std::function<bool(std::string_view)>& on_line,
                  const std::function<bool()>& on_tick, std::optional<std::chrono::milliseconds> time_limit)
{
    return RunPipeline({command}, on_line, on_tick, time_limit);
}

ChildEnd RunPipeline(const std::vector<ChildCommand>& commands, const std::function<bool(std::string_view)>& on_line,
                     const std::function<bool()>& on_tick, std::optional<std::chrono::milliseconds> time_limit)
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return {false, std::string("pipe: ") + std::strerror(errno), false, -1};
    std::vector<pid_t> pids;
    int input = -1; // the previous program's output, read by the next
    const auto abandon = [&](std::string error) {
        for (const pid_t started : pids) {
            kill(started, SIGKILL);
            waitFor(started);
        }
        for (const int descriptor : {input, pipeEnds[0], pipeEnds[1]})
            if (descriptor >= 0)
                close(descriptor);
        return ChildEnd{false, std::move(error), false, -1};
    };
    for (size_t i = 0; i < commands.size(); ++i) {
        int link[2] = {-1, -1};
        if (i + 1 < commands.size() && pipe2(link, O_CLOEXEC) != 0)
            return abandon(std::string("pipe: ") + std::strerror(errno));
        pid_t pid = 0;
        const int spawned = spawnOne(commands[i], input, link[1], pipeEnds[1], pid);
        if (input >= 0)
            close(input);
        if (link[1] >= 0)
            close(link[1]);
        input = link[0];
        if (spawned != 0)
            return abandon(commands[i].m_Arguments[0] + ": " + std::strerror(spawned));
        pids.push_back(pid);
    }
    close(pipeEnds[1]);
    RunWatch watch(on_tick, time_limit);
    LineSplitter lines(on_line);
    bool keepGoing = true;
    bool reading = true;
    while (keepGoing && reading) {
        pollfd watched{pipeEnds[0], POLLIN, 0};
        const int ready = poll(&watched, 1, watch.waitMs());
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0) {
            char buffer[65536];
            const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
            if (got == 0 || (got < 0 && errno != EINTR))
                reading = false;
            else if (got > 0)
                keepGoing = lines.feed(std::string_view(buffer, static_cast<size_t>(got)));
        }
        keepGoing = keepGoing && watch.check();
    }
    if (keepGoing)
        keepGoing = lines.finish();
    close(pipeEnds[0]);
    // A program may close its output and still run: its end is awaited under the same ticks and limit.
    std::vector<std::optional<int>> codes(pids.size());
    while (keepGoing && !reapEnded(pids, codes)) {
        poll(nullptr, 0, std::min(watch.waitMs(), 50));
        keepGoing = watch.check();
    }
    ChildEnd end{true, {}, !keepGoing, 0};
    end.m_TimedOut = watch.timedOut();
    for (size_t i = 0; i < pids.size(); ++i) {
        if (!codes[i]) {
            if (!keepGoing)
                kill(pids[i], SIGKILL);
            codes[i] = waitFor(pids[i]);
        }
        end.m_ExitCodes.push_back(*codes[i]);
        if (end.m_ExitCode == 0)
            end.m_ExitCode = end.m_ExitCodes.back();
    }
    return end;
}
