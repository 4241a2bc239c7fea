/*
 * Hands out audio buffers cut from one pool that the constructor reserves and that stays until
 * destruction. Alloc and Free only fill and empty the free list, so committing again reuses the
 * same memory. GetSilence takes an ordinary free sample and widens it over the start of the pool;
 * ReleaseBuffer narrows it to its own slice on return.
 */
#include <outside/quorrel/CAudioAllocator.h>

#include <cstring>
#include <new>

CAudioAllocator::CAudioAllocator(IPin* owner)
    : CPinAllocator("CAudioAllocator", owner), m_pPool(new (std::nothrow) BYTE[kPoolBytes])
{
    for (std::unique_ptr<CGeneralSample>& sample : m_pSamples)
        sample = std::make_unique<CGeneralSample>(this);
    m_lCount = kBufferCount;
    m_lSize = kBufferBytes;
    m_lAlignment = 1;
    m_lPrefix = 0;
    if (m_pPool) {
        // Slice 3, for example, starts at byte 4,915,200; the eight slices fill the pool exactly.
        for (int i = 0; i < kBufferCount; ++i)
            m_pSamples[i]->SetPointer(m_pPool.get() + static_cast<size_t>(i) * kBufferBytes, kBufferBytes);
    }
}

CAudioAllocator::~CAudioAllocator() = default;

CGeneralSample* CAudioAllocator::Sample(int index) const
{
    return index >= 0 && index < kSampleCount ? m_pSamples[index].get() : nullptr;
}

BYTE* CAudioAllocator::SliceOf(const IMediaSample* sample) const
{
    for (int i = 0; i < kBufferCount; ++i) {
        if (m_pSamples[i].get() == sample)
            return m_pPool.get() + static_cast<size_t>(i) * kBufferBytes;
    }
    // Samples from index 8 up own no slice, so ReleaseBuffer leaves their pointer alone.
    return nullptr;
}

STDMETHODIMP CAudioAllocator::SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual)
{
    if (!request || !actual)
        return E_POINTER;
    std::lock_guard guard(m_lock);
    if (m_bCommitted)
        return VFW_E_ALREADY_COMMITTED;
    *actual = ALLOCATOR_PROPERTIES{m_lCount, m_lSize, m_lAlignment, m_lPrefix};
    return S_OK;
}

STDMETHODIMP CAudioAllocator::ReleaseBuffer(IMediaSample* sample)
{
    // A silence sample spans more than its own slice: it gets its slice back before it is free again.
    if (BYTE* slice = SliceOf(sample))
        static_cast<CGeneralSample*>(sample)->SetPointer(slice, kBufferBytes);
    return CBaseAllocator::ReleaseBuffer(sample);
}

HRESULT CAudioAllocator::GetSilence(LONG length, IMediaSample** sample)
{
    if (!sample)
        return E_POINTER;
    *sample = nullptr;
    if (length <= 0 || length > kPoolBytes)
        return E_INVALIDARG;
    IMediaSample* taken = nullptr;
    const HRESULT hr = GetBuffer(&taken, nullptr, nullptr, 0);
    if (FAILED(hr))
        return hr;
    // The zeros start at the pool's first byte whichever sample was taken: a length of 2,000,000
    // overwrites slice 0 and 361,600 bytes of slice 1.
    std::memset(m_pPool.get(), 0, static_cast<size_t>(length));
    static_cast<CGeneralSample*>(taken)->SetPointer(m_pPool.get(), length);
    *sample = taken;
    return S_OK;
}

HRESULT CAudioAllocator::Alloc()
{
    // A failed reservation in the constructor is reported here, before a sample without memory can
    // reach the free list.
    if (!m_pPool)
        return E_OUTOFMEMORY;
    for (int i = 0; i < kBufferCount; ++i)
        m_lFree.push_back(m_pSamples[i].get());
    m_lAllocated = kBufferCount;
    return S_OK;
}

void CAudioAllocator::Free()
{
    // The samples and the pool belong to the allocator for its whole life: they only leave the free list.
    m_lFree.clear();
    m_lAllocated = 0;
}
