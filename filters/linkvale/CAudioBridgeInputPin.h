// The audio bridge's input pin "In": takes the decoded music in the PCM format the engine set and, through
// the frame source's audio sink (IAudioComplex), lets the decoder use the frame source's audio allocator.
//
// What is built: the connection (type test against the required format, the connected format, allocator
// negotiation through the sink). The start gate and the passing on of samples, flushes, segments and the
// end of stream are not: they answer E_NOTIMPL.
//
// Threads: connection calls on the graph's thread under the filter lock; the setters before the audio
// graph connects.
#pragma once

#include <outside/quorrel/FamilyInterfaces.h>
#include <platform/com/ComPtr.h>
#include <platform/dshow/CBasePin.h>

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
    // FIXME: the start gate and the hand-over to the sink are not built yet.
    STDMETHODIMP EndOfStream() override { return E_NOTIMPL; }
    STDMETHODIMP BeginFlush() override { return E_NOTIMPL; }
    STDMETHODIMP EndFlush() override { return E_NOTIMPL; }
    STDMETHODIMP NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) override { return E_NOTIMPL; }

    // IMemInputPin
    STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) override { return E_NOTIMPL; }
    STDMETHODIMP Receive(IMediaSample*) override { return E_NOTIMPL; }
    STDMETHODIMP ReceiveMultiple(IMediaSample**, LONG, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP ReceiveCanBlock() override { return S_OK; }

    // The IAudioBridge setters the filter hands on.
    void SetSink(IAudioComplex* sink);
    void SetRequiredFormat(const WAVEFORMATEX& format) { m_wfxRequired = format; }
    const WAVEFORMATEX& ConnectedFormat() const { return m_wfxConnected; }

private:
    WAVEFORMATEX m_wfxRequired{};
    WAVEFORMATEX m_wfxConnected{};
    ComPtr<IAudioComplex> m_pSink;
    IMemAllocator* m_pAllocator = nullptr; // one reference
};
