// The parts the authoring tools share.
#include <outside/tools/ToolRun.h>

#include <platform/win32/Text.h>
#include <platform/win32/WindowMessageClient.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

// Carries a tool from its command line to its exit code. RunTool parses the options and hands them
// to the tool's own function, which can open the link, write its input to a ScratchFolder and call
// RunToolProgram. That starts the child under a time limit and splits its lines between
// link.progress and a ToolOutputLog; a false from link.progress stops the child. The log needs its
// calls in order: add for each line, then finish, then the failure reason with summary.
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
    // Both messages are held to 16 bits, so the casts to UINT below lose nothing.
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
    // mkdtemp fills in the X's in place, so pattern becomes the real name. m_path is set only on
    // success; write and the destructor take an empty one to mean there is no folder.
    if (mkdtemp(pattern.data()))
        m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    if (m_path.empty())
        return;
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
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
    // Closed before the check, since buffered text may fail to reach the disk only now, as when
    // the disk is full.
    out.close();
    return out ? file : std::string();
}

std::chrono::milliseconds ToolTimeLimit(unsigned long long work_bytes, unsigned long long bytes_per_second)
{
    constexpr double kBaseSeconds = 60;
    double scale = 1;
    if (const char* text = std::getenv("TOVARI_TOOL_TIME_SCALE")) {
        char* end = nullptr;
        const double value = std::strtod(text, &end);
        // The whole text must be a number: "0.5x", "0", "nan" and "inf" all leave the scale at 1.
        if (end != text && *end == '\0' && value > 0 && std::isfinite(value))
            scale = value;
    }
    // 600,000,000 bytes at 2,000,000 a second give 60 + 300 = 360 s, and a scale of 0.01 makes
    // that 3.6 s. A rate of 0 counts as 1, which avoids dividing by zero.
    const double seconds =
        (kBaseSeconds + static_cast<double>(work_bytes) / static_cast<double>(std::max(bytes_per_second, 1ULL))) *
        scale;
    // Rounded up, so even a tiny scale leaves a limit of at least 1 ms.
    return std::chrono::milliseconds(static_cast<long long>(std::ceil(seconds * 1000)));
}

std::string ToolTimeText(std::chrono::milliseconds limit)
{
    char text[32];
    const double seconds = static_cast<double>(limit.count()) / 1000;
    std::snprintf(text, sizeof text, seconds < 10 ? "%.1f s" : "%.0f s", seconds);
    return text;
}

bool WellFormedLine(std::string_view line)
{
    // A cut line is exactly kLongestToolLine long and looks the same as a whole one of that
    // length, so both are refused.
    return line.size() < kLongestToolLine && std::none_of(line.begin(), line.end(), [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return (byte < 0x20 && byte != '\t') || byte == 0x7F;
           });
}

namespace {

constexpr size_t kSummaryLineBytes = 300;

// The line as text for the log and a job's message: control characters and bytes that are no UTF-8 become '?'.
std::string printable(std::string_view line)
{
    std::string text;
    text.reserve(line.size());
    for (size_t at = 0; at < line.size();) {
        const auto lead = static_cast<unsigned char>(line[at]);
        // The lead byte's top bits give the sequence's length; 0 marks a byte that cannot start
        // one.
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        // The length is checked before the loop, so at + i stays inside the line.
        bool whole = length > 0 && at + length <= line.size();
        for (size_t i = 1; whole && i < length; ++i)
            whole = (static_cast<unsigned char>(line[at + i]) & 0xC0) == 0x80;
        // Only one byte is given up, so reading resumes at the very next one: E2 41 becomes "?A".
        if (!whole || (length == 1 && ((lead < 0x20 && lead != '\t') || lead == 0x7F))) {
            text += '?';
            ++at;
            continue;
        }
        text.append(line.substr(at, length));
        at += length;
    }
    return text;
}

std::string cut(std::string_view line, size_t bytes)
{
    // Cut by bytes before the clean-up, so a character split at the end turns into '?'.
    return line.size() <= bytes ? printable(line) : printable(line.substr(0, bytes)) + "...";
}

} // namespace

