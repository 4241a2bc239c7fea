// The bitmap source's output pin "Out": delivers the engine's picture again and again, as 32-bit top-down
// RGB frames of the set rate, into a pin of the filter family (the video edit filter), and offers seeking in
// media time over the picture's length.
//
// A worker thread delivers the frames: pausing starts it, running restarts the segment at the current position
// (a stream that already ended, at its last frame or refused downstream, stays ended until a seek), stopping
// ends it. The stream after a seek holds frames 0 .. duration x rate / scale, timed from 0, inside a
// segment that starts at the seek position.
//
// Threads: connection, state changes and seeking on the graph's thread under the filter lock; a seek while the
// filter runs or is paused flushes downstream and restarts the worker. The worker reads the engine's pixels,
// which the engine redraws only between frames.
#pragma once

#include <outside/quorrel/CBitMapEx.h>
#include <platform/dshow/CAMThread.h>
#include <platform/dshow/CBasePin.h>
#include <platform/dshow/CMediaTimeSeeking.h>

class CImagefount;

class CImagefountOutputPin : public CBasePin, public CAMThread, public CMediaTimeSeeking {
public:
    // The capabilities offered: seek absolute, forwards and backwards, get the stop position and duration.
    static constexpr DWORD kCapabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards |
                                           AM_SEEKING_CanSeekBackwards | AM_SEEKING_CanGetStopPos |
                                           AM_SEEKING_CanGetDuration;
    static constexpr REFERENCE_TIME kUnbounded = 0x3FFFFFFFFFFFFFFFLL;

    CImagefountOutputPin(CImagefount* filter, CCritSec* lock, HRESULT* phr);
    ~CImagefountOutputPin() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CompleteConnect(IPin* receive_pin) override;
    HRESULT BreakConnect() override;
    // Pausing: E_FAIL without a picture; commits the allocator, starts the worker and its first segment.
    HRESULT Active() override;
    // Stopping: the worker stopped and ended, the allocator decommitted.
    HRESULT Inactive() override;
    // Running: the segment of a live stream restarts at the current position (logged "CImagefount::Run:%x"
    // when refused); an ended stream stays ended.
    HRESULT Run(REFERENCE_TIME start) override;
    STDMETHODIMP BeginFlush() override { return E_UNEXPECTED; }
    STDMETHODIMP EndFlush() override { return E_UNEXPECTED; }

    // The IImagefount setters the filter hands on.
    void SetFrameRate(LONGLONG rate, LONGLONG scale);
    // Shares the engine's pixels (the engine keeps them); 1 when the pixel count changed, else 0.
    int SetBitmap(const CBitMapEx* bitmap);

    // IMediaSeeking, in media time only.
    STDMETHODIMP GetCapabilities(DWORD* capabilities) override;
    STDMETHODIMP CheckCapabilities(DWORD* capabilities) override;
    STDMETHODIMP GetDuration(LONGLONG* duration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* stop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP ConvertTimeFormat(LONGLONG*, const GUID*, LONGLONG, const GUID*) override { return E_INVALIDARG; }
    STDMETHODIMP SetPositions(LONGLONG* current, DWORD current_flags, LONGLONG* stop, DWORD stop_flags) override;
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override;
    STDMETHODIMP GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
    STDMETHODIMP SetRate(double) override { return S_OK; }
    STDMETHODIMP GetRate(double* rate) override;
    STDMETHODIMP GetPreroll(LONGLONG* preroll) override;

protected:
    DWORD ThreadProc() override;

private:
    enum Command : DWORD { CMD_RUN = 1, CMD_STOP = 2, CMD_EXIT = 3 };

    // Segments of frames until the stream ends (0), a stop request (1) or a failure.
    HRESULT DeliveryLoop();
    // The next frame into the sample: 1 past the last frame, E_FAIL for a sample smaller than the picture.
    HRESULT FillSample(IMediaSample* sample);
    // The positions snapped to whole frames and the frame counter restarted.
    void SnapPositions();

    CImagefount* m_pFilter;
    IMemAllocator* m_pAllocator = nullptr; // one reference while connected
    IMemInputPin* m_pInputPin = nullptr;   // one reference while connected
    CBitMapEx m_Bitmap;                    // shares the engine's pixels
    INT m_nPixels = 0;
    REFERENCE_TIME m_rtDuration = kUnbounded;
    REFERENCE_TIME m_rtStop = kUnbounded;
    REFERENCE_TIME m_rtCurrent = 0;
    LONG m_nFrame = 0;
    LONG m_nLastFrame = 0;
    LONGLONG m_llRate = 0;
    LONGLONG m_llScale = 0;
};
