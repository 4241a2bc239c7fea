/*
 * Pushes one stream's samples downstream from a worker thread and answers seeking calls with the
 * filter's positions. Active starts the worker and Inactive ends it; in between, BeginSeek and
 * EndSeek stop and restart it around a flush. Each run of Stream reads the filter's start position
 * afresh, seeks, announces a segment and then loops: get a buffer, let the output fill it, deliver
 * it. The worker and the controlling threads share the last delivered start and the flushing flag,
 * which are atomic for that reason.
 */
#include <outside/vettaline/CVettalinePin.h>

#include <outside/vettaline/CVettaline.h>

CVettalinePin::CVettalinePin(CVettaline* filter, CCritSec* lock, LPCWSTR name, std::unique_ptr<MediaStream> stream,
                             std::unique_ptr<StreamOutput> output)
    : CBaseOutputPin("CVettalinePin", filter, lock, nullptr, name),
      m_pVettaline(filter),
      m_Stream(std::move(stream)),
      m_Output(std::move(output))
{
}

CVettalinePin::~CVettalinePin()
{
    // Called here rather than left to the worker member's own destruction, so that a slow read is
    // cancelled while the stream still exists.
    StopWorker();
}

STDMETHODIMP CVettalinePin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), object);
    return CBaseOutputPin::NonDelegatingQueryInterface(iid, object);
}

HRESULT CVettalinePin::CheckMediaType(const CMediaType* type)
{
    return type ? m_Output->CheckMediaType(type) : E_POINTER;
}

HRESULT CVettalinePin::SetMediaType(const CMediaType* type)
{
    // The output takes on the type only once the base class has accepted it, so a refused type
    // leaves the format that Fill writes unchanged.
    const HRESULT hr = CBaseOutputPin::SetMediaType(type);
    if (SUCCEEDED(hr))
        m_Output->SetMediaType(*type);
    return hr;
}

HRESULT CVettalinePin::GetMediaType(int position, CMediaType* type)
{
    return type ? m_Output->GetMediaType(position, type) : E_POINTER;
}

HRESULT CVettalinePin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    m_Output->DecideBufferSize(request);
    ALLOCATOR_PROPERTIES actual{};
    const HRESULT hr = allocator->SetProperties(request, &actual);
    if (FAILED(hr))
        return hr;
    // The allocator may grant something other than what was asked. Fewer buffers will do as long
    // as there is one, but each must hold a full request: asked for 2 of 460800 bytes, 1 of 460800
    // passes and 2 of 400000 fail.
    return actual.cBuffers >= 1 && actual.cbBuffer >= request->cbBuffer ? S_OK : E_FAIL;
}

HRESULT CVettalinePin::Active()
{
    // The base class commits the allocator, which must come before the worker starts: without a
    // committed one GetDeliveryBuffer fails and Stream returns at once.
    const HRESULT hr = CBaseOutputPin::Active();
    if (FAILED(hr))
        return hr;
    StartWorker();
    return m_Worker.Running() ? S_OK : E_FAIL;
}

HRESULT CVettalinePin::Inactive()
{
    // The decommit wakes a worker waiting for a buffer; downstream was stopped first, so a worker inside
    // Receive has returned or will.
    const HRESULT hr = CBaseOutputPin::Inactive();
    // Runs even when the base class failed, so the worker is ended either way; the caller still
    // gets the base class's result.
    StopWorker();
    return hr;
}

void CVettalinePin::BeginSeek()
{
    if (!IsConnected())
        return;
    // The flag goes up before the flush, so a worker whose delivery the flush cuts short sends no
    // end of stream. The flush comes before StopWorker, which would otherwise wait for a worker
    // blocked downstream.
    m_Flushing = true;
    DeliverBeginFlush();
    StopWorker();
}

void CVettalinePin::EndSeek()
{
    if (!IsConnected())
        return;
    // Downstream must accept samples again before the new worker delivers its first one.
    DeliverEndFlush();
    m_Flushing = false;
    StartWorker();
}

void CVettalinePin::StartWorker()
{
    if (!m_Worker.Running())
        m_Worker.Start([this] { Stream(); });
}

void CVettalinePin::StopWorker()
{
    if (!m_Worker.Running())
        return;
    // A worker inside a slow read gives up at once instead of finishing the sample first.
    m_Stream->cancel(true);
    m_Worker.Stop();
    // Withdrawn only after the worker has ended: Stream asks cancelled() to tell a stop from a
    // real end, and the next run could not decode with the cancel still set.
    m_Stream->cancel(false);
}

