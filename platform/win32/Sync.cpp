/*
 * Builds events on the waitable kernel objects, and critical sections and interlocked operations
 * on std::recursive_mutex and the atomic builtins. Handles keep an event alive; the table of names
 * holds weak references only. An event's state changes under WaitLock, whereas the table has its
 * own lock, which CreateEventW holds from lookup to store so that two threads creating one name
 * get one event.
 */
#include <platform/win32/Errors.h>
#include <platform/win32/KernelObject.h>
#include <platform/win32/Sync.h>

#include <map>
#include <mutex>

namespace win32 {
namespace {

class Event final : public KernelObject {
public:
    Event(bool manual_reset, bool initial_state) : m_manual_reset(manual_reset), m_signaled(initial_state) {}

    bool isWaitable() const override { return true; }
    bool isSignaledLocked() const override { return m_signaled; }
    void onWaitSatisfiedLocked() override
    {
        if (!m_manual_reset)
            m_signaled = false;
    }
    void setLocked(bool signaled) { m_signaled = signaled; }

private:
    const bool m_manual_reset;
    bool m_signaled;
};

struct NamedEvents {
    std::mutex lock;
    std::map<std::u16string, std::weak_ptr<Event>> by_name;
};

// Allocated once and not destroyed, so code that runs during static destruction can still use the
// table.
NamedEvents& Names()
{
    static NamedEvents* names = new NamedEvents;
    return *names;
}

bool SetEventState(HANDLE handle, bool signaled)
{
    auto event = LookupHandleAs<Event>(handle);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // The state changes and the waiters are notified under one hold of WaitLock, so a waiter
    // checking under that lock cannot miss the signal.
    std::lock_guard guard(WaitLock());
    event->setLocked(signaled);
    if (signaled)
        NotifyWaitersLocked();
    return true;
}

} // namespace
} // namespace win32

using namespace win32;

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manual_reset, BOOL initial_state, LPCWSTR name)
{
    if (!name || !*name) {
        SetLastError(ERROR_SUCCESS);
        return AddHandle(std::make_shared<Event>(manual_reset != FALSE, initial_state != FALSE));
    }
    NamedEvents& names = Names();
    std::lock_guard guard(names.lock);
    // A new name gets an empty slot and a name whose event is gone has an expired one; lock()
    // gives null for both, and the slot is filled below.
    std::weak_ptr<Event>& slot = names.by_name[name];
    if (std::shared_ptr<Event> existing = slot.lock()) {
        // The existing event keeps its own reset mode and state; the arguments are ignored.
        SetLastError(ERROR_ALREADY_EXISTS);
        return AddHandle(std::move(existing));
    }
    auto event = std::make_shared<Event>(manual_reset != FALSE, initial_state != FALSE);
    slot = event;
    SetLastError(ERROR_SUCCESS);
    return AddHandle(std::move(event));
}

BOOL SetEvent(HANDLE event)
{
    return SetEventState(event, true) ? TRUE : FALSE;
}

BOOL ResetEvent(HANDLE event)
{
    return SetEventState(event, false) ? TRUE : FALSE;
}

void InitializeCriticalSection(LPCRITICAL_SECTION section)
{
    section->impl = new std::recursive_mutex;
}

void DeleteCriticalSection(LPCRITICAL_SECTION section)
{
    delete static_cast<std::recursive_mutex*>(section->impl);
    section->impl = nullptr;
}

void EnterCriticalSection(LPCRITICAL_SECTION section)
{
    static_cast<std::recursive_mutex*>(section->impl)->lock();
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section)
{
    return static_cast<std::recursive_mutex*>(section->impl)->try_lock() ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section)
{
    static_cast<std::recursive_mutex*>(section->impl)->unlock();
}

LONG InterlockedIncrement(LONG volatile* value)
{
    return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}

LONG InterlockedDecrement(LONG volatile* value)
{
    return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}

LONG InterlockedExchange(LONG volatile* target, LONG value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

LONG InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand)
{
    // On a mismatch the builtin writes the value it found into comparand, so comparand ends up as
    // the old value either way. With comparand 5 and exchange 9, a target of 5 becomes 9 and
    // returns 5; a target of 7 stays and returns 7.
    __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}

LONG InterlockedExchangeAdd(LONG volatile* target, LONG value)
{
    // Gives the value before the addition: adding 5 to 10 returns 10 and leaves 15.
    return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}
