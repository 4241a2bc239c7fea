// The audio bridge "Corvellan audio stream from": the renderer at the end of the album's music graph, which
// hands the decoded sound to the frame source's audio sink, held until the frame source starts. IAudioBridge
// drives it; the input pin does the work.
#pragma once

#include <filters/linkvale/CAudioBridgeInputPin.h>
#include <platform/dshow/CBaseFilter.h>
#include <platform/dshow/CClassFactory.h>
#include <platform/dshow/CRendererPosPassThru.h>

#include <memory>

class CAudioBridge : public CBaseFilter, public IAudioBridge, public IAMFilterMiscFlags {
public:
    // The factory's creation function: E_OUTOFMEMORY when the filter cannot be made.
    static CUnknown* CreateInstance(LPUNKNOWN outer, HRESULT* phr);
    static const AMOVIESETUP_FILTER kSetup;

    CAudioBridge(LPUNKNOWN outer, HRESULT* phr);
    ~CAudioBridge() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;
    const void* GetSetupData() override { return &kSetup; }

    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    // IAudioBridge
    STDMETHODIMP_(DWORD) GetVersion() override { return 0x02000003; }
    STDMETHODIMP_(IPin*) GetFilterPin() override { return m_pPin.get(); }
    STDMETHODIMP_(int) IsConnected() override { return m_pPin && m_pPin->IsConnected() ? 1 : 0; }
    STDMETHODIMP_(void) SetLogCallback(LogCallback callback) override;
    STDMETHODIMP SetBridge(IAudioComplex* sink) override;
    STDMETHODIMP_(void) SetFormat(const WAVEFORMATEX* format) override;
    STDMETHODIMP_(void) GetFormat(WAVEFORMATEX* format) override;
    // Lets the held decoder through for good; E_FAIL (logged) unless the filter runs.
    STDMETHODIMP Start() override;

private:
    friend class CAudioBridgeInputPin;

    CCritSec m_Lock;
    std::unique_ptr<CRendererPosPassThru> m_pPosition;
    std::unique_ptr<CAudioBridgeInputPin> m_pPin;
};
