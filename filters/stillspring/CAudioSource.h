// The frame source's audio output pin "Audio Out". It produces nothing of its own: the album's music arrives
// through the audio bridge and IAudioComplex and is passed on; without music, and only in encoder mode, the
// pin's one-shot worker sends silence up to the length of the video, then the end of stream.
//
// Threads: connection and state changes on the graph's thread under the filter lock; the music's samples on
// the audio graph's streaming thread; the silence on the pin's own thread or the one that ends the music.
#pragma once

#include <outside/quorrel/CAudioAllocator.h>
#include <platform/com/ComPtr.h>
#include <platform/dshow/CAMThread.h>
#include <platform/dshow/CBasePin.h>

#include <atomic>
#include <memory>

class CStreamFormat;

class CAudioSource : public CBasePin, public CAMThread {
public:
    // The largest silence sample: the whole pool.
    static constexpr LONG kMaxSilenceBytes = CAudioAllocator::kPoolBytes;

    CAudioSource(CStreamFormat* filter, CCritSec* lock, HRESULT* phr);
    ~CAudioSource() override;

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CompleteConnect(IPin* receive_pin) override;
    HRESULT BreakConnect() override;
    HRESULT Active() override;
    HRESULT Inactive() override;
    STDMETHODIMP BeginFlush() override { return E_UNEXPECTED; }
    STDMETHODIMP EndFlush() override { return E_UNEXPECTED; }

    // Bytes of audio that match the video's length in the current format, a multiple of 4.
    DWORD ExpectedBytes() const;
    // Silence from what was delivered up to ExpectedBytes, then the end of stream (encoder mode only).
    HRESULT FillSilence();
    // Delivers a sample downstream and counts its bytes; failures are logged.
    HRESULT Deliver(IMediaSample* sample);

private:
    friend class CStreamFormat;

    DWORD ThreadProc() override;

    CStreamFormat* m_pFilter;
    WAVEFORMATEX m_WaveFormat{};
    std::atomic<int> m_bRelat{0};
    IMemInputPin* m_pInputPin = nullptr; // one reference while connected
    // The own allocator: references on it are this pin's; deleted with the pin.
    std::unique_ptr<CAudioAllocator> m_pAudioAllocator;
    std::atomic<int> m_bCopySamples{0};
    std::atomic<DWORD> m_cbDelivered{0};
    std::atomic<int> m_bAudioEnd{0};
};
