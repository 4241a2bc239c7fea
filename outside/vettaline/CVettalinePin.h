// An output pin of the file source: one decoded stream, pushed downstream by the pin's own worker thread.
//
// The worker starts when the filter pauses from stopped and ends when it stops; it seeks the stream to the
// filter's start position, sends NewSegment, then delivers samples timed from that position until the stop
// position or the end of the stream, then EndOfStream. A downstream pin that blocks in Receive paces it; Stop
// and BeginFlush of a well-behaved downstream pin release it. Seeking through IMediaSeeking on either pin moves
// the whole filter.
#pragma once

#include <outside/vettaline/StreamOutput.h>
#include <platform/dshow/CBaseOutputPin.h>
#include <platform/dshow/CMediaTimeSeeking.h>
#include <platform/dshow/StreamWorker.h>

#include <atomic>
#include <memory>

class CVettaline;

class CVettalinePin : public CBaseOutputPin, public CMediaTimeSeeking {
public:
    // Takes the stream and what the pin makes of it. `name` is the pin's name and id.
    CVettalinePin(CVettaline* filter, CCritSec* lock, LPCWSTR name, std::unique_ptr<MediaStream> stream,
                  std::unique_ptr<StreamOutput> output);
    ~CVettalinePin() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    // Commit the allocator and start the worker; decommit and end it (downstream stopped first).
    HRESULT Active() override;
    HRESULT Inactive() override;

    // Called by the filter around a seek while active, with the filter lock held: the first releases downstream
    // and ends the worker, the second starts it again at the new position.
    void BeginSeek();
    void EndSeek();

    // IMediaSeeking, in media time; every call is the filter's.
    STDMETHODIMP GetCapabilities(DWORD* capabilities) override;
    STDMETHODIMP CheckCapabilities(DWORD* capabilities) override;
    STDMETHODIMP GetDuration(LONGLONG* duration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* stop) override;
    // The start position plus the start of the last sample this pin delivered.
    STDMETHODIMP GetCurrentPosition(LONGLONG* current) override;
    STDMETHODIMP SetPositions(LONGLONG* current, DWORD current_flags, LONGLONG* stop, DWORD stop_flags) override;
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override;
    STDMETHODIMP GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
    // Only the normal rate.
    STDMETHODIMP SetRate(double rate) override;
    STDMETHODIMP GetRate(double* rate) override;
    STDMETHODIMP GetPreroll(LONGLONG* preroll) override;

private:
    // The worker: streams until the end, a failure or the owner's stop.
    void Stream();
    void StartWorker();
    void StopWorker();

    CVettaline* m_pVettaline;
    std::unique_ptr<MediaStream> m_Stream;
    std::unique_ptr<StreamOutput> m_Output;
    std::atomic<REFERENCE_TIME> m_LastDelivered{0}; // start of the last delivered sample, from the start position
    // Set while a seek flushes downstream: what the worker delivers then is refused, and it ends no stream.
    std::atomic<bool> m_Flushing{false};
    StreamWorker m_Worker; // last: stopped before the stream and output it uses go
};
