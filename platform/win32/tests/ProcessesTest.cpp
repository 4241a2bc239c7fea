/*
 * Covers splitting a command line by the Windows rules and starting, watching and ending real
 * child processes. A helper program does what its first argument says, such as argv, state, exit
 * or wait, and answers through its exit code, its output or a ReportMapping that it finds by name.
 * One argument table drives both the splitter and a real child, so the two cannot drift apart.
 * Tests that start a process themselves hand its PROCESS_INFORMATION to testchild::Finish for the
 * exit code.
 */
#include "TestChild.h"
#include <platform/testing/TempFolder.h>

#include <platform/win32/Errors.h>
#include <platform/win32/Files.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Sync.h>
#include <platform/win32/Text.h>
#include <platform/win32/Threads.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using testchild::Command;
using testchild::ReportMapping;

// The expected list leaves out the program name, so each user puts its own first entries in front.
struct ArgumentsCase {
    const char* name;
    const char16_t* arguments; // what follows the program on the command line
    std::vector<std::u16string> expected;
};

// Shared by the split itself and by a real child, which must see exactly what the split gives.
const ArgumentsCase kArgumentsCases[] = {
    {"blanks separate", u"a  b\tc", {u"a", u"b", u"c"}},
    {"quotes group", u"\"a b\" c", {u"a b", u"c"}},
    {"quotes inside a word", u"x\"y z\"w", {u"xy zw"}},
    {"empty quoted argument", u"\"\" x", {u"", u"x"}},
    {"doubled quote inside quotes", u"\"a\"\"b\" c", {u"a\"b", u"c"}},
    {"backslashes alone stay", u"a\\\\b c\\", {u"a\\\\b", u"c\\"}},
    {"escaped quote", u"a\\\"b", {u"a\"b"}},
    {"odd backslashes before a quote", u"a\\\\\\\"b", {u"a\\\"b"}},
    {"even backslashes before a closing quote", u"\"a\\\\\" b", {u"a\\", u"b"}},
    {"Windows path in quotes", u"\"C:\\Program Files\\x\\\"", {u"C:\\Program Files\\x\""}},
    {"unterminated quote", u"\"open end  x", {u"open end  x"}},
    {"text beyond ASCII", u"\"caf\u00e9 \u65e5\u672c\" \U0001F600", {u"caf\u00e9 \u65e5\u672c", u"\U0001F600"}},
};

