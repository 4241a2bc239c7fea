// The progress lines of spumux, dvdauthor, vcdxbuild, genisoimage, xorriso and cdrdao.
#include <outside/tools/ToolProgress.h>

#include <algorithm>
#include <charconv>

namespace {

// Turns single lines of program output into whole percentages from 0 to 100; a line that is not
// progress gives null, or false from read(), so the caller can treat it as ordinary output. The
// free functions keep no state and judge each line alone. DvdauthorProgress has to remember
// earlier lines: read() updates its byte counts and percent() sets them against the total.
constexpr uint64_t kMiB = 1 << 20;
constexpr int kScanShare = 20;

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The decimal number at the start of `text`, and what follows it.
std::optional<uint64_t> leadingNumber(std::string_view& text)
{
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too big for 64 bits is refused too, with text left untouched. from_chars skips no
    // blanks, so callers that may meet them strip them first.
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return value;
}

int percentOf(uint64_t part, uint64_t whole)
{
    // Avoids dividing by zero. megabytesOf settles a zero total itself, as 100.
    if (whole == 0)
        return 0;
    // Clamping part first keeps the result within 100, and the division rounds down: 2 of 3 gives
    // 66.
    return static_cast<int>(std::min<uint64_t>(part, whole) * 100 / whole);
}

// The "p" of "... (p%)" at the end of a line.
std::optional<int> parenthesisedPercent(std::string_view line)
{
    // The last parenthesis counts, so one inside an item's name earlier in the line does no harm.
    const size_t open = line.rfind('(');
    if (open == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = line.substr(open + 1);
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    const std::optional<uint64_t> value = leadingNumber(rest);
    if (!value || !startsWith(rest, "%)"))
        return std::nullopt;
    // Clamped while still 64 bits wide, so the narrowing to int cannot change the value.
    return static_cast<int>(std::min<uint64_t>(*value, 100));
}

void skipBlanks(std::string_view& text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
}

// "n of m MB written" or "n of m MB" after `prefix`, as a percent.
std::optional<int> megabytesOf(std::string_view line, std::string_view prefix, std::string_view after)
{
    if (!startsWith(line, prefix))
        return std::nullopt;
    line.remove_prefix(prefix.size());
    skipBlanks(line);
    const std::optional<uint64_t> done = leadingNumber(line);
    if (!done || !startsWith(line, " of "))
        return std::nullopt;
    line.remove_prefix(4);
    skipBlanks(line);
    const std::optional<uint64_t> whole = leadingNumber(line);
    // Only the start of the remainder is compared, so more text may follow the unit.
    if (!whole || !startsWith(line, after))
        return std::nullopt;
    // Nothing to write counts as finished. Otherwise 12 of 345 gives 1200 / 345 = 3.
    return *whole == 0 ? 100 : percentOf(*done, *whole);
}

} // namespace

std::optional<int> SpumuxPercent(std::string_view line, uint64_t input_bytes)
{
    constexpr std::string_view kPrefix = "INFO: ";
    if (!startsWith(line, kPrefix))
        return std::nullopt;
    line.remove_prefix(kPrefix.size());
    const std::optional<uint64_t> written = leadingNumber(line);
    // The whole remainder must match here, so a line with anything after these words is not
    // progress.
    if (!written || line != " bytes of data written")
        return std::nullopt;
    return percentOf(*written, input_bytes);
}

DvdauthorProgress::DvdauthorProgress(uint64_t total_bytes, std::function<uint64_t(const std::string&)> size_of)
    : m_totalBytes(total_bytes), m_sizeOf(std::move(size_of))
{
}

bool DvdauthorProgress::read(std::string_view line)
{
    constexpr std::string_view kProcessing = "STAT: Processing ";
    constexpr std::string_view kVobu = "STAT: VOBU ";
    if (startsWith(line, kProcessing)) {
        std::string_view file = line.substr(kProcessing.size());
        if (file.size() >= 3 && file.substr(file.size() - 3) == "...")
            file.remove_suffix(3);
        // The previous stream counts in full before its size is overwritten; on the first such
        // line this adds 0. With streams of 300 and 100 bytes, the second line moves percent() to
        // 300 / 400 = 75.
        m_doneBytes += m_currentBytes;
        m_currentBytes = m_sizeOf(std::string(file));
        m_intoCurrent = 0;
        return true;
    }
    if (!startsWith(line, kVobu))
        return false;
    const size_t at = line.find(" at ");
    if (at == std::string_view::npos)
        return false;
    std::string_view rest = line.substr(at + 4);
    const std::optional<uint64_t> megabytes = leadingNumber(rest);
    if (!megabytes || !startsWith(rest, "MB"))
        return false;
    // Capped at the stream's size, so a stream of unknown size (0) adds nothing.
    m_intoCurrent = std::min(*megabytes * kMiB, m_currentBytes);
    return true;
}

int DvdauthorProgress::percent() const
{
    return percentOf(m_doneBytes + m_intoCurrent, m_totalBytes);
}

std::optional<int> VcdxbuildPercent(std::string_view line)
{
    if (startsWith(line, "#scan[")) {
        const std::optional<int> value = parenthesisedPercent(line);
        return value ? std::optional<int>(*value * kScanShare / 100) : std::nullopt;
    }
    if (startsWith(line, "#write[")) {
        const std::optional<int> value = parenthesisedPercent(line);
        // Scanning ends at 20 and writing starts there, so the value does not fall back between
        // the phases: 50% written gives 20 + 50 * 80 / 100 = 60.
        return value ? std::optional<int>(kScanShare + *value * (100 - kScanShare) / 100) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<int> GenisoimagePercent(std::string_view line)
{
    skipBlanks(line);
    const std::optional<uint64_t> whole = leadingNumber(line);
    if (!whole || line.empty() || line.front() != '.')
        return std::nullopt;
    line.remove_prefix(1);
    // The fraction is read only to check the form and to move the line on to "% done"; its value
    // is dropped, so 33.73 gives 33.
    if (!leadingNumber(line) || !startsWith(line, "% done"))
        return std::nullopt;
    return static_cast<int>(std::min<uint64_t>(*whole, 100));
}

std::optional<int> XorrisoWrittenPercent(std::string_view line)
{
    return megabytesOf(line, "xorriso : UPDATE :", " MB written");
}

std::optional<int> CdrdaoPercent(std::string_view line)
{
    return megabytesOf(line, "Wrote", " MB");
}
