// The null renderer "Corvellan Null Render": swallows the one stream of a graph that must be rendered but
// that nobody needs (a clip's sound while its picture goes to a video bridge, the picture of a file played
// for its sound). The engine names the stream's major type with SetVoidStream before it renders the file.
#pragma once

#include <filters/linkvale/CNullRenderInputPin.h>
#include <outside/quorrel/FamilyInterfaces.h>
#include <platform/dshow/CBaseFilter.h>
#include <platform/dshow/CClassFactory.h>
#include <platform/dshow/CRendererPosPassThru.h>
#include <platform/win32/Types.h>

#include <memory>

class CNullRender : public CBaseFilter, public INullRender {
public:
    // The factory's creation function: E_OUTOFMEMORY when the filter cannot be made.
    static CUnknown* CreateInstance(LPUNKNOWN outer, HRESULT* phr);
    static const AMOVIESETUP_FILTER kSetup;

    CNullRender(LPUNKNOWN outer, HRESULT* phr);
    ~CNullRender() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;
    const void* GetSetupData() override { return &kSetup; }

    STDMETHODIMP Stop() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;
    STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;

    // INullRender
    STDMETHODIMP_(DWORD) GetVersion() override { return 0x02000003; }
    STDMETHODIMP_(IPin*) GetFilterPin() override { return m_pPin.get(); }
    STDMETHODIMP_(int) IsConnected() override { return m_pPin && m_pPin->IsConnected() ? 1 : 0; }
    STDMETHODIMP_(void) SetLogCallback(LogCallback callback) override;
    STDMETHODIMP SetVoidStream(GUID majorType) override;

private:
    friend class CNullRenderInputPin;

    CCritSec m_Lock;
    std::unique_ptr<CRendererPosPassThru> m_pPosition;
    std::unique_ptr<CNullRenderInputPin> m_pPin;
    // Signalled while the graph runs: the end of stream of a paused graph waits for it.
    HANDLE m_hRunEvent = nullptr;
};
