#include <filters/common/VideoInputAllocators.h>

#include <platform/com/Com.h>
#include <platform/dshow/Uuids.h>

#include <new>

VideoInputAllocators::~VideoInputAllocators()
{
    ReleaseInUse();
}

void VideoInputAllocators::ReleaseInUse()
{
    // The own allocator is uncounted: there is no reference to give back.
    if (m_pAllocator != m_pVideoAllocator.get())
        SafeRelease(m_pAllocator);
    m_pAllocator = nullptr;
}

HRESULT VideoInputAllocators::GetAllocator(bool rgb, IMemAllocator** allocator)
{
    if (!allocator)
        return E_POINTER;
    *allocator = nullptr;
    if (rgb) {
        if (!m_pVideoAllocator) {
            m_pVideoAllocator.reset(new (std::nothrow) CVideoAllocator(m_pOwner));
            if (!m_pVideoAllocator)
                return E_OUTOFMEMORY;
            m_pVideoAllocator->m_bUncounted = TRUE;
        }
        *allocator = m_pVideoAllocator.get();
        return S_OK;
    }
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

HRESULT VideoInputAllocators::NotifyAllocator(IMemAllocator* allocator)
{
    if (!allocator)
        return E_POINTER;
    if (allocator == m_pAllocator)
        return S_OK;
    if (m_pVideoAllocator && allocator != m_pVideoAllocator.get()) {
        // The upstream chose its own: the pin's allocator goes, and is no longer the one in use either, so
        // nothing is released through a deleted object.
        if (m_pAllocator == m_pVideoAllocator.get())
            m_pAllocator = nullptr;
        m_pVideoAllocator.reset();
    }
    ReleaseInUse();
    m_pAllocator = allocator;
    if (allocator != m_pVideoAllocator.get())
        allocator->AddRef();
    return S_OK;
}

HRESULT VideoInputAllocators::Decommit()
{
    return m_pAllocator ? m_pAllocator->Decommit() : S_OK;
}

HRESULT VideoInputAllocators::BreakConnect()
{
    const HRESULT hr = Decommit();
    if (FAILED(hr))
        return hr;
    ReleaseInUse();
    return S_OK;
}
