/*
 * Streams one shared picture as timed RGB32 frames from a worker thread. Connecting fetches the
 * downstream pin's allocator and sizes its buffer from the bitmap, so the bitmap has to be set
 * first. Active commits that allocator and starts the worker, which then fills and delivers
 * samples until the last frame, a refusal or a command. SetPositions and SnapPositions turn the
 * requested range into a segment and a frame count, which DeliveryLoop and FillSample read on the
 * worker; a seek therefore stops the worker before changing them and starts it again afterwards.
 */
#include <filters/imagefount/CImagefountOutputPin.h>

#include <filters/common/LogPrint.h>
#include <filters/common/VideoTypes.h>
#include <filters/imagefount/CImagefount.h>
#include <platform/win32/Time.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// t snapped down to the start of its frame, in 128 bits so an unbounded stop cannot overflow.
REFERENCE_TIME SnapToFrame(REFERENCE_TIME t, LONGLONG rate, LONGLONG scale)
{
    // Both divisions round down for positive values, and rate and scale must not be 0. At rate 25
    // and scale 10000000, t = 10300000 gives 25.75, cut to frame 25, which starts at 10000000.
    const __int128 frames = static_cast<__int128>(t) * rate / scale;
    return static_cast<REFERENCE_TIME>(frames * scale / rate);
}

} // namespace

CImagefountOutputPin::CImagefountOutputPin(CImagefount* filter, CCritSec* lock, HRESULT* phr)
    : CBasePin("CImagefountOutputPin", filter, lock, phr, u"Out", PINDIR_OUTPUT), m_pFilter(filter)
{
    m_bTryMyTypesFirst = true;
}

CImagefountOutputPin::~CImagefountOutputPin()
{
    // The pixels are the engine's: forget them instead of releasing them.
    m_Bitmap.Zero();
    SafeRelease(m_pAllocator);
    SafeRelease(m_pInputPin);
}

STDMETHODIMP CImagefountOutputPin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IFamilyFilter)
        return S_OK;
    if (!object)
        return E_POINTER;
    if (iid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), object);
    return CBasePin::NonDelegatingQueryInterface(iid, object);
}

HRESULT CImagefountOutputPin::CheckMediaType(const CMediaType* type)
{
    return CheckRgb32VideoType(type);
}

HRESULT CImagefountOutputPin::GetMediaType(int position, CMediaType* type)
{
    // Rate 25 and scale 10000000 give 400000 units of 100 ns, or 40 ms a frame. Without a rate the
    // type is still offered, with a frame time of 0.
    const REFERENCE_TIME time_per_frame = m_llRate > 0 ? m_llScale / m_llRate : 0;
    return GetRgb32VideoType(position, type, m_Bitmap.Width(), m_Bitmap.Height(), time_per_frame);
}

HRESULT CImagefountOutputPin::CompleteConnect(IPin* receive_pin)
{
    // Only a pin of the family takes frames as this pin delivers them (one shared buffer, no clock).
    if (!AnswersFamilyMarker(receive_pin))
        return E_UNEXPECTED;
    // This reference and the allocator's are kept in members; BreakConnect or the destructor gives
    // them back.
    HRESULT hr = receive_pin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&m_pInputPin));
    if (FAILED(hr))
        return hr;
    hr = m_pInputPin->GetAllocator(&m_pAllocator);
    if (FAILED(hr))
        return hr;
    // One buffer of four bytes a pixel: a 64 by 48 picture asks for 12288 bytes. The size is
    // settled here, so a larger picture set later no longer fits and FillSample turns it down.
    ALLOCATOR_PROPERTIES request{1, m_nPixels * 4, 1, 0};
    ALLOCATOR_PROPERTIES actual{};
    hr = m_pAllocator->SetProperties(&request, &actual);
    if (FAILED(hr))
        return hr;
    hr = m_pInputPin->NotifyAllocator(m_pAllocator, FALSE);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CImagefountOutputPin::BreakConnect()
{
    HRESULT hr = S_OK;
    // Safe to reach with nothing connected or after a connection that failed halfway, since both
    // pointers may still be null.
    if (m_pAllocator) {
        hr = m_pAllocator->Decommit();
        SafeRelease(m_pAllocator);
    }
    SafeRelease(m_pInputPin);
    return FAILED(hr) ? hr : S_OK;
}

void CImagefountOutputPin::SetFrameRate(LONGLONG rate, LONGLONG scale)
{
    m_llRate = rate;
    m_llScale = scale;
}

