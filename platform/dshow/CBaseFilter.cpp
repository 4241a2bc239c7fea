/*
 * Moves a filter between stopped, paused and running, and answers questions about its pins, clock,
 * name and graph. State changes walk the pins through GetPinCount and GetPin, skip null and
 * unconnected ones, and store the new state after the pins have been called. Run passes through
 * Pause when it starts from stopped. The start time from Run and the clock from SetSyncSource come
 * together in StreamTime.
 */
#include <platform/dshow/CBaseFilter.h>

#include <platform/com/Com.h>
#include <platform/dshow/CEnumPins.h>

#include <algorithm>
#include <cstring>

CBaseFilter::CBaseFilter(const char* name, LPUNKNOWN outer, CCritSec* lock, REFCLSID clsid, HRESULT*)
    : CUnknown(name, outer), m_clsid(clsid), m_pLock(lock)
{
}

CBaseFilter::~CBaseFilter()
{
    SafeRelease(m_pClock);
}

STDMETHODIMP CBaseFilter::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    // IBaseFilter derives from IMediaFilter, which derives from IPersist, so one pointer serves
    // all three.
    if (iid == IID_IBaseFilter || iid == IID_IMediaFilter || iid == IID_IPersist)
        return GetInterface(static_cast<IBaseFilter*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP CBaseFilter::GetClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = m_clsid;
    return S_OK;
}

BOOL CBaseFilter::IsActive() const
{
    // Paused counts as active, as well as running.
    return m_State != State_Stopped;
}

BOOL CBaseFilter::IsStopped() const
{
    return m_State == State_Stopped;
}

STDMETHODIMP CBaseFilter::Stop()
{
    CAutoLock lock(m_pLock);
    HRESULT result = S_OK;
    if (m_State != State_Stopped) {
        for (int i = 0; i < GetPinCount(); ++i) {
            CBasePin* pin = GetPin(i);
            if (pin && pin->IsConnected()) {
                // A failure does not end the loop, so the remaining connected pins are still told
                // to stop. The first failure is what the caller gets, yet the filter becomes
                // stopped all the same.
                const HRESULT hr = pin->Inactive();
                if (FAILED(hr) && SUCCEEDED(result))
                    result = hr;
            }
        }
    }
    m_State = State_Stopped;
    return result;
}

STDMETHODIMP CBaseFilter::Pause()
{
    CAutoLock lock(m_pLock);
    // Pins are activated only when coming from stopped. Going from running to paused changes
    // nothing but the state, so the pins keep their resources.
    if (m_State == State_Stopped) {
        for (int i = 0; i < GetPinCount(); ++i) {
            CBasePin* pin = GetPin(i);
            if (pin && pin->IsConnected()) {
                const HRESULT hr = pin->Active();
                if (FAILED(hr))
                    return hr;
            }
        }
    }
    m_State = State_Paused;
    return S_OK;
}

STDMETHODIMP CBaseFilter::Run(REFERENCE_TIME start)
{
    CAutoLock lock(m_pLock);
    m_tStart = start;
    if (m_State == State_Stopped) {
        // Activates the pins before they are told to run. Pause takes the filter lock that is
        // already held here, so the lock must allow the same thread to enter twice.
        const HRESULT hr = Pause();
        if (FAILED(hr))
            return hr;
    }
    if (m_State != State_Running) {
        for (int i = 0; i < GetPinCount(); ++i) {
            CBasePin* pin = GetPin(i);
            if (pin && pin->IsConnected()) {
                const HRESULT hr = pin->Run(start);
                if (FAILED(hr))
                    return hr;
            }
        }
    }
    m_State = State_Running;
    return S_OK;
}

STDMETHODIMP CBaseFilter::GetState(DWORD, FILTER_STATE* state)
{
    if (!state)
        return E_POINTER;
    *state = m_State;
    return S_OK;
}

STDMETHODIMP CBaseFilter::SetSyncSource(IReferenceClock* clock)
{
    CAutoLock lock(m_pLock);
    // The new clock is counted before the old one is released. If the same clock is set again,
    // releasing first could destroy it.
    if (clock)
        clock->AddRef();
    SafeRelease(m_pClock);
    m_pClock = clock;
    return S_OK;
}

STDMETHODIMP CBaseFilter::GetSyncSource(IReferenceClock** clock)
{
    if (!clock)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    *clock = m_pClock;
    if (m_pClock)
        m_pClock->AddRef();
    return S_OK;
}

STDMETHODIMP CBaseFilter::EnumPins(IEnumPins** pins)
{
    if (!pins)
        return E_POINTER;
    *pins = new CEnumPins(this, nullptr);
    (*pins)->AddRef();
    return S_OK;
}

STDMETHODIMP CBaseFilter::FindPin(LPCWSTR id, IPin** pin)
{
    if (!id || !pin)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    for (int i = 0; i < GetPinCount(); ++i) {
        CBasePin* candidate = GetPin(i);
        if (candidate && std::u16string_view(candidate->Name()) == id) {
            *pin = candidate;
            // GetPin hands out pins without a reference, so the one the caller must release is
            // added here.
            candidate->AddRef();
            return S_OK;
        }
    }
    *pin = nullptr;
    return VFW_E_NOT_FOUND;
}

STDMETHODIMP CBaseFilter::QueryFilterInfo(FILTER_INFO* info)
{
    if (!info)
        return E_POINTER;
    // Longer names are cut to leave room for the terminator: if MAX_FILTER_NAME is 128, a name of
    // 200 characters gives 127 and a zero at index 127.
    const size_t length = std::min<size_t>(m_pName.size(), MAX_FILTER_NAME - 1);
    std::memcpy(info->achName, m_pName.data(), length * sizeof(WCHAR));
    info->achName[length] = 0;
    info->pGraph = m_pGraph;
    // The graph pointer goes out with its own reference, which the caller must release.
    if (m_pGraph)
        m_pGraph->AddRef();
    return S_OK;
}

STDMETHODIMP CBaseFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name)
{
    CAutoLock lock(m_pLock);
    // A null graph means the filter is leaving, so both the graph and the sink pointer end up null
    // and NotifyEvent answers E_NOTIMPL from then on.
    m_pGraph = graph;
    m_pSink = nullptr;
    if (graph) {
        IMediaEventSink* sink = nullptr;
        if (SUCCEEDED(graph->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void**>(&sink)))) {
            m_pSink = sink;
            // Not counted: a filter holding its graph would keep the graph and itself alive forever.
            sink->Release();
        }
    }
    m_pName = name ? name : u"";
    return S_OK;
}

STDMETHODIMP CBaseFilter::QueryVendorInfo(LPWSTR*)
{
    return E_NOTIMPL;
}

HRESULT CBaseFilter::StreamTime(REFERENCE_TIME& time)
{
    CAutoLock lock(m_pLock);
    if (!m_pClock)
        return VFW_E_NO_CLOCK;
    const HRESULT hr = m_pClock->GetTime(&time);
    // With a run start of 1,000,000 and a clock at 1,500,000 the result is 500,000, or 50 ms in
    // units of 100 ns. On failure no start time is subtracted.
    if (SUCCEEDED(hr))
        time -= m_tStart;
    return hr;
}

HRESULT CBaseFilter::NotifyEvent(LONG event_code, LONG_PTR param1, LONG_PTR param2)
{
    IMediaEventSink* sink = m_pSink;
    if (!sink)
        return E_NOTIMPL;
    if (event_code == EC_COMPLETE && param2 == 0)
        param2 = reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this));
    return sink->Notify(event_code, param1, param2);
}
