#include <filters/linkvale/CVideoBridgeInputPin.h>

#include <filters/common/InputPins.h>
#include <filters/common/LogPrint.h>
#include <filters/common/VideoTypes.h>
#include <filters/linkvale/CVideoBridge.h>
#include <platform/dshow/ReferenceTimes.h>

#include <algorithm>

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
    return QueryInputPinInterface(this, this, iid, object);
}

HRESULT CVideoBridgeInputPin::CheckMediaType(const CMediaType* type)
{
    return CheckVideoInputType(type, true);
}

HRESULT CVideoBridgeInputPin::SetMediaType(const CMediaType* type)
{
    CAutoLock lock(m_pLock);
    const HRESULT hr = CBasePin::SetMediaType(type);
    return FAILED(hr) ? hr : m_Format.Accept(m_mt, true);
}

HRESULT CVideoBridgeInputPin::GetMediaType(int position, CMediaType* type)
{
    return OfferNoMediaType(position, type);
}

HRESULT CVideoBridgeInputPin::Inactive()
{
    StopBridge();
    m_Allocators.Decommit();
    m_bRunTimeError = false;
    return S_OK;
}

STDMETHODIMP CVideoBridgeInputPin::EndOfStream()
{
    LogPrint("Video Bridge End of Stream...");
    if (m_pFilter->m_pPosition)
        m_pFilter->m_pPosition->EOS();
    m_pFilter->NotifyEvent(EC_COMPLETE, S_OK, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(m_pFilter)));
    StopBridge();
    return S_OK;
}

HRESULT CVideoBridgeInputPin::BreakConnect()
{
    const HRESULT hr = m_Allocators.BreakConnect();
    if (FAILED(hr))
        return hr;
    m_Converter.Clear();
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
    // Times come from the project file and the decoder and may hold any value: they saturate, never overflow.
    m_rtOffset = SubtractReferenceTimes(0, start);
    m_rtSkipBefore = 0;
    m_rtLimit = SubtractReferenceTimes(stop, start);
}

void CVideoBridgeInputPin::Advance(REFERENCE_TIME delta, REFERENCE_TIME until)
{
    m_rtSkipBefore = delta;
    m_rtOffset = AddReferenceTimes(m_rtOffset, delta);
    if (until != 0 && m_rtLimit > SubtractReferenceTimes(until, delta))
        m_rtLimit = until;
    else
        m_rtLimit = AddReferenceTimes(m_rtLimit, delta);
}

void CVideoBridgeInputPin::SetFrameCallback(BridgeFrameCallback callback, intptr_t user1, intptr_t user2)
{
    m_pfnFrame = callback;
    m_nUser1 = user1;
    m_nUser2 = user2;
}

STDMETHODIMP CVideoBridgeInputPin::Receive(IMediaSample* sample)
{
    if (!sample)
        return E_POINTER;
    if (m_pFilter->m_pPosition)
        m_pFilter->m_pPosition->RegisterMediaTime(sample);
    if (m_bStopped)
        return S_FALSE;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    // A frame without a time cannot be placed in the album: it is not shown.
    if (FAILED(sample->GetTime(&start, &stop)))
        return S_OK;
    start = AddReferenceTimes(start, m_rtSegmentStart);
    stop = AddReferenceTimes(stop, m_rtSegmentStart);
    if (start < m_rtSkipBefore)
        return S_OK;

    std::unique_lock lock(m_TimeLock);
    m_rtReceived = std::max(m_rtReceived, start);
    if (stop < m_rtRequested)
        return S_OK;
    if (start > m_rtLimit) {
        lock.unlock();
        StopBridge();
        return S_FALSE;
    }
    // The turn comes from SetTime; while the frame source reads the bitmap the frame waits for it too.
    m_TimeChanged.wait(lock, [this] { return m_bStopped || (m_bFrameTurn && !m_bReading); });
    if (m_bStopped)
        return S_FALSE;
    m_bFrameTurn = false;
    if (stop < m_rtRequested) {
        // Passed while waiting: the turn goes to the next sample.
        m_bFrameTurn = true;
        m_TimeChanged.notify_all();
        return S_OK;
    }
    HRESULT hr = m_Converter.Convert(sample, m_Bitmap);
    if (hr == S_OK && m_pfnFrame)
        hr = m_pfnFrame(&m_Bitmap, m_nUser1, m_nUser2);
    if (hr != S_OK) {
        // The decoder ends its stream on a failure; stopping lets the frame source go on without the clip
        // instead of waiting for a frame that never comes.
        lock.unlock();
        StopBridge();
        return hr;
    }
    m_bFrameArrived = true;
    m_bFrameConverted = true;
    m_rtReceived = stop;
    const REFERENCE_TIME limit = m_rtLimit;
    m_TimeChanged.notify_all();
    lock.unlock();
    if (stop >= limit) {
        StopBridge();
        return S_FALSE;
    }
    return S_OK;
}

STDMETHODIMP CVideoBridgeInputPin::ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed)
{
    return ReceiveEach(this, samples, count, processed);
}

HRESULT CVideoBridgeInputPin::SetTime(REFERENCE_TIME time)
{
    if (m_bStopped)
        return E_ABORT;
    {
        std::lock_guard lock(m_TimeLock);
        m_bReading = false;
        m_rtRequested = AddReferenceTimes(time, m_rtOffset);
        if (m_rtRequested > m_rtReceived)
            m_bFrameTurn = true;
    }
    m_TimeChanged.notify_all();
    return m_bStopped ? E_ABORT : S_OK;
}

HRESULT CVideoBridgeInputPin::WaitForTime(REFERENCE_TIME time)
{
    if (m_bStopped)
        return E_ABORT;
    std::unique_lock lock(m_TimeLock);
    // While the frame source waits it reads nothing: a frame may be converted.
    m_bReading = false;
    const REFERENCE_TIME wanted = AddReferenceTimes(time, m_rtOffset);
    if (m_rtReceived < wanted) {
        m_bFrameConverted = false;
        m_TimeChanged.notify_all();
        m_TimeChanged.wait(lock, [this] { return m_bStopped || m_bFrameConverted; });
    }
    if (m_bStopped)
        return E_ABORT;
    m_bReading = true;
    return std::exchange(m_bFrameArrived, false) ? S_OK : S_FALSE;
}

HRESULT CVideoBridgeInputPin::StopBridge()
{
    LogPrint("Video Bridge Stop Bridge....");
    {
        std::lock_guard lock(m_TimeLock);
        if (m_bStopped)
            return S_OK;
        m_bStopped = true;
        m_rtLimit = kNoLimit;
    }
    m_TimeChanged.notify_all();
    // Outside m_TimeLock: the end sink takes the frame source's bridge lock, under which the frame source
    // calls SetTime and WaitForTime.
    LogPrint("VideoComplex End of Stream...");
    if (m_pEndSink) {
        ComPtr<IVideoComplex> sink = m_pEndSink.as<IVideoComplex>(IID_IVideoComplex);
        if (sink)
            return sink->BridgeEndOfStream(m_nEndId);
    }
    LogPrint("VideoComplex End of Stream %d...", m_nEndId);
    return S_OK;
}

HRESULT CVideoBridgeInputPin::ConnectCompleted()
{
    CAutoLock lock(m_pLock);
    std::lock_guard time_lock(m_TimeLock);
    // With the own allocator the decoder writes into the converter's buffer, never into the bitmap the frame
    // source reads.
    return m_Converter.Size(m_Format, *m_mt.Subtype(), m_Allocators.Own(), m_Bitmap);
}
