#include <outside/quorrel/CPinAllocator.h>

CPinAllocator::CPinAllocator(const char* name, IPin* owner) : CBaseAllocator(name, nullptr, nullptr), m_pOwner(owner) {}

CPinAllocator::~CPinAllocator() = default;

STDMETHODIMP_(ULONG) CPinAllocator::NonDelegatingAddRef()
{
    if (m_bUncounted)
        return 1;
    if (m_pOwner)
        return m_pOwner->AddRef();
    return CBaseAllocator::NonDelegatingAddRef();
}

STDMETHODIMP_(ULONG) CPinAllocator::NonDelegatingRelease()
{
    if (m_bUncounted)
        return 1;
    if (m_pOwner)
        return m_pOwner->Release();
    // The count only tells callers how many references remain; the owner deletes the object.
    const LONG count = --m_cRef;
    return static_cast<ULONG>(count < 0 ? 0 : count);
}
