// Closing and waiting on kernel handles (events, mutexes, threads, processes, files, mappings).
#pragma once

#include <platform/win32/Types.h>

constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_ABANDONED = 0x80;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

extern "C" {
// Releases the handle; the object lives on while other handles or the layer itself still use it.
// FALSE with ERROR_INVALID_HANDLE for an unknown handle.
TOVARI_EXPORT BOOL CloseHandle(HANDLE handle);

// Blocks the calling thread without servicing its message queue (use MsgWaitForMultipleObjects for that).
// Returns WAIT_OBJECT_0, WAIT_TIMEOUT or WAIT_FAILED (ERROR_INVALID_HANDLE for a handle that cannot be waited on).
TOVARI_EXPORT DWORD WaitForSingleObject(HANDLE handle, DWORD timeout_ms);
// wait_all waits until all are signalled at once and then satisfies them together.
TOVARI_EXPORT DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD timeout_ms);
}
