// Running an authoring program: its lines, its end and stopping it.
#include <outside/tools/ToolProcess.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The peak resident memory of this process so far, in kB (VmHWM).
long peakMemoryKb()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmHWM:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    return -1;
}

TEST(ToolProcess, LinesEndAtCarriageReturnsAndLineFeedsAndBlankOnesAreDropped)
{
    std::vector<std::string> lines;
    const ChildEnd end = RunChild(
        {{"printf", "one\rtwo\n\n   \r\nthree"}, {}, {}, {}, {}},
        [&](std::string_view line) {
            lines.emplace_back(line);
            return true;
        },
        [] { return true; });
    EXPECT_TRUE(end.m_Started);
    EXPECT_FALSE(end.m_Stopped);
    EXPECT_EQ(end.m_ExitCode, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
}

TEST(ToolProcess, ExitCodesMissingProgramsAndFoldersAndEnvironment)
{
    const auto ignore = [](std::string_view) { return true; };
    const auto go = [] { return true; };
    EXPECT_EQ(RunChild({{"false"}, {}, {}, {}, {}}, ignore, go).m_ExitCode, 1);

    const ChildEnd missing = RunChild({{"no-such-authoring-program"}, {}, {}, {}, {}}, ignore, go);
    EXPECT_FALSE(missing.m_Started);
    EXPECT_NE(missing.m_Error.find("no-such-authoring-program"), std::string::npos);

    std::vector<std::string> lines;
    const auto keep = [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    };
    RunChild({{"pwd"}, {}, {}, "/usr", {}}, keep, go);
    RunChild({{"printenv", "VIDEO_FORMAT"}, {}, {}, {}, {"VIDEO_FORMAT=PAL"}}, keep, go);
    EXPECT_EQ(lines, (std::vector<std::string>{"/usr", "PAL"}));
}

TEST(ToolProcess, ASilentProgramIsAskedAndKilledWhenTheAnswerIsStop)
{
    int ticks = 0;
    const ChildEnd end = RunChild(
        {{"sleep", "30"}, {}, {}, {}, {}}, [](std::string_view) { return true; }, [&] { return ++ticks < 2; });
    EXPECT_TRUE(end.m_Stopped);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(end.m_ExitCode, 128 + 9);
}

TEST(ToolProcess, ALineAnsweredWithStopKillsTheProgram)
{
    int lines = 0;
    const ChildEnd end = RunChild(
        {{"yes"}, {}, {}, {}, {}}, [&](std::string_view) { return ++lines < 3; }, [] { return true; });
    EXPECT_TRUE(end.m_Stopped);
    EXPECT_EQ(lines, 3);
}

// A pipeline feeds each program's output to the next; every exit code is kept, the first failure is the run's,
// a stop kills them all, and when one program cannot start none runs.
TEST(ToolProcess, PipelineFeedsTheNextProgramAndKeepsEveryExitCode)
{
    std::vector<std::string> lines;
    const auto keep = [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    };
    const auto go = [] { return true; };
    ChildEnd end = RunPipeline({{{"printf", "a\nb\nc\n"}, {}, {}, {}, {}}, {{"wc", "-l"}, {}, {}, {}, {}}}, keep, go);
    EXPECT_TRUE(end.m_Started);
    EXPECT_EQ(end.m_ExitCode, 0);
    EXPECT_EQ(end.m_ExitCodes, (std::vector<int>{0, 0}));
    EXPECT_EQ(lines, (std::vector<std::string>{"3"}));

    end = RunPipeline({{{"sh", "-c", "echo oops >&2; exit 3"}, {}, {}, {}, {}}, {{"cat"}, {}, {}, {}, {}}}, keep, go);
    EXPECT_EQ(end.m_ExitCode, 3);
    EXPECT_EQ(end.m_ExitCodes, (std::vector<int>{3, 0}));
    EXPECT_EQ(lines.back(), "oops");

    end = RunPipeline(
        {{{"sh", "-c", "echo started; exec sleep 60"}, {}, {}, {}, {}}, {{"cat"}, {}, {}, {}, {}}},
        [](std::string_view) { return false; }, go);
    EXPECT_TRUE(end.m_Stopped);

    end = RunPipeline({{{"cat"}, {}, {}, {}, {}}, {{"no-such-burning-program"}, {}, {}, {}, {}}}, keep, go);
    EXPECT_FALSE(end.m_Started);
    EXPECT_NE(end.m_Error.find("no-such-burning-program"), std::string::npos);
}

// Whatever a program writes, the reader holds one line's bound: 50 MB without a line end arrive as one line cut to
// kLongestToolLine, and 10 MB of random bytes as lines no longer than that; the lines after still arrive whole.
TEST(ToolProcess, LinesAreCutToTheirBoundAndMemoryStaysBoundedWhateverTheProgramWrites)
{
    const struct {
        const char* name;
        const char* script;
        size_t fewest_lines;
        size_t longest_line; // at least
    } kCases[] = {
        {"50 MB without a line end", "head -c 50000000 /dev/zero | tr '\\0' x; printf '\\nlast line\\n'", 2,
         kLongestToolLine},
        {"10 MB of garbage lines", "head -c 10000000 /dev/urandom; printf '\\nlast line\\n'", 1000, 1},
    };
    constexpr long kBoundKb = 16 * 1024;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const long before = peakMemoryKb();
        size_t count = 0;
        size_t longest = 0;
        std::string last;
        const ChildEnd end = RunChild(
            {{"sh", "-c", c.script}, {}, {}, {}, {}},
            [&](std::string_view line) {
                ++count;
                longest = std::max(longest, line.size());
                last = line;
                return true;
            },
            [] { return true; });
        EXPECT_EQ(end.m_ExitCode, 0);
        EXPECT_FALSE(end.m_Stopped);
        EXPECT_GE(count, c.fewest_lines);
        EXPECT_LE(longest, kLongestToolLine);
        EXPECT_GE(longest, c.longest_line);
        EXPECT_EQ(last, "last line");
        EXPECT_LT(peakMemoryKb() - before, kBoundKb) << "kB more at the peak than before the run";
    }
}

// A program still running at its time limit is killed, whether it keeps its output open or has closed it, and the
// run ends timed out; one that ends within its limit does not.
TEST(ToolProcess, AProgramPastItsTimeLimitIsKilled)
{
    const auto ignore = [](std::string_view) { return true; };
    const auto go = [] { return true; };
    const std::chrono::milliseconds limit(300);
    for (const char* script : {"echo working; exec sleep 1000", "exec sleep 1000 >/dev/null 2>&1"}) {
        SCOPED_TRACE(script);
        const ChildEnd end = RunChild({{"sh", "-c", script}, {}, {}, {}, {}}, ignore, go, limit);
        EXPECT_TRUE(end.m_TimedOut);
        EXPECT_TRUE(end.m_Stopped);
        EXPECT_EQ(end.m_ExitCode, 128 + 9);
    }
    const ChildEnd pipeline =
        RunPipeline({{{"sh", "-c", "exec sleep 1000"}, {}, {}, {}, {}}, {{"cat"}, {}, {}, {}, {}}}, ignore, go, limit);
    EXPECT_TRUE(pipeline.m_TimedOut);

    const ChildEnd quick = RunChild({{"true"}, {}, {}, {}, {}}, ignore, go, std::chrono::milliseconds(60000));
    EXPECT_FALSE(quick.m_TimedOut);
    EXPECT_FALSE(quick.m_Stopped);
    EXPECT_EQ(quick.m_ExitCode, 0);
}

} // namespace
