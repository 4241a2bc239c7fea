// A filter: its run state, clock, graph membership and pins (which a derived class owns and lists).
//
// State changes come from the graph with no streaming lock held; the base applies them to every connected
// pin (Active on Pause from Stopped, Run on Run, Inactive on Stop) under the filter lock.
#pragma once

#include <platform/dshow/CBasePin.h>

#include <string>

class TOVARI_EXPORT CBaseFilter : public CUnknown, public IBaseFilter {
public:
    // `lock` is the filter lock that pins share; `clsid` is what GetClassID reports.
    CBaseFilter(const char* name, LPUNKNOWN outer, CCritSec* lock, REFCLSID clsid, HRESULT* phr = nullptr);
    ~CBaseFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // IPersist
    STDMETHODIMP GetClassID(CLSID* clsid) override;
    // IMediaFilter
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;
    STDMETHODIMP GetState(DWORD timeout_ms, FILTER_STATE* state) override;
    STDMETHODIMP SetSyncSource(IReferenceClock* clock) override;
    STDMETHODIMP GetSyncSource(IReferenceClock** clock) override;
    // IBaseFilter
    STDMETHODIMP EnumPins(IEnumPins** pins) override;
    STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;
    STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) override;
    STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
    STDMETHODIMP QueryVendorInfo(LPWSTR* vendor_info) override;

    // For filter writers.
    virtual int GetPinCount() = 0;
    // The n-th pin without a reference; NULL past the end.
    virtual CBasePin* GetPin(int n) = 0;
    // Pins compare this to their cached value to notice added or removed pins.
    virtual LONG GetPinVersion() { return m_PinVersion; }
    void IncrementPinVersion() { ++m_PinVersion; }
    BOOL IsActive() const;
    BOOL IsStopped() const;
    // The stream time now (clock time minus the run start); VFW_E_NO_CLOCK without a clock.
    HRESULT StreamTime(REFERENCE_TIME& time);
    // Raises a graph event. EC_COMPLETE without param2 names this filter. E_NOTIMPL outside a graph.
    HRESULT NotifyEvent(LONG event_code, LONG_PTR param1, LONG_PTR param2);
    IFilterGraph* GetFilterGraph() const { return m_pGraph; }
    // Setup data for registration; NULL when the filter has none.
    virtual const void* GetSetupData() { return nullptr; }

protected:
    std::atomic<FILTER_STATE> m_State{State_Stopped};
    IReferenceClock* m_pClock = nullptr; // one reference
    REFERENCE_TIME m_tStart = 0;
    CLSID m_clsid;
    CCritSec* m_pLock;
    std::u16string m_pName;
    IFilterGraph* m_pGraph = nullptr;   // not counted: the graph owns us
    IMediaEventSink* m_pSink = nullptr; // not counted, as m_pGraph
    LONG m_PinVersion = 1;
};
