// Clocks, sleeping and the Windows calendar records.
//
// SYSTEMTIME is a calendar date (UTC or local, as the function says); FILETIME counts 100-nanosecond
// intervals since 1601-01-01 UTC. All functions are safe on any thread.
#pragma once

#include <platform/win32/Types.h>

extern "C" {
// Milliseconds since the machine started (suspended time included), as 32 bits that wrap after 49.7 days;
// compare two readings by unsigned subtraction. Both read the same clock, which tests may replace (below).
TOVARI_EXPORT DWORD GetTickCount();
TOVARI_EXPORT DWORD timeGetTime();

// Blocks the calling thread without servicing its message queue. 0 yields the rest of the time slice;
// INFINITE never returns.
TOVARI_EXPORT void Sleep(DWORD milliseconds);

// The current date and time, UTC and local.
TOVARI_EXPORT void GetSystemTime(LPSYSTEMTIME time);
TOVARI_EXPORT void GetLocalTime(LPSYSTEMTIME time);
TOVARI_EXPORT void GetSystemTimeAsFileTime(LPFILETIME time);

// Between the two records. SystemTimeToFileTime checks every field (years 1601 to 30827, real days of the
// month, hours, minutes, seconds, milliseconds) and ignores wDayOfWeek; FileTimeToSystemTime fills
// wDayOfWeek (0 = Sunday) and refuses values of 2^63 and above. Both return FALSE with
// ERROR_INVALID_PARAMETER on bad input.
TOVARI_EXPORT BOOL SystemTimeToFileTime(const SYSTEMTIME* system_time, LPFILETIME file_time);
TOVARI_EXPORT BOOL FileTimeToSystemTime(const FILETIME* file_time, LPSYSTEMTIME system_time);
// UTC to local time, with the offset of the time zone in force at that moment (so a summer date keeps its
// summer offset when read in winter).
TOVARI_EXPORT BOOL FileTimeToLocalFileTime(const FILETIME* file_time, LPFILETIME local_file_time);

// A monotonic counter in ticks of QueryPerformanceFrequency (nanoseconds here). FALSE with
// ERROR_INVALID_PARAMETER for a NULL argument.
TOVARI_EXPORT BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
TOVARI_EXPORT BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
}

// The test seam of the tick clock: while set, GetTickCount and timeGetTime return clock() instead of the
// machine's time, so tests drive timers, timeouts and seeds without waiting. nullptr restores the real clock.
// The clock may be called from any thread; tests set it before starting the code under test.
using TickClock = DWORD (*)();
TOVARI_EXPORT void SetTickClockForTesting(TickClock clock);
