// The hidden window's creation and its procedure: which part handles each message that reaches it.
// GUI thread only.
#pragma once

#include <engine/base/MainWindow.h>
#include <engine/startup/StartupExports.h>

// Registers the window class "Main Photo Windows Class" and creates the hidden window with the display size.
// FALSE when either fails (the class failure is logged here).
BOOL InitInstance();

// Passes 1034, 1045, 1054-1060 and 1064 on to the GUI's procedure (0 without one); 1044 with the percent cut
// to 100, answering 1, or 0 once the output run is cancelled; logs a tool's line for 1074; hands graph events
// and burner replies to their handlers; logs its own destruction.
LRESULT MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
