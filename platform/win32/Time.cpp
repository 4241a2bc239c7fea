/*
 * Reads the system clocks and converts between FILETIME values, calendar fields and local time.
 * Calendar work passes through one 64-bit count of 100 ns ticks since 1601: NowTicks and TicksOf
 * produce it, SystemTimeFromTicks splits it into fields, and FileTimeOf packs it into two halves.
 * GetTickCount reads a boot-time clock instead, unless a replacement is stored in s_tick_clock,
 * the one piece of state shared between calls.
 */
#include <platform/win32/Time.h>

#include <platform/win32/Errors.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>

#include <sched.h>
#include <unistd.h>

namespace {

std::atomic<TickClock> s_tick_clock{nullptr};

constexpr uint64_t kTicksPerSecond = 10'000'000; // FILETIME units
constexpr uint64_t kTicksPerDay = kTicksPerSecond * 86'400;
// 369 years of 365 days plus 89 leap days: 134,685 + 89.
constexpr int64_t kDaysFrom1601To1970 = 134'774;
constexpr uint64_t kUnixEpochTicks = kDaysFrom1601To1970 * kTicksPerDay;
constexpr WORD kFirstYear = 1601;
// Moments up to the end of this year stay below 2^63 ticks, so they also fit a signed 64-bit
// count.
constexpr WORD kLastYear = 30827;

int64_t Nanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

bool IsLeapYear(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table; SystemTimeToFileTime checks that earlier
// in the same condition.
unsigned DaysInMonth(int64_t year, unsigned month)
{
    constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (the era-based civil calendar arithmetic).
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day)
{
    // Counts years from March, so a leap day comes last and does not shift the months after it.
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto year_of_era = static_cast<unsigned>(year - era * 400);
    // (153 * m + 2) / 5 is the number of days before month m counted from March: 31 for April (m =
    // 1), 61 for May (m = 2).
    const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // An era of 400 years has 146,097 days, and 719,468 days separate 0000-03-01 from 1970-01-01.
    // For that date the era is 4 and day_of_era 135,080, so the sum is 584,388 + 135,080 - 719,468
    // = 0.
    return era * 146'097 + static_cast<int64_t>(day_of_era) - 719'468;
}

SYSTEMTIME SystemTimeFromTicks(uint64_t ticks)
{
    const int64_t days = static_cast<int64_t>(ticks / kTicksPerDay) - kDaysFrom1601To1970;
    const uint64_t ticks_of_day = ticks % kTicksPerDay;

    const int64_t shifted = days + 719'468;
    const int64_t era = (shifted >= 0 ? shifted : shifted - 146'096) / 146'097;
    const auto day_of_era = static_cast<unsigned>(shifted - era * 146'097);
    // Takes out the leap days before dividing by 365. On an era's last day, 146,096, this gives
    // (146,096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400.
    const unsigned year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
    const unsigned day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const unsigned month_from_march = (5 * day_of_year + 2) / 153;
    const unsigned month = month_from_march < 10 ? month_from_march + 3 : month_from_march - 9;

    SYSTEMTIME time{};
    // January and February belong to the previous March-based year, so they get one year back.
    time.wYear = static_cast<WORD>(static_cast<int64_t>(year_of_era) + era * 400 + (month <= 2));
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
    // The remainder is negative before 1970, hence the added 7. Sunday is 0: day 0 gives 4, and
    // day -1 gives 3, a Wednesday.
    time.wDayOfWeek = static_cast<WORD>(((days % 7) + 7 + 4) % 7); // 1970-01-01 was a Thursday
    time.wHour = static_cast<WORD>(ticks_of_day / (kTicksPerSecond * 3600));
    time.wMinute = static_cast<WORD>(ticks_of_day / (kTicksPerSecond * 60) % 60);
    time.wSecond = static_cast<WORD>(ticks_of_day / kTicksPerSecond % 60);
    time.wMilliseconds = static_cast<WORD>(ticks_of_day / 10'000 % 1000);
    return time;
}

uint64_t NowTicks()
{
    return kUnixEpochTicks + static_cast<uint64_t>(Nanoseconds(CLOCK_REALTIME) / 100);
}

// The local time zone's offset from UTC at a moment, in FILETIME units.
int64_t LocalOffsetTicks(uint64_t ticks)
{
    const auto seconds = static_cast<time_t>((static_cast<int64_t>(ticks) - static_cast<int64_t>(kUnixEpochTicks)) /
                                             static_cast<int64_t>(kTicksPerSecond));
    tm local{};
    // Without a usable local time the offset is 0, and local time equals UTC.
    if (!localtime_r(&seconds, &local))
        return 0;
    return static_cast<int64_t>(local.tm_gmtoff) * static_cast<int64_t>(kTicksPerSecond);
}

uint64_t TicksOf(const FILETIME& time)
{
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME FileTimeOf(uint64_t ticks)
{
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

BOOL InvalidParameter()
{
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

} // namespace

DWORD GetTickCount()
{
    if (const TickClock clock = s_tick_clock.load())
        return clock();
    // CLOCK_BOOTTIME also advances while the machine is suspended. The cast wraps to 0 after 2^32
    // ms, about 49.7 days, so intervals should be taken by unsigned subtraction.
    return static_cast<DWORD>(Nanoseconds(CLOCK_BOOTTIME) / 1'000'000);
}

DWORD timeGetTime()
{
    return GetTickCount();
}

void SetTickClockForTesting(TickClock clock)
{
    // A null clock brings back the system's; timeGetTime follows either way because it goes
    // through GetTickCount.
    s_tick_clock.store(clock);
}

void Sleep(DWORD milliseconds)
{
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    if (milliseconds == INFINITE) {
        // pause returns after a handled signal, so an endless sleep needs the loop.
        for (;;)
            pause();
    }
    // An absolute deadline keeps the total right when a signal interrupts the sleep.
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += milliseconds / 1000;
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1'000'000;
    // clock_nanosleep refuses a nanosecond part of a full second or more. Sleeping 1500 ms from
    // x.7 s makes 1.2 s in that field, which carries over to x+2 s and 0.2 s.
    if (deadline.tv_nsec >= 1'000'000'000) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1'000'000'000;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

void GetSystemTime(LPSYSTEMTIME time)
{
    if (time)
        *time = SystemTimeFromTicks(NowTicks());
}

void GetLocalTime(LPSYSTEMTIME time)
{
    if (!time)
        return;
    // One reading serves both the time and its offset, so they belong to the same moment.
    const uint64_t now = NowTicks();
    *time = SystemTimeFromTicks(now + LocalOffsetTicks(now));
}

void GetSystemTimeAsFileTime(LPFILETIME time)
{
    if (!time)
        return;
    *time = FileTimeOf(NowTicks());
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* system_time, LPFILETIME file_time)
{
    if (!system_time || !file_time)
        return InvalidParameter();
    const SYSTEMTIME& t = *system_time;
    if (t.wYear < kFirstYear || t.wYear > kLastYear || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
        t.wDay > DaysInMonth(t.wYear, t.wMonth) || t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59 ||
        t.wMilliseconds > 999)
        return InvalidParameter();
    const int64_t days = DaysFromCivil(t.wYear, t.wMonth, t.wDay) + kDaysFrom1601To1970;
    const uint64_t ticks = static_cast<uint64_t>(days) * kTicksPerDay +
                           ((t.wHour * 60ull + t.wMinute) * 60 + t.wSecond) * kTicksPerSecond +
                           t.wMilliseconds * 10'000ull;
    *file_time = FileTimeOf(ticks);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* file_time, LPSYSTEMTIME system_time)
{
    if (!file_time || !system_time)
        return InvalidParameter();
    const uint64_t ticks = TicksOf(*file_time);
    // Keeps the count within int64_t for the signed arithmetic further on.
    if (ticks >> 63)
        return InvalidParameter();
    *system_time = SystemTimeFromTicks(ticks);
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* file_time, LPFILETIME local_file_time)
{
    if (!file_time || !local_file_time)
        return InvalidParameter();
    const uint64_t ticks = TicksOf(*file_time);
    if (ticks >> 63)
        return InvalidParameter();
    // Uses the offset in force at the given time, not today's, so a summer date keeps its daylight
    // saving in winter.
    const int64_t local = static_cast<int64_t>(ticks) + LocalOffsetTicks(ticks);
    // Shortly after the start of 1601, a zone west of Greenwich would fall before the first tick.
    if (local < 0)
        return InvalidParameter();
    *local_file_time = FileTimeOf(static_cast<uint64_t>(local));
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    if (!count)
        return InvalidParameter();
    count->QuadPart = Nanoseconds(CLOCK_MONOTONIC);
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    if (!frequency)
        return InvalidParameter();
    // Matches QueryPerformanceCounter, which counts nanoseconds: a difference of 2,500,000 divided
    // by this is 2.5 ms.
    frequency->QuadPart = 1'000'000'000;
    return TRUE;
}
