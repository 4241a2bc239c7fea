// The parts the authoring tools share.
#include <outside/tools/ToolRun.h>

#include <platform/win32/Text.h>
#include <platform/win32/WindowMessageClient.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

int RunTool(int argc, const char* const* argv, const char* name, const char* required, const char* repeated,
            int (*run)(const ToolOptions&))
{
    std::string error;
    const std::optional<ToolOptions> options = ToolOptions::parse(argc, argv, required, repeated, error);
    if (!options) {
        std::fprintf(stderr, "%s: %s\n", name, error.c_str());
        return kToolBadCommandLine;
    }
    return run(*options);
}

std::unique_ptr<ToolLink> OpenToolLink(const ToolOptions& options, char log_option)
{
    const HWND window = WindowFromNumber(options.text('W').c_str());
    const std::optional<long long> progress = options.number('P', 0, 0xFFFF);
    const std::optional<long long> log = options.number('u', 0, 0xFFFF);
    const std::optional<long long> logOffset = options.number(log_option, 0, 1LL << 31);
    if (!window || !progress || !log || !logOffset) {
        std::fprintf(stderr, "the window (-W), its messages (-P, -u) or the log offset (-%c) are not numbers\n",
                     log_option);
        return nullptr;
    }
    std::string error;
    std::unique_ptr<ToolLink> link = ToolLink::open(ToUtf16(options.text('x')), static_cast<size_t>(*logOffset), window,
                                                    static_cast<UINT>(*progress), static_cast<UINT>(*log), error);
    if (!link)
        std::fprintf(stderr, "%s\n", error.c_str());
    return link;
}

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tovari-authoring-XXXXXX").string();
    if (mkdtemp(pattern.data()))
        m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    if (m_path.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string ScratchFolder::write(const std::string& name, const std::string& text) const
{
    if (m_path.empty())
        return {};
    const std::string file = m_path + "/" + name;
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();
    return out ? file : std::string();
}

int RunToolProgram(ToolLink& link, const ChildCommand& command,
                   const std::function<std::optional<int>(std::string_view)>& progress_of)
{
    int reported = 0;
    const auto onLine = [&](std::string_view line) {
        const std::optional<int> percent = progress_of(line);
        if (!percent) {
            link.log(line);
            return true;
        }
        if (*percent <= reported)
            return true;
        reported = std::min(*percent, 100);
        return link.progress(reported);
    };
    const ChildEnd end = RunChild(command, onLine, [&] { return link.progress(reported); });
    if (!end.m_Started) {
        link.log("Cannot start " + end.m_Error);
        return kToolNotStarted;
    }
    if (end.m_Stopped) {
        link.log(command.m_Arguments[0] + " stopped: the run was cancelled");
        return kToolCancelled;
    }
    if (end.m_ExitCode != 0) {
        link.log(command.m_Arguments[0] + " failed with exit code " + std::to_string(end.m_ExitCode));
        return kToolProgramFailed;
    }
    return link.progress(100) ? kToolDone : kToolCancelled;
}
