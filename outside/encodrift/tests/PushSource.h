// A source filter for the encoder tests, shaped like the frame source where the encoder depends on it: a video
// pin (RGB32) and an audio pin (PCM) that refuse a downstream pin without the family marker, hand the
// downstream pin their own allocators (the bitmap library's video allocator over the pin's picture, and its
// audio pool), and describe the video by a stale 0 x 0 connection type. The test thread (or threads of its
// own) push samples and ends of stream.
#pragma once

#include <outside/quorrel/CAudioAllocator.h>
#include <outside/quorrel/CVideoAllocator.h>
#include <platform/dshow/DShow.h>

#include <memory>
#include <vector>

class PushSource;

class PushPin : public CBaseOutputPin {
public:
    // A video pin when `picture_bytes` is nonzero (its allocator's one sample is a picture of that size),
    // else an audio pin.
    PushPin(PushSource* filter, CCritSec* lock, HRESULT* phr, LPCWSTR name, const CMediaType& type, LONG picture_bytes);
    ~PushPin() override;

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CompleteConnect(IPin* receive_pin) override;
    HRESULT InitAllocator(IMemAllocator** allocator) override;
    HRESULT DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

    // Video: draws `data` into the pin's picture and delivers the allocator's sample over it, as the frame
    // source delivers its bitmap. Audio: copies `data` into a pool sample, as music passes through.
    // The receiver's answer.
    HRESULT push(const void* data, size_t num_bytes);
    // Audio: `num_bytes` of silence in one sample from the pool, as the frame source fills a disc stream.
    HRESULT pushSilence(LONG num_bytes);
    HRESULT end() { return DeliverEndOfStream(); }

private:
    HRESULT deliver(IMediaSample* sample);

    CMediaType m_type;
    std::vector<BYTE> m_picture;
    // Owned by the pin and deleted directly, never through Release.
    std::unique_ptr<CVideoAllocator> m_pVideoAllocator;
    std::unique_ptr<CAudioAllocator> m_pAudioAllocator;
};

class PushSource : public CBaseFilter {
public:
    // `picture_bytes` is the size of the video pin's picture.
    PushSource(const WAVEFORMATEX& wave, LONG picture_bytes);
    ~PushSource() override;

    int GetPinCount() override { return 2; }
    CBasePin* GetPin(int n) override;
    PushPin* video() { return m_video; }
    PushPin* audio() { return m_audio; }

private:
    CCritSec m_lock;
    PushPin* m_video;
    PushPin* m_audio;
};
