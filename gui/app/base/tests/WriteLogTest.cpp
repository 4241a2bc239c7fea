// The log writer: the prefix of each level, and the line reaching the engine's log unchanged.
#include <gui/app/base/WriteLog.h>

#include <outside/kxlog/KxLog.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WriteLog, EachLevelGetsItsPrefix)
{
    struct Case {
        int level;
        const char* text;
        std::vector<std::string> lines;
    };
    // Level 0 writes nothing, 1 to 4 have prefixes, and the higher levels tried pass the text
    // bare. The percent signs in the last case would be altered if the text were used as a format.
    const Case cases[] = {
        {0, "abc", {}},
        {1, "abc", {" Info:\tabc"}},
        {2, "abc", {" Warn:\tabc"}},
        {3, "abc", {" ERROR!!!\tabc"}},
        {4, "abc", {" EXCEPT!!!\tabc"}},
        {5, "abc", {"abc"}},
        {9, "abc", {"abc"}},
        {255, "100% %s 只能", {"100% %s 只能"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        std::vector<std::string> lines;
        // The sink holds a reference to `lines`, so the previous sink returns before `lines` goes
        // out of scope.
        const KxLogSink previous = SetKxLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
        WriteLog(c.level, c.text);
        SetKxLogSink(previous);
        EXPECT_EQ(lines, c.lines);
    }
}

} // namespace