int CImagefountOutputPin::SetBitmap(const CBitMapEx* bitmap)
{
    if (bitmap)
        m_Bitmap.ShareFrom(*bitmap);
    else
        m_Bitmap.Zero();
    // The count is kept for the buffer request and for FillSample's size check. A new picture of
    // different shape but equal pixel count reports 0.
    const INT pixels = m_Bitmap.Size();
    const int changed = pixels != m_nPixels ? 1 : 0;
    m_nPixels = pixels;
    return changed;
}

STDMETHODIMP CImagefountOutputPin::GetCapabilities(DWORD* capabilities)
{
    if (!capabilities)
        return E_POINTER;
    *capabilities = kCapabilities;
    return S_OK;
}

STDMETHODIMP CImagefountOutputPin::CheckCapabilities(DWORD* capabilities)
{
    if (!capabilities)
        return E_POINTER;
    // S_OK when the pin offers everything asked for, S_FALSE as soon as one requested bit is
    // missing.
    return (*capabilities & ~kCapabilities) == 0 ? S_OK : S_FALSE;
}

STDMETHODIMP CImagefountOutputPin::GetDuration(LONGLONG* duration)
{
    if (!duration)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    *duration = m_rtDuration;
    return S_OK;
}

STDMETHODIMP CImagefountOutputPin::GetStopPosition(LONGLONG* stop)
{
    if (!stop)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    *stop = m_rtStop;
    return S_OK;
}

STDMETHODIMP CImagefountOutputPin::SetPositions(LONGLONG* current, DWORD current_flags, LONGLONG* stop,
                                                DWORD stop_flags)
{
    const DWORD current_positioning = current_flags & AM_SEEKING_PositioningBitsMask;
    const DWORD stop_positioning = stop_flags & AM_SEEKING_PositioningBitsMask;
    // Flags of 0 leave the current position alone. Otherwise it can be set absolutely or moved
    // relatively; an incremental value has meaning for the stop position only.
    if (current_flags != 0 && current_positioning != AM_SEEKING_AbsolutePositioning &&
        current_positioning != AM_SEEKING_RelativePositioning)
        return E_INVALIDARG;
    if ((stop_flags & ~DWORD{AM_SEEKING_PositioningBitsMask}) != 0)
        return E_INVALIDARG;
    // The arguments are checked before the lock is taken and before a member changes, so a
    // rejected call leaves the old range intact.
    if ((current_positioning != 0 && !current) || (stop_positioning != 0 && !stop))
        return E_POINTER;

    CAutoLock lock(m_pLock);
    if (current_positioning == AM_SEEKING_AbsolutePositioning)
        m_rtCurrent = *current;
    else if (current_positioning == AM_SEEKING_RelativePositioning)
        m_rtCurrent += *current;
    // The stop is worked out after the current position because an incremental stop counts from
    // the new one: current 10000000 with an increment of 20000000 stops at 30000000.
    if (stop_positioning == AM_SEEKING_AbsolutePositioning)
        m_rtStop = *stop;
    else if (stop_positioning == AM_SEEKING_RelativePositioning)
        m_rtStop += *stop;
    else if (stop_positioning == AM_SEEKING_IncrementalPositioning)
        m_rtStop = m_rtCurrent + *stop;

    // With no worker to disturb, the new range is just stored; the next Active starts from it.
    if (m_pFilter->IsStopped() || !ThreadExists()) {
        SnapPositions();
        return S_OK;
    }
    // The frames on their way are dropped and the worker starts a segment at the new position.
    if (m_Connected)
        m_Connected->BeginFlush();
    // The flush has to begin before this call. The worker may be waiting inside Receive on a
    // paused renderer, and it takes the stop request only after Receive returns. Once it has
    // answered, it no longer reads the positions and the frame counter, so they can be changed.
    CallWorker(CMD_STOP);
    SnapPositions();
    if (m_Connected)
        m_Connected->EndFlush();
    // Sent after the flush has ended, since a downstream pin that is still flushing refuses
    // samples and the new stream would end at its first frame.
    CallWorker(CMD_RUN);
    return S_OK;
}

