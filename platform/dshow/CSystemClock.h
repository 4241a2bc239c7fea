// The system reference clock: monotonic time in 100 ns units, with one-shot and periodic advises that set
// event handles from the clock's own thread.
#pragma once

#include <platform/dshow/CUnknown.h>
#include <platform/dshow/Interfaces.h>

#include <memory>

class TOVARI_EXPORT CSystemClock : public CUnknown, public IReferenceClock {
public:
    CSystemClock(const char* name, LPUNKNOWN outer, HRESULT* phr);
    ~CSystemClock() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    STDMETHODIMP GetTime(REFERENCE_TIME* time) override;
    // E_INVALIDARG for a time before 0 or a zero event; a time already passed sets the event at once.
    STDMETHODIMP AdviseTime(REFERENCE_TIME base, REFERENCE_TIME offset, HEVENT event, DWORD_PTR* cookie) override;
    STDMETHODIMP AdvisePeriodic(REFERENCE_TIME start, REFERENCE_TIME period, HSEMAPHORE event,
                                DWORD_PTR* cookie) override;
    // S_FALSE for an unknown cookie.
    STDMETHODIMP Unadvise(DWORD_PTR cookie) override;

    static CUnknown* CreateInstance(LPUNKNOWN outer, HRESULT* phr);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
