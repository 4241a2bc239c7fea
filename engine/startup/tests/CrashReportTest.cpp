#include <engine/tests/EngineFolders.h>

#include <engine/startup/Startup.h>
#include <platform/win32/Memory.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

void plentyOfMemory(MEMORYSTATUSEX& status)
{
    status.dwMemoryLoad = 10;
    status.ullTotalPhys = 8192ull << 20;
    status.ullAvailPhys = 4096ull << 20;
}

void startEngine()
{
    SetMemoryFiguresForTesting(plentyOfMemory);
    if (!InitPictrelle())
        std::_Exit(3);
}

void dereferenceNull()
{
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

void divideByZero()
{
    volatile int dividend = 7;
    volatile int zero = 0;
    volatile int result = dividend / zero;
    (void)result;
}

// A heap overrun found by the allocator, which ends the process from inside free() with its lock taken: the
// report must not need the heap.
void overrunHeap()
{
    char* volatile block = static_cast<char*>(std::malloc(2000));
    char* volatile next = static_cast<char*>(std::malloc(2000));
    for (int i = 0; i < 2032; ++i)
        static_cast<volatile char*>(block)[i] = static_cast<char>(0xAB);
    std::free(block);
    std::free(next);
}

// On a worker thread, where nothing catches it (the test framework would catch it on the test's own thread).
void throwUncaught()
{
    std::thread([] { throw std::runtime_error("the disc went away"); }).join();
}

} // namespace

// A crash anywhere ends the process with -1 after writing the fault into the log, copying the log to Crash.log
// and writing Crash.mdmp beside it.
TEST(CrashReport, FaultsLeaveCrashLogAndDumpAndExit255)
{
#ifdef __SANITIZE_ADDRESS__
    // The sanitizers catch each deliberate fault (the overrun, the null write, the division) before our handler.
    GTEST_SKIP() << "the address sanitizer reports the faults itself";
#endif
    struct Case {
        const char* name;
        void (*crash)();
        const char* codeLine;
        const char* dumpLine;
    };
    const Case cases[] = {
        {"null pointer", dereferenceNull,
         R"(ExceptionAddres:0x[0-9A-F]{16}, Code=0xc0000005\(The thread tried to read from or write to a virtual address for which it does not have the appropriate access\.\))",
         R"(Signal: 11 code \d+ address 0x0{16})"},
        {"integer division by zero", divideByZero,
         R"(ExceptionAddres:0x[0-9A-F]{16}, Code=0xc0000094\(The thread tried to divide an integer value by an integer divisor of zero\.\))",
         R"(Signal: 8 code \d+ address 0x[0-9A-F]{16})"},
        {"heap overrun", overrunHeap, R"(ExceptionAddres:0x[0-9A-F]{16}, Code=0x40000015\(Unknow code \.\))",
         R"(Signal: 6 code -?\d+ address 0x[0-9A-F]{16})"},
        {"uncaught C++ exception", throwUncaught, R"(ExceptionAddres:0x0{16}, Code=0xe06d7363\(C\+\+ Exception\))",
         R"(C\+\+ exception: St13runtime_error: the disc went away)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFolders folders;
        EXPECT_CHILD_EXIT(
            {
                startEngine();
                c.crash();
            },
            255,
            // The report's text, then the box that the helper program showed.
            "Application Fault! \r\nPlease send the following two files to our support "
            "center:\r\n.*/log/Crash\\.log\r\n"
            ".*/log/Crash\\.mdmp\n(.|\n)*MessageBox \"Application Fault\": Application Fault! ");

        const std::string log = folders.program().root() + "/log/";
        const std::string current = EngineFolders::contentOf(log + "Log_0.log");
        EXPECT_EQ(EngineFolders::contentOf(log + "Crash.log"), current);
        const std::vector<std::string> lines = folders.logLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "Mini Dump:" + log + "Crash.mdmp");
        const std::vector<std::regex> expected{std::regex("!!!!!"), std::regex(c.codeLine), std::regex("!!!!!"),
                                               std::regex(std::string(92, '=')),
                                               std::regex(R"(\t/.+ \(0x[0-9A-F]{16}\))")};
        auto crashStart = std::find(lines.begin(), lines.end(), "!!!!!");
        ASSERT_NE(crashStart, lines.end());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_LT(crashStart + i, lines.end());
            EXPECT_TRUE(std::regex_match(*(crashStart + i), expected[i])) << *(crashStart + i);
        }
        EXPECT_EQ(*(lines.end() - 2), "Crash Log:" + log + "Crash.log");
        EXPECT_EQ(*(lines.end() - 3), std::string(92, '='));

        const std::vector<std::string> dump = EngineFolders::linesOf(log + "Crash.mdmp");
        ASSERT_GT(dump.size(), 5u);
        EXPECT_EQ(dump[0], "Tovari crash dump 1");
        EXPECT_TRUE(std::any_of(dump.begin(), dump.end(), [&](const std::string& line) {
            return std::regex_match(line, std::regex(c.dumpLine));
        }));
        for (const char* section : {"Registers:", "Stack:", "Modules:"})
            EXPECT_NE(std::find(dump.begin(), dump.end(), section), dump.end()) << section;
    }
}
