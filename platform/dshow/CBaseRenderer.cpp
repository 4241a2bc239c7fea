/*
 * Renders samples from one input pin in step with the filter state and the clock. The pin does its
 * own checks, then forwards samples, end of stream and flushes to the renderer, whose Receive
 * blocks the streaming thread. m_InterfaceLock serialises the state changes, while m_stateLock
 * guards the state and flags they share with Receive; where both are needed, m_InterfaceLock is
 * taken first. A blocked Receive waits either on m_stateChanged, holding a poster, or on event
 * handles until its sample is due, so calls that must release it signal both.
 */
#include <platform/dshow/CBaseRenderer.h>

#include <platform/win32/Handles.h>

#include <chrono>

CRendererInputPin::CRendererInputPin(CBaseRenderer* renderer, HRESULT* phr, LPCWSTR pin_name)
    : CBaseInputPin("CRendererInputPin", renderer, &renderer->m_InterfaceLock, phr, pin_name), m_pRenderer(renderer)
{
}

STDMETHODIMP CRendererInputPin::Receive(IMediaSample* sample)
{
    const HRESULT hr = CBaseInputPin::Receive(sample);
    // Any result but S_OK, S_FALSE included, keeps the sample from the renderer.
    if (hr != S_OK)
        return hr;
    return m_pRenderer->Receive(sample);
}

STDMETHODIMP CRendererInputPin::EndOfStream()
{
    const HRESULT hr = CheckStreaming();
    if (hr != S_OK)
        return hr;
    return m_pRenderer->EndOfStream();
}

STDMETHODIMP CRendererInputPin::BeginFlush()
{
    // The pin goes first here and last in EndFlush, so the renderer's flush lies wholly inside the
    // pin's.
    CBaseInputPin::BeginFlush();
    return m_pRenderer->BeginFlush();
}

STDMETHODIMP CRendererInputPin::EndFlush()
{
    m_pRenderer->EndFlush();
    return CBaseInputPin::EndFlush();
}

HRESULT CRendererInputPin::CheckMediaType(const CMediaType* type)
{
    return m_pRenderer->CheckMediaType(type);
}

HRESULT CRendererInputPin::SetMediaType(const CMediaType* type)
{
    const HRESULT hr = CBaseInputPin::SetMediaType(type);
    return FAILED(hr) ? hr : m_pRenderer->SetMediaType(type);
}

HRESULT CRendererInputPin::CompleteConnect(IPin* receive_pin)
{
    // The renderer is asked first, so its refusal stops the pin before the base class completes
    // the connection.
    const HRESULT hr = m_pRenderer->CompleteConnect(receive_pin);
    return FAILED(hr) ? hr : CBaseInputPin::CompleteConnect(receive_pin);
}

HRESULT CRendererInputPin::BreakConnect()
{
    // May come without a CompleteConnect before it, since a failed connection attempt also ends in
    // BreakConnect. The result is ignored so that the pin's own part still runs.
    m_pRenderer->BreakConnect();
    return CBaseInputPin::BreakConnect();
}

// m_RenderEvent resets itself after a wait. m_InterruptEvent is manual-reset: once set it stays
// set, so a Receive that starts its wait just after Pause or Stop is released too.
CBaseRenderer::CBaseRenderer(REFCLSID clsid, const char* name, LPUNKNOWN outer, HRESULT* phr)
    : CBaseFilter(name, outer, &m_InterfaceLock, clsid, phr),
      m_RenderEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_InterruptEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    m_pInputPin = std::make_unique<CRendererInputPin>(this, phr, u"In");
}

CBaseRenderer::~CBaseRenderer()
{
    SafeRelease(m_pMediaSample);
    // The pin goes before the handles: its allocator may still hand samples back.
    m_pInputPin.reset();
    m_pPosition.reset();
    CloseHandle(m_RenderEvent);
    CloseHandle(m_InterruptEvent);
}

STDMETHODIMP CBaseRenderer::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IMediaSeeking || iid == IID_IMediaPosition) {
        CAutoLock lock(&m_InterfaceLock);
        // Created on the first request only, so the other methods must test m_pPosition for null.
        // The lock keeps two callers from each creating one.
        if (!m_pPosition) {
            HRESULT hr = S_OK;
            m_pPosition = std::make_unique<CRendererPosPassThru>("renderer position", GetOwner(), &hr,
                                                                 static_cast<IPin*>(m_pInputPin.get()));
            if (FAILED(hr)) {
                m_pPosition.reset();
                *object = nullptr;
                return E_NOINTERFACE;
            }
        }
        return m_pPosition->NonDelegatingQueryInterface(iid, object);
    }
    return CBaseFilter::NonDelegatingQueryInterface(iid, object);
}

CBasePin* CBaseRenderer::GetPin(int n)
{
    return n == 0 ? m_pInputPin.get() : nullptr;
}

