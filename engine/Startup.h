// Engine start-up and shut-down, and the engine-wide facts that start-up finds.
//
// The GUI starts the engine once, on its GUI thread, with InitPictrelle and stops it with UnInitPictrelle.
// Start-up may end the process: on an unreadable language file and when the user declines to go on after a
// failed renderer probe.
#pragma once

#include <engine/GlobalParam.h>
#include <platform/win32/SystemInfo.h>

constexpr UINT kDllVersion = 0x01010002;

extern "C" {
// Starts the engine: 1 when ready, 0 when a step failed (its log line or box has said which). A second call
// returns 1 at once, also after a failed first one (the GUI ends after a failure and never calls again).
TOVARI_EXPORT int InitPictrelle();
// Releases what the engine holds (players, graphs, effect libraries, bitmaps, GDI+, the log, an owned project).
// A failure on the way shows "Exception On Uninitance !!" and stops there.
TOVARI_EXPORT void UnInitPictrelle();
TOVARI_EXPORT GlobalParam* GetGlobalParam();
TOVARI_EXPORT UINT GetDllVersion();
// Stores the window and returns it; the engine does not otherwise use it.
TOVARI_EXPORT void* SetMainWnd(void* window);
}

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

// The start-up steps, each nonzero on success.
// Language file, log, crash and allocation handlers, log header, memory check.
BOOL InitPictrelleHint();
// Runs the renderer probe program; may end the process on the user's word.
void RunDirectXProbe();
// Heap and display size.
BOOL InitGlobalVar();
BOOL InitFunctions();

// The engine library's own module (its file names the library in the log).
HMODULE EngineModule();
