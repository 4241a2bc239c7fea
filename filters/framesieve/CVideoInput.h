// The video edit filter's input pin "In": takes decoded frames (a clip's decoder, or the bitmap source for a
// still picture) in any video type the bitmap library can turn into a 32-bit frame, and passes the end of
// stream, flushes and segments on to the renderer behind "Out".
//
// Each frame is converted into the pin's bitmap, handed to the engine's input callback, numbered at the set
// frame rate, composed by the engine's output callback into the output bitmap and delivered through "Out",
// one output frame per input frame with the input's times.
//
// Threads: connection calls on the graph's thread; Receive, NewSegment and the sizing under m_StreamLock, so
// the engine's callbacks run on the upstream streaming thread; the setters are for a stopped filter.
#pragma once

#include <filters/common/VideoFrameConverter.h>
#include <filters/common/VideoInputAllocators.h>
#include <filters/common/VideoTypes.h>
#include <outside/quorrel/FamilyInterfaces.h>
#include <platform/dshow/CBasePin.h>

#include <atomic>

class CVideoEditFilter;
class CVideoOutput;

class CVideoInput : public CBasePin, public IMemInputPin {
public:
    CVideoInput(CVideoEditFilter* filter, CCritSec* lock, CVideoOutput* output, HRESULT* phr);
    ~CVideoInput() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    // Offers no type: the decoder proposes.
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT Inactive() override;
    HRESULT BreakConnect() override;
    // Passed to the pin downstream of "Out"; VFW_E_NOT_CONNECTED without one.
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    // IMemInputPin
    STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) override { return E_NOTIMPL; }
    // The frame converted, given to the engine and delivered: S_OK, or the first failure (the conversion's, a
    // callback's nonzero answer, the output's), and nothing is delivered then.
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) override;
    STDMETHODIMP ReceiveCanBlock() override { return S_OK; }

    // The IFramesieve setters the filter hands on.
    void SetFrameRate(LONGLONG rate, LONGLONG scale);
    LONGLONG Rate() const { return m_llRate; }
    LONGLONG Scale() const { return m_llScale; }
    void SetInputCallback(InputFrameCallback callback) { m_pfnInput = callback; }
    void SetOutputCallback(OutputFrameCallback callback) { m_pfnOutput = callback; }
    void SetTimeRange(REFERENCE_TIME start, REFERENCE_TIME stop);
    CBitMapEx* Bitmap() { return &m_Bitmap; }
    IVideoConnecter* Connecter() { return &m_Connecter; }
    // Sizes the bitmap for the connection (IFramesieve::CompleteConnect). VFW_E_NOT_CONNECTED, E_FAIL (logged).
    HRESULT SizeBitmap();
    // The frame number of a sample starting at `start`: (max(start, 0) + segment start) x rate / scale.
    int FrameNumber(REFERENCE_TIME start) const;

private:
    // The accessor the engine's connection helper reads the pin through.
    class CVideoConnecter final : public IVideoConnecter {
    public:
        explicit CVideoConnecter(CVideoInput* pin) : m_pPin(pin) {}
        STDMETHODIMP_(IPin*) GetPin() override { return m_pPin; }
        STDMETHODIMP_(IPin*) GetConnectedPin() override { return m_pPin->GetConnected(); }
        STDMETHODIMP_(AM_MEDIA_TYPE*) GetMediaType() override { return &m_pPin->m_mt; }

    private:
        CVideoInput* m_pPin;
    };

    // Calls `call` with the pin downstream of "Out"; VFW_E_NOT_CONNECTED without one.
    template<typename Call>
    HRESULT PassDownstream(Call call) const;

    CVideoConnecter m_Connecter{this};
    CVideoOutput* m_pOutput;
    VideoInputAllocators m_Allocators;
    VideoInputFormat m_Format;
    VideoFrameConverter m_Converter;
    CBitMapEx m_Bitmap;
    InputFrameCallback m_pfnInput = nullptr;
    CCritSec m_StreamLock;
    LONG m_nOutFrames = 0;
    REFERENCE_TIME m_rtSegmentStart = 0;
    REFERENCE_TIME m_rtRangeStart = 0;
    REFERENCE_TIME m_rtRangeStop = 0;
    REFERENCE_TIME m_rtNextOut = 0;
    LONGLONG m_llRate = 0;
    LONGLONG m_llScale = 0;
    OutputFrameCallback m_pfnOutput = nullptr;
    std::atomic<bool> m_bFlushing{false};
};