void CBaseRenderer::InterruptWait()
{
    SetEvent(m_InterruptEvent);
}

void CBaseRenderer::SendEndOfStreamLocked()
{
    if (m_bEOSDelivered)
        return;
    // Remembers the report across a pause: after end of stream while running, Pause and Run keep
    // m_bEOS set, and this flag stops Run from raising EC_COMPLETE a second time.
    m_bEOSDelivered = true;
    if (m_pPosition)
        m_pPosition->EOS();
    NotifyEvent(EC_COMPLETE, S_OK, 0);
}

STDMETHODIMP CBaseRenderer::Stop()
{
    CAutoLock lock(&m_InterfaceLock);
    {
        std::lock_guard guard(m_stateLock);
        m_State = State_Stopped;
        SafeRelease(m_pMediaSample);
        m_bEOS = false;
        m_bEOSDelivered = false;
        m_bStreaming = false;
        // The event frees a Receive waiting for its time, which then returns S_FALSE; the
        // notification frees one holding a poster, which returns VFW_E_WRONG_STATE.
        InterruptWait();
        m_stateChanged.notify_all();
    }
    if (m_pPosition)
        m_pPosition->ResetMediaTime();
    if (m_pInputPin->IsConnected())
        m_pInputPin->Inactive();
    return S_OK;
}

STDMETHODIMP CBaseRenderer::Pause()
{
    CAutoLock lock(&m_InterfaceLock);
    const FILTER_STATE old_state = m_State;
    // The pin is activated before m_State changes, so a failure leaves the filter stopped.
    if (old_state == State_Stopped && m_pInputPin->IsConnected()) {
        const HRESULT hr = m_pInputPin->Active();
        if (FAILED(hr))
            return hr;
    }
    std::lock_guard guard(m_stateLock);
    // A pause from running keeps these flags, because the stream has not started over.
    if (old_state == State_Stopped) {
        m_bEOS = false;
        m_bEOSDelivered = false;
    }
    m_State = State_Paused;
    // A running Receive waiting for its time goes back to holding its sample as the poster.
    InterruptWait();
    m_stateChanged.notify_all();
    // S_FALSE tells the caller that the pause is still pending; GetState can then wait for it.
    if (!m_pInputPin->IsConnected() || m_bEOS || m_pMediaSample)
        return S_OK;
    return S_FALSE;
}

STDMETHODIMP CBaseRenderer::Run(REFERENCE_TIME start)
{
    CAutoLock lock(&m_InterfaceLock);
    // Going through Pause activates the pin. Its S_FALSE is not a failure, so Run need not wait
    // for a first sample.
    if (m_State == State_Stopped) {
        const HRESULT hr = Pause();
        if (FAILED(hr))
            return hr;
    }
    std::lock_guard guard(m_stateLock);
    m_tStart = start;
    m_State = State_Running;
    m_bStreaming = true;
    // Pause left the event set; without this reset the next wait for a sample's time could be cut
    // short at once.
    ResetEvent(m_InterruptEvent);
    m_stateChanged.notify_all();
    // End of stream that arrived during the pause was only recorded, so it is reported now.
    if (m_bEOS && !m_pMediaSample)
        SendEndOfStreamLocked();
    return S_OK;
}

STDMETHODIMP CBaseRenderer::GetState(DWORD timeout_ms, FILTER_STATE* state)
{
    if (!state)
        return E_POINTER;
    std::unique_lock guard(m_stateLock);
    const auto transition_done = [this] {
        return m_State != State_Paused || m_pMediaSample || m_bEOS || m_bFlushing || !m_pInputPin->IsConnected();
    };
    bool done = transition_done();
    if (!done && timeout_ms != 0) {
        // INFINITE is 0xFFFFFFFF; taken as milliseconds it would end after about 49.7 days.
        if (timeout_ms == INFINITE)
            m_stateChanged.wait(guard, transition_done);
        else
            m_stateChanged.wait_for(guard, std::chrono::milliseconds(timeout_ms), transition_done);
        done = transition_done();
    }
    *state = m_State;
    return done ? S_OK : VFW_S_STATE_INTERMEDIATE;
}

IMediaSample* CBaseRenderer::GetCurrentSample()
{
    std::lock_guard guard(m_stateLock);
    // The reference is added under the lock, so Stop or a flush can't release the sample in
    // between.
    if (m_pMediaSample)
        m_pMediaSample->AddRef();
    return m_pMediaSample;
}

