// The video pin's own allocator: one sample over memory the pin chooses (the engine's bitmap or the encoder
// bitmap), so a frame reaches the downstream filter without a copy.
//
// Without memory it hands out nothing: Commit fails with VFW_E_SIZENOTSET and GetBuffer with
// VFW_E_BUFFER_NOTSET, so a stream never reads pixels that were released.
#pragma once

#include <platform/dshow/CBaseAllocator.h>

class OwnVideoAllocator : public CBaseAllocator {
public:
    OwnVideoAllocator();
    ~OwnVideoAllocator() override;

    // Points the sample at `memory` (size bytes, not owned); NULL or 0 takes the memory away. Call while the
    // sample is not out (the stream stopped); a committed allocator re-points its free sample at once.
    HRESULT SetPointer(BYTE* memory, LONG size);

    // The memory is the pin's choice: requests from downstream change nothing.
    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override;
    STDMETHODIMP GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end, DWORD flags) override;

protected:
    HRESULT Alloc() override;
    void Free() override;

private:
    BYTE* m_pMemory = nullptr;
};
