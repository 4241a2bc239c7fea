/*
 * Lends out a single sample over memory that the caller supplies through SetPointer and keeps
 * ownership of. That memory must be set before Commit, and GetBuffer points the sample at it on
 * every hand-out. A sample already out therefore keeps its old memory until it is next fetched.
 */
#include <outside/quorrel/CVideoAllocator.h>

CVideoAllocator::CVideoAllocator(IPin* owner) : CPinAllocator("CVideoAllocator", owner), m_Sample(this) {}

CVideoAllocator::~CVideoAllocator() = default;

HRESULT CVideoAllocator::SetPointer(BYTE* memory, LONG size)
{
    if (size < 0)
        return E_INVALIDARG;
    // NULL with size 0 passes and clears the memory; Commit then refuses until new memory is set.
    if (!memory && size > 0)
        return E_POINTER;
    std::lock_guard guard(m_lock);
    m_pMemory = memory;
    m_lMemory = memory ? size : 0;
    if (m_pMemory) {
        m_lCount = 1;
        m_lSize = m_lMemory;
    }
    return S_OK;
}

STDMETHODIMP CVideoAllocator::SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual)
{
    if (!request || !actual)
        return E_POINTER;
    ALLOCATOR_PROPERTIES adjusted = *request;
    // One sample exists, so a request for 3 buffers becomes 1, and memory already set also
    // overrides the requested size.
    adjusted.cBuffers = 1;
    {
        std::lock_guard guard(m_lock);
        if (m_pMemory)
            adjusted.cbBuffer = m_lMemory;
    }
    return CBaseAllocator::SetProperties(&adjusted, actual);
}

STDMETHODIMP CVideoAllocator::Commit()
{
    {
        std::lock_guard guard(m_lock);
        if (!m_pMemory)
            return VFW_E_SIZENOTSET;
    }
    return CBaseAllocator::Commit();
}

STDMETHODIMP CVideoAllocator::GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end, DWORD flags)
{
    const HRESULT hr = CBaseAllocator::GetBuffer(sample, start, end, flags);
    if (FAILED(hr))
        return hr;
    // The sample is ours alone until it is handed out: point it at the memory set last.
    std::unique_lock guard(m_lock);
    // The memory can be cleared after Commit, so it is checked again here.
    if (!m_pMemory) {
        // Release hands the sample back to this allocator, so it runs without the lock held.
        guard.unlock();
        (*sample)->Release();
        *sample = nullptr;
        return VFW_E_BUFFER_NOTSET;
    }
    m_Sample.SetPointer(m_pMemory, m_lMemory);
    return S_OK;
}

HRESULT CVideoAllocator::Alloc()
{
    m_lFree.push_back(&m_Sample);
    m_lAllocated = 1;
    return S_OK;
}

void CVideoAllocator::Free()
{
    // The sample is part of the allocator: it only leaves the pool.
    m_lFree.clear();
    m_lAllocated = 0;
}
