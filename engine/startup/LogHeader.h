// The log header: the lines at the top of every log that describe the machine and the program.
#pragma once

#include <platform/win32/Types.h>

// CPU feature bits of g_CpuFeatures.
constexpr DWORD kCpuMmx = 0x00800000;
constexpr DWORD kCpu3DNow = 0x80000000;
constexpr DWORD kCpuSse = 0x02000000;
constexpr DWORD kCpuSse2 = 0x04000000;

// Writes the header, setting the runtime's character locale, g_CpuFeatures and g_SystemInfo on the way.
// GUI thread, at start-up, right after the log is opened.
void WriteLogHeader();
