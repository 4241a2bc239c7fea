/*
 * Connects to a downstream input pin, agrees on an allocator with it, and sends samples and stream
 * events to it. CheckConnect must come first, since it fetches the IMemInputPin that
 * CompleteConnect hands to DecideAllocator. Active commits the chosen allocator, GetDeliveryBuffer
 * draws samples from it, and Deliver calls the input pin's Receive on the caller's own thread.
 * BreakConnect gives up both the allocator and the input pin.
 */
#include <platform/dshow/CBaseOutputPin.h>

#include <platform/dshow/CMemAllocator.h>

CBaseOutputPin::CBaseOutputPin(const char* object_name, CBaseFilter* filter, CCritSec* lock, HRESULT* phr,
                               LPCWSTR pin_name)
    : CBasePin(object_name, filter, lock, phr, pin_name, PINDIR_OUTPUT)
{
}

CBaseOutputPin::~CBaseOutputPin()
{
    SafeRelease(m_pAllocator);
    SafeRelease(m_pInputPin);
}

HRESULT CBaseOutputPin::CheckConnect(IPin* pin)
{
    HRESULT hr = CBasePin::CheckConnect(pin);
    if (FAILED(hr))
        return hr;
    // An interface left from an earlier attempt is released first, or its reference would be lost
    // when the query overwrites the pointer.
    SafeRelease(m_pInputPin);
    hr = pin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&m_pInputPin));
    return FAILED(hr) ? E_NOINTERFACE : S_OK;
}

HRESULT CBaseOutputPin::CompleteConnect(IPin*)
{
    return DecideAllocator(m_pInputPin, &m_pAllocator);
}

HRESULT CBaseOutputPin::BreakConnect()
{
    if (m_pAllocator) {
        m_pAllocator->Decommit();
        SafeRelease(m_pAllocator);
    }
    SafeRelease(m_pInputPin);
    return S_OK;
}

HRESULT CBaseOutputPin::InitAllocator(IMemAllocator** allocator)
{
    HRESULT hr = S_OK;
    auto* created = new CMemAllocator("output pin allocator", nullptr, &hr);
    created->NonDelegatingAddRef();
    if (FAILED(hr)) {
        created->NonDelegatingRelease();
        return hr;
    }
    *allocator = created;
    return S_OK;
}

HRESULT CBaseOutputPin::DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator)
{
    SafeRelease(*allocator);
    ALLOCATOR_PROPERTIES request{};
    // The result is ignored because a pin may have no wishes: CBaseInputPin answers E_NOTIMPL, the
    // request stays all zero, and the alignment then becomes 1.
    pin->GetAllocatorRequirements(&request);
    if (request.cbAlign == 0)
        request.cbAlign = 1;

    // The input pin's own allocator is tried first. A failure to get it, size it or have it
    // accepted leads on to one made by InitAllocator.
    HRESULT hr = pin->GetAllocator(allocator);
    if (SUCCEEDED(hr)) {
        hr = DecideBufferSize(*allocator, &request);
        if (SUCCEEDED(hr)) {
            hr = pin->NotifyAllocator(*allocator, FALSE);
            if (SUCCEEDED(hr))
                return S_OK;
        }
    }
    // Drops the allocator that did not work out before InitAllocator writes a new pointer into the
    // same place.
    SafeRelease(*allocator);

    hr = InitAllocator(allocator);
    if (FAILED(hr))
        return hr;
    hr = DecideBufferSize(*allocator, &request);
    if (SUCCEEDED(hr))
        hr = pin->NotifyAllocator(*allocator, FALSE);
    // No allocator is kept unless the input pin has accepted it.
    if (FAILED(hr))
        SafeRelease(*allocator);
    return hr;
}

HRESULT CBaseOutputPin::Active()
{
    if (!m_pAllocator)
        return VFW_E_NO_ALLOCATOR;
    // Without this commit, an allocator built on CBaseAllocator refuses GetBuffer with
    // VFW_E_NOT_COMMITTED.
    return m_pAllocator->Commit();
}

HRESULT CBaseOutputPin::Inactive()
{
    m_bRunTimeError = false;
    if (!m_pAllocator)
        return VFW_E_NO_ALLOCATOR;
    // Also frees a streaming thread blocked in GetDeliveryBuffer: with CBaseAllocator, its wait
    // ends with VFW_E_NOT_COMMITTED.
    return m_pAllocator->Decommit();
}

HRESULT CBaseOutputPin::GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end,
                                          DWORD flags)
{
    if (!m_pAllocator)
        return VFW_E_NO_ALLOCATOR;
    return m_pAllocator->GetBuffer(sample, start, end, flags);
}

HRESULT CBaseOutputPin::Deliver(IMediaSample* sample)
{
    if (!m_pInputPin)
        return VFW_E_NOT_CONNECTED;
    return m_pInputPin->Receive(sample);
}

HRESULT CBaseOutputPin::DeliverEndOfStream()
{
    IPin* connected = m_Connected;
    // Stream events go through the connected IPin, while samples go through IMemInputPin, as each
    // interface carries only its own calls.
    return connected ? connected->EndOfStream() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverBeginFlush()
{
    IPin* connected = m_Connected;
    return connected ? connected->BeginFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverEndFlush()
{
    IPin* connected = m_Connected;
    return connected ? connected->EndFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    IPin* connected = m_Connected;
    return connected ? connected->NewSegment(start, stop, rate) : VFW_E_NOT_CONNECTED;
}

STDMETHODIMP CBaseOutputPin::EndOfStream()
{
    // End of stream and flushes travel downstream, so an output pin sends them through the Deliver
    // methods and refuses to receive them.
    return E_UNEXPECTED;
}

STDMETHODIMP CBaseOutputPin::BeginFlush()
{
    return E_UNEXPECTED;
}

STDMETHODIMP CBaseOutputPin::EndFlush()
{
    return E_UNEXPECTED;
}
