// The output pin of the music source: PCM in the loaded stream's format, pushed by a thread of its own from the
// first Pause to the next Stop.
//
// Each run streams from the start: samples of about 100 ms (less when the downstream allocator's buffers are
// smaller), stamped with their times from the frame count so they never drift, then end of stream. A file that
// fails while streaming is logged with its name and ends the stream with EC_ERRORABORT. A downstream Receive may
// block (the audio bridge's start gate); Stop reaches the downstream filter first, which releases it.
#pragma once

#include <platform/dshow/DShow.h>
#include <platform/dshow/StreamWorker.h>

#include <atomic>
#include <memory>

class AudioMixer;

class CTunewickPin : public CBaseOutputPin {
public:
    CTunewickPin(CBaseFilter* filter, CCritSec* lock, HRESULT* phr, std::shared_ptr<AudioMixer> mixer);
    ~CTunewickPin() override;

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT Active() override;
    HRESULT Inactive() override;

private:
    void stream();
    // Fills and delivers one sample; S_FALSE at the end of the stream.
    HRESULT deliverNext(bool first);

    std::shared_ptr<AudioMixer> m_mixer;
    CMediaType m_type;
    int m_framesPerSample = 0;
    StreamWorker m_worker; // last: stopped before the mixer it reads goes
};
