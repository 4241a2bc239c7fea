/*
 * Lends samples from a free list and takes them back, with one mutex over the list and the state
 * flags. SetProperties records the sizes, Commit has the derived class build the pool, GetBuffer
 * pops a sample and ReleaseBuffer pushes it back. Comparing the length of the free list with
 * m_lAllocated shows whether a sample is still out, which decides when the pool may be rebuilt or
 * freed.
 */
#include <platform/dshow/CBaseAllocator.h>

CBaseAllocator::CBaseAllocator(const char* name, LPUNKNOWN outer, HRESULT*) : CUnknown(name, outer) {}

CBaseAllocator::~CBaseAllocator() = default;

STDMETHODIMP CBaseAllocator::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IMemAllocator)
        return GetInterface(static_cast<IMemAllocator*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP CBaseAllocator::SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual)
{
    if (!request || !actual)
        return E_POINTER;
    std::lock_guard guard(m_lock);
    if (m_bCommitted)
        return VFW_E_ALREADY_COMMITTED;
    if (static_cast<LONG>(m_lFree.size()) != m_lAllocated)
        return VFW_E_BUFFERS_OUTSTANDING;
    // Zero counts as an alignment of 1. The mask test below lets only powers of two through: 16 &
    // 15 is 0 and passes, while 24 & 23 is 16 and gives VFW_E_BADALIGN.
    const LONG align = request->cbAlign == 0 ? 1 : request->cbAlign;
    if (align < 0 || (align & (align - 1)) != 0 || request->cBuffers < 0 || request->cbBuffer < 0 ||
        request->cbPrefix < 0)
        return align < 0 || (align & (align - 1)) != 0 ? VFW_E_BADALIGN : E_INVALIDARG;
    m_lCount = request->cBuffers;
    m_lSize = request->cbBuffer;
    m_lAlignment = align;
    m_lPrefix = request->cbPrefix;
    // The existing pool is left alone here; the flag makes the next Commit free and rebuild it
    // with the new sizes.
    m_bChanged = true;
    *actual = ALLOCATOR_PROPERTIES{m_lCount, m_lSize, m_lAlignment, m_lPrefix};
    return S_OK;
}

STDMETHODIMP CBaseAllocator::GetProperties(ALLOCATOR_PROPERTIES* properties)
{
    if (!properties)
        return E_POINTER;
    std::lock_guard guard(m_lock);
    *properties = ALLOCATOR_PROPERTIES{m_lCount, m_lSize, m_lAlignment, m_lPrefix};
    return S_OK;
}

STDMETHODIMP CBaseAllocator::Commit()
{
    std::lock_guard guard(m_lock);
    if (m_bCommitted)
        return S_OK;
    if (m_lCount <= 0 || m_lSize <= 0)
        return VFW_E_SIZENOTSET;
    // A decommit still waiting for samples is simply cancelled: the pool is still there.
    m_bDecommitInProgress = false;
    if (m_lAllocated == 0 || m_bChanged) {
        if (static_cast<LONG>(m_lFree.size()) != m_lAllocated)
            return VFW_E_BUFFERS_OUTSTANDING;
        if (m_lAllocated != 0)
            Free();
        const HRESULT hr = Alloc();
        if (FAILED(hr))
            return hr;
        m_bChanged = false;
    }
    m_bCommitted = true;
    return S_OK;
}

STDMETHODIMP CBaseAllocator::Decommit()
{
    std::lock_guard guard(m_lock);
    if (!m_bCommitted)
        return S_OK;
    m_bCommitted = false;
    if (static_cast<LONG>(m_lFree.size()) == m_lAllocated)
        Free();
    else
        m_bDecommitInProgress = true;
    m_freeChanged.notify_all();
    return S_OK;
}

STDMETHODIMP CBaseAllocator::GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end, DWORD flags)
{
    if (!sample)
        return E_POINTER;
    *sample = nullptr;
    CMediaSample* taken = nullptr;
    {
        std::unique_lock guard(m_lock);
        for (;;) {
            if (!m_bCommitted)
                return VFW_E_NOT_COMMITTED;
            if (!m_lFree.empty())
                break;
            if (flags & AM_GBF_NOWAIT)
                return VFW_E_TIMEOUT;
            // The wait gives up the mutex while asleep, so ReleaseBuffer can get in. The loop then
            // tests everything again, since the wake-up may come from Decommit or another waiter
            // may have taken the sample.
            m_freeChanged.wait(guard);
        }
        taken = m_lFree.back();
        m_lFree.pop_back();
    }
    // The sample keeps the allocator alive until it comes back.
    AddRef();
    taken->AddRef();
    taken->SetTime(start, end);
    *sample = taken;
    return S_OK;
}

STDMETHODIMP CBaseAllocator::ReleaseBuffer(IMediaSample* sample)
{
    if (!sample)
        return E_POINTER;
    {
        std::lock_guard guard(m_lock);
        m_lFree.push_back(static_cast<CMediaSample*>(sample));
        // With three samples and one in the list at Decommit, the first return makes two and the
        // second makes three, which frees the pool.
        if (m_bDecommitInProgress && static_cast<LONG>(m_lFree.size()) == m_lAllocated) {
            Free();
            m_bDecommitInProgress = false;
        }
        m_freeChanged.notify_all();
    }
    // Gives back the reference GetBuffer took. It may be the last one, so it comes after the
    // guard's scope; inside it, the mutex could be destroyed while still locked.
    Release();
    return S_OK;
}
