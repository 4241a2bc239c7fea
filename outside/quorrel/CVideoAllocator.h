// An allocator of one sample over memory its owner chooses: a pin points it at a bitmap's pixels, so a frame
// travels between two filters without a copy (the decoder writes into the bridge's bitmap; the renderer or
// encoder reads the engine's bitmap).
//
// Without memory it hands out nothing: Commit fails with VFW_E_SIZENOTSET and GetBuffer with
// VFW_E_BUFFER_NOTSET, so a stream never writes to or reads from pixels that are gone.
#pragma once

#include <outside/quorrel/CPinAllocator.h>

class TOVARI_EXPORT CVideoAllocator : public CPinAllocator {
public:
    // An allocator with no memory, all properties zero, neither committed nor decommitting. `owner` is the
    // pin that makes it and deletes it (NULL for none); see CPinAllocator.
    explicit CVideoAllocator(IPin* owner);
    // Call only while the sample is back in the allocator (the stream stopped or decommitted).
    ~CVideoAllocator() override;

    // Points the sample at `memory`, `size` bytes, not owned and not copied; the memory must stay valid while
    // the allocator may hand the sample out. NULL with size 0 takes the memory away. A sample that is out keeps
    // its memory until it comes back; the next GetBuffer hands out the new one. E_POINTER for NULL memory
    // with a size, E_INVALIDARG for a negative size.
    HRESULT SetPointer(BYTE* memory, LONG size);

    // Records the peer's wishes (buffer size, alignment, prefix) for the owner to read back; the count is always
    // one. While memory is set, the buffer size granted is the memory's size.
    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override;
    STDMETHODIMP Commit() override;
    // The one sample, over the memory set last; it waits while the sample is out (unless AM_GBF_NOWAIT).
    STDMETHODIMP GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end, DWORD flags) override;

protected:
    HRESULT Alloc() override;
    void Free() override;

private:
    CGeneralSample m_Sample;
    BYTE* m_pMemory = nullptr;
    LONG m_lMemory = 0;
};
