// The filter graph manager's own bookkeeping: its filters, run state, clock, event queue and the
// end-of-stream count. Only the graph's files include this.
//
// Locks: m_GraphLock (re-entrant) guards the filter list and the run state and is held across state
// changes; m_EventLock guards the event queue only and is taken by streaming threads (Notify), which
// therefore never wait for a state change to finish.
#pragma once

#include <platform/com/ComPtr.h>
#include <platform/dshow/CCritSec.h>
#include <platform/dshow/CMediaPosition.h>
#include <platform/dshow/CMediaTimeSeeking.h>
#include <platform/dshow/CUnknown.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

class CFilterGraph : public CUnknown,
                     public IFilterGraph2,
                     public IMediaControl,
                     public IMediaEventEx,
                     public IMediaEventSink,
                     public CMediaTimeSeeking,
                     public CMediaPosition,
                     public IMediaFilter {
public:
    CFilterGraph(const char* name, LPUNKNOWN outer, HRESULT* phr);
    ~CFilterGraph() override;

    static CUnknown* CreateInstance(LPUNKNOWN outer, HRESULT* phr);

    DECLARE_IUNKNOWN
    // Also answers IVideoWindow, IBasicVideo and IBasicAudio with the first filter that has them.
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // IFilterGraph
    STDMETHODIMP AddFilter(IBaseFilter* filter, LPCWSTR name) override;
    STDMETHODIMP RemoveFilter(IBaseFilter* filter) override;
    STDMETHODIMP EnumFilters(IEnumFilters** filters) override;
    STDMETHODIMP FindFilterByName(LPCWSTR name, IBaseFilter** filter) override;
    STDMETHODIMP ConnectDirect(IPin* output, IPin* input, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP Reconnect(IPin* pin) override;
    STDMETHODIMP Disconnect(IPin* pin) override;
    STDMETHODIMP SetDefaultSyncSource() override;
    // IGraphBuilder
    STDMETHODIMP Connect(IPin* output, IPin* input) override;
    STDMETHODIMP Render(IPin* output) override;
    STDMETHODIMP RenderFile(LPCWSTR file, LPCWSTR play_list) override;
    STDMETHODIMP AddSourceFilter(LPCWSTR file, LPCWSTR filter_name, IBaseFilter** filter) override;
    STDMETHODIMP SetLogFile(DWORD_PTR file) override;
    STDMETHODIMP Abort() override;
    STDMETHODIMP ShouldOperationContinue() override;
    // IFilterGraph2
    STDMETHODIMP AddSourceFilterForMoniker(IUnknown* moniker, IUnknown* context, LPCWSTR name,
                                           IBaseFilter** filter) override;
    STDMETHODIMP ReconnectEx(IPin* pin, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP RenderEx(IPin* output, DWORD flags, DWORD* context) override;

    // IMediaControl
    STDMETHODIMP Run() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP GetState(LONG timeout_ms, OAFilterState* state) override;
    STDMETHODIMP StopWhenReady() override;

    // IMediaEventEx
    STDMETHODIMP GetEventHandle(OAEVENT* event) override;
    STDMETHODIMP GetEvent(LONG* event_code, LONG_PTR* param1, LONG_PTR* param2, LONG timeout_ms) override;
    STDMETHODIMP WaitForCompletion(LONG timeout_ms, LONG* event_code) override;
    STDMETHODIMP CancelDefaultHandling(LONG event_code) override;
    STDMETHODIMP RestoreDefaultHandling(LONG event_code) override;
    STDMETHODIMP FreeEventParams(LONG event_code, LONG_PTR param1, LONG_PTR param2) override;
    STDMETHODIMP SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instance) override;
    STDMETHODIMP SetNotifyFlags(LONG flags) override;
    STDMETHODIMP GetNotifyFlags(LONG* flags) override;

    // IMediaEventSink: any thread, never blocks on the graph lock.
    STDMETHODIMP Notify(LONG event_code, LONG_PTR param1, LONG_PTR param2) override;

    // IMediaSeeking: handed to every renderer that seeks; a seek while running pauses, seeks and runs again
    // with a new stream-time base.
    STDMETHODIMP GetCapabilities(DWORD* capabilities) override;
    STDMETHODIMP CheckCapabilities(DWORD* capabilities) override;
    STDMETHODIMP GetDuration(LONGLONG* duration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* stop) override;
    // Start position plus stream time (frozen while paused); without a clock, the first renderer's answer.
    STDMETHODIMP GetCurrentPosition(LONGLONG* current) override;
    STDMETHODIMP SetPositions(LONGLONG* current, DWORD current_flags, LONGLONG* stop, DWORD stop_flags) override;
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override;
    STDMETHODIMP GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
    STDMETHODIMP SetRate(double rate) override;
    STDMETHODIMP GetRate(double* rate) override;
    STDMETHODIMP GetPreroll(LONGLONG* preroll) override;

    // IMediaFilter (the graph as a whole); SetSyncSource(NULL) runs the graph without a clock.
    STDMETHODIMP GetClassID(CLSID* clsid) override;
    STDMETHODIMP GetState(DWORD timeout_ms, FILTER_STATE* state) override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;
    STDMETHODIMP SetSyncSource(IReferenceClock* clock) override;
    STDMETHODIMP GetSyncSource(IReferenceClock** clock) override;

protected:
    IMediaSeeking* PositionSeeking() override { return this; }

private:
    struct FilterEntry {
        ComPtr<IBaseFilter> filter;
        std::u16string name;
    };
    struct Event {
        LONG code;
        LONG_PTR param1;
        LONG_PTR param2;
    };

    // Filters ordered so that each comes before the filters upstream of it.
    std::vector<ComPtr<IBaseFilter>> DownstreamFirst();
    // The filters counted for EC_COMPLETE: connected inputs and no connected outputs, or flagged renderers.
    std::vector<ComPtr<IBaseFilter>> Renderers();
    std::vector<ComPtr<IMediaSeeking>> SeekingRenderers();
    HRESULT PauseFilters();
    HRESULT RunFilters(REFERENCE_TIME start);
    HRESULT StopFilters();
    HRESULT EnsureClock();
    void ResetCompletion();
    REFERENCE_TIME ClockTime();

    // Intelligent connect.
    HRESULT RenderPin(IPin* output, bool existing_renderers_only, int depth);
    HRESULT RenderOutputs(IBaseFilter* filter, bool existing_renderers_only, int depth);
    HRESULT ConnectThroughFilter(IPin* output, IBaseFilter* filter, bool existing_renderers_only, int depth);
    HRESULT ConnectVia(IPin* output, IPin* input, IBaseFilter* intermediate);
    bool Contains(IBaseFilter* filter);
    std::u16string UniqueName(LPCWSTR wanted);

    void QueueEvent(LONG code, LONG_PTR param1, LONG_PTR param2);

    CCritSec m_GraphLock;
    std::vector<FilterEntry> m_Filters;
    FILTER_STATE m_State = State_Stopped;
    ComPtr<IReferenceClock> m_Clock;
    bool m_bClockChosen = false;
    REFERENCE_TIME m_tStart = 0;
    REFERENCE_TIME m_tPausedStreamTime = 0;
    LONGLONG m_StartPosition = 0;

    std::mutex m_EventLock;
    std::condition_variable m_EventArrived;
    std::deque<Event> m_Events;
    HANDLE m_EventHandle;
    OAHWND m_NotifyWindow = 0;
    LONG m_NotifyMessage = 0;
    LONG_PTR m_NotifyInstance = 0;
    LONG m_NotifyFlags = 0;
    bool m_bCompleteDefault = true;
    // The renderers counted when the graph started or last moved, and those whose EC_COMPLETE is still to come
    // (each renderer is named by its IBaseFilter pointer, param2 of its EC_COMPLETE).
    std::vector<LONG_PTR> m_CompleteRenderers;
    std::vector<LONG_PTR> m_CompletePending;
    bool m_bCompleteSent = false;
};
