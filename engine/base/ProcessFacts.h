// What start-up finds out about the process and the machine, read by the engine's parts afterwards.
//
// Start-up writes these once on the GUI thread before any other part runs; afterwards any thread reads them.
#pragma once

#include <platform/win32/SystemInfo.h>

// The program folder, without a trailing separator (set by start-up).
extern WCHAR g_AppPath[MAX_PATH];
// The CPU feature bits that both CPUID reports and a test instruction confirms: 0x00800000 MMX, 0x80000000
// 3DNow!, 0x02000000 SSE, 0x04000000 SSE2.
extern DWORD g_CpuFeatures;
extern SYSTEM_INFO g_SystemInfo;
extern HANDLE g_hHeap;
// The size of the hidden window: the display's, at least 800 x 600 on a narrow display, 1024 x 768 when the
// display is not known (no display server).
extern int g_DisplayWidth;
extern int g_DisplayHeight;

// The engine library's own module (its file names the library in the log, and windows name it as theirs).
HMODULE EngineModule();
