// The video bridge "Corvellan video stream from": the renderer at the end of a clip's decoding graph, whose
// bitmap the frame source reads while it renders the album. IVideoBridge drives it; the input pin paces the
// decoder and converts its frames.
#pragma once

#include <filters/linkvale/CVideoBridgeInputPin.h>
#include <platform/dshow/CBaseFilter.h>
#include <platform/dshow/CClassFactory.h>
#include <platform/dshow/CRendererPosPassThru.h>

#include <memory>

class CVideoBridge : public CBaseFilter, public IVideoBridge, public IAMFilterMiscFlags {
public:
    // The factory's creation function: E_OUTOFMEMORY when the filter cannot be made.
    static CUnknown* CreateInstance(LPUNKNOWN outer, HRESULT* phr);
    static const AMOVIESETUP_FILTER kSetup;

    CVideoBridge(LPUNKNOWN outer, HRESULT* phr);
    ~CVideoBridge() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;
    const void* GetSetupData() override { return &kSetup; }

    // A graph that stops, or pauses from running, ends the clip: the decoder is never left waiting.
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;

    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    // IVideoBridge
    STDMETHODIMP_(DWORD) GetVersion() override { return 0x02000003; }
    STDMETHODIMP_(IPin*) GetFilterPin() override { return m_pPin.get(); }
    STDMETHODIMP_(int) IsConnected() override { return m_pPin && m_pPin->IsConnected() ? 1 : 0; }
    STDMETHODIMP_(void) SetLogCallback(LogCallback callback) override;
    STDMETHODIMP SetEndNotify(int id, IUnknown* sink) override;
    STDMETHODIMP SetTimeRange(LONGLONG start, LONGLONG stop) override;
    STDMETHODIMP Advance(LONGLONG delta, LONGLONG until) override;
    STDMETHODIMP WaitForTime(LONGLONG time) override;
    STDMETHODIMP SetTime(LONGLONG time) override;
    STDMETHODIMP StopBridge() override;
    STDMETHODIMP_(void) SetFrameCallback(BridgeFrameCallback callback, intptr_t user1, intptr_t user2) override;
    STDMETHODIMP ConnectCompleted() override;
    STDMETHODIMP_(CBitMapEx*) GetBitmap() override { return m_pPin ? m_pPin->Bitmap() : nullptr; }

private:
    friend class CVideoBridgeInputPin;

    CCritSec m_Lock;
    std::unique_ptr<CRendererPosPassThru> m_pPosition;
    std::unique_ptr<CVideoBridgeInputPin> m_pPin;
};
