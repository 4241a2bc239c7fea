// The video edit filter "Corvellan Video Edit Filter": the middle of the engine's clip edit player. Decoded
// frames come in on "In", the engine edits them through its callbacks and composes the picture the user
// sees, and "Out" hands it to a video renderer. IFramesieve drives it. No thread of its own: everything runs on
// the upstream streaming thread.
#pragma once

#include <filters/framesieve/CVideoInput.h>
#include <filters/framesieve/CVideoOutput.h>
#include <platform/dshow/CBaseFilter.h>
#include <platform/dshow/CClassFactory.h>

#include <memory>

class CVideoEditFilter : public CBaseFilter, public IFramesieve {
public:
    // The factory's creation function: E_OUTOFMEMORY when the filter cannot be made.
    static CUnknown* CreateInstance(LPUNKNOWN outer, HRESULT* phr);
    static const AMOVIESETUP_FILTER kSetup;

    CVideoEditFilter(LPUNKNOWN outer, HRESULT* phr);
    ~CVideoEditFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    int GetPinCount() override { return 2; }
    CBasePin* GetPin(int n) override;
    const void* GetSetupData() override { return &kSetup; }

    STDMETHODIMP Run(REFERENCE_TIME start) override;
    STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;

    // IFramesieve
    STDMETHODIMP_(DWORD) GetVersion() override { return 0x01010003; }
    STDMETHODIMP_(int) IsConnected(int pin) override;
    STDMETHODIMP_(IPin*) GetFilterPin(int pin) override { return GetPin(pin); }
    STDMETHODIMP_(void) SetFrameRate(LONGLONG rate, LONGLONG scale) override;
    STDMETHODIMP_(void) SetLogCallback(LogCallback callback) override;
    // Sizes the input pin's bitmap for its connection (after the engine made it RGB32 where it could).
    STDMETHODIMP CompleteConnect() override { return m_pInPin ? m_pInPin->SizeBitmap() : VFW_E_NOT_CONNECTED; }
    STDMETHODIMP_(void) SetInputCallback(InputFrameCallback callback) override;
    STDMETHODIMP_(void) SetOutputCallback(OutputFrameCallback callback) override;
    STDMETHODIMP_(int) SetOutputBitmap(CBitMapEx* bitmap) override;
    STDMETHODIMP_(CBitMapEx*) GetSourceBitmap() override { return m_pInPin ? m_pInPin->Bitmap() : nullptr; }
    STDMETHODIMP_(void) SetTimeRange(const LONGLONG* start, const LONGLONG* stop) override;
    STDMETHODIMP_(void) Reserved(int) override {}

private:
    CCritSec m_Lock;
    std::unique_ptr<CVideoOutput> m_pOutPin;
    std::unique_ptr<CVideoInput> m_pInPin;
};
