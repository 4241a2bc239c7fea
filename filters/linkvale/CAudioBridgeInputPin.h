// The audio bridge's input pin "In": takes the decoded music in the PCM format the engine set and, through
// the frame source's audio sink (IAudioComplex), lets the decoder use the frame source's audio allocator.
//
// The decoder's streaming thread is held at a start gate, closed at creation, until the frame source starts
// (Start) or the audio graph stops (Inactive); the gate never closes again, so a bridge serves one run.
// Samples, flushes, the segment and the first end of stream then go to the sink unchanged.
//
// Threads: connection calls on the graph's thread under the filter lock; the setters before the audio
// graph connects; Receive, the flushes, NewSegment and EndOfStream on the decoder's streaming thread, which
// may block on the gate; Start on the frame source's graph thread. The sink is called without a lock.
#pragma once

#include <filters/common/InputPins.h>
#include <outside/quorrel/FamilyInterfaces.h>
#include <platform/com/ComPtr.h>
#include <platform/dshow/CBasePin.h>
#include <platform/dshow/CRendererPosPassThru.h>

#include <atomic>

class CAudioBridge;

class CAudioBridgeInputPin : public CBasePin, public IMemInputPin {
public:
    CAudioBridgeInputPin(CAudioBridge* filter, CCritSec* lock, HRESULT* phr);
    ~CAudioBridgeInputPin() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT BreakConnect() override;
    HRESULT Active() override;
    HRESULT Inactive() override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    // IMemInputPin
    STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) override { return E_NOTIMPL; }
    // Blocks on the start gate; then the sink's answer.
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) override;
    STDMETHODIMP ReceiveCanBlock() override { return S_OK; }

    // The IAudioBridge setters the filter hands on.
    void SetSink(IAudioComplex* sink);
    void SetRequiredFormat(const WAVEFORMATEX& format) { m_wfxRequired = format; }
    const WAVEFORMATEX& ConnectedFormat() const { return m_wfxConnected; }
    // Opens the start gate for good; the warnings say when the frame source starts before the pin became
    // active or before exactly one sample waited.
    void OpenStartGate();

private:
    enum StreamingFlag { kNotStreaming = 0, kActive = 1, kEndPassed = 2 };

    void WaitForStartGate();
    CRendererPosPassThru* Position() const;

    CAudioBridge* m_pFilter;
    WAVEFORMATEX m_wfxRequired{};
    WAVEFORMATEX m_wfxConnected{};
    ComPtr<IAudioComplex> m_pSink;
    std::atomic<int> m_nStreamingFlag{kNotStreaming};
    HANDLE m_hStartGate = nullptr; // manual reset
    std::atomic<int> m_nReceive{0};
    HeldAllocator m_Allocator;
};
