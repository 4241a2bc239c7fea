/*
 * Takes samples from the upstream pin and holds a reference on the allocator in use, either one
 * made in GetAllocator or one handed over in NotifyAllocator. Receive answers with CheckStreaming,
 * which weighs connection, filter state, flushing and earlier errors in that order. The flushing
 * flag is atomic because the flush calls change it without taking the lock.
 */
#include <platform/dshow/CBaseInputPin.h>

#include <platform/dshow/CBaseFilter.h>
#include <platform/dshow/CMemAllocator.h>

CBaseInputPin::CBaseInputPin(const char* object_name, CBaseFilter* filter, CCritSec* lock, HRESULT* phr,
                             LPCWSTR pin_name)
    : CBasePin(object_name, filter, lock, phr, pin_name, PINDIR_INPUT)
{
}

CBaseInputPin::~CBaseInputPin()
{
    SafeRelease(m_pAllocator);
}

STDMETHODIMP CBaseInputPin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IMemInputPin)
        return GetInterface(static_cast<IMemInputPin*>(this), object);
    return CBasePin::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP CBaseInputPin::GetAllocator(IMemAllocator** allocator)
{
    if (!allocator)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    if (!m_pAllocator) {
        HRESULT hr = S_OK;
        auto* created = new CMemAllocator("input pin allocator", nullptr, &hr);
        // This first reference becomes the one m_pAllocator holds; on failure it is given back at
        // once.
        created->NonDelegatingAddRef();
        if (FAILED(hr)) {
            created->NonDelegatingRelease();
            return hr;
        }
        m_pAllocator = created;
    }
    *allocator = m_pAllocator;
    m_pAllocator->AddRef();
    return S_OK;
}

STDMETHODIMP CBaseInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL read_only)
{
    if (!allocator)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    // Upstream may pass back the very allocator that GetAllocator offered, so it is counted before
    // the old pointer is released.
    allocator->AddRef();
    SafeRelease(m_pAllocator);
    m_pAllocator = allocator;
    m_bReadOnly = read_only != FALSE;
    return S_OK;
}

STDMETHODIMP CBaseInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES*)
{
    return E_NOTIMPL;
}

HRESULT CBaseInputPin::CheckStreaming()
{
    if (!IsConnected())
        return VFW_E_NOT_CONNECTED;
    if (IsStopped())
        return VFW_E_WRONG_STATE;
    // Tested before the run-time error, so a pin that is flushing answers S_FALSE even if an error
    // was recorded earlier.
    if (m_bFlushing)
        return S_FALSE;
    if (m_bRunTimeError)
        return VFW_E_RUNTIME_ERROR;
    return S_OK;
}

STDMETHODIMP CBaseInputPin::Receive(IMediaSample* sample)
{
    if (!sample)
        return E_POINTER;
    return CheckStreaming();
}

STDMETHODIMP CBaseInputPin::ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed)
{
    if (!samples || !processed)
        return E_POINTER;
    *processed = 0;
    HRESULT hr = S_OK;
    while (count-- > 0) {
        hr = Receive(samples[*processed]);
        // S_FALSE ends the batch just as a failure does. If the third of five samples is refused,
        // *processed is 2 and that sample's result is returned; a count of zero or less gives
        // S_OK.
        if (hr != S_OK)
            break;
        ++*processed;
    }
    return hr;
}

STDMETHODIMP CBaseInputPin::ReceiveCanBlock()
{
    return S_OK;
}

STDMETHODIMP CBaseInputPin::BeginFlush()
{
    m_bFlushing = true;
    return S_OK;
}

STDMETHODIMP CBaseInputPin::EndFlush()
{
    m_bFlushing = false;
    // The end of a flush also forgets a run-time error, so samples can be accepted again without a
    // stop.
    m_bRunTimeError = false;
    return S_OK;
}

HRESULT CBaseInputPin::BreakConnect()
{
    if (m_pAllocator) {
        m_pAllocator->Decommit();
        SafeRelease(m_pAllocator);
    }
    return S_OK;
}

HRESULT CBaseInputPin::Inactive()
{
    m_bRunTimeError = false;
    m_bFlushing = false;
    // Only decommits: the allocator is kept for the next start, and BreakConnect is where the
    // reference is dropped.
    if (m_pAllocator)
        m_pAllocator->Decommit();
    return S_OK;
}
