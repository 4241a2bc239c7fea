// Threads: creation, identity and exit codes.
#pragma once

#include <platform/win32/Handles.h>

typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID parameter);

constexpr DWORD CREATE_SUSPENDED = 0x00000004;
constexpr DWORD STILL_ACTIVE = 259;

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
}
