// The frame source "Corvellan Source Photo Player": the head of the engine's preview and encoder graphs, with
// the video pin (frames drawn by the engine) and the audio pin (the album's music, or silence).
//
// IStillspring drives it, IAudioComplex is the audio bridge's sink, IVideoComplex the list of clip bridges.
// Order the engine keeps: frame rate, frame callback and bitmap before the graph runs; SetEncoderMode before
// the pins connect and SetEncoderSize after SetBitmap; a frame range (Ready, Replay or NewStillSegment)
// before each run; StopStreaming or ResetStream between runs. Methods without a lock are for a stopped stream.
#pragma once

#include <filters/stillspring/CAudioSource.h>
#include <filters/stillspring/CVideoSource.h>
#include <platform/dshow/CBaseFilter.h>
#include <platform/dshow/CClassFactory.h>

#include <memory>

class CStreamFormat : public CBaseFilter,
                      public IStillspring,
                      public IAudioComplex,
                      public IVideoComplex,
                      public IAMFilterMiscFlags {
public:
    // The factory's creation function: E_FAIL when GDI+ cannot start, E_OUTOFMEMORY when a part cannot be made.
    static CUnknown* CreateInstance(LPUNKNOWN outer, HRESULT* phr);
    static const AMOVIESETUP_FILTER kSetup;

    CStreamFormat(LPUNKNOWN outer, HRESULT* phr);
    ~CStreamFormat() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    int GetPinCount() override { return 2; }
    CBasePin* GetPin(int n) override;
    const void* GetSetupData() override { return &kSetup; }
    // The number of the next frame to deliver.
    HRESULT GetCurrentFrame(int* frame);

    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_SOURCE; }

    // IStillspring
    STDMETHODIMP_(DWORD) GetVersion() override { return 0x01000001; }
    STDMETHODIMP_(int) IsConnected(int pin) override;
    STDMETHODIMP_(IPin*) GetFilterPin(int pin) override;
    STDMETHODIMP_(void) SetFrameRate(LONGLONG rate, LONGLONG scale) override;
    STDMETHODIMP_(void) SetLogCallback(LogCallback callback) override;
    STDMETHODIMP_(void) SetFrameCallback(FrameCallback callback) override;
    STDMETHODIMP Ready(DWORD nFrame, DWORD nFillFrame) override;
    STDMETHODIMP Replay(int nFrame) override;
    STDMETHODIMP_(int) SetBitmap(CBitMapEx* bitmap, BOOL fullFrame) override;
    STDMETHODIMP_(int) SetWaveFormat(const WAVEFORMATEX* format) override;
    STDMETHODIMP StartPlay() override { return S_OK; }
    STDMETHODIMP ResetStream() override;
    STDMETHODIMP NewStillSegment(int nFrame) override;
    STDMETHODIMP StartStreaming() override { return S_OK; }
    STDMETHODIMP StopStreaming() override { return ResetStream(); }
    STDMETHODIMP CheckAudioStreaming(BOOL end) override;
    STDMETHODIMP_(void) SetEncoderMode() override { m_bEncoderMode = 1; }
    STDMETHODIMP_(void) GetProgress(DWORD* percent) override;
    STDMETHODIMP SetEncoderSize(int width, int height) override;
    STDMETHODIMP ConnectionMediaType() override;
    STDMETHODIMP HaveAudioStream() override { return m_pAudioSource->m_bRelat ? S_OK : S_FALSE; }
    STDMETHODIMP_(void) Abort() override { m_bAbort = 1; }
    STDMETHODIMP_(void) DumpState() override;
    STDMETHODIMP_(void) Reserved(int) override {}

    // IAudioComplex
    STDMETHODIMP_(void) Attach(IAudioBridge* bridge) override;
    STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP NewSegment(LONGLONG start, LONGLONG stop, double rate) override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP_(void) Reset() override;

    // IVideoComplex
    STDMETHODIMP_(void) AddBridge(int id, IVideoBridge* bridge, LONGLONG start, LONGLONG stop) override;
    STDMETHODIMP BridgeEndOfStream(int id) override;
    STDMETHODIMP_(void) ClearBridges() override;

    // The video's length: the last frame delivered at all, in 100 ns.
    REFERENCE_TIME VideoTotalTime() const { return m_pVideoSource->TotalTime(); }

private:
    friend class CVideoSource;
    friend class CAudioSource;

    // A copy of `sample` in the own allocator, for a renderer that refused the decoder's allocator.
    HRESULT DeliverCopy(IMediaSample* sample);

    CCritSec m_Lock;
    std::unique_ptr<CVideoSource> m_pVideoSource;
    std::unique_ptr<CAudioSource> m_pAudioSource;
    std::atomic<int> m_bEncoderMode{0};
    std::atomic<int> m_bFullFrame{1};
    ComPtr<IAudioBridge> m_pAudioBridge;
    std::atomic<REFERENCE_TIME> m_rtLastAudio{0};
    std::atomic<REFERENCE_TIME> m_rtAudioSegment{0};
    std::atomic<int> m_bAbort{0};
};
