/*
 * Provides a reference clock on the steady clock and signals events at requested times. One worker
 * thread, started by the constructor and joined by the destructor, serves all requests. Callers
 * add or remove entries in a map under the state's lock; the worker signals those that are due and
 * sleeps until the earliest remaining one.
 */
#include <platform/dshow/CSystemClock.h>

#include <platform/win32/Sync.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <thread>

namespace {

REFERENCE_TIME now()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // Reference time counts units of 100 ns, so 5,000,000 ns becomes 50,000.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

// The handle is stored as given and not closed here, so it must stay open while the request
// exists.
struct Advise {
    REFERENCE_TIME due;
    REFERENCE_TIME period; // 0 for one-shot
    HANDLE event;
};

} // namespace

struct CSystemClock::State {
    std::mutex lock;
    std::condition_variable changed;
    std::map<DWORD_PTR, Advise> advises;
    DWORD_PTR next_cookie = 1;
    bool quit = false;
    std::thread worker;

    void run()
    {
        std::unique_lock guard(lock);
        while (!quit) {
            const REFERENCE_TIME time = now();
            // Minus one means nothing is pending; it cannot clash with a real due time, because
            // both Advise methods reject negative ones.
            REFERENCE_TIME next_due = -1;
            for (auto it = advises.begin(); it != advises.end();) {
                Advise& advise = it->second;
                if (advise.due <= time) {
                    SetEvent(advise.event);
                    if (advise.period == 0) {
                        it = advises.erase(it);
                        continue;
                    }
                    // Skips the periods already missed and lands after `time`: due 100, period 30
                    // and time 170 give 100 + 30 * 3 = 190. The request is thus signaled once per
                    // pass, however late the worker is.
                    advise.due += advise.period * ((time - advise.due) / advise.period + 1);
                }
                if (next_due < 0 || advise.due < next_due)
                    next_due = advise.due;
                ++it;
            }
            // Both waits release the lock while sleeping. An early or spurious wake-up does no
            // harm, since the loop recomputes everything from the map.
            if (next_due < 0)
                changed.wait(guard);
            else
                changed.wait_for(guard, std::chrono::nanoseconds((next_due - time) * 100));
        }
    }
};

CSystemClock::CSystemClock(const char* name, LPUNKNOWN outer, HRESULT* phr)
    : CUnknown(name, outer, phr), m_state(std::make_unique<State>())
{
    // Started once the state is complete. The thread uses only the state, which outlives it
    // because the destructor joins first.
    m_state->worker = std::thread([state = m_state.get()] { state->run(); });
}

CSystemClock::~CSystemClock()
{
    {
        // The lock must be released before the join, as the worker needs it to leave its wait and
        // see `quit`.
        std::lock_guard guard(m_state->lock);
        m_state->quit = true;
        m_state->changed.notify_all();
    }
    m_state->worker.join();
}

CUnknown* CSystemClock::CreateInstance(LPUNKNOWN outer, HRESULT* phr)
{
    return new (std::nothrow) CSystemClock("CSystemClock", outer, phr);
}

STDMETHODIMP CSystemClock::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IReferenceClock)
        return GetInterface(static_cast<IReferenceClock*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP CSystemClock::GetTime(REFERENCE_TIME* time)
{
    if (!time)
        return E_POINTER;
    *time = now();
    return S_OK;
}

STDMETHODIMP CSystemClock::AdviseTime(REFERENCE_TIME base, REFERENCE_TIME offset, HEVENT event, DWORD_PTR* cookie)
{
    if (!cookie)
        return E_POINTER;
    if (!event || base + offset < 0)
        return E_INVALIDARG;
    std::lock_guard guard(m_state->lock);
    *cookie = m_state->next_cookie++;
    m_state->advises[*cookie] = Advise{base + offset, 0, reinterpret_cast<HANDLE>(event)};
    // Wakes the worker because the new request may be due sooner than the time it is sleeping
    // towards.
    m_state->changed.notify_all();
    return S_OK;
}

STDMETHODIMP CSystemClock::AdvisePeriodic(REFERENCE_TIME start, REFERENCE_TIME period, HSEMAPHORE event,
                                          DWORD_PTR* cookie)
{
    if (!cookie)
        return E_POINTER;
    // A zero period would mark the request as one-shot, so it is refused here.
    if (!event || start < 0 || period <= 0)
        return E_INVALIDARG;
    std::lock_guard guard(m_state->lock);
    *cookie = m_state->next_cookie++;
    m_state->advises[*cookie] = Advise{start, period, reinterpret_cast<HANDLE>(event)};
    m_state->changed.notify_all();
    return S_OK;
}

STDMETHODIMP CSystemClock::Unadvise(DWORD_PTR cookie)
{
    std::lock_guard guard(m_state->lock);
    // No wake-up is needed: at worst the worker wakes at the old time and finds nothing due.
    // S_FALSE means the cookie is unknown or its one-shot request has already fired.
    return m_state->advises.erase(cookie) != 0 ? S_OK : S_FALSE;
}
