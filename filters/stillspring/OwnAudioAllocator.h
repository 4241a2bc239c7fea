// The audio pin's own allocator: one pool of 13,107,200 bytes reserved at construction, handed to the music
// decoder as 8 samples of 1,638,400 bytes, and, for silence, zeroed and sent as one sample of up to the
// whole pool, so silence of any length costs no further allocation.
#pragma once

#include <platform/dshow/CBaseAllocator.h>

#include <memory>

class OwnAudioAllocator : public CBaseAllocator {
public:
    static constexpr LONG kPoolBytes = 13107200;
    static constexpr LONG kBufferCount = 8;
    static constexpr LONG kBufferBytes = kPoolBytes / kBufferCount;

    OwnAudioAllocator();
    ~OwnAudioAllocator() override;

    // The sizes are fixed: a request is answered with them.
    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override;
    STDMETHODIMP ReleaseBuffer(IMediaSample* sample) override;

    // A sample of `length` zero bytes (1 to kPoolBytes) over the start of the pool, for the silence fill.
    // Only while no other sample is out: the silence runs when no music flows. Blocks like GetBuffer.
    HRESULT GetSilence(LONG length, IMediaSample** sample);

protected:
    HRESULT Alloc() override;
    void Free() override;

private:
    BYTE* SliceOf(IMediaSample* sample) const;

    std::unique_ptr<BYTE[]> m_pPool;
    std::unique_ptr<CMediaSample* []> m_pSamples;
};
