// The graph's run state, clock, events and seeking.
#include <platform/dshow/GraphInternal.h>

#include <platform/dshow/CSystemClock.h>
#include <platform/dshow/Uuids.h>
#include <platform/win32/Messages.h>

#include <algorithm>
#include <chrono>

namespace {

// WaitForCompletion ends on these three codes and leaves others in the queue.
bool endsPlayback(LONG code)
{
    return code == EC_COMPLETE || code == EC_ERRORABORT || code == EC_USERABORT;
}

} // namespace

// Without a clock the time is 0, so differences between two readings are 0 as well.
REFERENCE_TIME CFilterGraph::ClockTime()
{
    REFERENCE_TIME time = 0;
    if (m_Clock)
        m_Clock->GetTime(&time);
    return time;
}

HRESULT CFilterGraph::EnsureClock()
{
    // The flag is also set when the caller chose to have no clock, so a null m_Clock alone does
    // not lead to a default being picked.
    if (m_bClockChosen)
        return S_OK;
    return SetDefaultSyncSource();
}

STDMETHODIMP CFilterGraph::SetDefaultSyncSource()
{
    CAutoLock lock(&m_GraphLock);
    // A filter that is a clock (an audio renderer) paces the graph best; else the system clock.
    for (const ComPtr<IBaseFilter>& filter : DownstreamFirst()) {
        if (ComPtr<IReferenceClock> clock = filter.as<IReferenceClock>(IID_IReferenceClock))
            return SetSyncSource(clock.get());
    }
    HRESULT hr = S_OK;
    CUnknown* created = CSystemClock::CreateInstance(nullptr, &hr);
    if (!created)
        return E_OUTOFMEMORY;
    ComPtr<IReferenceClock> clock;
    // This query gives the new clock its reference in the ComPtr; SetSyncSource then stores
    // another in m_Clock, which keeps the clock alive after this method returns.
    created->NonDelegatingQueryInterface(IID_IReferenceClock, clock.putVoid());
    return SetSyncSource(clock.get());
}

STDMETHODIMP CFilterGraph::SetSyncSource(IReferenceClock* clock)
{
    CAutoLock lock(&m_GraphLock);
    // Filters time their samples against one clock, so it can't be exchanged while they are paused
    // or running.
    if (m_State != State_Stopped)
        return VFW_E_NOT_STOPPED;
    m_Clock = ComPtr<IReferenceClock>(clock);
    m_bClockChosen = true;
    for (const FilterEntry& entry : m_Filters)
        entry.filter->SetSyncSource(clock);
    return S_OK;
}

STDMETHODIMP CFilterGraph::GetSyncSource(IReferenceClock** clock)
{
    if (!clock)
        return E_POINTER;
    // Copying the ComPtr adds a reference and detach passes it to the caller. With no clock set
    // the result is null with S_OK.
    CAutoLock lock(&m_GraphLock);
    *clock = ComPtr<IReferenceClock>(m_Clock).detach();
    return S_OK;
}

STDMETHODIMP CFilterGraph::GetClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = CLSID_FilterGraph;
    return S_OK;
}

// Starts a new round of counting EC_COMPLETE. The renderers are known by their IBaseFilter
// pointer, the value a renderer sends as the second parameter of that event.
void CFilterGraph::ResetCompletion()
{
    std::vector<LONG_PTR> renderers;
    // The filters are asked before m_EventLock is taken, so no filter is called under the lock
    // that Notify needs.
    for (const ComPtr<IBaseFilter>& renderer : Renderers())
        renderers.push_back(reinterpret_cast<LONG_PTR>(renderer.get()));
    std::lock_guard guard(m_EventLock);
    m_CompleteRenderers = renderers;
    m_CompletePending = std::move(renderers);
    m_bCompleteSent = false;
}

// Ends at the first failure and leaves the clean-up to the caller. S_FALSE from one filter is kept
// as the overall result: that filter has not finished the change yet, and GetState can wait for
// it.
HRESULT CFilterGraph::PauseFilters()
{
    HRESULT result = S_OK;
    for (const ComPtr<IBaseFilter>& filter : DownstreamFirst()) {
        const HRESULT hr = filter->Pause();
        if (FAILED(hr))
            return hr;
        if (hr == S_FALSE)
            result = S_FALSE;
    }
    return result;
}

