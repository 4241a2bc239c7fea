/*
 * Checks the clock and calendar functions: tick counts through a replaceable test clock,
 * conversion between SYSTEMTIME and FILETIME, local time under a chosen TZ, and the performance
 * counter. FILETIME values are compared as 64-bit counts of 100 ns units since 1601, which two
 * helpers join and split. The tick clock and TZ affect the whole process, so the tests that change
 * them also put them back.
 */
#include <platform/testing/ScopedEnvironment.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Time.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

namespace {

// At namespace scope, so the test clock's lambda can read it without a capture.
DWORD s_injected_ticks = 0;

TEST(TickCount, TheTestClockReplacesBothClocksUntilReset)
{
    SetTickClockForTesting([] { return s_injected_ticks; });
    // This is 16 ticks before the 32-bit wrap. Going on to 0x10 passes zero and ends 0x20 ticks
    // later, modulo 2^32.
    s_injected_ticks = 0xFFFFFFF0u;
    const DWORD before_wrap = GetTickCount();
    EXPECT_EQ(timeGetTime(), 0xFFFFFFF0u);
    s_injected_ticks = 0x10;
    // Callers measure elapsed time by unsigned subtraction, which survives the wrap after 49.7 days.
    EXPECT_EQ(GetTickCount() - before_wrap, 0x20u);
    SetTickClockForTesting(nullptr);

    s_injected_ticks = 0;
    const DWORD first = GetTickCount();
    const DWORD second = timeGetTime();
    // The subtraction is unsigned, so a clock that stepped back would give a huge difference and
    // fail the limit too.
    EXPECT_LT(second - first, 10'000u) << "the real clock is monotonic and shared by both functions";
}

struct CalendarCase {
    const char* name;
    SYSTEMTIME time;
    // The expected FILETIME count; rows that must be refused leave it at 0 and it is not read.
    uint64_t ticks;
};

uint64_t TicksOf(const FILETIME& time)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 bits is
    // undefined.
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME FileTimeOf(uint64_t ticks)
{
    // FILETIME holds the low half first; the first cast keeps just the lower 32 bits.
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

TEST(FileTime, ConvertsBothWaysWithTheDayOfTheWeek)
{
    // {year, month, day of week (0 = Sunday), day, hour, minute, second, millisecond}
    const CalendarCase kCases[] = {
        {"start of the epoch", {1601, 1, 1, 1, 0, 0, 0, 0}, 0},
        {"Unix epoch", {1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000},
        {"leap day", {2000, 2, 2, 29, 12, 34, 56, 789}, 125963012967890000},
        {"end of a year", {2024, 12, 2, 31, 23, 59, 59, 999}, 133801631999990000},
        {"four-digit limit", {9999, 12, 5, 31, 23, 59, 59, 0}, 2650467743990000000},
    };
    for (const CalendarCase& c : kCases) {
        SCOPED_TRACE(c.name);
        FILETIME file_time{};
        ASSERT_TRUE(SystemTimeToFileTime(&c.time, &file_time));
        EXPECT_EQ(TicksOf(file_time), c.ticks);
        SYSTEMTIME back{};
        ASSERT_TRUE(FileTimeToSystemTime(&file_time, &back));
        // SYSTEMTIME is eight 16-bit fields without padding, so comparing bytes compares every
        // field, including the day of the week worked out on the way back.
        EXPECT_EQ(std::memcmp(&back, &c.time, sizeof(back)), 0)
            << back.wYear << '-' << back.wMonth << '-' << back.wDay << " dow " << back.wDayOfWeek << ' ' << back.wHour
            << ':' << back.wMinute << ':' << back.wSecond << '.' << back.wMilliseconds;
    }
}

TEST(FileTime, RefusesInvalidDatesAndValues)
{
    // 1900 is divisible by 100 but not by 400 and so has no 29 February, unlike 2000 in the table
    // above.
    const CalendarCase kCases[] = {
        {"month 13", {2020, 13, 0, 1, 0, 0, 0, 0}, 0},
        {"month 0", {2020, 0, 0, 1, 0, 0, 0, 0}, 0},
        {"29 February of a common year", {2023, 2, 0, 29, 0, 0, 0, 0}, 0},
        {"29 February 1900", {1900, 2, 0, 29, 0, 0, 0, 0}, 0},
        {"31 April", {2024, 4, 0, 31, 0, 0, 0, 0}, 0},
        {"before 1601", {1600, 12, 0, 31, 0, 0, 0, 0}, 0},
        {"after 30827", {30828, 1, 0, 1, 0, 0, 0, 0}, 0},
        {"hour 24", {2024, 1, 0, 1, 24, 0, 0, 0}, 0},
        {"second 60", {2024, 1, 0, 1, 0, 0, 60, 0}, 0},
        {"millisecond 1000", {2024, 1, 0, 1, 0, 0, 0, 1000}, 0},
    };
    for (const CalendarCase& c : kCases) {
        SCOPED_TRACE(c.name);
        FILETIME file_time{};
        SetLastError(0);
        EXPECT_FALSE(SystemTimeToFileTime(&c.time, &file_time));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    const SYSTEMTIME last_day{30827, 12, 0, 31, 23, 59, 59, 999};
    FILETIME last{};
    EXPECT_TRUE(SystemTimeToFileTime(&last_day, &last));
    SYSTEMTIME back{};
    EXPECT_TRUE(FileTimeToSystemTime(&last, &back));
    EXPECT_EQ(back.wYear, 30827);
    // The smallest count with the top bit set, which would be negative as a signed 64-bit number.
    const FILETIME too_large = FileTimeOf(uint64_t{1} << 63);
    EXPECT_FALSE(FileTimeToSystemTime(&too_large, &back));
}

// Sets TZ for one test and restores it afterwards.
class TimeZone : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The variable must be restored before tzset, which reads TZ again; in the other order the
        // C library would keep this test's zone.
        m_zone.reset();
        tzset();
    }
    void use(const char* zone)
    {
        m_zone.emplace("TZ", zone);
        tzset();
    }

private:
    std::optional<ScopedEnvironment> m_zone;
};

TEST_F(TimeZone, LocalFileTimeUsesTheOffsetInForceAtThatMoment)
{
    // POSIX offsets are positive west of Greenwich, so CET-1 is one hour ahead of UTC. Summer time
    // runs from the last Sunday of March to the last Sunday of October, which puts July two hours
    // ahead.
    use("CET-1CEST,M3.5.0,M10.5.0/3");
    // 3,600 seconds of 10,000,000 units each.
    constexpr uint64_t kHour = 36'000'000'000;
    const SYSTEMTIME january{2024, 1, 0, 15, 12, 0, 0, 0};
    const SYSTEMTIME july{2024, 7, 0, 15, 12, 0, 0, 0};
    for (const auto& [date, offset] : {std::pair{january, kHour}, std::pair{july, 2 * kHour}}) {
        SCOPED_TRACE(date.wMonth);
        FILETIME utc{};
        FILETIME local{};
        ASSERT_TRUE(SystemTimeToFileTime(&date, &utc));
        ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
        EXPECT_EQ(TicksOf(local) - TicksOf(utc), offset);
    }
}

TEST_F(TimeZone, CurrentTimeAgreesWithTheCLibrary)
{
    // Despite the minus sign this zone is three hours ahead of UTC, hence the positive 3 * 3600
    // expected at the end.
    use("UTC-3");
    const time_t before = std::time(nullptr);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    SYSTEMTIME utc{};
    SYSTEMTIME local{};
    GetSystemTime(&utc);
    GetLocalTime(&local);
    const time_t after = std::time(nullptr);

    // Dividing by 10,000,000 turns 100 ns units into seconds; 11,644,473,600 is the number of
    // seconds from 1601 to 1970, the Unix epoch's 116444736000000000 units divided the same way.
    const auto seconds = static_cast<time_t>(TicksOf(now) / 10'000'000 - 11'644'473'600);
    // time() reads the kernel's coarse clock, which may still show the previous second for a few
    // milliseconds after the precise clock has moved on: allow one second each way.
    EXPECT_GE(seconds + 1, before);
    EXPECT_LE(seconds, after + 1);
    FILETIME utc_file{};
    FILETIME local_file{};
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &utc_file));
    ASSERT_TRUE(SystemTimeToFileTime(&local, &local_file));
    // Read one after the other, so allow the seconds between the two calls.
    const int64_t difference_s = static_cast<int64_t>(TicksOf(local_file) - TicksOf(utc_file)) / 10'000'000;
    EXPECT_NEAR(static_cast<double>(difference_s), 3 * 3600, 2);
}

TEST(PerformanceCounter, CountsNanosecondsForward)
{
    LARGE_INTEGER frequency{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 1'000'000'000);
    LARGE_INTEGER first{};
    LARGE_INTEGER second{};
    ASSERT_TRUE(QueryPerformanceCounter(&first));
    ASSERT_TRUE(QueryPerformanceCounter(&second));
    // Equal readings are accepted, because two calls in a row may see the same value.
    EXPECT_GE(second.QuadPart, first.QuadPart);
    SetLastError(0);
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

} // namespace
