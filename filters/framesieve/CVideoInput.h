// The video edit filter's input pin "In": takes decoded frames (a clip's decoder, or the bitmap source for a
// still picture) in any video type the bitmap library can turn into a 32-bit frame, and passes the end of
// stream, flushes and segments on to the renderer behind "Out".
//
// What is built: the connection (type test, the type's bitmap header and kind, allocator negotiation) and the
// stream control calls. The conversion of each frame and its delivery through "Out" (Receive) and the sizing
// of the bitmap are not: they answer E_NOTIMPL.
//
// Threads: connection calls on the graph's thread; the stream control calls on the upstream streaming
// thread under m_StreamLock; the setters are for a stopped filter.
#pragma once

#include <filters/common/VideoInputAllocators.h>
#include <filters/common/VideoTypes.h>
#include <outside/quorrel/FamilyInterfaces.h>
#include <platform/dshow/CBasePin.h>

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
    // FIXME: the conversion into the bitmap, the engine's callbacks and the delivery are not built yet.
    STDMETHODIMP Receive(IMediaSample*) override { return E_NOTIMPL; }
    STDMETHODIMP ReceiveMultiple(IMediaSample** samples, LONG, LONG*) override { return samples ? E_NOTIMPL : E_POINTER; }
    STDMETHODIMP ReceiveCanBlock() override { return S_OK; }

    // The IFramesieve setters the filter hands on.
    void SetFrameRate(LONGLONG rate, LONGLONG scale);
    LONGLONG Rate() const { return m_llRate; }
    LONGLONG Scale() const { return m_llScale; }
    void SetInputCallback(InputFrameCallback callback) { m_pfnInput = callback; }
    void SetOutputCallback(OutputFrameCallback callback) { m_pfnOutput = callback; }
    void SetTimeRange(REFERENCE_TIME start, REFERENCE_TIME stop);
    CBitMapEx* Bitmap() { return &m_Bitmap; }

private:
    // Calls `call` with the pin downstream of "Out"; VFW_E_NOT_CONNECTED without one.
    template <typename Call>
    HRESULT PassDownstream(Call call) const;

    CVideoOutput* m_pOutput;
    VideoInputAllocators m_Allocators;
    VideoInputFormat m_Format;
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
};