HRESULT CFilterGraph::RunFilters(REFERENCE_TIME start)
{
    for (const ComPtr<IBaseFilter>& filter : DownstreamFirst()) {
        const HRESULT hr = filter->Run(start);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// Goes on after a failure so that the remaining filters are stopped too, and returns the first
// error.
HRESULT CFilterGraph::StopFilters()
{
    HRESULT result = S_OK;
    for (const ComPtr<IBaseFilter>& filter : DownstreamFirst()) {
        const HRESULT hr = filter->Stop();
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    return result;
}

// From stopped, a clock is chosen, completion counting restarts and stream time begins at 0. From
// running, the stream time reached is kept: with the clock at 50,000,000 and m_tStart at
// 20,000,000 that is 30,000,000, or 3 seconds in units of 100 ns. If already paused, the kept time
// is not touched.
STDMETHODIMP CFilterGraph::Pause()
{
    CAutoLock lock(&m_GraphLock);
    if (m_State == State_Stopped) {
        const HRESULT hr = EnsureClock();
        if (FAILED(hr))
            return hr;
        // Has to come before the filters are paused, since they may start to stream and report
        // from then on.
        ResetCompletion();
        m_tPausedStreamTime = 0;
    } else if (m_State == State_Running) {
        m_tPausedStreamTime = ClockTime() - m_tStart;
    }
    const HRESULT hr = PauseFilters();
    if (FAILED(hr)) {
        // Some filters may already be paused, so all are stopped to bring them back to one state.
        StopFilters();
        m_State = State_Stopped;
        return hr;
    }
    m_State = State_Paused;
    return hr;
}

// Continues from the kept stream time. If it was frozen at 30,000,000 and the clock now shows
// 90,000,000, the start passed on is 60,000,000, so that clock minus start gives 30,000,000 again.
STDMETHODIMP CFilterGraph::Run()
{
    CAutoLock lock(&m_GraphLock);
    if (m_State == State_Running)
        return S_OK;
    if (m_State == State_Stopped) {
        const HRESULT hr = Pause();
        if (FAILED(hr))
            return hr;
    }
    // Stream time continues from where the pause froze it.
    return Run(ClockTime() - m_tPausedStreamTime);
}

STDMETHODIMP CFilterGraph::Run(REFERENCE_TIME start)
{
    CAutoLock lock(&m_GraphLock);
    // Filters pass through paused on the way to running, so a stopped graph is paused first. The
    // lock is re-entrant, which lets Pause take it again.
    if (m_State == State_Stopped) {
        const HRESULT hr = Pause();
        if (FAILED(hr))
            return hr;
    }
    // The start is the clock time at which stream time is 0; GetCurrentPosition and Pause subtract
    // it from the clock.
    m_tStart = start;
    const HRESULT hr = RunFilters(start);
    if (FAILED(hr)) {
        StopFilters();
        m_State = State_Stopped;
        return hr;
    }
    m_State = State_Running;
    return S_OK;
}

STDMETHODIMP CFilterGraph::Stop()
{
    CAutoLock lock(&m_GraphLock);
    const HRESULT hr = StopFilters();
    // The graph counts as stopped even if a filter reported an error, and the caller still gets
    // that error.
    m_State = State_Stopped;
    m_tPausedStreamTime = 0;
    return hr;
}

STDMETHODIMP CFilterGraph::StopWhenReady()
{
    return Stop();
}

STDMETHODIMP CFilterGraph::GetState(LONG timeout_ms, OAFilterState* state)
{
    if (!state)
        return E_POINTER;
    FILTER_STATE filter_state = State_Stopped;
    // A timeout of -1 becomes the largest DWORD, which is INFINITE.
    const HRESULT hr = GetState(static_cast<DWORD>(timeout_ms), &filter_state);
    *state = filter_state;
    return hr;
}

// Reports the graph's own state; the filters are asked only whether they are still changing. The
// timeout goes to each filter in full, so waits can add up: three filters that each use 100 ms
// take 300 ms.
STDMETHODIMP CFilterGraph::GetState(DWORD timeout_ms, FILTER_STATE* state)
{
    if (!state)
        return E_POINTER;
    std::vector<ComPtr<IBaseFilter>> filters;
    {
        CAutoLock lock(&m_GraphLock);
        *state = m_State;
        // The copied list holds references, so a filter removed during the wait stays valid.
        filters = DownstreamFirst();
    }
    // Without the graph lock: a renderer may wait here for the first sample a streaming thread brings.
    HRESULT result = S_OK;
    for (const ComPtr<IBaseFilter>& filter : filters) {
        FILTER_STATE ignored;
        if (filter->GetState(timeout_ms, &ignored) == VFW_S_STATE_INTERMEDIATE)
            result = VFW_S_STATE_INTERMEDIATE;
    }
    return result;
}

// Callers hold m_EventLock. The queue, the event handle and the condition variable are updated
// together, so waiting by handle and waiting inside GetEvent or WaitForCompletion both work.
void CFilterGraph::QueueEvent(LONG code, LONG_PTR param1, LONG_PTR param2)
{
    m_Events.push_back(Event{code, param1, param2});
    SetEvent(m_EventHandle);
    m_EventArrived.notify_all();
    // Posting never waits for the window's thread, so a streaming thread may do it.
    if (m_NotifyWindow != 0 && !(m_NotifyFlags & AM_MEDIAEVENT_NONOTIFY))
        PostMessageW(reinterpret_cast<HWND>(m_NotifyWindow), static_cast<UINT>(m_NotifyMessage), 0, m_NotifyInstance);
}

STDMETHODIMP CFilterGraph::Notify(LONG event_code, LONG_PTR param1, LONG_PTR param2)
{
    std::lock_guard guard(m_EventLock);
    if (event_code == EC_COMPLETE && m_bCompleteDefault) {
        // One EC_COMPLETE for the graph, after every renderer has reported its own. A renderer that reports
        // again (its stream flushed and ended once more) does not stand in for one still playing; a sender the
        // graph does not know as a renderer counts as one.
        if (m_bCompleteSent)
            return S_OK;
        // With renderers A and B pending, a report from A leaves B. A second one from A is no
        // longer pending but is known, so it changes nothing. The report from B empties the list
        // and the graph's single event is queued. With no renderers on record, the first report
        // gets through at once.
        const auto pending = std::find(m_CompletePending.begin(), m_CompletePending.end(), param2);
        if (pending != m_CompletePending.end())
            m_CompletePending.erase(pending);
        else if (std::find(m_CompleteRenderers.begin(), m_CompleteRenderers.end(), param2) ==
                     m_CompleteRenderers.end() &&
                 !m_CompletePending.empty())
            m_CompletePending.pop_back();
        if (!m_CompletePending.empty())
            return S_OK;
        // Further completions are swallowed until ResetCompletion clears this.
        m_bCompleteSent = true;
        QueueEvent(EC_COMPLETE, S_OK, 0);
        return S_OK;
    }
    QueueEvent(event_code, param1, param2);
    return S_OK;
}

// The graph still owns the handle and closes it in its destructor, so the caller must not close
// it.
STDMETHODIMP CFilterGraph::GetEventHandle(OAEVENT* event)
{
    if (!event)
        return E_POINTER;
    *event = reinterpret_cast<OAEVENT>(m_EventHandle);
    return S_OK;
}

STDMETHODIMP CFilterGraph::GetEvent(LONG* event_code, LONG_PTR* param1, LONG_PTR* param2, LONG timeout_ms)
{
    if (!event_code || !param1 || !param2)
        return E_POINTER;
    std::unique_lock guard(m_EventLock);
    const auto queued = [this] { return !m_Events.empty(); };
    // A negative timeout waits without limit, 0 only looks, and a positive one is in milliseconds.
    // The wait releases m_EventLock, so Notify can queue meanwhile.
    if (timeout_ms < 0 || static_cast<DWORD>(timeout_ms) == INFINITE)
        m_EventArrived.wait(guard, queued);
    else if (timeout_ms > 0)
        m_EventArrived.wait_for(guard, std::chrono::milliseconds(timeout_ms), queued);
    if (m_Events.empty()) {
        *event_code = 0;
        *param1 = 0;
        *param2 = 0;
        return E_ABORT;
    }
    const Event event = m_Events.front();
    m_Events.pop_front();
    // Resetting under the lock keeps the handle in step with the queue: no event can arrive
    // between the test and the reset.
    if (m_Events.empty())
        ResetEvent(m_EventHandle);
    *event_code = event.code;
    *param1 = event.param1;
    *param2 = event.param2;
    return S_OK;
}

// Waits for an event that ends playback and takes just that one out; other events stay queued in
// order for GetEvent. It does not take m_GraphLock, so the graph can be controlled from another
// thread during the wait.
STDMETHODIMP CFilterGraph::WaitForCompletion(LONG timeout_ms, LONG* event_code)
{
    if (!event_code)
        return E_POINTER;
    *event_code = 0;
    std::unique_lock guard(m_EventLock);
    const auto finished = [this] {
        return std::any_of(m_Events.begin(), m_Events.end(), [](const Event& e) { return endsPlayback(e.code); });
    };
    if (timeout_ms < 0 || static_cast<DWORD>(timeout_ms) == INFINITE)
        m_EventArrived.wait(guard, finished);
    else
        m_EventArrived.wait_for(guard, std::chrono::milliseconds(timeout_ms), finished);
    // The search runs after a timeout too, where it finds nothing and the result is E_ABORT with a
    // code of 0.
    for (auto it = m_Events.begin(); it != m_Events.end(); ++it) {
        if (endsPlayback(it->code)) {
            *event_code = it->code;
            m_Events.erase(it);
            if (m_Events.empty())
                ResetEvent(m_EventHandle);
            return S_OK;
        }
    }
    return E_ABORT;
}

STDMETHODIMP CFilterGraph::CancelDefaultHandling(LONG event_code)
{
    // EC_COMPLETE is the one event the graph handles by default. With that switched off, Notify
    // queues each renderer's own completion unchanged.
    if (event_code != EC_COMPLETE)
        return S_FALSE;
    std::lock_guard guard(m_EventLock);
    m_bCompleteDefault = false;
    return S_OK;
}

STDMETHODIMP CFilterGraph::RestoreDefaultHandling(LONG event_code)
{
    if (event_code != EC_COMPLETE)
        return S_FALSE;
    std::lock_guard guard(m_EventLock);
    m_bCompleteDefault = true;
    return S_OK;
}

STDMETHODIMP CFilterGraph::FreeEventParams(LONG, LONG_PTR, LONG_PTR)
{
    return S_OK;
}

STDMETHODIMP CFilterGraph::SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instance)
{
    // QueueEvent reads these three under the same lock, so it can't post to a new window with the
    // old message. A window of 0 ends the posting.
    std::lock_guard guard(m_EventLock);
    m_NotifyWindow = window;
    m_NotifyMessage = message;
    m_NotifyInstance = instance;
    return S_OK;
}

// AM_MEDIAEVENT_NONOTIFY stops only the window message; events are still queued and the handle is
// still set.
STDMETHODIMP CFilterGraph::SetNotifyFlags(LONG flags)
{
    if (flags & ~AM_MEDIAEVENT_NONOTIFY)
        return E_INVALIDARG;
    std::lock_guard guard(m_EventLock);
    m_NotifyFlags = flags;
    return S_OK;
}

STDMETHODIMP CFilterGraph::GetNotifyFlags(LONG* flags)
{
    if (!flags)
        return E_POINTER;
    std::lock_guard guard(m_EventLock);
    *flags = m_NotifyFlags;
    return S_OK;
}

// Seeking: the capabilities every renderer shares; positions from the first renderer that answers.
STDMETHODIMP CFilterGraph::GetCapabilities(DWORD* capabilities)
{
    if (!capabilities)
        return E_POINTER;
    CAutoLock lock(&m_GraphLock);
    const auto renderers = SeekingRenderers();
    if (renderers.empty()) {
        *capabilities = 0;
        return E_NOTIMPL;
    }
    // Starts with all bits set and each answer removes what that renderer lacks: 0x7 and 0x5 leave
    // 0x5. A renderer that fails to answer has no say.
    DWORD shared = ~0u;
    for (const auto& seeking : renderers) {
        DWORD own = 0;
        if (SUCCEEDED(seeking->GetCapabilities(&own)))
            shared &= own;
    }
    *capabilities = shared;
    return S_OK;
}

STDMETHODIMP CFilterGraph::CheckCapabilities(DWORD* capabilities)
{
    if (!capabilities)
        return E_POINTER;
    DWORD available = 0;
    const HRESULT hr = GetCapabilities(&available);
    if (FAILED(hr))
        return hr;
    // The wish is kept because the argument is overwritten with what is available. Asking for 0x7
    // with 0x5 available returns 0x5 and S_FALSE; if no wanted bit remains the result is E_FAIL.
    const DWORD wanted = *capabilities;
    *capabilities &= available;
    if (*capabilities == wanted)
        return S_OK;
    return *capabilities ? S_FALSE : E_FAIL;
}

// The graph lasts as long as its longest stream: renderers reporting 60 and 58 seconds give 60.
STDMETHODIMP CFilterGraph::GetDuration(LONGLONG* duration)
{
    if (!duration)
        return E_POINTER;
    CAutoLock lock(&m_GraphLock);
    HRESULT result = E_NOTIMPL;
    *duration = 0;
    for (const auto& seeking : SeekingRenderers()) {
        LONGLONG own = 0;
        if (SUCCEEDED(seeking->GetDuration(&own))) {
            *duration = std::max(*duration, own);
            result = S_OK;
        }
    }
    return result;
}

STDMETHODIMP CFilterGraph::GetStopPosition(LONGLONG* stop)
{
    if (!stop)
        return E_POINTER;
    CAutoLock lock(&m_GraphLock);
    for (const auto& seeking : SeekingRenderers()) {
        if (SUCCEEDED(seeking->GetStopPosition(stop)))
            return S_OK;
    }
    return E_NOTIMPL;
}

STDMETHODIMP CFilterGraph::GetCurrentPosition(LONGLONG* current)
{
    if (!current)
        return E_POINTER;
    CAutoLock lock(&m_GraphLock);
    // Without a clock the graph has no stream time of its own, so the renderers are asked.
    if (!m_Clock) {
        for (const auto& seeking : SeekingRenderers()) {
            if (SUCCEEDED(seeking->GetCurrentPosition(current)))
                return S_OK;
        }
        *current = m_StartPosition;
        return S_OK;
    }
    // Stream time counts from the last seek, so the position is the seek target plus the time
    // since: a start of 100,000,000 and 30,000,000 of stream time give 130,000,000. A start time
    // still in the future makes stream time negative, which is held at 0. When stopped, the start
    // position itself is returned.
    REFERENCE_TIME stream_time = 0;
    if (m_State == State_Running)
        stream_time = ClockTime() - m_tStart;
    else if (m_State == State_Paused)
        stream_time = m_tPausedStreamTime;
    *current = m_StartPosition + std::max<REFERENCE_TIME>(0, stream_time);
    return S_OK;
}

STDMETHODIMP CFilterGraph::SetPositions(LONGLONG* current, DWORD current_flags, LONGLONG* stop, DWORD stop_flags)
{
    CAutoLock lock(&m_GraphLock);
    const auto renderers = SeekingRenderers();
    if (renderers.empty())
        return E_NOTIMPL;
    const FILTER_STATE state_before = m_State;
    // m_State is not changed for this short pause, because the filters run again at the end.
    if (state_before == State_Running)
        PauseFilters();
    HRESULT result = E_NOTIMPL;
    for (const auto& seeking : renderers) {
        // SetPositions may write back into its arguments, so every renderer gets fresh copies and
        // sees the same request.
        LONGLONG own_current = current ? *current : 0;
        LONGLONG own_stop = stop ? *stop : 0;
        const HRESULT hr = seeking->SetPositions(current ? &own_current : nullptr, current_flags,
                                                 stop ? &own_stop : nullptr, stop_flags);
        // One renderer that accepts is enough for success; E_NOTIMPL remains if none does.
        if (SUCCEEDED(hr))
            result = hr;
    }
    const bool moved = current && (current_flags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_NoPositioning;
    if (moved) {
        m_StartPosition = *current;
        // The old stream time belongs to the old position and would be added on top of the new
        // one.
        m_tPausedStreamTime = 0;
        // Renderers that had already finished will play again after the seek and must report
        // again. For a stopped graph Pause does this.
        if (state_before != State_Stopped)
            ResetCompletion();
    }
    if (state_before == State_Running) {
        // Stream time starts again at 0 for the new position.
        m_tStart = ClockTime();
        RunFilters(m_tStart);
    }
    return result;
}

STDMETHODIMP CFilterGraph::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    // Either pointer may be null when the caller wants just one of the values.
    HRESULT hr = S_OK;
    if (current)
        hr = GetCurrentPosition(current);
    if (SUCCEEDED(hr) && stop)
        hr = GetStopPosition(stop);
    return hr;
}

// The stream counts as available from 0 up to its full duration.
STDMETHODIMP CFilterGraph::GetAvailable(LONGLONG* earliest, LONGLONG* latest)
{
    if (earliest)
        *earliest = 0;
    return latest ? GetDuration(latest) : S_OK;
}

STDMETHODIMP CFilterGraph::SetRate(double rate)
{
    // Zero and reverse playback are refused before a renderer is asked.
    if (rate <= 0)
        return E_INVALIDARG;
    CAutoLock lock(&m_GraphLock);
    HRESULT result = E_NOTIMPL;
    for (const auto& seeking : SeekingRenderers()) {
        const HRESULT hr = seeking->SetRate(rate);
        if (SUCCEEDED(hr))
            result = hr;
    }
    return result;
}

STDMETHODIMP CFilterGraph::GetRate(double* rate)
{
    if (!rate)
        return E_POINTER;
    CAutoLock lock(&m_GraphLock);
    // The first renderer that answers speaks for the graph; without one the rate is the normal
    // 1.0.
    for (const auto& seeking : SeekingRenderers()) {
        if (SUCCEEDED(seeking->GetRate(rate)))
            return S_OK;
    }
    *rate = 1.0;
    return S_OK;
}

STDMETHODIMP CFilterGraph::GetPreroll(LONGLONG* preroll)
{
    if (!preroll)
        return E_POINTER;
    *preroll = 0;
    return S_OK;
}
