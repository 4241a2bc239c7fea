// The hidden window each thread of the framework keeps for its timers and, on the GUI thread, for calls
// handed over from other threads: one window per thread, however many timers, so that timers cost no window
// handles. Only this library uses it.
#pragma once

#include <platform/win32/Window.h>

#include <functional>

// The calling thread's utility window, made on first use. Its WM_TIMER goes to the timer registered under the
// id; its kSynchronizeMessage runs the calls queued for the GUI thread.
HWND UtilityWindow();
using TimerHandler = std::function<void()>;
// Registers `handler` under a new id on the calling thread's utility window; 0 ends nothing.
UINT_PTR AddTimerHandler(TimerHandler handler);
void RemoveTimerHandler(UINT_PTR id);
constexpr UINT kSynchronizeMessage = 0x8000 + 0x3A0; // WM_APP + 0x3A0
// Runs `call` on the calling thread from its message loop, once the messages queued before it are handled;
// its exceptions go to the application's handling.
void PostCall(std::function<void()> call);
