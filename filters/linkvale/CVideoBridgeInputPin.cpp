#include <filters/linkvale/CVideoBridgeInputPin.h>

#include <filters/common/VideoTypes.h>
#include <filters/linkvale/CVideoBridge.h>

CVideoBridgeInputPin::CVideoBridgeInputPin(CVideoBridge* filter, CCritSec* lock, HRESULT* phr)
    : CBasePin("CVideoBridgeInputPin", filter, lock, phr, u"In", PINDIR_INPUT),
      m_pFilter(filter),
      m_Allocators(static_cast<IPin*>(this))
{
}

CVideoBridgeInputPin::~CVideoBridgeInputPin()
{
    m_Bitmap.UnInstance();
}

STDMETHODIMP CVideoBridgeInputPin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IFamilyFilter)
        return S_OK;
    if (!object)
        return E_POINTER;
    if (iid == IID_IMemInputPin)
        return GetInterface(static_cast<IMemInputPin*>(this), object);
    return CBasePin::NonDelegatingQueryInterface(iid, object);
}

HRESULT CVideoBridgeInputPin::CheckMediaType(const CMediaType* type)
{
    return CheckVideoInputType(type, true);
}

HRESULT CVideoBridgeInputPin::SetMediaType(const CMediaType* type)
{
    CAutoLock lock(m_pLock);
    HRESULT hr = CBasePin::SetMediaType(type);
    if (FAILED(hr))
        return hr;
    hr = CheckMediaType(&m_mt);
    if (FAILED(hr))
        return hr;
    return m_Format.Set(m_mt);
}

HRESULT CVideoBridgeInputPin::GetMediaType(int position, CMediaType* type)
{
    if (!type)
        return E_POINTER;
    return position < 0 ? E_INVALIDARG : VFW_S_NO_MORE_ITEMS;
}

HRESULT CVideoBridgeInputPin::BreakConnect()
{
    const HRESULT hr = m_Allocators.BreakConnect();
    if (FAILED(hr))
        return hr;
    m_Format.Clear();
    m_rtSegmentStart = 0;
    return S_OK;
}

STDMETHODIMP CVideoBridgeInputPin::EndFlush()
{
    if (m_pFilter->m_pPosition)
        m_pFilter->m_pPosition->ResetMediaTime();
    return S_OK;
}

STDMETHODIMP CVideoBridgeInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    CBasePin::NewSegment(start, stop, rate);
    m_rtSegmentStart = start;
    return S_OK;
}

STDMETHODIMP CVideoBridgeInputPin::GetAllocator(IMemAllocator** allocator)
{
    CAutoLock lock(m_pLock);
    return m_Allocators.GetAllocator(m_Format.rgb, allocator);
}

STDMETHODIMP CVideoBridgeInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL)
{
    CAutoLock lock(m_pLock);
    return m_Allocators.NotifyAllocator(allocator);
}

void CVideoBridgeInputPin::SetEndNotify(int id, IUnknown* sink)
{
    m_nEndId = id;
    m_pEndSink = ComPtr<IUnknown>(sink);
}

void CVideoBridgeInputPin::SetTimeRange(REFERENCE_TIME start, REFERENCE_TIME stop)
{
    m_rtOffset = -start;
    m_rtSkipBefore = 0;
    m_rtLimit = stop - start;
}

void CVideoBridgeInputPin::Advance(REFERENCE_TIME delta, REFERENCE_TIME until)
{
    m_rtSkipBefore = delta;
    m_rtOffset += delta;
    if (until != 0 && m_rtLimit > until - delta)
        m_rtLimit = until;
    else
        m_rtLimit += delta;
}

void CVideoBridgeInputPin::SetFrameCallback(BridgeFrameCallback callback, int user1, int user2)
{
    m_pfnFrame = callback;
    m_nUser1 = user1;
    m_nUser2 = user2;
}
