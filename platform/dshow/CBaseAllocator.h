// A pool of samples: properties, commit and decommit, and the wait for a free sample.
//
// Each sample handed out holds a reference on the allocator until it comes back, so an allocator never goes
// while its samples are in use. Decommit wakes every waiter; the memory goes when the last sample is back.
#pragma once

#include <platform/dshow/CMediaSample.h>
#include <platform/dshow/CUnknown.h>

#include <condition_variable>
#include <mutex>
#include <vector>

class TOVARI_EXPORT CBaseAllocator : public CUnknown, public IMemAllocator {
public:
    CBaseAllocator(const char* name, LPUNKNOWN outer, HRESULT* phr);
    ~CBaseAllocator() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override;
    STDMETHODIMP GetProperties(ALLOCATOR_PROPERTIES* properties) override;
    STDMETHODIMP Commit() override;
    STDMETHODIMP Decommit() override;
    STDMETHODIMP GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end, DWORD flags) override;
    STDMETHODIMP ReleaseBuffer(IMediaSample* sample) override;

protected:
    // Makes m_lCount samples of the current properties into m_lFree; called by Commit with m_lock held.
    virtual HRESULT Alloc() = 0;
    // Deletes the samples and their memory; called with m_lock held once all samples are back.
    virtual void Free() = 0;

    std::mutex m_lock;
    std::condition_variable m_freeChanged;
    std::vector<CMediaSample*> m_lFree; // owned while free
    LONG m_lAllocated = 0;
    LONG m_lCount = 0;
    LONG m_lSize = 0;
    LONG m_lAlignment = 0;
    LONG m_lPrefix = 0;
    bool m_bChanged = false;
    bool m_bCommitted = false;
    bool m_bDecommitInProgress = false;
};
