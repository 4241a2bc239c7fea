// The frame source's video output pin "Video Out" and its worker thread.
//
// The worker serves commands (run, stop, exit). On run it produces frames 0..m_lTotalTransmittedFrame: for
// frames up to m_lMaxFrame it asks the engine's FrameCallback to draw the frame (clip bridges first), later
// ones repeat the last picture; each sample carries the frame's exact time, computed from the frame number.
// In encoder mode the downstream pin must answer the family marker and take the pin's own allocator, whose
// memory is the encoder bitmap; in preview mode the engine bitmap is copied into the renderer's samples.
//
// Threads: connection and state changes on the graph's thread under the filter lock; the frame loop and the
// FrameCallback on the worker, which takes no filter lock (so the callback must not call the filter's
// locked methods). With an encoder bitmap the worker hands each composed frame to a thread of its own
// (FrameHandOver.h), which scales it into the encoder bitmap and delivers it while the worker composes the next;
// a frame composed at the encoder's size and format is copied into the encoder bitmap by the worker instead, and
// one handed over at that size is read by the encoder where it is.
#pragma once

#include <filters/stillspring/CBridgeList.h>
#include <filters/stillspring/FrameHandOver.h>
#include <filters/stillspring/IdleTimeWorker.h>
#include <outside/quorrel/CVideoAllocator.h>
#include <outside/quorrel/FrameResampler.h>
#include <platform/dshow/CAMThread.h>
#include <platform/dshow/CBasePin.h>

#include <atomic>
#include <memory>

class CStreamFormat;

class CVideoSource : public CBasePin, public CAMThread {
public:
    enum Command : DWORD { CMD_RUN = 1, CMD_STOP = 2, CMD_EXIT = 3 };

    // *phr gets E_FAIL when the worker cannot start.
    CVideoSource(CStreamFormat* filter, CCritSec* lock, HRESULT* phr);
    ~CVideoSource() override;

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CompleteConnect(IPin* receive_pin) override;
    HRESULT BreakConnect() override;
    HRESULT Active() override;
    HRESULT Inactive() override;
    // Downstream's word on its backlog: Flood while the encoder holds pictures enough to go on without new ones for
    // a while, Famine once it runs short. Any thread.
    STDMETHODIMP Notify(IBaseFilter* sender, Quality quality) override;
    STDMETHODIMP BeginFlush() override { return E_UNEXPECTED; }
    STDMETHODIMP EndFlush() override { return E_UNEXPECTED; }

    // Sends a command and waits for the worker's answer; E_FAIL without a worker.
    HRESULT SendCommand(Command command);
    // m_lTotalTransmittedFrame x scale / rate; 0 without a rate.
    REFERENCE_TIME TotalTime() const;
    // Start of frame n in 100 ns, computed from n so long streams do not drift; 0 without a rate.
    REFERENCE_TIME FrameTime(LONGLONG n) const;

private:
    friend class CStreamFormat;

    DWORD ThreadProc() override;
    // Produces the frames; *aborted is set when it already raised EC_ERRORABORT.
    HRESULT FrameLoop(bool* aborted);
    HRESULT FillSample(IMediaSample* sample, int drawn);
    // On the hand-over thread: one frame into the encoder bitmap (`picture` null: the last one again) and
    // downstream.
    HRESULT DeliverFrame(CBitMapEx* picture, REFERENCE_TIME start, REFERENCE_TIME stop);
    // The hand-over found no buffer (a stop decommitted the allocator): answers the stop when it comes.
    HRESULT WaitForStop();
    // A picture of the engine's size into the encoder bitmap (whole, or 30 pixels inset).
    HRESULT DrawEncoderBitmap(CBitMapEx* source);
    // The engine composes frames as the encoder takes them (whole, same size, 32 bits without alpha): the
    // hand-over copies them straight into the encoder bitmap, and no picture of its own stands between.
    bool FramesGoStraightToTheEncoder() const;
    // A picture the encoder may read where it is instead of from the encoder bitmap: of its layout and pitch.
    bool ReadsInPlace(const CBitMapEx& picture) const;
    void Abort(HRESULT hr);

    CStreamFormat* m_pFilter;
    IMemInputPin* m_pInputPin = nullptr; // one reference while connected
    // The own allocator: references on it are this pin's; deleted with the pin.
    std::unique_ptr<CVideoAllocator> m_pVideoAllocator;
    IMemAllocator* m_pAllocator = nullptr; // one reference while connected
    CBitMapEx* m_pBitmap = nullptr;        // the engine's, not owned
    CBitMapEx m_EncoderBitmap;
    // Scales a frame composed at the display size to the encoder's (a disc's 852 x 480 to 720 x 480).
    FrameResampler m_Resampler;
    INT m_nWidth = 0;
    INT m_nHeight = 0;
    INT m_cbImage = 0;
    std::atomic<FrameCallback> m_pfnFrame{nullptr};
    std::atomic<LONGLONG> m_llRate{0};
    std::atomic<LONGLONG> m_llScale{0};
    std::atomic<LONG> m_lCurrentFrame{0};
    std::atomic<LONG> m_lMaxFrame{0};
    std::atomic<LONG> m_lTotalTransmittedFrame{0};
    CBridgeList m_Bridges;
    std::atomic<REFERENCE_TIME> m_rtFrameStart{0};
    std::atomic<REFERENCE_TIME> m_rtFrameStop{0};
    std::atomic<int> m_thread_state{0};
    std::atomic<bool> m_bNoBuffer{false};
    FrameHandOver m_HandOver;
    // While the encoder is ahead (a Flood from downstream), frames are composed on the idle thread, in the time the
    // encoder's own threads leave; once it runs short, on the worker's thread again, at normal priority.
    std::atomic<bool> m_bEncoderAhead{false};
    IdleTimeWorker m_IdleTime;
    // On the hand-over thread: the picture the last frame delivered was read from in place, else null (read from
    // the encoder bitmap). A repeat reads the same.
    CBitMapEx* m_pReadInPlace = nullptr;
};
