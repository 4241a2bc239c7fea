/*
 * Backs a set of media samples with one heap block. SetProperties pads the buffer size, Alloc cuts
 * the block into equal strides and puts one sample per stride on the free list, and Free deletes
 * the samples and then the block.
 */
#include <platform/dshow/CMemAllocator.h>

#include <new>

CMemAllocator::CMemAllocator(const char* name, LPUNKNOWN outer, HRESULT* phr) : CBaseAllocator(name, outer, phr) {}

CMemAllocator::~CMemAllocator()
{
    // The cleanup belongs in this destructor because a base destructor can no longer reach this
    // class's Free.
    std::lock_guard guard(m_lock);
    if (m_lAllocated != 0)
        Free();
}

CUnknown* CMemAllocator::CreateInstance(LPUNKNOWN outer, HRESULT* phr)
{
    return new (std::nothrow) CMemAllocator("CMemAllocator", outer, phr);
}

STDMETHODIMP CMemAllocator::SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual)
{
    if (!request || !actual)
        return E_POINTER;
    ALLOCATOR_PROPERTIES adjusted = *request;
    const LONG align = adjusted.cbAlign <= 0 ? 1 : adjusted.cbAlign;
    // With buffer 1000, prefix 4 and alignment 16 the remainder is 12, so the buffer grows by 4 to
    // 1004 and the stride becomes 1008, or 63 times 16.
    const LONG remainder = (adjusted.cbBuffer + adjusted.cbPrefix) % align;
    if (remainder != 0)
        adjusted.cbBuffer += align - remainder;
    return CBaseAllocator::SetProperties(&adjusted, actual);
}

HRESULT CMemAllocator::Alloc()
{
    const size_t stride = static_cast<size_t>(m_lSize) + static_cast<size_t>(m_lPrefix);
    // The extra alignment bytes leave room for moving the first buffer up.
    const size_t total = stride * static_cast<size_t>(m_lCount) + static_cast<size_t>(m_lAlignment);
    m_pBuffer.reset(new (std::nothrow) BYTE[total]);
    if (!m_pBuffer)
        return E_OUTOFMEMORY;
    // Align the first buffer after its prefix; the rest follow at multiples of the aligned stride.
    const auto base = reinterpret_cast<uintptr_t>(m_pBuffer.get()) + static_cast<uintptr_t>(m_lPrefix);
    // The mask requires a power of two. With alignment 16, a base of 1007 becomes 1022 and is
    // masked down to 1008.
    const uintptr_t aligned =
        (base + static_cast<uintptr_t>(m_lAlignment) - 1) & ~(static_cast<uintptr_t>(m_lAlignment) - 1);
    BYTE* next = reinterpret_cast<BYTE*>(aligned);
    for (LONG i = 0; i < m_lCount; ++i, next += stride) {
        auto* sample = new (std::nothrow) CMediaSample("CMemAllocator sample", this, nullptr, next, m_lSize);
        if (!sample) {
            Free();
            return E_OUTOFMEMORY;
        }
        m_lFree.push_back(sample);
        ++m_lAllocated;
    }
    return S_OK;
}

void CMemAllocator::Free()
{
    // Reaches only samples on the free list, so all of them must be back before the block goes.
    for (CMediaSample* sample : m_lFree)
        delete sample;
    m_lFree.clear();
    m_lAllocated = 0;
    m_pBuffer.reset();
}
