// Enumerates a pin's preferred media types (CBasePin::GetMediaType). Holds a reference on the pin.
#pragma once

#include <platform/dshow/CBasePin.h>

class TOVARI_EXPORT CEnumMediaTypes : public IEnumMediaTypes {
public:
    // Starts at the beginning, or where `position_from` stands (for Clone).
    CEnumMediaTypes(CBasePin* pin, const CEnumMediaTypes* position_from);
    ~CEnumMediaTypes() override;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) override;
    STDMETHODIMP Skip(ULONG count) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumMediaTypes** clone) override;

private:
    BOOL AreWeOutOfSync() const;

    std::atomic<LONG> m_cRef{0};
    CBasePin* m_pPin;
    int m_Position = 0;
    LONG m_Version;
};
