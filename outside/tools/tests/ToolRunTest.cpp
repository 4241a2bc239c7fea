// What the authoring tools share around their program: its time limit and the bounded log of its lines.
#include <outside/tools/ToolRun.h>
#include <platform/testing/ScopedEnvironment.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;

// A minute and a second for each `bytes_per_second` of work, times the scale when it is a positive number.
TEST(ToolRun, TimeLimitGrowsWithTheWorkAndTakesTheScale)
{
    const struct {
        const char* name;
        const char* scale; // null: unset
        unsigned long long work_bytes;
        milliseconds limit;
        const char* text;
    } kCases[] = {
        {"no work", nullptr, 0, milliseconds(60000), "60 s"},
        {"a gigabyte", nullptr, 1'000'000'000, milliseconds(560000), "560 s"},
        {"scaled down", "0.02", 0, milliseconds(1200), "1.2 s"},
        {"not a number", "fast", 0, milliseconds(60000), "60 s"},
        {"negative", "-1", 0, milliseconds(60000), "60 s"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ScopedEnvironment scale("TOVARI_TOOL_TIME_SCALE", c.scale ? c.scale : "");
        if (!c.scale)
            unsetenv("TOVARI_TOOL_TIME_SCALE");
        const milliseconds limit = ToolTimeLimit(c.work_bytes, 2'000'000);
        EXPECT_EQ(limit, c.limit);
        EXPECT_EQ(ToolTimeText(limit), c.text);
    }
}

// However much a program writes, the log gets its first lines as they come and its last ones at the end, each part
// within its bound and as text; the summary names the first and last line.
TEST(ToolRun, OutputLogKeepsTheFirstAndLastLinesWithinBounds)
{
    std::vector<std::string> said;
    ToolOutputLog log([&](std::string_view line) { said.emplace_back(line); });
    const std::string line(100, 'a');
    log.add("first \x01 line \xff");
    for (int i = 0; i < 100000; ++i)
        log.add(line);
    log.add("last line");
    log.finish();

    size_t bytes = 0;
    for (const std::string& text : said)
        bytes += text.size();
    EXPECT_LE(bytes, ToolOutputLog::kFirstBytes + ToolOutputLog::kLastBytes + 100);
    ASSERT_GT(said.size(), 2u);
    EXPECT_EQ(said.front(), "first ? line ?");
    EXPECT_EQ(said.back(), "last line");
    const auto leftOut = std::find_if(
        said.begin(), said.end(), [](const std::string& text) { return text.find("left out") != std::string::npos; });
    ASSERT_NE(leftOut, said.end());
    EXPECT_EQ(log.summary(), "its first line: 'first ? line ?'; its last line: 'last line'");

    ToolOutputLog silent([](std::string_view) {});
    EXPECT_EQ(silent.summary(), "");
}

TEST(ToolRun, ProgressIsReadOnlyFromWellFormedLines)
{
    EXPECT_TRUE(WellFormedLine("STAT: VOBU 12 at 3MB, 1 PGCs\t"));
    EXPECT_TRUE(WellFormedLine("Écriture 42%"));
    EXPECT_FALSE(WellFormedLine(std::string("12%\0junk", 8)));
    EXPECT_FALSE(WellFormedLine("\x1b[2K 50%"));
    EXPECT_FALSE(WellFormedLine(std::string(kLongestToolLine, '9')));
}

} // namespace