void ToolOutputLog::add(std::string_view line)
{
    if (m_firstLine.empty())
        m_firstLine = cut(line, kSummaryLineBytes);
    m_lastLine = cut(line, kSummaryLineBytes);
    // Once a line is held in m_last, later ones must follow it there even if they would fit the
    // first budget; said at once, they would appear ahead of it.
    if (m_firstBytes + line.size() <= kFirstBytes && m_last.empty()) {
        m_firstBytes += line.size();
        m_say(printable(line));
        return;
    }
    m_last.emplace_back(cut(line, kLastBytes));
    m_lastBytes += m_last.back().size();
    // Drops the oldest lines but keeps the newest whatever its size. With 3000 bytes held in one
    // line, a line of 1500 makes 4500, so the older one goes and counts as left out.
    while (m_lastBytes > kLastBytes && m_last.size() > 1) {
        m_lastBytes -= m_last.front().size();
        m_last.pop_front();
        ++m_leftOut;
    }
}

void ToolOutputLog::finish()
{
    if (m_leftOut > 0)
        m_say("... " + std::to_string(m_leftOut) + " lines of the program's output left out ...");
    for (const std::string& line : m_last)
        m_say(line);
    // A second finish says nothing again, while the first and last lines stay for summary.
    m_last.clear();
    m_lastBytes = 0;
    m_leftOut = 0;
}

std::string ToolOutputLog::summary() const
{
    if (m_firstLine.empty())
        return {};
    return "its first line: '" + m_firstLine + "'; its last line: '" + m_lastLine + "'";
}

int RunToolProgram(ToolLink& link, const ChildCommand& command,
                   const std::function<std::optional<int>(std::string_view)>& progress_of,
                   unsigned long long work_bytes)
{
    // The argument list must not be empty.
    const std::string& program = command.m_Arguments[0];
    constexpr unsigned long long kAuthoringBytesPerSecond = 2'000'000;
    const std::chrono::milliseconds limit = ToolTimeLimit(work_bytes, kAuthoringBytesPerSecond);
    link.log(program + " may run for " + ToolTimeText(limit) + " (" + std::to_string(work_bytes) + " bytes of work)");
    ToolOutputLog output([&](std::string_view line) { link.log(line); });
    int reported = 0;
    const auto onLine = [&](std::string_view line) {
        const std::optional<int> percent = WellFormedLine(line) ? progress_of(line) : std::nullopt;
        if (!percent) {
            output.add(line);
            return true;
        }
        // A repeated or lower percent is swallowed, neither sent nor logged, so the reported value
        // only rises. Cancelling is then noticed by the next tick.
        if (*percent <= reported)
            return true;
        reported = std::min(*percent, 100);
        return link.progress(reported);
    };
    // The tick sends the last percent again mainly for its answer: false means cancelled, even
    // while the program is silent.
    const ChildEnd end = RunChild(
        command, onLine, [&] { return link.progress(reported); }, limit);
    output.finish();
    const auto fail = [&](const std::string& failure, int code) {
        link.log(failure);
        const std::string summary = output.summary();
        if (!summary.empty())
            link.log(failure + "; " + summary);
        return code;
    };
    if (!end.m_Started) {
        link.log("Cannot start " + end.m_Error);
        return kToolNotStarted;
    }
    // Must come before the m_Stopped check: a timed-out run is also marked stopped and would pass
    // for a cancelled one.
    if (end.m_TimedOut)
        return fail(program + " did not end within its time limit of " + ToolTimeText(limit) + ": stopped",
                    kToolTimedOut);
    if (end.m_Stopped) {
        link.log(program + " stopped: the run was cancelled");
        return kToolCancelled;
    }
    if (end.m_ExitCode != 0)
        return fail(program + " failed with exit code " + std::to_string(end.m_ExitCode), kToolProgramFailed);
    // Sends 100 even if the program never reported it; a refusal here still counts as cancelled
    // despite exit code 0.
    return link.progress(100) ? kToolDone : kToolCancelled;
}
