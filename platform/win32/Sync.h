// Events, critical sections and interlocked operations.
#pragma once

#include <platform/win32/Handles.h>

// A critical section is re-entrant for its owning thread, as on Windows. Callers keep the struct; the
// lock itself lives behind `impl`, made by InitializeCriticalSection and freed by DeleteCriticalSection.
struct CRITICAL_SECTION {
    void* impl;
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;

extern "C" {
// Named events are shared by name inside this process only; a second CreateEventW of a live name returns a
// new handle to the same event with ERROR_ALREADY_EXISTS. NULL with a last error on failure.
TOVARI_EXPORT HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manual_reset, BOOL initial_state,
                                  LPCWSTR name);
TOVARI_EXPORT BOOL SetEvent(HANDLE event);
TOVARI_EXPORT BOOL ResetEvent(HANDLE event);

// A named mutex is one object for every process of this user that names it (through NamedObjectName, so
// $TOVARI_IPC_SUFFIX applies): it exists while any process holds a handle to it, and a process that ends,
// however it ends, lets go of its handles. Creating a name that exists returns a new handle to it with
// ERROR_ALREADY_EXISTS, otherwise the last error is 0. The program uses a mutex only to learn whether another
// copy runs, so ownership is not kept: `initial_owner` is accepted and the handles cannot be waited on
// (WaitForSingleObject fails). An unnamed mutex belongs to this process alone. NULL with a last error when
// the object cannot be made. CloseHandle lets go of it. Any thread; blocks only while another process is
// creating or closing the same name.
TOVARI_EXPORT HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initial_owner, LPCWSTR name);

TOVARI_EXPORT void InitializeCriticalSection(LPCRITICAL_SECTION section);
TOVARI_EXPORT void DeleteCriticalSection(LPCRITICAL_SECTION section);
TOVARI_EXPORT void EnterCriticalSection(LPCRITICAL_SECTION section);
TOVARI_EXPORT BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
TOVARI_EXPORT void LeaveCriticalSection(LPCRITICAL_SECTION section);

// Each returns the resulting value (Exchange: the previous value), with full memory ordering.
TOVARI_EXPORT LONG InterlockedIncrement(LONG volatile* value);
TOVARI_EXPORT LONG InterlockedDecrement(LONG volatile* value);
TOVARI_EXPORT LONG InterlockedExchange(LONG volatile* target, LONG value);
TOVARI_EXPORT LONG InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand);
TOVARI_EXPORT LONG InterlockedExchangeAdd(LONG volatile* target, LONG value);
}