// Goes round the loop until the filter runs, testing flush and state again after each wake or
// unlocked call, since either may have changed meanwhile. It leaves the loop with the lock held.
HRESULT CBaseRenderer::Receive(IMediaSample* sample)
{
    std::unique_lock guard(m_stateLock);
    if (m_bEOS)
        return E_UNEXPECTED;
    bool poster_shown = false;
    for (;;) {
        if (m_bFlushing)
            return S_FALSE;
        if (m_State == State_Stopped)
            return VFW_E_WRONG_STATE;
        if (m_State == State_Paused) {
            if (!poster_shown) {
                // Shown first, then held: the held sample is what completes the pause for GetState, so a
                // caller that sees the pause complete also sees the poster frame drawn.
                guard.unlock();
                OnReceiveFirstSample(sample);
                guard.lock();
                poster_shown = true;
                // Stop, Run or a flush may have come while the lock was released, so the sample is
                // kept only if the pause still holds.
                if (m_State == State_Paused && !m_bFlushing) {
                    if (m_pMediaSample)
                        m_pMediaSample->Release();
                    m_pMediaSample = sample;
                    sample->AddRef();
                    m_stateChanged.notify_all();
                }
                continue;
            }
            // Hold the poster until Run, Stop or a flush.
            m_stateChanged.wait(guard);
            continue;
        }
        break;
    }

    // Running: wait for the sample's time on the clock, unless Pause, Stop or a flush comes first.
    REFERENCE_TIME start = 0;
    REFERENCE_TIME end = 0;
    const bool timed = SUCCEEDED(sample->GetTime(&start, &end));
    guard.unlock();
    // Example: a start of 5,000,000 (0.5 s in 100 ns units) with a RenderAheadTime of 1,000,000
    // waits for stream time 4,000,000. A sample without a time skips the wait.
    if (timed && !WaitForStreamTime(start - RenderAheadTime())) {
        guard.lock();
        SafeRelease(m_pMediaSample);
        if (m_State == State_Paused && !m_bFlushing) {
            // Paused while waiting: this sample becomes the poster again.
            guard.unlock();
            // The new call starts with poster_shown false, so the frame is shown and held like any
            // first sample.
            return Receive(sample);
        }
        return S_FALSE;
    }
    if (m_pPosition)
        m_pPosition->RegisterMediaTime(sample);
    const HRESULT hr = DoRenderSample(sample);
    guard.lock();
    SafeRelease(m_pMediaSample);
    m_stateChanged.notify_all();
    return hr;
}

IReferenceClock* CBaseRenderer::ClockAndStart(REFERENCE_TIME* stream_start)
{
    // Run writes m_tStart under this lock. The added reference lets the caller wait on the clock
    // after the lock is released.
    std::lock_guard guard(m_stateLock);
    *stream_start = m_tStart;
    if (m_pClock)
        m_pClock->AddRef();
    return m_pClock;
}

bool CBaseRenderer::WaitForStreamTime(REFERENCE_TIME stream_time)
{
    REFERENCE_TIME stream_start = 0;
    IReferenceClock* clock = ClockAndStart(&stream_start);
    if (!clock)
        return true;
    bool reached = true;
    DWORD_PTR cookie = 0;
    // Clears a signal left by an earlier request that fired just as its wait was interrupted.
    ResetEvent(m_RenderEvent);
    // A time before the clock's 0 is refused, and counts as reached.
    if (SUCCEEDED(clock->AdviseTime(stream_start, stream_time, reinterpret_cast<HEVENT>(m_RenderEvent), &cookie))) {
        // If both are signalled, the lower index wins, so a sample whose time has come counts as
        // reached.
        const HANDLE events[2] = {m_RenderEvent, m_InterruptEvent};
        reached = WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0;
        // After an interrupted wait the request is still pending and would otherwise signal
        // m_RenderEvent later.
        clock->Unadvise(cookie);
    }
    clock->Release();
    return reached;
}

HRESULT CBaseRenderer::EndOfStream()
{
    std::lock_guard guard(m_stateLock);
    if (m_bFlushing)
        return S_FALSE;
    if (m_State == State_Stopped)
        return VFW_E_WRONG_STATE;
    // While paused this only completes the pause for GetState; Run raises EC_COMPLETE later.
    m_bEOS = true;
    m_stateChanged.notify_all();
    if (m_State == State_Running)
        SendEndOfStreamLocked();
    return S_OK;
}

HRESULT CBaseRenderer::BeginFlush()
{
    std::lock_guard guard(m_stateLock);
    m_bFlushing = true;
    SafeRelease(m_pMediaSample);
    // Clearing both flags lets Receive accept samples again after the flush and lets the next end
    // of stream be reported.
    m_bEOS = false;
    m_bEOSDelivered = false;
    InterruptWait();
    m_stateChanged.notify_all();
    return S_OK;
}

HRESULT CBaseRenderer::EndFlush()
{
    {
        std::lock_guard guard(m_stateLock);
        m_bFlushing = false;
        // In the other states the event stays set, and Run resets it.
        if (m_State == State_Running)
            ResetEvent(m_InterruptEvent);
        m_stateChanged.notify_all();
    }
    if (m_pPosition)
        m_pPosition->ResetMediaTime();
    return S_OK;
}
