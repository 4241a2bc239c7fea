/*
 * Wraps one media sample around memory that the caller owns. SetPointer records the memory and
 * derives size and count from it, Alloc builds the sample over it, and GetBuffer refuses while
 * there is none.
 */
#include <filters/stillspring/OwnVideoAllocator.h>

#include <new>

OwnVideoAllocator::OwnVideoAllocator() : CBaseAllocator("OwnVideoAllocator", nullptr, nullptr)
{
    m_lAlignment = 1;
}

OwnVideoAllocator::~OwnVideoAllocator()
{
    std::lock_guard guard(m_lock);
    if (m_lAllocated != 0)
        Free();
}

HRESULT OwnVideoAllocator::SetPointer(BYTE* memory, LONG size)
{
    if (size < 0 || (size > 0 && !memory))
        return E_INVALIDARG;
    std::lock_guard guard(m_lock);
    // Pointer, size and count change together: without memory all three are zero, and it is the
    // zero size and count that make Commit fail.
    m_pMemory = size > 0 ? memory : nullptr;
    m_lSize = m_pMemory ? size : 0;
    m_lCount = m_pMemory ? 1 : 0;
    for (CMediaSample* sample : m_lFree)
        sample->SetPointer(m_pMemory, m_lSize);
    return S_OK;
}

STDMETHODIMP OwnVideoAllocator::SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual)
{
    if (!request || !actual)
        return E_POINTER;
    return GetProperties(actual);
}

STDMETHODIMP OwnVideoAllocator::GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end, DWORD flags)
{
    {
        // The lock is let go before the base call, which may wait until the sample comes back.
        std::lock_guard guard(m_lock);
        if (!m_pMemory) {
            if (sample)
                *sample = nullptr;
            return VFW_E_BUFFER_NOTSET;
        }
    }
    return CBaseAllocator::GetBuffer(sample, start, end, flags);
}

HRESULT OwnVideoAllocator::Alloc()
{
    auto* sample = new (std::nothrow) CMediaSample("OwnVideoAllocator sample", this, nullptr, m_pMemory, m_lSize);
    if (!sample)
        return E_OUTOFMEMORY;
    m_lFree.push_back(sample);
    m_lAllocated = 1;
    return S_OK;
}

void OwnVideoAllocator::Free()
{
    // Deletes the sample object only; the memory under it stays with its owner.
    for (CMediaSample* sample : m_lFree)
        delete sample;
    m_lFree.clear();
    m_lAllocated = 0;
}
