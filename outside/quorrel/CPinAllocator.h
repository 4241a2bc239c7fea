// The base of the bitmap library's allocators: a pool that belongs to one pin.
//
// The pin that makes the allocator destroys it directly, never through Release. References taken on the
// allocator (by the peer pin, by samples that are out) are references on the owner pin, and so on its
// filter: nothing that holds the allocator can outlive the pin that will delete it. Without an owner the
// allocator counts its references but still never deletes itself.
#pragma once

#include <outside/quorrel/CGeneralSample.h>
#include <platform/dshow/CBaseAllocator.h>

class TOVARI_EXPORT CPinAllocator : public CBaseAllocator {
public:
    // `owner` is the pin that makes and deletes the allocator, not counted; NULL for none.
    CPinAllocator(const char* name, IPin* owner);
    ~CPinAllocator() override;

    STDMETHODIMP_(ULONG) NonDelegatingAddRef() override;
    // Never deletes: the owner does.
    STDMETHODIMP_(ULONG) NonDelegatingRelease() override;

    IPin* Owner() const { return m_pOwner; }

    // Set by a pin that hands the allocator out without adding a reference (a video bridge's GetAllocator):
    // while it is set, AddRef and Release count nothing and answer 1, so the peer's balancing Release does
    // not take a reference its pin never had. Set it before the allocator is handed out.
    BOOL m_bUncounted = FALSE;

private:
    IPin* const m_pOwner;
};
