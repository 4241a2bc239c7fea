/*
 * Checks parsing, the refusal of wrong command lines, the usage text and the version format
 * against one small sample tool. The local parse helper runs CommandLine::parse with both output
 * streams captured and flattens the outcome into a Parsed, which the two table-driven tests
 * compare field by field. The other tests call the functions directly.
 */
#include <tools/common/CommandLine.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Has one needed option with a value, one flag with aliases and one optional value, plus operands,
// so each branch of the parser has something to act on. The expected texts below repeat these
// names and words.
const ToolDescription kTool{
    "Tool",
    "--in FILE [--fast] [--level N] ITEM...",
    "Does a thing.",
    {
        {{"--in"}, "FILE", "the file", true},
        {{"--fast", "-f", "/f"}, "", "faster"},
        {{"--level"}, "N", "how much"},
    },
    "ITEM",
    {{0, "done"}, {2, "the command line is wrong"}, {130, "cancelled with Ctrl-C"}},
    "1.1.0.2",
};

struct Parsed {
    // No exit code used here is negative, so -1 cannot be mistaken for a result of parse.
    int exitCode = -1; // -1: parsed to run
    std::string out;
    std::string errors;
    std::string in;
    bool fast = false;
    std::string level;
    std::vector<std::string> operands;
};

Parsed parse(std::vector<std::string> arguments)
{
    // The program name takes index 0, which the parser skips. It must go in before the pointers
    // below are taken, as an insertion can move the strings.
    arguments.insert(arguments.begin(), "Tool");
    std::vector<char*> argv;
    // These pointers refer to the buffers of `arguments`, which has to stay unchanged until
    // parsing is over. No null pointer closes the list; the parser goes by the count alone.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::variant<CommandLine, int> outcome = CommandLine::parse(kTool, static_cast<int>(argv.size()), argv.data());
    Parsed parsed;
    // Both captures end before the early return below, so that a refused command line does not
    // leave a stream redirected for the next case.
    parsed.out = testing::internal::GetCapturedStdout();
    parsed.errors = testing::internal::GetCapturedStderr();
    if (const int* code = std::get_if<int>(&outcome)) {
        parsed.exitCode = *code;
        return parsed;
    }
    const CommandLine& line = std::get<CommandLine>(outcome);
    parsed.in = line.value("--in");
    // Asks by the second name while the case gives "/f", so the lookup has to bring both to
    // "--fast".
    parsed.fast = line.has("-f");
    parsed.level = line.value("--level");
    parsed.operands = line.operands();
    return parsed;
}

} // namespace

TEST(CommandLine, ReadsOptionsValuesAndOperands)
{
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string in;
        bool fast;
        std::string level;
        std::vector<std::string> operands;
    } cases[] = {
        {"value after", {"--in", "a.xml", "x"}, "a.xml", false, "", {"x"}},
        {"value joined", {"--in=a=b.xml", "x", "y"}, "a=b.xml", false, "", {"x", "y"}},
        {"alias of a flag", {"/f", "--in", "a", "x"}, "a", true, "", {"x"}},
        {"last value counts", {"--level", "1", "--in", "a", "--level", "3", "x"}, "a", false, "3", {"x"}},
        {"a path as operand", {"--in", "a", "/lib/x.so"}, "a", false, "", {"/lib/x.so"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed parsed = parse(c.arguments);
        EXPECT_EQ(parsed.exitCode, -1) << parsed.errors;
        EXPECT_EQ(parsed.in, c.in);
        EXPECT_EQ(parsed.fast, c.fast);
        EXPECT_EQ(parsed.level, c.level);
        EXPECT_EQ(parsed.operands, c.operands);
        // A command line that is accepted prints nothing on either stream.
        EXPECT_EQ(parsed.out + parsed.errors, "");
    }
}

// Help and version answer on standard output and end with 0; every wrong command line says what is wrong,
// then the usage, on standard error and ends with 2.
TEST(CommandLine, AnswersHelpAndVersionAndRefusesWrongLines)
{
    // The order of checks shows in these cases: "-h" answers with 0 although no ITEM is given, and
    // a lone "x" is refused for the missing "--in" after it has been stored as an operand.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int exitCode;
        std::string out;
        std::string errors;
    } cases[] = {
        {"help", {"--help"}, 0, "usage: Tool --in FILE [--fast] [--level N] ITEM...\n", ""},
        {"short help after options", {"--in", "a", "-h"}, 0, "usage: Tool", ""},
        {"version", {"--version"}, 0, "Tool 1.1.0.2\n", ""},
        {"unknown option", {"--in", "a", "--slow", "x"}, 2, "", "Tool: unknown option '--slow'\n\nusage: Tool"},
        {"missing value at the end", {"x", "--in"}, 2, "", "Tool: '--in' needs a value (FILE)\n"},
        {"an option is no value", {"--in", "--fast", "x"}, 2, "", "Tool: '--in' needs a value (FILE)\n"},
        {"value for a flag", {"--fast=1", "--in", "a", "x"}, 2, "", "Tool: '--fast' takes no value\n"},
        {"needed option missing", {"x"}, 2, "", "Tool: --in is needed\n"},
        {"no operand", {"--in", "a"}, 2, "", "Tool: no ITEM given\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed parsed = parse(c.arguments);
        EXPECT_EQ(parsed.exitCode, c.exitCode);
        // The expected text need only open the output, since the usage follows the problem. An
        // empty expectation needs its own comparison: find of an empty string returns 0 for any
        // output and would pass.
        if (c.out.empty())
            EXPECT_EQ(parsed.out, "");
        else
            EXPECT_EQ(parsed.out.find(c.out), 0u) << parsed.out;
        if (c.errors.empty())
            EXPECT_EQ(parsed.errors, "");
        else
            EXPECT_EQ(parsed.errors.find(c.errors), 0u) << parsed.errors;
    }
}

TEST(CommandLine, UsageListsOptionsAndExitCodes)
{
    const std::string usage = UsageText(kTool);
    // Each fragment may stand anywhere in the text, so the order of the lines is not tested. The
    // blanks after the exit codes do count: four after "0" and two after "130" put the meanings in
    // one column.
    for (const char* line : {"  --in FILE", "  --fast, -f, /f", "  --help, -h", "  --version", "  0    done\n",
                             "  2    the command line is wrong\n", "  130  cancelled with Ctrl-C\n"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(usage.find(line), std::string::npos) << usage;
    }
}

TEST(CommandLine, RefusesAnOperandWhenTheToolTakesNone)
{
    // A copy without operands makes the parser refuse "stray" during its walk; with kTool itself
    // the same word would be accepted as an ITEM.
    ToolDescription tool = kTool;
    tool.operands.clear();
    // Strings rather than literals, because the parser takes char** and a literal cannot be passed
    // as writable characters.
    std::string arguments[] = {"Tool", "--in", "a", "stray"};
    char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(), arguments[3].data()};
    testing::internal::CaptureStderr();
    const std::variant<CommandLine, int> outcome = CommandLine::parse(tool, 4, argv);
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(std::holds_alternative<int>(outcome));
    EXPECT_EQ(std::get<int>(outcome), 2);
    EXPECT_EQ(errors.find("Tool: unexpected argument 'stray'\n"), 0u) << errors;
}

TEST(CommandLine, DottedVersionReadsOneBytePerPart)
{
    EXPECT_EQ(DottedVersion(0x01010002u), "1.1.0.2");
    // A top byte of 0xFF must come out as 255 and not as a negative number, and 0x0A as decimal
    // 10.
    EXPECT_EQ(DottedVersion(0xFF000A00u), "255.0.10.0");
}
