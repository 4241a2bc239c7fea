/*
 * Converts each decoded sample into the pin's bitmap and drives the rest of the filter from the
 * upstream thread. SetMediaType reads the format, SizeBitmap prepares converter and bitmap for it,
 * and Receive then converts, calls the engine and has the output pin compose and deliver. End of
 * stream, flushes and segments take PassDownstream to the renderer. m_StreamLock keeps frames,
 * sizing, segments and allocator calls apart, while the flush calls stay outside it so they can
 * overtake a frame in progress.
 */
#include <filters/framesieve/CVideoInput.h>

#include <filters/common/InputPins.h>
#include <filters/common/LogPrint.h>
#include <filters/common/VideoTypes.h>
#include <filters/framesieve/CVideoEditFilter.h>

#include <algorithm>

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
    return QueryInputPinInterface(this, this, iid, object);
}

HRESULT CVideoInput::CheckMediaType(const CMediaType* type)
{
    return CheckVideoInputType(type, false);
}

HRESULT CVideoInput::SetMediaType(const CMediaType* type)
{
    CAutoLock lock(m_pLock);
    // The base class copies the type into m_mt first. m_Format keeps a pointer into the format
    // block, so it must read m_mt and not the caller's type, which may be gone after this call.
    const HRESULT hr = CBasePin::SetMediaType(type);
    return FAILED(hr) ? hr : m_Format.Accept(m_mt, false);
}

HRESULT CVideoInput::GetMediaType(int position, CMediaType* type)
{
    return OfferNoMediaType(position, type);
}

HRESULT CVideoInput::Inactive()
{
    m_Allocators.Decommit();
    return S_OK;
}

HRESULT CVideoInput::BreakConnect()
{
    // If the allocators refuse, the converter and the format stay as they were.
    const HRESULT hr = m_Allocators.BreakConnect();
    if (FAILED(hr))
        return hr;
    // No frame flows while the pin disconnects; the stream lock is not taken under the filter lock, which the
    // stream takes under it (NewSegment).
    m_Converter.Clear();
    // The header pointer leads into the format block of m_mt, so it is dropped with the
    // connection.
    m_Format.Clear();
    return S_OK;
}

HRESULT CVideoInput::SizeBitmap()
{
    // Keeps Receive from converting into the bitmap while it is being sized.
    CAutoLock lock(&m_StreamLock);
    if (!IsConnected())
        return VFW_E_NOT_CONNECTED;
    return m_Converter.Size(m_Format, *m_mt.Subtype(), m_Allocators.Own(), m_Bitmap);
}

int CVideoInput::FrameNumber(REFERENCE_TIME start) const
{
    // The scale is 0 until SetFrameRate is called; every frame is then number 0 instead of a
    // division by zero.
    if (m_llScale <= 0)
        return 0;
    // With rate 25, scale 10000000 and a segment starting at 10000000, a sample at 400000 gives
    // 10400000 x 25 / 10000000 = 26. A negative start counts as 0 and gives 25. The division
    // rounds down.
    return static_cast<int>((std::max<REFERENCE_TIME>(start, 0) + m_rtSegmentStart) * m_llRate / m_llScale);
}

STDMETHODIMP CVideoInput::Receive(IMediaSample* sample)
{
    if (!sample)
        return E_POINTER;
    // A frame of the stream being flushed away (a seek) reaches neither the engine nor the renderer, so what the
    // engine composes next is of the new position.
    if (m_bFlushing)
        return S_FALSE;
    CAutoLock lock(&m_StreamLock);
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    sample->GetTime(&start, &stop);
    HRESULT hr = m_Converter.Convert(sample, m_Bitmap);
    // The test is for S_OK and not for success, so a positive answer such as S_FALSE also ends the
    // frame and goes back upstream.
    if (hr == S_OK && m_pfnInput)
        hr = m_pfnInput(&m_Bitmap);
    if (hr != S_OK)
        return hr;
    // The output callback runs inside Deliver once a renderer buffer is held, so no picture is
    // composed for a frame that has no buffer. Without a callback the answer is 0 and the output
    // bitmap is delivered as it stands. Deliver works on copies of the times, so the number comes
    // from the input's start.
    return m_pOutput->Deliver(start, stop,
                              [&] { return m_pfnOutput ? m_pfnOutput(&m_Bitmap, FrameNumber(start)) : 0; });
}

STDMETHODIMP CVideoInput::ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed)
{
    return ReceiveEach(this, samples, count, processed);
}

template<typename Call>
HRESULT CVideoInput::PassDownstream(Call call) const
{
    IPin* downstream = nullptr;
    if (!m_pOutput || FAILED(m_pOutput->ConnectedTo(&downstream)) || !downstream)
        return VFW_E_NOT_CONNECTED;
    const HRESULT hr = call(downstream);
    // ConnectedTo added a reference, which is given back whatever the call answered.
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
    // Set before the flush is passed on, so frames arriving from now on are dropped. The stream
    // lock is not taken: Receive may hold it while blocked in the renderer, and the flush
    // downstream is what frees it.
    m_bFlushing = true;
    return PassDownstream([](IPin* pin) { return pin->BeginFlush(); });
}

STDMETHODIMP CVideoInput::EndFlush()
{
    // The flag falls only after the renderer has ended its flush, so no new frame reaches it while
    // it still flushes.
    const HRESULT hr = PassDownstream([](IPin* pin) { return pin->EndFlush(); });
    m_bFlushing = false;
    return hr;
}

STDMETHODIMP CVideoInput::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    // Waits for the frame in progress, which is thus numbered with the segment start it arrived
    // under.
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
