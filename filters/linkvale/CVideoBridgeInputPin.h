// The video bridge's input pin "In": takes a clip decoder's frames in any video type the bitmap library can
// turn into a 32-bit frame, and for RGB input offers its own allocator so the decoder can later write into
// the bridge's bitmap.
//
// Pacing: the decoder's Receive waits for a turn, which the frame source gives with SetTime; the converted
// frame wakes the frame source's WaitForTime. The bitmap belongs to the frame source from the return of
// WaitForTime until its next SetTime (or WaitForTime): no frame is converted into it meanwhile, and the
// decoder never writes into it directly, so the frame source never reads a half-written picture.
//
// Threads: connection calls and ConnectCompleted on the graph's or engine's thread under the filter lock;
// Receive, EndOfStream and NewSegment on the decoder's streaming thread; SetTime, WaitForTime and
// StopBridge on the frame source's worker; the setters are for a bridge that is not running. m_TimeLock
// guards the times, the turn flags and the conversion; no call goes out (end sink) while it is held.
#pragma once

#include <filters/common/VideoFrameConverter.h>
#include <filters/common/VideoInputAllocators.h>
#include <filters/common/VideoTypes.h>
#include <outside/quorrel/FamilyInterfaces.h>
#include <platform/com/ComPtr.h>
#include <platform/dshow/CBasePin.h>

#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>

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
    // Stops the bridge (a graph that stops never leaves the decoder waiting) and decommits.
    HRESULT Inactive() override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override { return S_OK; }
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    // IMemInputPin
    STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) override { return E_NOTIMPL; }
    // Blocks until the frame source asks for the sample's time (or the bridge stops). S_OK: converted or
    // dropped; S_FALSE: the bridge has stopped; a failure of the conversion or the frame callback stops the
    // bridge and is returned.
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) override;
    STDMETHODIMP ReceiveCanBlock() override { return S_OK; }

    // The IVideoBridge setters the filter hands on.
    void SetEndNotify(int id, IUnknown* sink);
    void SetTimeRange(REFERENCE_TIME start, REFERENCE_TIME stop);
    void Advance(REFERENCE_TIME delta, REFERENCE_TIME until);
    void SetFrameCallback(BridgeFrameCallback callback, intptr_t user1, intptr_t user2);
    CBitMapEx* Bitmap() { return &m_Bitmap; }
    IVideoConnecter* Connecter() { return &m_Connecter; }

    // IVideoBridge pacing; see the interface.
    HRESULT SetTime(REFERENCE_TIME time);
    HRESULT WaitForTime(REFERENCE_TIME time);
    HRESULT StopBridge();
    // Sizes the bitmap for the connection. E_FAIL (logged) for a frame without size; VFW_E_NOT_CONNECTED.
    HRESULT ConnectCompleted();

private:
    friend class CVideoBridge;

    // The accessor the engine's connection helper reads the pin through.
    class CVideoConnecter final : public IVideoConnecter {
    public:
        explicit CVideoConnecter(CVideoBridgeInputPin* pin) : m_pPin(pin) {}
        STDMETHODIMP_(IPin*) GetPin() override { return m_pPin; }
        STDMETHODIMP_(IPin*) GetConnectedPin() override { return m_pPin->GetConnected(); }
        STDMETHODIMP_(AM_MEDIA_TYPE*) GetMediaType() override { return &m_pPin->m_mt; }

    private:
        CVideoBridgeInputPin* m_pPin;
    };
    CVideoConnecter m_Connecter{this};
    CVideoBridge* m_pFilter;
    VideoInputAllocators m_Allocators;
    BridgeFrameCallback m_pfnFrame = nullptr;
    intptr_t m_nUser1 = 0;
    intptr_t m_nUser2 = 0;
    VideoInputFormat m_Format;
    CBitMapEx m_Bitmap;
    ComPtr<IUnknown> m_pEndSink;
    int m_nEndId = -1;
    REFERENCE_TIME m_rtSegmentStart = 0;
    REFERENCE_TIME m_rtSkipBefore = 0;
    REFERENCE_TIME m_rtLimit = kNoLimit;
    REFERENCE_TIME m_rtOffset = 0;

    VideoFrameConverter m_Converter;

    std::mutex m_TimeLock;
    std::condition_variable m_TimeChanged;
    std::atomic<bool> m_bStopped{false};
    bool m_bFrameTurn = false;      // one sample may pass (an auto-reset event)
    bool m_bFrameConverted = false; // a frame was converted since WaitForTime began waiting
    bool m_bFrameArrived = false;   // a frame was converted since the last WaitForTime
    bool m_bReading = false;        // the frame source reads the bitmap
    REFERENCE_TIME m_rtReceived = -1;
    REFERENCE_TIME m_rtRequested = std::numeric_limits<REFERENCE_TIME>::min();
};
