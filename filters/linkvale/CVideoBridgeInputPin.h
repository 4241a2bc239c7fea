// The video bridge's input pin "In": takes a clip decoder's frames in any video type the bitmap library can
// turn into a 32-bit frame, and for RGB input offers its own allocator so the decoder can later write into
// the bridge's bitmap.
//
// What is built: the connection (type test, the type's bitmap header and kind, allocator negotiation), the
// clip window (SetTimeRange, Advance), the end sink and the frame callback. The pacing between the decoder
// and the frame source (Receive, SetTime, WaitForTime, StopBridge) and the sizing of the bitmap are not:
// they answer E_NOTIMPL.
//
// Threads: connection calls on the graph's thread under the filter lock; the setters are for a bridge that
// is not running.
#pragma once

#include <filters/common/VideoInputAllocators.h>
#include <filters/common/VideoTypes.h>
#include <outside/quorrel/FamilyInterfaces.h>
#include <platform/com/ComPtr.h>
#include <platform/dshow/CBasePin.h>

class CVideoBridge;

class CVideoBridgeInputPin : public CBasePin, public IMemInputPin {
public:
    // The window's end before SetTimeRange: three hours.
    static constexpr REFERENCE_TIME kNoLimit = 108000000000LL;

    CVideoBridgeInputPin(CVideoBridge* filter, CCritSec* lock, HRESULT* phr);
    ~CVideoBridgeInputPin() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    // Offers no type: the decoder proposes.
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT BreakConnect() override;
    STDMETHODIMP BeginFlush() override { return S_OK; }
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    // IMemInputPin
    STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) override { return E_NOTIMPL; }
    // FIXME: the paced conversion of decoded frames into the bitmap is not built yet.
    STDMETHODIMP Receive(IMediaSample*) override { return E_NOTIMPL; }
    STDMETHODIMP ReceiveMultiple(IMediaSample**, LONG, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP ReceiveCanBlock() override { return S_OK; }

    // The IVideoBridge setters the filter hands on.
    void SetEndNotify(int id, IUnknown* sink);
    void SetTimeRange(REFERENCE_TIME start, REFERENCE_TIME stop);
    void Advance(REFERENCE_TIME delta, REFERENCE_TIME until);
    void SetFrameCallback(BridgeFrameCallback callback, int user1, int user2);
    CBitMapEx* Bitmap() { return &m_Bitmap; }

private:
    friend class CVideoBridge;

    CVideoBridge* m_pFilter;
    VideoInputAllocators m_Allocators;
    BridgeFrameCallback m_pfnFrame = nullptr;
    int m_nUser1 = 0;
    int m_nUser2 = 0;
    VideoInputFormat m_Format;
    CBitMapEx m_Bitmap;
    ComPtr<IUnknown> m_pEndSink;
    int m_nEndId = -1;
    REFERENCE_TIME m_rtSegmentStart = 0;
    REFERENCE_TIME m_rtSkipBefore = 0;
    REFERENCE_TIME m_rtLimit = kNoLimit;
    REFERENCE_TIME m_rtOffset = 0;
};
