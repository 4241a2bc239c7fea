#include <tools/common/EngineLogCapture.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// Words (upper-cased) that open a problem line; the misspellings are the engine's own.
constexpr std::array<std::string_view, 12> kProblemWords{
    "ERROR",  "ERRORABORT", "FAILED",  "FAILD",   "FAIL",   "WARNING",
    "WARING", "EXCEPTION",  "INVALID", "INVAILD", "CANNOT", "NOT",
};

// At most this many problem lines are kept, the first half and the latest ones: a run that complains on
// every frame must not fill the memory, and both its first complaints (the check's) and its last (the
// failure's) matter.
constexpr size_t kKeptProblems = 1000;

// Of a longer list, print shows this many first and last lines.
constexpr size_t kShownEachEnd = 8;

// The letters at the start of `text`, upper-cased, and where the word ends.
std::string leadingWord(std::string_view text, size_t& end)
{
    std::string word;
    end = 0;
    while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end])))
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(text[end++])));
    return word;
}

bool isProblemWord(const std::string& word)
{
    return std::find(kProblemWords.begin(), kProblemWords.end(), word) != kProblemWords.end();
}

} // namespace

EngineLogCapture::EngineLogCapture()
{
    m_previous = SetKxLogSink([this](std::string_view line) { take(line); });
    m_previousDiagnostics =
        SetDiagnosticSink([](DiagnosticLevel level, std::string_view module, std::string_view text) {
            PRINTF("%s", DiagnosticLine(level, module, text).c_str());
        });
}

EngineLogCapture::~EngineLogCapture()
{
    SetDiagnosticSink(std::move(m_previousDiagnostics));
    SetKxLogSink(std::move(m_previous));
}

void EngineLogCapture::take(std::string_view line)
{
    const bool problem = isProblem(line);
    std::lock_guard lock(m_lock);
    if (problem) {
        if (m_problems.size() == kKeptProblems)
            m_problems.erase(m_problems.begin() + kKeptProblems / 2);
        m_problems.emplace_back(m_count, std::string(line));
    }
    ++m_count;
}

size_t EngineLogCapture::lineCount() const
{
    std::lock_guard lock(m_lock);
    return m_count;
}

std::vector<std::string> EngineLogCapture::problemsSince(size_t since) const
{
    std::lock_guard lock(m_lock);
    std::vector<std::string> lines;
    for (const auto& [number, line] : m_problems) {
        if (number >= since && std::find(lines.begin(), lines.end(), line) == lines.end())
            lines.push_back(line);
    }
    return lines;
}

int EngineLogCapture::fail(const ToolDescription& tool, int code, const std::string& text, size_t since,
                           const std::string& logFile) const
{
    const std::vector<std::string> problems = problemsSince(since);
    Fail(tool, code, text + (problems.empty() ? "" : "; the engine says:"));
    print(stderr, problems);
    if (!logFile.empty())
        std::fprintf(stderr, "%s: the whole log: %s\n", tool.name.c_str(), logFile.c_str());
    return code;
}

void EngineLogCapture::print(FILE* out, const std::vector<std::string>& lines)
{
    const bool cut = lines.size() > 2 * kShownEachEnd + 1;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (cut && i == kShownEachEnd)
            std::fprintf(out, "  ... %zu more lines ...\n", lines.size() - 2 * kShownEachEnd);
        if (cut && i >= kShownEachEnd && i < lines.size() - kShownEachEnd)
            continue;
        std::fprintf(out, "  %s\n", lines[i].c_str());
    }
}

bool EngineLogCapture::isProblem(std::string_view line)
{
    const std::string_view text = line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
    size_t end = 0;
    if (isProblemWord(leadingWord(text, end)))
        return true;
    // A library's lines start with its name: "Tunewick: Cannot run the music graph", and our own modules' with
    // theirs, digits and folders included ("win32: warning: ...", "dshow/graph: error: ..."). The engine's own
    // tags are capitals ("WARN: Error OldFile Size ... in MENU" is a soft note) and are no name.
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '/'))
        ++end;
    const std::string_view name = text.substr(0, end);
    const bool libraryName =
        std::any_of(name.begin(), name.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
    if (!libraryName || end >= text.size() || text[end] != ':')
        return false;
    const std::string_view rest = text.substr(end + 1);
    return isProblemWord(leadingWord(rest.substr(std::min(rest.find_first_not_of(' '), rest.size())), end));
}
