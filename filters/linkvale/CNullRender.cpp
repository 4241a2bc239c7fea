#include <filters/linkvale/CNullRender.h>

#include <filters/common/LogPrint.h>
#include <filters/linkvale/LinkvaleInternal.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Sync.h>

#include <new>

namespace {

// Any type: the stream's major type is only known once the engine calls SetVoidStream.
const AMOVIESETUP_MEDIATYPE kAnyType = {&GUID_NULL, &GUID_NULL};
const AMOVIESETUP_PIN kPins[] = {
    {u"NullIn", TRUE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kAnyType},
};
// Below MERIT_DO_NOT_USE: intelligent connect never picks it.
constexpr DWORD kNullRenderMerit = 0x00100000;

} // namespace

const AMOVIESETUP_FILTER CNullRender::kSetup = {&CLSID_NullRender, u"Corvellan Null Render", kNullRenderMerit, 1,
                                                kPins};

CUnknown* CNullRender::CreateInstance(LPUNKNOWN outer, HRESULT* phr)
{
    auto* filter = new (std::nothrow) CNullRender(outer, phr);
    if (!filter && phr)
        *phr = E_OUTOFMEMORY;
    return filter;
}

CNullRender::CNullRender(LPUNKNOWN outer, HRESULT* phr)
    : CBaseFilter("CNullRender", outer, &m_Lock, CLSID_NullRender, phr),
      m_hRunEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    // Without its pin the filter still exists; GetFilterPin then answers NULL.
    HRESULT hr = S_OK;
    m_pPin.reset(new (std::nothrow) CNullRenderInputPin(this, &m_Lock, &hr));
    if (!m_hRunEvent && phr)
        *phr = E_OUTOFMEMORY;
}

CNullRender::~CNullRender()
{
    m_pPosition.reset();
    m_pPin.reset();
    if (m_hRunEvent)
        CloseHandle(m_hRunEvent);
}

STDMETHODIMP CNullRender::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IFamilyFilter)
        return S_OK;
    if (!object)
        return E_POINTER;
    if (iid == IID_INullRender)
        return GetInterface(static_cast<INullRender*>(this), object);
    if (iid == IID_IMediaSeeking || iid == IID_IMediaPosition)
        return QueryRendererPosition(m_pPosition, &m_Lock, GetOwner(), m_pPin.get(), iid, object);
    return CBaseFilter::NonDelegatingQueryInterface(iid, object);
}

CBasePin* CNullRender::GetPin(int n)
{
    return n == 0 ? m_pPin.get() : nullptr;
}

STDMETHODIMP CNullRender::Stop()
{
    ResetEvent(m_hRunEvent);
    return CBaseFilter::Stop();
}

STDMETHODIMP CNullRender::Run(REFERENCE_TIME start)
{
    SetEvent(m_hRunEvent);
    return CBaseFilter::Run(start);
}

STDMETHODIMP CNullRender::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name)
{
    // References still held when the filter leaves its graph are reported; forcing the count down would
    // destroy the filter under whoever still holds it.
    if (!graph && m_cRef > 2)
        LogPrint("WARN : NullRender m_cRef=%d !!", static_cast<int>(m_cRef.load()));
    return CBaseFilter::JoinFilterGraph(graph, name);
}

STDMETHODIMP_(void) CNullRender::SetLogCallback(LogCallback callback)
{
    SetLibraryLogCallback(callback);
}

STDMETHODIMP CNullRender::SetVoidStream(GUID majorType)
{
    if (m_pPin)
        m_pPin->SetMajorType(majorType);
    return S_OK;
}
