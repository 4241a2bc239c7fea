/*
 * Checks the engine's log output and exception texts word for word. The logging tests hold a
 * LogCapture while they call the logger, then compare the captured lines with the exact text
 * expected. The memory test swaps in fixed figures and the allocation test installs the engine's
 * new handler; both put the old state back before their last comparison.
 */
#include <engine/tests/LogCapture.h>

#include <engine/base/EngineLog.h>
#include <engine/startup/CrashReport.h>
#include <platform/win32/Memory.h>

#include <gtest/gtest.h>

#include <cstdarg>
#include <new>
#include <string>
#include <vector>

namespace {

// Keeps an allocation observable, so the compiler cannot leave it out.
char* volatile s_kept = nullptr;

// LogMessageV takes a va_list, which only a variadic function can build, so the tests go through
// this forwarder.
void callLogMessageV(const char* prefix, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogMessageV(prefix, format, args);
    va_end(args);
}

void fixedMemory(MEMORYSTATUSEX& status)
{
    status.dwMemoryLoad = 42;
    // Shifting by 20 turns megabytes into bytes: 4096 here must come back as "4096M" in the log.
    status.ullTotalPhys = 4096ull << 20;
    status.ullAvailPhys = 1000ull << 20;
    status.ullTotalVirtual = 131072ull << 20;
    status.ullAvailVirtual = 130000ull << 20;
}

} // namespace

TEST(EngineLog, GuiTextIsWrittenUnchanged)
{
    LogCapture log;
    LogMessage("100% %s");
    LogMessage(" Info:\t100%s done %n %d");
    // A null text must add no line: three calls, two lines expected.
    LogMessage(nullptr);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"100% %s", " Info:\t100%s done %n %d"}));
}

TEST(EngineLog, FilterMessageIsOneLineWithItsPrefix)
{
    LogCapture log;
    callLogMessageV("Linkvale:", "%d frames", 7);
    // A prefix that ends in a tab gets no extra space, while "Linkvale:" above is parted from its
    // text by one.
    callLogMessageV("Framesieve:\t", "%s", "text");
    callLogMessageV(nullptr, "bare %d", 1);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Linkvale: 7 frames", "Framesieve:\ttext", "bare 1"}));
}

TEST(EngineLog, MemoryStatusBetweenTaggedStarLines)
{
    SetMemoryFiguresForTesting(fixedMemory);
    LogCapture log;
    LogMemoryStatus(3);
    SetMemoryFiguresForTesting(nullptr);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "**************[3]******************",
                               "MemoryStatus:", "42 percent of memory is in use.", "Physical memory : 1000M / 4096M .",
                               "Virtual memory : 130000M / 131072M .", "**************[3]******************"}));
}

// A C++ new handler that returns is called again for ever: this one logs once and throws.
TEST(EngineLog, AllocationFailureLogsAndThrows)
{
    LogCapture log;
    EXPECT_THROW(AllocFailedHandler(), std::bad_alloc);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"******Allocation failed, size=0 *****"}));
#if defined(__SANITIZE_ADDRESS__)
    // The skip returns from the test here, so the direct call above is still checked under the
    // sanitizer.
    GTEST_SKIP() << "the address sanitizer's operator new reports a failed allocation itself and never calls the "
                    "new handler";
#endif

    const std::new_handler previous = std::set_new_handler(AllocFailedHandler);
    // More than the address space holds.
    volatile size_t huge = static_cast<size_t>(1) << 50;
    EXPECT_THROW(s_kept = new char[huge], std::bad_alloc);
    std::set_new_handler(previous);
    // One line comes from the direct call and one from operator new, so a count of 2 also shows
    // that the failed new ran the handler just once.
    EXPECT_EQ(log.count("******Allocation failed, size=0 *****"), 2u);
}

TEST(EngineLog, ExceptionDescriptions)
{
    struct Case {
        DWORD code;
        const char* description;
    };
    const Case cases[] = {
        {EXCEPTION_STACK_OVERFLOW, "The thread used up its stack."},
        {EXCEPTION_CPP_EXCEPTION, "C++ Exception"},
        {0x40010005u, "Unknow code ."},
        {STATUS_FATAL_APP_EXIT, "Unknow code ."},
        {EXCEPTION_INT_DIVIDE_BY_ZERO, "The thread tried to divide an integer value by an integer divisor of zero."},
    };
    for (const Case& c : cases) {
        // Adds the code to a failure message, which would otherwise not tell which case failed.
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(ExceptionDescription(c.code), c.description);
    }
    EXPECT_NE(std::string(ExceptionDescription(EXCEPTION_ACCESS_VIOLATION)).find("virtual address"), std::string::npos);
}
