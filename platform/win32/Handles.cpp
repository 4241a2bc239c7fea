/*
 * Maps handle values to shared kernel objects and lets threads wait on them. AddHandle files an
 * object, LookupHandle returns a shared reference, and CloseHandle drops the table's own. Waits
 * turn handles into such references first, so an object closed by another thread lives on until
 * the wait ends. The table has its own mutex; signal states are checked under WaitLock, and one
 * condition variable serves all waiters, who recheck their objects after waking.
 */
#include <platform/win32/Errors.h>
#include <platform/win32/Handles.h>
#include <platform/win32/KernelObject.h>

#include <chrono>
#include <unordered_map>
#include <vector>

namespace win32 {
namespace {

struct HandleTable {
    std::mutex lock;
    std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
    // Multiples of 4 from 0x1000, as Windows hands out; never 0 and never -1.
    uintptr_t next_value = 0x1000;
};

HandleTable& Table()
{
    // Leaked on purpose: handles may still be closed from static destructors of other libraries.
    static HandleTable* table = new HandleTable;
    return *table;
}

std::condition_variable& WaitChanged()
{
    static std::condition_variable* changed = new std::condition_variable;
    return *changed;
}

} // namespace

HANDLE AddHandle(std::shared_ptr<KernelObject> object)
{
    HandleTable& table = Table();
    std::lock_guard guard(table.lock);
    // Values count up, 0x1000 then 0x1004, and closing does not give one back, so a stale handle
    // fails the lookup instead of reaching a newer object.
    uintptr_t value = table.next_value;
    table.next_value += 4;
    table.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle)
{
    HandleTable& table = Table();
    std::lock_guard guard(table.lock);
    auto found = table.objects.find(reinterpret_cast<uintptr_t>(handle));
    if (found == table.objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return found->second;
}

std::mutex& WaitLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

// The caller must hold WaitLock, so that no change slips in between a waiter's check and its
// sleep. All are woken because they share one condition variable, and a single wakeup could reach
// a thread waiting for something else.
void NotifyWaitersLocked()
{
    WaitChanged().notify_all();
}

DWORD WaitForObjects(std::span<const std::shared_ptr<KernelObject>> objects, bool wait_all, DWORD timeout_ms,
                     const std::function<bool()>& extra_ready)
{
    for (const auto& object : objects) {
        if (!object || !object->isWaitable()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
    }
    using Clock = std::chrono::steady_clock;
    // Fixed once, so wakeups meant for other objects do not lengthen the wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    std::unique_lock guard(WaitLock());
    for (;;) {
        // No object is told of a satisfied wait until all are signaled in the same pass, so a
        // partly ready set is left untouched. An empty set can end only through extra_ready or the
        // timeout.
        if (wait_all && !objects.empty()) {
            bool all = true;
            for (const auto& object : objects)
                all = all && object->isSignaledLocked();
            if (all) {
                for (const auto& object : objects)
                    object->onWaitSatisfiedLocked();
                return WAIT_OBJECT_0;
            }
        } else if (!wait_all) {
            // The lowest signaled index wins, and only that object is told that its wait was
            // satisfied.
            for (size_t i = 0; i < objects.size(); ++i) {
                if (objects[i]->isSignaledLocked()) {
                    objects[i]->onWaitSatisfiedLocked();
                    return WAIT_OBJECT_0 + static_cast<DWORD>(i);
                }
            }
        }
        // Runs with WaitLock held, so it must not take that lock itself. Its result is one past
        // the last object: WAIT_OBJECT_0 + 2 for two objects.
        if (extra_ready && extra_ready())
            return WAIT_OBJECT_0 + static_cast<DWORD>(objects.size());
        if (timeout_ms == 0)
            return WAIT_TIMEOUT;
        if (timeout_ms == INFINITE) {
            WaitChanged().wait(guard);
        } else if (WaitChanged().wait_until(guard, deadline) == std::cv_status::timeout && Clock::now() >= deadline) {
            timeout_ms = 0; // one last check of the states before reporting the timeout
        }
    }
}

} // namespace win32

using namespace win32;

BOOL CloseHandle(HANDLE handle)
{
    std::shared_ptr<KernelObject> released;
    {
        HandleTable& table = Table();
        std::lock_guard guard(table.lock);
        auto found = table.objects.find(reinterpret_cast<uintptr_t>(handle));
        if (found == table.objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // Moved out first, since erasing an entry that held the last reference would destroy the
        // object under the lock.
        released = std::move(found->second);
        table.objects.erase(found);
    }
    // The object's destructor (closing a file, unmapping) runs here, outside the table lock.
    released.reset();
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD timeout_ms)
{
    const std::shared_ptr<KernelObject> object = LookupHandle(handle);
    if (!object)
        return WAIT_FAILED;
    return WaitForObjects(std::span(&object, 1), false, timeout_ms, {});
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD timeout_ms)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<KernelObject>> objects;
    objects.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        objects.push_back(LookupHandle(handles[i]));
        if (!objects.back())
            return WAIT_FAILED;
    }
    return WaitForObjects(objects, wait_all != FALSE, timeout_ms, {});
}
