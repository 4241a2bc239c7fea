// A reference clock whose time moves only when the test says, so pacing is checked without waiting for time.
#pragma once

#include <platform/dshow/DShow.h>
#include <platform/win32/Sync.h>

#include <map>
#include <mutex>

// Streaming threads file advises while the test's thread moves the time. One lock covers the time
// and the advises together, so a move of the clock cannot slip in between the check of a due time
// and its filing, which would leave a waiter unsignalled.
class ManualClock : public CUnknown, public IReferenceClock {
public:
    ManualClock() : CUnknown("ManualClock", nullptr) {}

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IReferenceClock)
            return GetInterface(static_cast<IReferenceClock*>(this), object);
        return CUnknown::NonDelegatingQueryInterface(iid, object);
    }

    STDMETHODIMP GetTime(REFERENCE_TIME* time) override
    {
        std::lock_guard guard(m_lock);
        *time = m_time;
        return S_OK;
    }
    STDMETHODIMP AdviseTime(REFERENCE_TIME base, REFERENCE_TIME offset, HEVENT event, DWORD_PTR* cookie) override
    {
        if (base + offset < 0)
            return E_INVALIDARG;
        std::lock_guard guard(m_lock);
        *cookie = m_nextCookie++;
        // A time already reached, the present one included, sets the event at once and is not
        // filed. With the clock at 500, an advise for 500 fires here and one for 501 waits for
        // SetTime.
        if (base + offset <= m_time)
            SetEvent(reinterpret_cast<HANDLE>(event));
        else
            m_advises[*cookie] = Advise{base + offset, reinterpret_cast<HANDLE>(event)};
        return S_OK;
    }
    STDMETHODIMP AdvisePeriodic(REFERENCE_TIME, REFERENCE_TIME, HSEMAPHORE, DWORD_PTR*) override { return E_NOTIMPL; }
    STDMETHODIMP Unadvise(DWORD_PTR cookie) override
    {
        std::lock_guard guard(m_lock);
        // S_FALSE covers an unknown cookie and an advise that has already fired, since a fired one
        // is no longer in the map.
        return m_advises.erase(cookie) ? S_OK : S_FALSE;
    }

    // Moves the time on and sets the event of every advise that is now due.
    void SetTime(REFERENCE_TIME time)
    {
        std::lock_guard guard(m_lock);
        m_time = time;
        for (auto it = m_advises.begin(); it != m_advises.end();) {
            if (it->second.due <= time) {
                SetEvent(it->second.event);
                // An advise fires once. erase returns the next entry, which keeps the walk valid.
                it = m_advises.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    struct Advise {
        REFERENCE_TIME due;
        HANDLE event;
    };
    std::mutex m_lock;
    REFERENCE_TIME m_time = 0;
    // Counting starts at 1, so a caller may use 0 to mean that it has no advise.
    DWORD_PTR m_nextCookie = 1;
    std::map<DWORD_PTR, Advise> m_advises;
};
