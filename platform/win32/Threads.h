// Threads: creation, identity, priority and exit codes.
#pragma once

#include <platform/win32/Handles.h>

typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID parameter);

constexpr DWORD CREATE_SUSPENDED = 0x00000004;
constexpr DWORD STILL_ACTIVE = 259;

constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;

extern "C" {
// Starts `start(parameter)` on a new thread (CREATE_SUSPENDED holds it until ResumeThread). The handle is
// signalled when the routine returns; its return value is the exit code. NULL with a last error on failure.
TOVARI_EXPORT HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stack_size, LPTHREAD_START_ROUTINE start,
                                  LPVOID parameter, DWORD creation_flags, LPDWORD thread_id);
// Returns the previous suspend count (1 for a thread created suspended, 0 otherwise), or (DWORD)-1 on failure.
TOVARI_EXPORT DWORD ResumeThread(HANDLE thread);
// STILL_ACTIVE while the thread runs.
TOVARI_EXPORT BOOL GetExitCodeThread(HANDLE thread, LPDWORD exit_code);
// The kernel's thread id: unique on the machine while the thread lives, never 0.
TOVARI_EXPORT DWORD GetCurrentThreadId();
// The pseudo handle that means "the calling thread"; it needs no closing.
TOVARI_EXPORT HANDLE GetCurrentThread();
// Only the calling thread (GetCurrentThread()) and only the priorities from THREAD_PRIORITY_IDLE to
// THREAD_PRIORITY_NORMAL, as the thread's nice value (19, 10, 5, 0). A thread may always lower its own priority;
// raising it again needs the right to (FALSE with ERROR_ACCESS_DENIED without it, as an ordinary user's desktop
// session has it). Another handle: ERROR_INVALID_HANDLE; a priority above normal or unknown:
// ERROR_INVALID_PARAMETER.
TOVARI_EXPORT BOOL SetThreadPriority(HANDLE thread, int priority);
// The calling thread's priority: the level its nice value falls in (0 or less: THREAD_PRIORITY_NORMAL, 1 to 5
// below normal, 6 to 10 lowest, over 10 idle). THREAD_PRIORITY_ERROR_RETURN for another handle.
TOVARI_EXPORT int GetThreadPriority(HANDLE thread);
}
