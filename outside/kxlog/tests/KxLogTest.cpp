/*
 * Runs the log against real files in temporary folders and reads them back, covering the stamped
 * format, the routing between file and sink, and the signal-safe writer. The library's state is
 * global, so what a test installs has to be undone before the next one: OpenLog clears the handle
 * in its destructor, and the tests put back the clock and the sink themselves.
 */
#include <outside/kxlog/KxLog.h>

#include <platform/testing/TempFolder.h>
#include <platform/win32/Files.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Time.h>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

DWORD s_now = 0;
DWORD fixedClock()
{
    return s_now;
}

// A log file opened the way the engine opens it, installed in the library's globals for one test.
class OpenLog {
public:
    explicit OpenLog(const TempFolder& folder) : m_path(folder.path("Log_0.log"))
    {
        g_handle_log_file_enc_mgr = CreateFileW(m_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        EXPECT_NE(g_handle_log_file_enc_mgr, INVALID_HANDLE_VALUE);
        // The zero of the stamps is taken here, so a test with a fixed clock sets s_now before
        // making an OpenLog.
        g_dowrd_tick_start_enc_mgr = timeGetTime();
    }
    ~OpenLog()
    {
        CloseHandle(g_handle_log_file_enc_mgr);
        g_handle_log_file_enc_mgr = nullptr;
    }
    std::vector<std::string> lines() const
    {
        // Binary mode keeps a '\r' inside a text visible to the comparison.
        std::ifstream file(ToUtf8(m_path), std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

private:
    std::u16string m_path;
};

} // namespace

TEST(KxLog, EachCallIsOneStampedLineOfTheFile)
{
    TempFolder folder;
    SetTickClockForTesting(fixedClock);
    // A start other than zero shows that stamps are differences, not raw ticks.
    s_now = 5000;
    {
        OpenLog log(folder);
        s_now = 5000 + 12345;
        PRINTF("plain");
        PRINTF("number %d and %s, wide %ls", 7, "text", u"wide");
        PRINTF("ends in line ends\r\n");
        // One call, but two entries in lines(): the inner '\n' splits it, and the second part has
        // no stamp.
        PRINTF("two\r\n\t\t\t\tparts");
        s_now = 5000 + 1234567;
        // Percent signs that arrive through an argument must not be formatted a second time.
        PRINTF("%s", "100% %s %n");
        EXPECT_EQ(log.lines(),
                  (std::vector<std::string>{"[    12.345]  plain", "[    12.345]  number 7 and text, wide wide",
                                            "[    12.345]  ends in line ends", "[    12.345]  two\r", "\t\t\t\tparts",
                                            "[  1234.567]  100% %s %n"}));
    }
    SetTickClockForTesting(nullptr);
}

TEST(KxLog, SinkSeesEveryLineAndDefaultSinkOnlyWhileNoFileIsOpen)
{
    std::vector<std::string> seen;
    // The sink holds a reference to seen, so it must be replaced before seen goes out of scope.
    KxLogSink previous = SetKxLogSink([&](std::string_view line) { seen.emplace_back(line); });
    PRINTF("before %d", 1);
    PRINTF(nullptr);
    SetKxLogSink(previous);
    EXPECT_EQ(seen, (std::vector<std::string>{"before 1"}));

    TempFolder folder;
    testing::internal::CaptureStderr();
    PRINTF("to standard error");
    {
        OpenLog log(folder);
        PRINTF("to the file only");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "to standard error\n");
}

TEST(KxLog, SignalSafeWriterAppendsToTheFileTheLastLineWentTo)
{
    TempFolder folder;
    KxLogWriteLineSignalSafe("nothing open yet");
    OpenLog log(folder);
    KxLogWriteLineSignalSafe("no line written yet, so no file known");
    PRINTF("first");
    KxLogWriteLineSignalSafe("!!!!! %s stays as written\n");
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    // No fixed clock is set here, so the stamp is matched by its shape rather than its value.
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(\[ *\d+\.\d{3}\]  !!!!! %s stays as written)"))) << lines[1];
}
