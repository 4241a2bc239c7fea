// A renderer with one input pin: holds one sample while paused (the poster frame), renders each sample at
// its time on the clock while running (at once without a clock), and raises EC_COMPLETE once, when end of
// stream arrives while running or at the Run that follows it.
//
// Receive blocks on the upstream streaming thread while paused and until a sample is due; Stop, Pause from
// running and BeginFlush release it. Those calls never wait for Receive, so a source can stop its thread
// after the renderer has stopped.
#pragma once

#include <platform/dshow/CBaseFilter.h>
#include <platform/dshow/CBaseInputPin.h>
#include <platform/dshow/CRendererPosPassThru.h>

#include <condition_variable>
#include <memory>
#include <mutex>

class CBaseRenderer;

class TOVARI_EXPORT CRendererInputPin : public CBaseInputPin {
public:
    CRendererInputPin(CBaseRenderer* renderer, HRESULT* phr, LPCWSTR pin_name);

    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    HRESULT CompleteConnect(IPin* receive_pin) override;
    HRESULT BreakConnect() override;

private:
    CBaseRenderer* m_pRenderer;
};

class TOVARI_EXPORT CBaseRenderer : public CBaseFilter {
public:
    CBaseRenderer(REFCLSID clsid, const char* name, LPUNKNOWN outer, HRESULT* phr);
    ~CBaseRenderer() override;

    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    STDMETHODIMP Stop() override;
    // S_FALSE from Stopped until the first sample (or end of stream) arrives.
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;
    // Waits up to `timeout_ms` for the first sample of a pause; VFW_S_STATE_INTERMEDIATE if none came.
    STDMETHODIMP GetState(DWORD timeout_ms, FILTER_STATE* state) override;

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;

    // For derived renderers.
    virtual HRESULT CheckMediaType(const CMediaType* type) = 0;
    // Shows the sample; called on the streaming thread without locks held.
    virtual HRESULT DoRenderSample(IMediaSample* sample) = 0;
    // The poster frame arrived while paused; called on the streaming thread without locks held.
    virtual void OnReceiveFirstSample(IMediaSample*) {}
    virtual HRESULT SetMediaType(const CMediaType*) { return S_OK; }
    virtual HRESULT CompleteConnect(IPin*) { return S_OK; }
    virtual HRESULT BreakConnect() { return S_OK; }
    // How long before its time a sample is rendered while running: an audio renderer hands its device the
    // sound ahead of time, so the device never runs dry between samples.
    virtual REFERENCE_TIME RenderAheadTime() { return 0; }

    // Called by the input pin. A derived renderer that drops what it has queued on a flush extends BeginFlush;
    // one that hands samples over ahead of time holds EndOfStream until the last of them has played.
    HRESULT Receive(IMediaSample* sample);
    virtual HRESULT EndOfStream();
    virtual HRESULT BeginFlush();
    HRESULT EndFlush();

    // The sample held as poster while paused (one reference for the caller), or NULL.
    IMediaSample* GetCurrentSample();

protected:
    friend class CRendererInputPin;

    // Raises EC_COMPLETE unless it was raised since the last Stop or flush. Call with m_stateLock held.
    void SendEndOfStreamLocked();
    // Wakes a Receive waiting for its time.
    void InterruptWait();
    // On the streaming thread: waits until the clock reaches `stream_time` (stream time of the current run).
    // True when it did, or at once without a clock; false when Stop, Pause or a flush came first.
    bool WaitForStreamTime(REFERENCE_TIME stream_time);
    // The graph's clock (one reference for the caller, or NULL without one) and the current run's start on it.
    IReferenceClock* ClockAndStart(REFERENCE_TIME* stream_start);

    CCritSec m_InterfaceLock;
    std::unique_ptr<CRendererInputPin> m_pInputPin;
    std::unique_ptr<CRendererPosPassThru> m_pPosition;

    std::mutex m_stateLock;
    std::condition_variable m_stateChanged;
    IMediaSample* m_pMediaSample = nullptr; // the poster, one reference
    bool m_bFlushing = false;
    bool m_bEOS = false;
    bool m_bEOSDelivered = false;
    bool m_bStreaming = false;
    HANDLE m_RenderEvent;
    HANDLE m_InterruptEvent;
};
