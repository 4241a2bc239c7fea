// Inside the kernel layer only: the objects behind HANDLE values and the one wait mechanism.
//
// A HANDLE is a key into a table of shared objects, never a raw pointer, so a closed or forged handle
// fails with ERROR_INVALID_HANDLE instead of touching freed memory. Every waitable state (events, mutexes,
// thread and process ends, message queues) changes under one process-wide wait lock and announces the change
// on one condition variable; a waiter re-checks all its objects on each announcement. This keeps
// WaitForMultipleObjects and MsgWaitForMultipleObjects exact (wait-all is atomic) at the cost of some spurious
// wake-ups, which is cheap for the handful of threads this system runs.
#pragma once

#include <platform/win32/Types.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <span>

namespace win32 {

class KernelObject {
public:
    virtual ~KernelObject() = default;

    // Called with WaitLock() held. True when a wait on this object would be satisfied now.
    virtual bool isSignaledLocked() const { return false; }
    // Called with WaitLock() held after a wait was satisfied by this object (auto-reset events reset here).
    virtual void onWaitSatisfiedLocked() {}
    // Objects that cannot be waited on answer false; WaitFor* then fails with ERROR_INVALID_HANDLE.
    virtual bool isWaitable() const { return false; }
    // The descriptor behind objects that have one (files, pipes), which a child process can take as its
    // standard input or output; -1 for the others.
    virtual int descriptor() const { return -1; }
};

// Registers an object and returns its new handle (never NULL, never INVALID_HANDLE_VALUE).
HANDLE AddHandle(std::shared_ptr<KernelObject> object);
// The object behind a handle, or null (last error ERROR_INVALID_HANDLE) for an unknown or closed handle.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);

template<typename T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}

std::mutex& WaitLock();
// Wakes every waiter so it re-checks its objects. Call with WaitLock() held, after changing the state.
void NotifyWaitersLocked();

// The one wait loop. Returns WAIT_OBJECT_0 + i for the satisfied object i (the first when wait_all),
// WAIT_OBJECT_0 + objects.size() when `extra_ready` (checked under WaitLock) became true, WAIT_TIMEOUT,
// or WAIT_FAILED. `extra_ready` may be empty.
DWORD WaitForObjects(std::span<const std::shared_ptr<KernelObject>> objects, bool wait_all, DWORD timeout_ms,
                     const std::function<bool()>& extra_ready);

} // namespace win32
