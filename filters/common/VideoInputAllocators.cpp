/*
 * Settles which allocator a video input pin works with. GetAllocator offers one, NotifyAllocator
 * records the upstream's choice, and Decommit and BreakConnect act on the one in use, which
 * m_bOwnInUse selects.
 */
#include <filters/common/VideoInputAllocators.h>

#include <new>

HRESULT VideoInputAllocators::GetAllocator(bool rgb, IMemAllocator** allocator)
{
    if (!allocator)
        return E_POINTER;
    *allocator = nullptr;
    if (!rgb)
        return m_Held.Share(allocator);
    if (!m_pVideoAllocator) {
        m_pVideoAllocator.reset(new (std::nothrow) CVideoAllocator(m_pOwner));
        if (!m_pVideoAllocator)
            return E_OUTOFMEMORY;
        m_pVideoAllocator->m_bUncounted = TRUE;
    }
    *allocator = m_pVideoAllocator.get();
    return S_OK;
}

HRESULT VideoInputAllocators::NotifyAllocator(IMemAllocator* allocator)
{
    if (!allocator)
        return E_POINTER;
    if (allocator == InUse())
        return S_OK;
    // The upstream chose its own: the pin's allocator goes.
    if (m_pVideoAllocator && allocator != m_pVideoAllocator.get())
        m_pVideoAllocator.reset();
    // If the own allocator was just deleted, its pointer is null and cannot equal the non-null
    // choice, so this becomes false.
    m_bOwnInUse = allocator == m_pVideoAllocator.get();
    // The own allocator is uncounted: no reference is taken on it.
    if (m_bOwnInUse)
        m_Held.Release();
    else
        m_Held.Hold(allocator);
    return S_OK;
}

HRESULT VideoInputAllocators::Decommit()
{
    IMemAllocator* const allocator = InUse();
    return allocator ? allocator->Decommit() : S_OK;
}

HRESULT VideoInputAllocators::BreakConnect()
{
    const HRESULT hr = Decommit();
    if (FAILED(hr))
        return hr;
    // Does nothing when the own allocator was in use; that one is kept for the next RGB connection
    // and only loses its in-use mark.
    m_Held.Release();
    m_bOwnInUse = false;
    return S_OK;
}
