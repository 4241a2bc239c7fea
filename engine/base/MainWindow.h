// The engine's hidden window: the post box through which graph events, tool reports and the engine's own
// threads reach the GUI thread, and from which GUI-facing messages go on to the GUI's procedure. This header
// is its handle, for the parts that post or send to it; start-up makes it (MainWindowProc.h).
//
// The window belongs to the thread that started the engine (the GUI thread), which must keep pumping messages
// while the engine works: other threads and processes send to it and wait for the answer. Its procedure, and
// so the GUI's, runs only on that thread.
#pragma once

#include <engine/base/EngineMessages.h>
#include <platform/win32/Window.h>

// The hidden window, from InitInstance to the end of the process.
extern HWND g_hwndMain;

// Formats a UTF-16 message (at most 255 characters, cut there), writes it to the log as one line and sends it
// to the window as CM_JOB_MESSAGE, waiting until the GUI thread has handled it. Any thread but a blocked GUI.
void SendJobMessage(const WCHAR* format, ...);
