/*
 * Common behaviour of the input pins: answering interface queries, proposing no media type,
 * passing on a batch of samples and keeping an allocator for the length of a connection.
 * HeldAllocator owns one reference to what it holds; Hold replaces it, Share adds another for the
 * caller, and BreakConnect gives it up after a successful decommit.
 */
#include <filters/common/InputPins.h>

#include <outside/quorrel/FamilyFilter.h>
#include <platform/com/Com.h>
#include <platform/dshow/Uuids.h>

HRESULT QueryInputPinInterface(CBasePin* pin, IMemInputPin* input, REFIID iid, void** object)
{
    // Answered ahead of the null check, so the marker can be asked for with a null object; nothing
    // is stored and no reference is added.
    if (iid == IID_IFamilyFilter)
        return S_OK;
    if (!object)
        return E_POINTER;
    if (iid == IID_IMemInputPin)
        return GetInterface(input, object);
    return pin->CBasePin::NonDelegatingQueryInterface(iid, object);
}

HRESULT OfferNoMediaType(int position, CMediaType* type)
{
    if (!type)
        return E_POINTER;
    return position < 0 ? E_INVALIDARG : VFW_S_NO_MORE_ITEMS;
}

HRESULT ReceiveEach(IMemInputPin* pin, IMediaSample** samples, LONG count, LONG* processed)
{
    if (!samples)
        return E_POINTER;
    HRESULT hr = S_OK;
    LONG done = 0;
    // With three samples whose second answers S_FALSE, done stays 1, the third is not delivered
    // and S_FALSE is returned.
    while (done < count && (hr = pin->Receive(samples[done])) == S_OK)
        ++done;
    if (processed)
        *processed = done;
    return hr;
}

void HeldAllocator::Hold(IMemAllocator* allocator)
{
    // The new reference comes first: if the same allocator is already held, releasing it first
    // could destroy it.
    allocator->AddRef();
    Release();
    m_pAllocator = allocator;
}

HRESULT HeldAllocator::Share(IMemAllocator** allocator)
{
    if (!allocator)
        return E_POINTER;
    if (!m_pAllocator) {
        const HRESULT hr = CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                                            reinterpret_cast<void**>(&m_pAllocator));
        if (FAILED(hr))
            return hr;
    }
    *allocator = m_pAllocator;
    m_pAllocator->AddRef();
    return S_OK;
}

HRESULT HeldAllocator::BreakConnect()
{
    if (!m_pAllocator)
        return S_OK;
    const HRESULT hr = m_pAllocator->Decommit();
    if (FAILED(hr))
        return hr;
    Release();
    return S_OK;
}

void HeldAllocator::Release()
{
    SafeRelease(m_pAllocator);
}
