// Running an authoring program: its lines, its end and stopping it.
#include <outside/tools/ToolProcess.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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

} // namespace
