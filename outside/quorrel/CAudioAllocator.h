// The audio allocator: one pool of 13,107,200 bytes reserved when it is made, handed out as 8 samples of
// 1,638,400 bytes, and for silence as one sample of up to the whole pool, zeroed, so that silence of any
// length goes out without further allocation.
//
// The allocator holds 50 sample objects; the first 8 own consecutive slices of the pool, the others have no
// memory. The sizes are fixed: SetProperties answers every request with them.
#pragma once

#include <outside/quorrel/CPinAllocator.h>

#include <array>
#include <memory>

class TOVARI_EXPORT CAudioAllocator : public CPinAllocator {
public:
    static constexpr LONG kPoolBytes = 13107200;
    static constexpr LONG kBufferCount = 8;
    static constexpr LONG kBufferBytes = kPoolBytes / kBufferCount;
    static constexpr int kSampleCount = 50;

    // Reserves the pool and makes the samples. `owner` is the pin that makes it and deletes it (NULL for
    // none); see CPinAllocator. When the pool cannot be reserved, Commit fails with E_OUTOFMEMORY.
    explicit CAudioAllocator(IPin* owner);
    // Deletes the samples and the pool; call only while every sample is back.
    ~CAudioAllocator() override;

    // Grants the fixed sizes whatever is asked: 8 buffers of 1,638,400 bytes, alignment 1, no prefix.
    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override;
    STDMETHODIMP ReleaseBuffer(IMediaSample* sample) override;

    // A sample of `length` zero bytes (1 to kPoolBytes) over the start of the pool, no times, for a stream of
    // silence. The pool is shared with the music samples, so take silence only while no music flows. Waits
    // for a free sample like GetBuffer; VFW_E_NOT_COMMITTED when decommitted, E_INVALIDARG for a bad length.
    HRESULT GetSilence(LONG length, IMediaSample** sample);

    // Sample object `index` (0 to kSampleCount - 1), NULL outside; owned by the allocator.
    CGeneralSample* Sample(int index) const;

protected:
    HRESULT Alloc() override;
    void Free() override;

private:
    BYTE* SliceOf(const IMediaSample* sample) const;

    std::unique_ptr<BYTE[]> m_pPool;
    std::array<std::unique_ptr<CGeneralSample>, kSampleCount> m_pSamples;
};
