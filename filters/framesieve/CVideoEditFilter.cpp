/*
 * Owns the two pins and spreads the engine's IFramesieve calls over them: frame rate, callbacks
 * and time range go to the input pin, the output bitmap to the output pin. Frames do not pass
 * through this class, since the input pin calls the output pin directly. The constructor links the
 * pins to each other with plain pointers, which hold because the filter owns both. Each forwarding
 * method copes with a pin that could not be made.
 */
#include <filters/framesieve/CVideoEditFilter.h>

#include <filters/common/LogPrint.h>

#include <new>

namespace {

// GUID_NULL as the subtype registers the pins for video of any subtype; the narrower choice is
// made by each pin's CheckMediaType when it connects.
const AMOVIESETUP_MEDIATYPE kVideoType = {&MEDIATYPE_Video, &GUID_NULL};
const AMOVIESETUP_PIN kPins[] = {
    {u"In", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kVideoType},
    {u"Out", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kVideoType},
};

} // namespace

const AMOVIESETUP_FILTER CVideoEditFilter::kSetup = {&CLSID_Framesieve, u"Corvellan Video Edit Filter",
                                                     MERIT_DO_NOT_USE, 2, kPins};

CUnknown* CVideoEditFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr)
{
    // When the allocation fails no constructor runs, so the error has to be put into *phr here.
    auto* filter = new (std::nothrow) CVideoEditFilter(outer, phr);
    if (!filter && phr)
        *phr = E_OUTOFMEMORY;
    return filter;
}

CVideoEditFilter::CVideoEditFilter(LPUNKNOWN outer, HRESULT* phr)
    : CBaseFilter("CVideoEditFilter", outer, &m_Lock, CLSID_Framesieve, phr)
{
    // A pin that cannot be made is left out; GetFilterPin then answers NULL for it.
    HRESULT hr = S_OK;
    // The output pin comes first because the input pin's constructor takes its pointer; the way
    // back is set with SetInput once both exist.
    m_pOutPin.reset(new (std::nothrow) CVideoOutput(this, &m_Lock, &hr));
    m_pInPin.reset(new (std::nothrow) CVideoInput(this, &m_Lock, m_pOutPin.get(), &hr));
    if (m_pOutPin)
        m_pOutPin->SetInput(m_pInPin.get());
}

CVideoEditFilter::~CVideoEditFilter()
{
    // The input pin goes first, as it holds a plain pointer to the output pin it delivers through.
    m_pInPin.reset();
    m_pOutPin.reset();
}

STDMETHODIMP CVideoEditFilter::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    // The family marker is a yes or no question: it is answered before the NULL check, writes
    // nothing to object and adds no reference, so the caller has nothing to release.
    if (iid == IID_IFamilyFilter)
        return S_OK;
    if (!object)
        return E_POINTER;
    if (iid == IID_IFramesieve)
        return GetInterface(static_cast<IFramesieve*>(this), object);
    if (iid == IID_IVideoConnecter) {
        // The accessor belongs to the input pin and has no reference count.
        *object = m_pInPin ? m_pInPin->Connecter() : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    return CBaseFilter::NonDelegatingQueryInterface(iid, object);
}

CBasePin* CVideoEditFilter::GetPin(int n)
{
    if (n == INPUT_PIN)
        return m_pInPin.get();
    if (n == OUTPUT_PIN)
        return m_pOutPin.get();
    return nullptr;
}

STDMETHODIMP CVideoEditFilter::Run(REFERENCE_TIME start)
{
    LogPrint("Video: RUN");
    return CBaseFilter::Run(start);
}

STDMETHODIMP CVideoEditFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name)
{
    // A NULL graph means the filter is leaving its graph. The count is only logged, and the filter
    // leaves either way.
    if (!graph && m_cRef > 3)
        LogPrint("WARN : Framesieve m_cRef=%d !!", static_cast<int>(m_cRef.load()));
    return CBaseFilter::JoinFilterGraph(graph, name);
}

STDMETHODIMP_(int) CVideoEditFilter::IsConnected(int pin)
{
    const CBasePin* chosen = GetPin(pin);
    return chosen && chosen->IsConnected() ? 1 : 0;
}

STDMETHODIMP_(void) CVideoEditFilter::SetFrameRate(LONGLONG rate, LONGLONG scale)
{
    if (m_pInPin)
        m_pInPin->SetFrameRate(rate, scale);
}

STDMETHODIMP_(void) CVideoEditFilter::SetLogCallback(LogCallback callback)
{
    SetLibraryLogCallback(callback);
}

STDMETHODIMP_(void) CVideoEditFilter::SetInputCallback(InputFrameCallback callback)
{
    if (m_pInPin)
        m_pInPin->SetInputCallback(callback);
}

STDMETHODIMP_(void) CVideoEditFilter::SetOutputCallback(OutputFrameCallback callback)
{
    if (m_pInPin)
        m_pInPin->SetOutputCallback(callback);
}

STDMETHODIMP_(int) CVideoEditFilter::SetOutputBitmap(CBitMapEx* bitmap)
{
    return m_pOutPin ? m_pOutPin->SetOutputBitmap(bitmap) : 0;
}

STDMETHODIMP_(void) CVideoEditFilter::SetTimeRange(const LONGLONG* start, const LONGLONG* stop)
{
    // Both ends are needed; with either one NULL the range set before stays.
    if (m_pInPin && start && stop)
        m_pInPin->SetTimeRange(*start, *stop);
}
