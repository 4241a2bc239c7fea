// Running the programs of a tool.
#include <outside/tools/ToolProcess.h>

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

} // namespace

ChildEnd RunChild(const ChildCommand& command, const std::function<bool(std::string_view)>& on_line,
                  const std::function<bool()>& on_tick)
{
    return RunPipeline({command}, on_line, on_tick);
}

ChildEnd RunPipeline(const std::vector<ChildCommand>& commands, const std::function<bool(std::string_view)>& on_line,
                     const std::function<bool()>& on_tick)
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
    bool keepGoing = true;
    std::string pending;
    auto lastTick = std::chrono::steady_clock::now();
    auto flushLines = [&](bool all) {
        size_t start = 0;
        for (size_t at = pending.find_first_of("\r\n"); at != std::string::npos && keepGoing;
             at = pending.find_first_of("\r\n", start)) {
            const std::string_view line(pending.data() + start, at - start);
            if (!blank(line))
                keepGoing = on_line(line);
            start = at + 1;
        }
        pending.erase(0, start);
        if (all && keepGoing && !blank(pending))
            keepGoing = on_line(pending);
    };
    for (;;) {
        pollfd watched{pipeEnds[0], POLLIN, 0};
        const int ready = poll(&watched, 1, kPollMs);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0) {
            char buffer[4096];
            const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
            if (got <= 0 && !(got < 0 && errno == EINTR))
                break;
            if (got > 0) {
                pending.append(buffer, static_cast<size_t>(got));
                flushLines(false);
            }
        }
        const auto now = std::chrono::steady_clock::now();
        if (keepGoing && now - lastTick >= kTickInterval) {
            lastTick = now;
            keepGoing = on_tick();
        }
        if (!keepGoing)
            break;
    }
    if (keepGoing)
        flushLines(true);
    if (!keepGoing)
        for (const pid_t pid : pids)
            kill(pid, SIGKILL);
    close(pipeEnds[0]);
    ChildEnd end{true, {}, !keepGoing, 0};
    for (const pid_t pid : pids) {
        end.m_ExitCodes.push_back(waitFor(pid));
        if (end.m_ExitCode == 0)
            end.m_ExitCode = end.m_ExitCodes.back();
    }
    return end;
}
