/*
 * Takes in a stream and throws it away while doing what the graph expects of a renderer. Samples
 * are registered with the position object, if there is one, and dropped without waiting for a
 * clock. The end of stream is reported as EC_COMPLETE once the filter runs or the wait for that
 * times out. The allocator agreed on at connection is held, to be committed and decommitted as the
 * pin goes active and inactive.
 */
#include <filters/linkvale/CNullRenderInputPin.h>

#include <filters/linkvale/CNullRender.h>
#include <platform/com/Com.h>
#include <platform/dshow/EventCodes.h>
#include <platform/dshow/Uuids.h>
#include <platform/win32/Handles.h>

namespace {

// How long the end of a stream waits for a paused graph to run before it completes anyway.
constexpr DWORD kRunWaitMs = 30000;

} // namespace

CNullRenderInputPin::CNullRenderInputPin(CNullRender* filter, CCritSec* lock, HRESULT* phr)
    : CBasePin("CNullRenderInputPin", filter, lock, phr, u"NullIn", PINDIR_INPUT), m_pFilter(filter)
{
}

STDMETHODIMP CNullRenderInputPin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    return QueryInputPinInterface(this, this, iid, object);
}

HRESULT CNullRenderInputPin::CheckMediaType(const CMediaType* type)
{
    if (!type)
        return E_POINTER;
    // Only the major type counts: after SetMajorType(MEDIATYPE_Audio) any audio subtype and format
    // passes, while video gets E_INVALIDARG.
    return *type->Type() == m_majorType ? S_OK : E_INVALIDARG;
}

HRESULT CNullRenderInputPin::GetMediaType(int position, CMediaType* type)
{
    return OfferNoMediaType(position, type);
}

HRESULT CNullRenderInputPin::Active()
{
    if (m_Allocator)
        m_Allocator->Commit();
    return S_OK;
}

HRESULT CNullRenderInputPin::Inactive()
{
    // Decommitting also frees an upstream thread that is blocked waiting for a buffer.
    return m_Allocator ? m_Allocator->Decommit() : VFW_E_NO_ALLOCATOR;
}

HRESULT CNullRenderInputPin::BreakConnect()
{
    return m_Allocator.BreakConnect();
}

STDMETHODIMP CNullRenderInputPin::EndOfStream()
{
    if (m_pFilter->m_pPosition)
        m_pFilter->m_pPosition->EOS();
    // A paused graph completes once it runs: the graph counts completion from running renderers.
    WaitForSingleObject(m_pFilter->m_hRunEvent, kRunWaitMs);
    // While the filter runs, its event stays signalled and the wait returns at once; in a paused
    // one this line is reached on Run or after 30000 ms.
    m_pFilter->NotifyEvent(EC_COMPLETE, S_OK, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(m_pFilter)));
    return S_OK;
}

STDMETHODIMP CNullRenderInputPin::EndFlush()
{
    if (m_pFilter->m_pPosition)
        m_pFilter->m_pPosition->ResetMediaTime();
    return S_OK;
}

STDMETHODIMP CNullRenderInputPin::GetAllocator(IMemAllocator** allocator)
{
    return m_Allocator.Share(allocator);
}

// The read-only flag is ignored, since the data of a sample is not touched here.
STDMETHODIMP CNullRenderInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL)
{
    if (!allocator)
        return E_POINTER;
    m_Allocator.Hold(allocator);
    return S_OK;
}

STDMETHODIMP CNullRenderInputPin::Receive(IMediaSample* sample)
{
    if (!sample)
        return E_POINTER;
    if (m_pFilter->m_pPosition)
        m_pFilter->m_pPosition->RegisterMediaTime(sample);
    return S_OK;
}

STDMETHODIMP CNullRenderInputPin::ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed)
{
    if (!samples || !processed)
        return E_POINTER;
    // Receive registers the time of each sample. Its results are not looked at, and a count of 0
    // reports 0 processed.
    for (LONG i = 0; i < count; ++i)
        Receive(samples[i]);
    *processed = count;
    return S_OK;
}
