// Enumerates a filter's pins (CBaseFilter::GetPin). Holds a reference on the filter.
#pragma once

#include <platform/dshow/CBaseFilter.h>

// Keeps an index into the filter's pins together with the pin version that index belongs to, so a
// changed pin list is noticed.
class TOVARI_EXPORT CEnumPins : public IEnumPins {
public:
    CEnumPins(CBaseFilter* filter, const CEnumPins* position_from);
    ~CEnumPins() override;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP Next(ULONG count, IPin** pins, ULONG* fetched) override;
    STDMETHODIMP Skip(ULONG count) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumPins** clone) override;

private:
    // Starts at 0: the creator must call AddRef before handing the object out, or the first
    // Release won't delete it.
    std::atomic<LONG> m_cRef{0};
    CBaseFilter* m_pFilter;
    int m_Position = 0;
    LONG m_Version;
};
