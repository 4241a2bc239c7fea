// A source filter for the encoder tests, shaped like the frame source where the encoder depends on it: a video
// pin (RGB32) and an audio pin (PCM) that refuse a downstream pin without the family marker, hand the
// downstream pin their own allocator, and describe the video by a stale 0 x 0 connection type. The test thread
// (or threads of its own) push samples and ends of stream.
#pragma once

#include <platform/dshow/DShow.h>

#include <vector>

class PushSource;

class PushPin : public CBaseOutputPin {
public:
    PushPin(PushSource* filter, CCritSec* lock, HRESULT* phr, LPCWSTR name, const CMediaType& type, LONG buffer_bytes);

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CompleteConnect(IPin* receive_pin) override;
    HRESULT DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

    // Copies `num_bytes` into a sample of the pin's allocator and delivers it; the receiver's answer.
    HRESULT push(const void* data, size_t num_bytes);
    HRESULT end() { return DeliverEndOfStream(); }

private:
    CMediaType m_type;
    LONG m_bufferBytes;
};

class PushSource : public CBaseFilter {
public:
    // `video_bytes` is the size of each video buffer; audio buffers hold `audio_bytes`.
    PushSource(const WAVEFORMATEX& wave, LONG video_bytes, LONG audio_bytes);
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
