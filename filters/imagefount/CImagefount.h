// The bitmap source "Corvellan Imagefount Player": a still picture as a video stream of the requested rate
// and length, for the clip edit player. IImagefount drives it; see the pin for what is built.
#pragma once

#include <filters/imagefount/CImagefountOutputPin.h>
#include <outside/quorrel/FamilyInterfaces.h>
#include <platform/dshow/CBaseFilter.h>
#include <platform/dshow/CClassFactory.h>

#include <memory>

class CImagefount : public CBaseFilter, public IImagefount, public IAMFilterMiscFlags {
public:
    // The factory's creation function: E_FAIL when GDI+ cannot start, E_OUTOFMEMORY when the filter or its
    // pin cannot be made.
    static CUnknown* CreateInstance(LPUNKNOWN outer, HRESULT* phr);
    static const AMOVIESETUP_FILTER kSetup;

    CImagefount(LPUNKNOWN outer, HRESULT* phr);
    ~CImagefount() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;
    const void* GetSetupData() override { return &kSetup; }

    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_SOURCE; }

    // IImagefount
    STDMETHODIMP_(DWORD) GetVersion() override { return 0x01000001; }
    STDMETHODIMP_(int) IsConnected() override { return m_pPin && m_pPin->IsConnected() ? 1 : 0; }
    STDMETHODIMP_(IPin*) GetFilterPin() override { return m_pPin.get(); }
    STDMETHODIMP_(void) SetLogCallback(LogCallback callback) override;
    STDMETHODIMP_(void) SetFrameRate(LONGLONG rate, LONGLONG scale) override;
    STDMETHODIMP_(int) SetBitmap(const CBitMapEx* bitmap) override;

    CCritSec* FilterLock() { return &m_Lock; }

private:
    CCritSec m_Lock;
    std::unique_ptr<CImagefountOutputPin> m_pPin;
};
