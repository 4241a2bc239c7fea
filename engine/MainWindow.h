// The engine's hidden window: the post box through which graph events, tool reports and the engine's own
// threads reach the GUI thread, and from which GUI-facing messages go on to the GUI's procedure.
//
// The window belongs to the thread that started the engine (the GUI thread), which must keep pumping messages
// while the engine works: other threads and processes send to it and wait for the answer. Its procedure, and
// so the GUI's, runs only on that thread.
#pragma once

#include <engine/EngineMessages.h>
#include <platform/win32/Window.h>

// The hidden window, from InitInstance to the end of the process.
extern HWND g_hwndMain;

extern "C" {
// Registers the GUI's procedure (NULL removes it) and returns `proc`. GUI thread.
TOVARI_EXPORT PictrelleMessageProc SetPictrelleMessageProc(PictrelleMessageProc proc);
}

// Registers the window class "Main Photo Windows Class" and creates the hidden window with the display size.
// FALSE when either fails (the class failure is logged here).
BOOL InitInstance();

// Passes 1034, 1045, 1054-1060 and 1064 on to the GUI's procedure (0 without one); 1044 with the percent cut
// to 100, answering 1, or 0 once the output run is cancelled; logs a tool's line for 1074; hands graph events
// and burner replies to their handlers; logs its own destruction.
LRESULT MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Formats a UTF-16 message (at most 255 characters, cut there), writes it to the log as one line and sends it
// to the window as CM_JOB_MESSAGE, waiting until the GUI thread has handled it. Any thread but a blocked GUI.
void SendJobMessage(const WCHAR* format, ...);