// Backslashes are special just before a quote: an even run gives half as many and the quote groups
// text, an odd run gives half of the rest and a literal quote. Three backslashes and a quote thus
// become one backslash and a quote. In the Windows path row the last backslash escapes the closing
// quote, which therefore ends up in the argument.
TEST(SplitCommandLine, FollowsTheWindowsRules)
{
    for (const ArgumentsCase& c : kArgumentsCases) {
        SCOPED_TRACE(c.name);
        // The program comes first because the first word is split by different rules, which the
        // next test covers.
        std::vector<std::u16string> expected = {u"prog"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(SplitCommandLine(u"prog " + std::u16string(c.arguments)), expected);
    }
}

TEST(SplitCommandLine, TheProgramNameHasRulesOfItsOwn)
{
    struct Case {
        const char* name;
        const char16_t* line;
        std::vector<std::u16string> expected;
    };
    // In the program name a quote cannot be escaped and ends the name at once. So "a b"c gives two
    // entries here, while x"y z"w among the arguments stays one word.
    const Case cases[] = {
        {"empty line", u"", {}},
        {"blank line", u" \t ", {}},
        {"leading blanks skipped", u"  prog x", {u"prog", u"x"}},
        {"quoted path with blanks",
         u"\"C:\\Tools dir\\spumux2.exe\" -v 1",
         {u"C:\\Tools dir\\spumux2.exe", u"-v", u"1"}},
        {"backslashes before a quote are plain", u"\"C:\\dir\\\\\" x", {u"C:\\dir\\\\", u"x"}},
        {"the next argument starts after the closing quote", u"\"a b\"c d", {u"a b", u"c", u"d"}},
        {"unquoted name ends at a blank", u"a\\\"b c", {u"a\\\"b", u"c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitCommandLine(c.line), c.expected);
    }
}

TEST(CreateProcess, ChildSeesTheArgumentsOfItsCommandLine)
{
    ReportMapping report(u"ProcessesTest.argv");
    for (const ArgumentsCase& c : kArgumentsCases) {
        SCOPED_TRACE(c.name);
        // Empties the report before each round, so strings left by the previous child do not stand
        // at its start.
        report.view()[0] = '\0';
        const std::u16string command = Command(u"argv " + report.name() + u" " + c.arguments);
        ASSERT_EQ(testchild::Run(command), 0u);
        // The child reports its whole argv: program, the word argv and the mapping name come
        // before the arguments of the row.
        std::vector<std::string> expected = {ToUtf8(SplitCommandLine(command)[0]), "argv", ToUtf8(report.name())};
        for (const std::u16string& argument : c.expected)
            expected.push_back(ToUtf8(argument));
        EXPECT_EQ(report.strings(), expected);
    }
}

TEST(CreateProcess, ExitCodesComeBack)
{
    struct Case {
        const char* name;
        const char16_t* arguments;
        DWORD expected;
    };
    // An exit code has eight bits here, so -1 comes back as 255. A child ended by a signal gives
    // 128 plus the signal number, 143 for 15.
    const Case cases[] = {
        {"success", u"exit 0", 0},
        {"failure", u"exit 3", 3},
        {"-1 keeps only its low eight bits", u"exit -1", 255},
        {"killed by SIGTERM", u"raise 15", 128 + 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testchild::Run(Command(c.arguments)), c.expected);
    }
}

TEST(CreateProcess, FindsProgramsByTheirWindowsNames)
{
    struct Case {
        const char* name;
        const char16_t* command_line;
    };
    // Exit code 5 shows that the helper itself ran and read its arguments, whatever spelling found
    // it.
    const Case cases[] = {
        {"bare name from the program folder", u"win32_test_child.exe exit 5"},
        {"bare name in another case of .exe", u"win32_test_child.EXE exit 5"},
        {"bare name without .exe", u"win32_test_child exit 5"},
        {"bare name spelt in another case", u"Win32_Test_Child.exe exit 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testchild::Run(c.command_line), 5u);
    }

    // The application name picks the program; the command line still gives the whole argv.
    std::u16string application = ProgramFolder() + u"/win32_test_child.exe";
    // The first word is no program at all: it just fills argv[0], and the child still acts on exit
    // 6.
    std::u16string command_line = u"anything exit 6";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &info));
    EXPECT_NE(info.dwProcessId, GetCurrentProcessId());
    EXPECT_EQ(testchild::Finish(info), 6u);
}

TEST(CreateProcess, FailsWithTheWindowsCodes)
{
    struct Case {
        const char* name;
        std::u16string command_line;
        LPCWSTR current_directory;
        DWORD expected_error;
    };
    // The codes tell a missing file from a missing folder, and a folder named as the program from
    // both. Paths are quoted because the program folder may contain blanks.
    const Case cases[] = {
        {"missing program in the program folder", u"\"" + ProgramFolder() + u"\\no_such_program.exe\"", nullptr,
         ERROR_FILE_NOT_FOUND},
        {"missing bare name", u"no_such_program_anywhere.exe x", nullptr, ERROR_FILE_NOT_FOUND},
        {"missing folder", u"\"" + ProgramFolder() + u"\\no_such_folder\\x.exe\"", nullptr, ERROR_PATH_NOT_FOUND},
        {"a folder is no program", u"\"" + ProgramFolder() + u"\"", nullptr, ERROR_ACCESS_DENIED},
        {"missing current folder", Command(u"exit 0"), u"/no/such/folder", ERROR_DIRECTORY},
        {"empty command line", u"", nullptr, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // CreateProcessW takes a writable command line, and the table is const, so each round
        // passes a copy.
        std::u16string command_line = c.command_line;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        // Neighbouring rows can expect the same code; without the reset, one left by an earlier
        // row could pass for this row's.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                    c.current_directory, &startup, &info));
        EXPECT_EQ(GetLastError(), c.expected_error);
        EXPECT_EQ(info.hProcess, nullptr);
    }
}

TEST(CreateProcess, WaitTimesOutWhileTheChildRunsAndTerminateEndsIt)
{
    PROCESS_INFORMATION info = testchild::Start(Command(u"wait"));
    ASSERT_NE(info.hProcess, nullptr);
    // The helper waits until it is ended, so 20 ms must run out. The thread handle has to behave
    // like the process handle.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 20), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(info.hThread, 0), WAIT_TIMEOUT);
    DWORD exit_code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &exit_code));
    // Asking early succeeds and yields STILL_ACTIVE, so callers must look at the code and not just
    // at the return value.
    EXPECT_EQ(exit_code, STILL_ACTIVE);

    EXPECT_TRUE(TerminateProcess(info.hProcess, 42));
    // Waits for the end, so that the second TerminateProcess surely meets a finished process and
    // its 43 cannot replace 42.
    EXPECT_EQ(WaitForSingleObject(info.hThread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(TerminateProcess(info.hProcess, 43)); // already ended: nothing changes
    EXPECT_EQ(testchild::Finish(info), 42u);
    // Finish has closed the handle, so the same value is now refused.
    EXPECT_EQ(GetExitCodeProcess(info.hProcess, &exit_code), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// Names what a link such as /proc/self/fd/1 points to, or "?" when it cannot be read. readlink
// adds no terminator, so the text is built from the returned length.
std::string LinkTarget(const char* path)
{
    char target[4096] = {};
    const ssize_t length = readlink(path, target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string("?");
}

TEST(CreateProcess, ChildStartsInTheGivenFolderWithNoInputAndOurOutput)
{
    ReportMapping report(u"ProcessesTest.state");
    const std::string suffix = std::getenv("TOVARI_IPC_SUFFIX");
    ASSERT_EQ(testchild::Run(Command(u"state " + report.name() + u" TOVARI_IPC_SUFFIX"), u"/tmp"), 0u);
    // The state report has four strings in fixed order: current folder, value of the variable
    // asked for, input and output. The last must equal our own, as no handles were given.
    EXPECT_EQ(report.strings(), (std::vector<std::string>{"/tmp", suffix, "/dev/null", LinkTarget("/proc/self/fd/1")}));
}

TEST(CreateProcess, StandardHandlesReplaceInputAndOutput)
{
    ReportMapping report(u"ProcessesTest.handles");
    std::u16string command = Command(u"state " + report.name() + u" TOVARI_IPC_SUFFIX");
    // The handles stay null from the zero fill; the flag makes them count, where without it the
    // child would share our output.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION info{};
    // No handle means no stream: the child reads and writes /dev/null.
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info));
    ASSERT_EQ(testchild::Finish(info), 0u);
    const std::vector<std::string> strings = report.strings();
    ASSERT_EQ(strings.size(), 4u);
    EXPECT_EQ(strings[2], "/dev/null");
    EXPECT_EQ(strings[3], "/dev/null");

    // A file takes the output.
    TempFolder folder;
    const std::u16string output_path = folder.write("output.txt", "");
    HANDLE output = CreateFileW(output_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(output, INVALID_HANDLE_VALUE);
    // Input and error stay null, so the output alone changes from the run before.
    startup.hStdOutput = output;
    std::u16string print = Command(u"print \"to the file\"");
    ASSERT_TRUE(CreateProcessW(nullptr, print.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info));
    EXPECT_EQ(testchild::Finish(info), 0u);
    // Our handle is closed before the file is read back through a separate stream.
    CloseHandle(output);
    std::ifstream written(ToUtf8(output_path));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "to the file");

    // A handle with no stream behind it is refused before anything starts.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    startup.hStdOutput = event;
    EXPECT_FALSE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(event);
}

TEST(CreateProcess, EnvironmentBlocksReplaceTheInheritedOne)
{
    ReportMapping report(u"ProcessesTest.environment");
    // The child needs the suffix to find the report mapping; everything else it sees comes from the block.
    const std::string suffix = std::getenv("TOVARI_IPC_SUFFIX");
    // Appending '\0' as a character keeps it in the string, so each NAME=value entry ends in its
    // own zero.
    const std::string variables = "TOVARI_IPC_SUFFIX=" + suffix + '\0' + "CHILD_PROBE=caf\xc3\xa9 value" + '\0';
    // One more zero after the last entry closes the block, here as a 16-bit unit and below as a
    // byte.
    const std::u16string utf16_block = ToUtf16(variables) + u'\0';
    const std::string utf8_block = variables + '\0';
    const std::u16string command = Command(u"state " + report.name() + u" CHILD_PROBE");

    struct Case {
        const char* name;
        const void* block;
        DWORD flags;
        const char* expected;
    };
    // The flag tells how to read the block, so it has to go with the pointer's real type. The
    // pointers refer to the strings above, which must outlive the calls. With NULL the child gets
    // our environment, where CHILD_PROBE is not set.
    const Case cases[] = {
        {"UTF-16 block", utf16_block.data(), CREATE_UNICODE_ENVIRONMENT, "caf\xc3\xa9 value"},
        {"8-bit block", utf8_block.data(), 0, "caf\xc3\xa9 value"},
        {"NULL inherits", nullptr, 0, "(unset)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        report.view()[0] = '\0';
        ASSERT_EQ(testchild::Run(command, nullptr, const_cast<void*>(c.block), c.flags), 0u);
        const std::vector<std::string> strings = report.strings();
        ASSERT_EQ(strings.size(), 4u);
        EXPECT_EQ(strings[1], c.expected);
    }
}

// The process number is kept after the first question; a forked child must still answer with its own.
TEST(CurrentProcess, AForkedChildAnswersWithItsOwnNumber)
{
    // Asks once before the fork, so that the child inherits a number already kept; otherwise it
    // would have nothing stale to return.
    ASSERT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
    int answer[2];
    ASSERT_EQ(pipe(answer), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const DWORD own = GetCurrentProcessId() == static_cast<DWORD>(getpid()) ? 1 : 0;
        // _exit ends the child here, without running the parent's exit handlers, flushing its
        // copied output buffers or going on with the remaining tests.
        _exit(write(answer[1], &own, sizeof own) == sizeof own ? 0 : 2);
    }
    DWORD own = 0;
    EXPECT_EQ(read(answer[0], &own, sizeof own), static_cast<ssize_t>(sizeof own));
    close(answer[0]);
    close(answer[1]);
    int status = 0;
    // Collects the ended child, so no zombie is left for later tests.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(own, 1u) << "the child answered with its parent's number";
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
}

} // namespace
