#include <filters/framesieve/CVideoInput.h>

#include <filters/common/LogPrint.h>
#include <filters/common/VideoTypes.h>
#include <filters/framesieve/CVideoEditFilter.h>

CVideoInput::CVideoInput(CVideoEditFilter* filter, CCritSec* lock, CVideoOutput* output, HRESULT* phr)
    : CBasePin("CVideoInput", filter, lock, phr, u"In", PINDIR_INPUT),
      m_pOutput(output),
      m_Allocators(static_cast<IPin*>(this))
{
}

CVideoInput::~CVideoInput()
{
    m_Bitmap.UnInstance();
}

STDMETHODIMP CVideoInput::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IFamilyFilter)
        return S_OK;
    if (!object)
        return E_POINTER;
    if (iid == IID_IMemInputPin)
        return GetInterface(static_cast<IMemInputPin*>(this), object);
    return CBasePin::NonDelegatingQueryInterface(iid, object);
}

HRESULT CVideoInput::CheckMediaType(const CMediaType* type)
{
    return CheckVideoInputType(type, false);
}

HRESULT CVideoInput::SetMediaType(const CMediaType* type)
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

HRESULT CVideoInput::GetMediaType(int position, CMediaType* type)
{
    if (!type)
        return E_POINTER;
    return position < 0 ? E_INVALIDARG : VFW_S_NO_MORE_ITEMS;
}

HRESULT CVideoInput::Inactive()
{
    m_Allocators.Decommit();
    return S_OK;
}

HRESULT CVideoInput::BreakConnect()
{
    const HRESULT hr = m_Allocators.BreakConnect();
    if (FAILED(hr))
        return hr;
    m_Format.Clear();
    return S_OK;
}

template <typename Call>
HRESULT CVideoInput::PassDownstream(Call call) const
{
    IPin* downstream = nullptr;
    if (!m_pOutput || FAILED(m_pOutput->ConnectedTo(&downstream)) || !downstream)
        return VFW_E_NOT_CONNECTED;
    const HRESULT hr = call(downstream);
    downstream->Release();
    return hr;
}

STDMETHODIMP CVideoInput::EndOfStream()
{
    LogPrint("CVideoInput::EndOfStream");
    return PassDownstream([](IPin* pin) { return pin->EndOfStream(); });
}

STDMETHODIMP CVideoInput::BeginFlush()
{
    return PassDownstream([](IPin* pin) { return pin->BeginFlush(); });
}

STDMETHODIMP CVideoInput::EndFlush()
{
    return PassDownstream([](IPin* pin) { return pin->EndFlush(); });
}

STDMETHODIMP CVideoInput::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    CAutoLock lock(&m_StreamLock);
    CBasePin::NewSegment(start, stop, rate);
    m_rtSegmentStart = start;
    m_rtNextOut = 0;
    m_nOutFrames = 0;
    return PassDownstream([&](IPin* pin) { return pin->NewSegment(start, stop, rate); });
}

STDMETHODIMP CVideoInput::GetAllocator(IMemAllocator** allocator)
{
    CAutoLock lock(&m_StreamLock);
    return m_Allocators.GetAllocator(m_Format.rgb, allocator);
}

STDMETHODIMP CVideoInput::NotifyAllocator(IMemAllocator* allocator, BOOL)
{
    CAutoLock lock(&m_StreamLock);
    return m_Allocators.NotifyAllocator(allocator);
}

void CVideoInput::SetFrameRate(LONGLONG rate, LONGLONG scale)
{
    m_llRate = rate;
    m_llScale = scale;
}

void CVideoInput::SetTimeRange(REFERENCE_TIME start, REFERENCE_TIME stop)
{
    m_rtRangeStart = start;
    m_rtRangeStop = stop;
}