void CVettalinePin::Stream()
{
    const REFERENCE_TIME start = m_pVettaline->StartPosition();
    // Counts from the start position, so zero makes GetCurrentPosition report the new start until
    // a sample goes out.
    m_LastDelivered = 0;
    const Result<void> sought = m_Stream->seek(start);
    if (!sought) {
        m_pVettaline->ReportStreamError(sought.error());
        DeliverEndOfStream();
        return;
    }
    // Both calls take the same start, because samples are stamped relative to it: with a start of
    // 50000000, a frame at 52000000 is stamped 2000000.
    m_Output->Restart(start);
    DeliverNewSegment(start, m_pVettaline->StopPosition(), 1.0);
    while (!m_Worker.StopRequested()) {
        IMediaSample* sample = nullptr;
        if (GetDeliveryBuffer(&sample, nullptr, nullptr, 0) != S_OK)
            return; // decommitted: the owner is stopping us
        const Result<bool> filled = m_Output->Fill(*m_Stream, sample, m_pVettaline->StopPosition());
        if (!filled || !filled.value()) {
            sample->Release();
            if (!filled)
                m_pVettaline->ReportStreamError(filled.error());
            // A cancelled stream did not end: the owner is stopping it.
            if (!m_Flushing && !m_Stream->cancelled())
                DeliverEndOfStream();
            return;
        }
        REFERENCE_TIME sample_start = 0;
        REFERENCE_TIME sample_end = 0;
        sample->GetTime(&sample_start, &sample_end);
        // Noted before Deliver, which can block while downstream paces it; a position query in the
        // meantime already counts this sample.
        m_LastDelivered = sample_start;
        m_pVettaline->NoteDelivered();
        const HRESULT hr = Deliver(sample);
        sample->Release();
        if (hr == S_OK)
            continue;
        // S_FALSE: downstream wants no more of this stream (a bridge at the end of its window), so the stream
        // ends here. A failure: downstream is flushing or stopping, and the owner stops or restarts the worker.
        if (hr == S_FALSE && !m_Flushing)
            DeliverEndOfStream();
        return;
    }
}

STDMETHODIMP CVettalinePin::GetCapabilities(DWORD* capabilities)
{
    if (!capabilities)
        return E_POINTER;
    *capabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards | AM_SEEKING_CanSeekBackwards |
                    AM_SEEKING_CanGetCurrentPos | AM_SEEKING_CanGetStopPos | AM_SEEKING_CanGetDuration;
    return S_OK;
}

STDMETHODIMP CVettalinePin::CheckCapabilities(DWORD* capabilities)
{
    if (!capabilities)
        return E_POINTER;
    DWORD own = 0;
    GetCapabilities(&own);
    // Kept because the caller's value is overwritten with the subset available. Absolute seeking
    // plus backward play comes back as absolute seeking with S_FALSE; backward play alone comes
    // back as 0 with E_FAIL.
    const DWORD wanted = *capabilities;
    *capabilities &= own;
    if (*capabilities == wanted)
        return S_OK;
    return *capabilities ? S_FALSE : E_FAIL;
}

STDMETHODIMP CVettalinePin::GetDuration(LONGLONG* duration)
{
    if (!duration)
        return E_POINTER;
    *duration = m_pVettaline->Duration();
    // A length of 0 means the duration is unknown, so it is written but reported as a failure.
    return *duration > 0 ? S_OK : E_FAIL;
}

STDMETHODIMP CVettalinePin::GetStopPosition(LONGLONG* stop)
{
    if (!stop)
        return E_POINTER;
    *stop = m_pVettaline->StopPosition();
    return S_OK;
}

STDMETHODIMP CVettalinePin::GetCurrentPosition(LONGLONG* current)
{
    if (!current)
        return E_POINTER;
    *current = m_pVettaline->StartPosition() + m_LastDelivered;
    return S_OK;
}

STDMETHODIMP CVettalinePin::SetPositions(LONGLONG* current, DWORD current_flags, LONGLONG* stop, DWORD stop_flags)
{
    return m_pVettaline->SetPositions(current, current_flags, stop, stop_flags);
}

STDMETHODIMP CVettalinePin::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    // Either pointer may be null; that position is then left out.
    if (current)
        GetCurrentPosition(current);
    if (stop)
        GetStopPosition(stop);
    return S_OK;
}

STDMETHODIMP CVettalinePin::GetAvailable(LONGLONG* earliest, LONGLONG* latest)
{
    if (earliest)
        *earliest = 0;
    if (latest)
        *latest = m_pVettaline->Duration();
    return S_OK;
}

STDMETHODIMP CVettalinePin::SetRate(double rate)
{
    // Stream announces its segments at rate 1.0, so no other rate is accepted.
    return rate == 1.0 ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CVettalinePin::GetRate(double* rate)
{
    if (!rate)
        return E_POINTER;
    *rate = 1.0;
    return S_OK;
}

STDMETHODIMP CVettalinePin::GetPreroll(LONGLONG* preroll)
{
    if (!preroll)
        return E_POINTER;
    *preroll = 0;
    return S_OK;
}