void CImagefountOutputPin::SnapPositions()
{
    // Without a frame rate there are no frames to snap to: the positions stay as given and no frame follows.
    const bool timed = m_llRate > 0 && m_llScale > 0;
    if (timed) {
        m_rtCurrent = SnapToFrame(m_rtCurrent, m_llRate, m_llScale);
        m_rtStop = SnapToFrame(m_rtStop, m_llRate, m_llScale);
    }
    // Measured from the current position to the stop, so a seek that moves only the current
    // position changes the duration too.
    m_rtDuration = m_rtStop - m_rtCurrent;
    m_nFrame = 0;
    // The last frame number is inclusive: 20000000 x 25 / 10000000 = 50, so two seconds hold the
    // 51 frames 0 to 50. A stop before the current position by a frame or more gives a negative
    // number and thus no frame, and an unbounded stop is cut to the largest LONG.
    const __int128 last = timed ? static_cast<__int128>(m_rtDuration) * m_llRate / m_llScale : -1;
    m_nLastFrame = static_cast<LONG>(std::clamp<__int128>(last, -1, std::numeric_limits<LONG>::max()));
}

HRESULT CImagefountOutputPin::Active()
{
    CAutoLock lock(m_pLock);
    if (!m_Bitmap.Bits())
        return E_FAIL;
    if (!m_pAllocator)
        return VFW_E_NO_ALLOCATOR;
    // The allocator hands out buffers only while committed, so this comes before the worker
    // starts.
    const HRESULT hr = m_pAllocator->Commit();
    if (FAILED(hr))
        return hr;
    if (ThreadExists() || !Create())
        return E_FAIL;
    return static_cast<HRESULT>(CallWorker(CMD_RUN));
}

HRESULT CImagefountOutputPin::Inactive()
{
    CAutoLock lock(m_pLock);
    if (!IsConnected())
        return S_OK;
    HRESULT result = S_OK;
    if (ThreadExists()) {
        // The stop must come before the exit: a worker inside DeliveryLoop answers CMD_EXIT with
        // E_UNEXPECTED and carries on, and only ThreadProc's own loop obeys it.
        const auto stopped = static_cast<HRESULT>(CallWorker(CMD_STOP));
        const auto ended = static_cast<HRESULT>(CallWorker(CMD_EXIT));
        Close();
        result = FAILED(stopped) ? stopped : ended;
    }
    if (FAILED(result))
        return result;
    // Decommitted last, when the worker has ended and asks for no more buffers.
    const HRESULT hr = m_pAllocator ? m_pAllocator->Decommit() : S_OK;
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CImagefountOutputPin::Run(REFERENCE_TIME)
{
    if (!ThreadExists())
        return S_OK;
    const auto hr = static_cast<HRESULT>(CallWorker(CMD_RUN));
    if (FAILED(hr))
        LogPrint("CImagefount::Run:%x", static_cast<unsigned>(hr));
    return hr;
}

DWORD CImagefountOutputPin::ThreadProc()
{
    // A stream that ended on its own (its last frame, a refused delivery, a failure) stays ended when the graph
    // runs: running restarts the segment of a live stream only. Otherwise the graph's Run, reaching the worker
    // after the downstream refused a frame, would send the next frame to a player that said stop. A seek (which
    // stops the worker first) or a new pause starts the stream again.
    bool streamEnded = false;
    for (;;) {
        const DWORD request = GetRequest();
        switch (request) {
        case CMD_RUN: {
            // Answered before delivery starts, because the caller waits in CallWorker; a later
            // reply would hold up the graph for the length of the stream.
            Reply(S_OK);
            if (streamEnded)
                break;
            const HRESULT hr = DeliveryLoop();
            // DeliveryLoop returns 1 for a stop request alone. An S_OK or a failure means the
            // stream ended on its own, and later run requests are then answered without
            // delivering.
            streamEnded = hr != 1;
            if (FAILED(hr))
                m_pFilter->NotifyEvent(EC_ERRORABORT, hr,
                                       reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(m_pFilter)));
            break;
        }
        case CMD_STOP:
            // Reached when the worker is idle; a stop during delivery is answered inside
            // DeliveryLoop.
            streamEnded = false;
            Reply(S_OK);
            break;
        case CMD_EXIT:
            Reply(S_OK);
            return 0;
        default:
            Reply(static_cast<DWORD>(E_NOTIMPL));
            break;
        }
    }
}

HRESULT CImagefountOutputPin::DeliveryLoop()
{
    for (;;) {
        IPin* downstream = m_Connected;
        // Each pass of the outer loop announces a segment. A run request comes back here with the
        // frame counter untouched, so the numbering goes on where it was.
        if (downstream)
            downstream->NewSegment(m_rtCurrent, m_rtStop, 1.0);
        for (;;) {
            DWORD request = 0;
            // Commands are looked at between frames, so a caller waits until the frame in hand has
            // been delivered.
            if (CheckRequest(&request)) {
                if (request == CMD_STOP) {
                    Reply(S_OK);
                    return 1;
                }
                if (request != CMD_RUN) {
                    LogPrint("Video NOT expectation:%d !!!", static_cast<int>(request));
                    Reply(static_cast<DWORD>(E_UNEXPECTED));
                } else {
                    Reply(S_OK);
                }
                break;
            }
            IMediaSample* sample = nullptr;
            if (!m_pAllocator || FAILED(m_pAllocator->GetBuffer(&sample, nullptr, nullptr, 0))) {
                // No buffer at the moment is not the end of the stream: the short sleep avoids a
                // busy loop, and the next pass looks for a command before trying again.
                Sleep(1);
                continue;
            }
            const HRESULT filled = FillSample(sample);
            if (filled != S_OK) {
                sample->Release();
                // Sent after the last frame and also when filling failed, so that downstream does
                // not wait for more.
                if (downstream)
                    downstream->EndOfStream();
                // The 1 that marks the end of the frames becomes S_OK here, because a 1 from this
                // method would tell ThreadProc that the stream was stopped and may be run again.
                return filled == 1 ? S_OK : filled;
            }
            const HRESULT delivered = m_pInputPin ? m_pInputPin->Receive(sample) : VFW_E_NOT_CONNECTED;
            sample->Release();
            // A refused frame (a flush, a stopping downstream) ends the stream quietly.
            if (delivered != S_OK)
                return S_OK;
        }
    }
}

HRESULT CImagefountOutputPin::FillSample(IMediaSample* sample)
{
    // Without a frame rate no frame has a time: the stream ends at once instead of dividing by zero.
    if (m_nFrame > m_nLastFrame || m_llRate <= 0 || m_llScale <= 0)
        return 1;
    BYTE* data = nullptr;
    HRESULT hr = sample->GetPointer(&data);
    if (FAILED(hr)) {
        LogPrint("FAILED(0x%x) to GetPointer", static_cast<unsigned>(hr));
        return hr;
    }
    const LONG size = sample->GetSize();
    const LONG bytes = m_nPixels * 4;
    if (size < bytes || !m_Bitmap.Bits()) {
        LogPrint("ERROR : lDataLen=%d, Pixel=%d, Width=%d, Height=%d ", static_cast<int>(size),
                 static_cast<int>(m_nPixels), static_cast<int>(m_Bitmap.Width()), static_cast<int>(m_Bitmap.Height()));
        return E_FAIL;
    }
    // Copied row by row because the bitmap's stride may differ from the width, while the sample's
    // rows lie directly after one another.
    const size_t row = static_cast<size_t>(m_Bitmap.Width()) * 4;
    for (int y = 0; y < m_Bitmap.Height(); ++y)
        std::memcpy(data + y * row, m_Bitmap.Bits() + static_cast<size_t>(y) * m_Bitmap.Stride(), row);
    sample->SetActualDataLength(bytes);
    // Times are computed from the frame number, so rounding does not add up. At rate 30 frame 2
    // ends at 3 x 10000000 / 30 = 1000000, whereas three rounded frames of 333333 would end at
    // 999999.
    REFERENCE_TIME start = m_nFrame * m_llScale / m_llRate;
    REFERENCE_TIME stop = (m_nFrame + 1LL) * m_llScale / m_llRate;
    sample->SetTime(&start, &stop);
    sample->SetSyncPoint(TRUE);
    ++m_nFrame;
    return S_OK;
}

STDMETHODIMP CImagefountOutputPin::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    // This is the start of the segment as last set and snapped; delivering frames does not move
    // it. Either pointer may be null.
    if (current)
        *current = m_rtCurrent;
    if (stop)
        *stop = m_rtStop;
    return S_OK;
}

STDMETHODIMP CImagefountOutputPin::GetAvailable(LONGLONG* earliest, LONGLONG* latest)
{
    if (earliest)
        *earliest = 0;
    // The length of the chosen range, not the stop position: after a seek to 10000000 with a stop
    // of 40000000 it is 30000000.
    if (latest)
        *latest = m_rtDuration;
    return S_OK;
}

STDMETHODIMP CImagefountOutputPin::GetRate(double* rate)
{
    if (!rate)
        return E_POINTER;
    *rate = 1.0;
    return S_OK;
}

STDMETHODIMP CImagefountOutputPin::GetPreroll(LONGLONG* preroll)
{
    if (!preroll)
        return E_POINTER;
    *preroll = 0;
    return S_OK;
}
