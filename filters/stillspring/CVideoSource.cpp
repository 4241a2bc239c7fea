#include <filters/stillspring/CVideoSource.h>

#include <filters/common/LogPrint.h>
#include <filters/common/VideoTypes.h>
#include <filters/stillspring/CStreamFormat.h>
#include <outside/quorrel/Quorrel.h>
#include <platform/base/Diagnostics.h>
#include <platform/dshow/Control.h>
#include <platform/win32/Time.h>

#include <cstring>

namespace {

// The two lines the engine's log has always shown in the GBK code page: "cannot connect to other filters"
// and "the encoder's allocator must come from upstream".
constexpr char kNotFamilyLine[] = "\xB2\xBB\xC4\xDC\xD4\xD9\xC1\xAC\xBD\xD3\xB5\xBD\xC6\xE4\xCB\xFB"
                                  "Filters"
                                  "\xC9\xCF\xA3\xA1\xA3\xA1";
constexpr char kAllocatorLine[] = "\xB1\xE0\xC2\xEB\xC6\xF7\xB5\xC4"
                                  "MemAllocator"
                                  "\xB1\xD8\xD0\xEB\xD3\xC9\xC9\xCF\xD2\xBB\xB8\xF6\xCC\xE1\xB9\xA9\xA3\xA1\xA3\xA1";
constexpr INT kInset = 30;
// Composed frames on their way to the encoder: the one being delivered while the next is composed. A second one
// waiting gained no speed on two cores or on eight (the encoder keeps a queue of its own) and cost a picture of
// the engine's size at the memory's peak.
constexpr size_t kHandOverPictures = 1;

} // namespace

CVideoSource::CVideoSource(CStreamFormat* filter, CCritSec* lock, HRESULT* phr)
    : CBasePin("CVideoSource", filter, lock, phr, u"Video Out", PINDIR_OUTPUT),
      m_pFilter(filter),
      m_pVideoAllocator(std::make_unique<CVideoAllocator>(this)),
      m_Bridges(filter),
      m_HandOver([this](CBitMapEx* picture, REFERENCE_TIME start,
                        REFERENCE_TIME stop) { return DeliverFrame(picture, start, stop); },
                 kHandOverPictures)
{
    m_bTryMyTypesFirst = true;
    if (!Create() && phr)
        *phr = E_FAIL;
}

CVideoSource::~CVideoSource()
{
    if (ThreadExists()) {
        SendCommand(CMD_STOP);
        SendCommand(CMD_EXIT);
        Close();
    }
    // A reference on the own allocator is one on this pin's filter, which is going away: only a downstream
    // allocator is still to be released.
    if (m_pAllocator == m_pVideoAllocator.get())
        m_pAllocator = nullptr;
    SafeRelease(m_pAllocator);
    SafeRelease(m_pInputPin);
}

HRESULT CVideoSource::SendCommand(Command command)
{
    if (!ThreadExists())
        return E_FAIL;
    return static_cast<HRESULT>(CallWorker(command));
}

REFERENCE_TIME CVideoSource::FrameTime(LONGLONG n) const
{
    const LONGLONG rate = m_llRate.load();
    return rate > 0 ? n * m_llScale.load() / rate : 0;
}

REFERENCE_TIME CVideoSource::TotalTime() const
{
    return FrameTime(m_lTotalTransmittedFrame.load());
}

HRESULT CVideoSource::CheckMediaType(const CMediaType* type)
{
    return CheckRgb32VideoType(type);
}

HRESULT CVideoSource::GetMediaType(int position, CMediaType* type)
{
    const bool encoder_size = m_EncoderBitmap.Bits() != nullptr;
    const LONG width = encoder_size ? m_EncoderBitmap.Width() : m_nWidth;
    const LONG height = encoder_size ? m_EncoderBitmap.Height() : m_nHeight;
    return GetRgb32VideoType(position, type, width, height, FrameTime(1));
}

HRESULT CVideoSource::CompleteConnect(IPin* receive_pin)
{
    HRESULT hr = receive_pin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&m_pInputPin));
    if (FAILED(hr))
        return hr;
    IMemAllocator* own = m_pVideoAllocator.get();
    if (m_pFilter->m_bEncoderMode) {
        if (!AnswersFamilyMarker(receive_pin)) {
            LogPrint(kNotFamilyLine);
            return E_FAIL;
        }
        hr = m_pInputPin->NotifyAllocator(own, FALSE);
        if (FAILED(hr)) {
            LogPrint(kAllocatorLine);
            return E_FAIL;
        }
        m_pAllocator = own;
        m_pAllocator->AddRef();
        return hr;
    }

    PIN_INFO info{};
    hr = receive_pin->QueryPinInfo(&info);
    if (FAILED(hr))
        return hr;
    if (!info.pFilter) {
        LogPrint("Info.pFilter == NULL !!!");
        return E_UNEXPECTED;
    }
    const ComPtr<IBaseFilter> downstream = ComPtr<IBaseFilter>::adopt(info.pFilter);
    if (!downstream.as<IBasicVideo>(IID_IBasicVideo)) {
        LogPrint("WARN: ****************************************************************");
        LogPrint("WARN: Connect to [%ls]", info.achName);
        LogPrint("WARN: ****************************************************************");
    }
    hr = m_pInputPin->NotifyAllocator(own, FALSE);
    if (SUCCEEDED(hr)) {
        m_pAllocator = own;
        m_pAllocator->AddRef();
        return hr;
    }
    hr = m_pInputPin->GetAllocator(&m_pAllocator);
    if (FAILED(hr))
        return hr;
    ALLOCATOR_PROPERTIES request{3, m_nWidth * m_nHeight * 4, 1, 0};
    ALLOCATOR_PROPERTIES actual{};
    hr = m_pAllocator->SetProperties(&request, &actual);
    if (FAILED(hr))
        return hr;
    return m_pInputPin->NotifyAllocator(m_pAllocator, FALSE);
}

HRESULT CVideoSource::BreakConnect()
{
    if (m_pAllocator) {
        const HRESULT hr = m_pAllocator->Decommit();
        if (FAILED(hr))
            return hr;
        SafeRelease(m_pAllocator);
    }
    SafeRelease(m_pInputPin);
    return S_OK;
}

HRESULT CVideoSource::Active()
{
    CAutoLock lock(m_pLock);
    if (!m_pAllocator)
        return VFW_E_NO_ALLOCATOR;
    const HRESULT hr = m_pAllocator->Commit();
    if (FAILED(hr))
        return hr;
    return SendCommand(CMD_RUN);
}

HRESULT CVideoSource::Inactive()
{
    CAutoLock lock(m_pLock);
    if (!IsConnected())
        return S_OK;
    SendCommand(CMD_STOP);
    const HRESULT hr = m_pAllocator ? m_pAllocator->Decommit() : S_OK;
    return FAILED(hr) ? hr : S_OK;
}

DWORD CVideoSource::ThreadProc()
{
    for (;;) {
        m_thread_state = 1;
        const DWORD request = GetRequest();
        m_thread_state = 2;
        switch (request) {
        case CMD_RUN: {
            Reply(S_OK);
            m_thread_state = 3;
            bool aborted = false;
            const HRESULT hr = FrameLoop(&aborted);
            m_lCurrentFrame = 0;
            m_thread_state = 4;
            if (FAILED(hr) && !aborted)
                Abort(hr);
            break;
        }
        case CMD_STOP:
            Reply(S_OK);
            break;
        case CMD_EXIT:
            Reply(S_OK);
            m_thread_state = 0;
            return 0;
        default:
            Reply(static_cast<DWORD>(E_NOTIMPL));
            break;
        }
    }
}

void CVideoSource::Abort(HRESULT hr)
{
    m_Bridges.ClearBridges();
    m_pFilter->NotifyEvent(EC_ERRORABORT, hr, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(m_pFilter)));
}

HRESULT CVideoSource::FrameLoop(bool* aborted)
{
    if (m_llRate.load() <= 0 || m_llScale.load() <= 0) {
        Diagnose(DiagnosticLevel::Error, "stillspring", "no frame rate set, rate=%lld scale=%lld",
                 static_cast<long long>(m_llRate.load()), static_cast<long long>(m_llScale.load()));
        return E_FAIL;
    }
    // The sample is the engine's own bitmap without an encoder bitmap, and a renderer shows frames at its own
    // pace: only an encoder's frames go through the hand-over thread.
    const bool hand_over = m_pFilter->m_bEncoderMode && m_EncoderBitmap.Bits();
    struct HandOverRun {
        FrameHandOver* hand_over;
        ~HandOverRun()
        {
            if (hand_over)
                hand_over->Stop();
        }
    } run{hand_over ? &m_HandOver : nullptr};
    m_pReadInPlace = nullptr;
    m_bEncoderAhead = false;
    if (hand_over)
        m_HandOver.Start(FramesGoStraightToTheEncoder() ? &m_EncoderBitmap : nullptr);
    m_bNoBuffer = false;
    const auto delivery_failed = [this](HRESULT hr) {
        if (m_bNoBuffer)
            return WaitForStop();
        LogPrint("CVideoSource: Deliver() returned 0x%x; stopping !!!", static_cast<unsigned>(hr));
        return hr;
    };

    LONG n = 0;
    m_lCurrentFrame = 0;
    m_rtFrameStart = 0;
    m_rtFrameStop = FrameTime(1);
    for (;;) {
        DWORD request = 0;
        if (CheckRequest(&request)) {
            if (request == CMD_STOP) {
                LogPrint("Stillspring Stop");
                if (hand_over)
                    m_HandOver.Stop();
                Reply(S_OK);
                return S_FALSE;
            }
            LogPrint("Video NOT expectation:%d !!!", static_cast<int>(request));
            Reply(static_cast<DWORD>(E_UNEXPECTED));
            continue;
        }
        IMediaSample* sample = nullptr;
        if (hand_over) {
            if (const HRESULT failed = m_HandOver.Failure(); failed != S_OK)
                return delivery_failed(failed);
        } else if (FAILED(m_pAllocator->GetBuffer(&sample, nullptr, nullptr, 0))) {
            Sleep(1);
            continue;
        }

        int drawn = 0;
        bool end = false;
        if (n <= m_lMaxFrame.load()) {
            drawn = m_Bridges.PrepareFrame(m_rtFrameStart, m_rtFrameStop);
            const FrameCallback callback = m_pfnFrame.load();
            int result = -1;
            if (callback && hand_over && m_bEncoderAhead.load())
                m_IdleTime.Run([&] { result = callback(static_cast<DWORD>(n), &drawn); });
            else if (callback)
                result = callback(static_cast<DWORD>(n), &drawn);
            if (result == 1) {
                end = true;
            } else if (result != 0) {
                if (sample)
                    sample->Release();
                // The frames composed before the failure still go downstream, as they would have one by one.
                if (hand_over)
                    m_HandOver.Finish();
                // The abort goes first, so a graph waiting for completion never mistakes the failed stream
                // for a finished one when the end of stream below completes the downstream filter.
                Abort(E_FAIL);
                *aborted = true;
                LogPrint("Video Source Stream End...");
                m_Connected->EndOfStream();
                LogPrint("FAILED to Fill Buffer !!!, hr=0x%x", result);
                return E_FAIL;
            }
        } else if (n > m_lTotalTransmittedFrame.load()) {
            end = true;
        }
        if (end) {
            if (sample)
                sample->Release();
            if (hand_over) {
                if (const HRESULT hr = m_HandOver.Finish(); hr != S_OK)
                    return delivery_failed(hr);
            }
            LogPrint("Video Source Stream End...");
            return m_Connected->EndOfStream();
        }

        HRESULT hr = S_OK;
        if (hand_over) {
            // The engine draws each frame it reports drawn over the whole of its bitmap, so the composed pixels
            // go to the hand-over as they are and the bitmap takes a free picture's for the next frame.
            hr = m_HandOver.Exchange(drawn ? m_pBitmap : nullptr, m_rtFrameStart, m_rtFrameStop);
        } else {
            hr = FillSample(sample, drawn);
            if (hr == S_OK) {
                REFERENCE_TIME start = m_rtFrameStart;
                REFERENCE_TIME stop = m_rtFrameStop;
                sample->SetTime(&start, &stop);
                sample->SetSyncPoint(TRUE);
                hr = m_pInputPin->Receive(sample);
            }
            sample->Release();
        }
        if (hr != S_OK)
            return delivery_failed(hr);

        m_rtFrameStart = m_rtFrameStop.load();
        ++n;
        m_lCurrentFrame = n;
        m_rtFrameStop = FrameTime(static_cast<LONGLONG>(n) + 1);
        if (m_Bridges.ActiveCount() > 0)
            m_Bridges.MoveOn(m_rtFrameStop);
    }
}

STDMETHODIMP CVideoSource::Notify(IBaseFilter*, Quality quality)
{
    m_bEncoderAhead = quality.Type == Flood;
    return S_OK;
}

HRESULT CVideoSource::WaitForStop()
{
    m_HandOver.Stop();
    for (;;) {
        DWORD request = 0;
        if (CheckRequest(&request)) {
            if (request == CMD_STOP) {
                LogPrint("Stillspring Stop");
                Reply(S_OK);
                return S_FALSE;
            }
            LogPrint("Video NOT expectation:%d !!!", static_cast<int>(request));
            Reply(static_cast<DWORD>(E_UNEXPECTED));
        }
        Sleep(1);
    }
}

HRESULT CVideoSource::DeliverFrame(CBitMapEx* picture, REFERENCE_TIME start, REFERENCE_TIME stop)
{
    // A picture laid out as the encoder bitmap (a frame the engine drew at the encoder's size) is read where it is:
    // the sample points at its pixels for this frame and for the repeats after it, which the hand-over keeps it
    // unchanged for, instead of a copy into the encoder bitmap that the encoder would read back at once.
    if (picture)
        m_pReadInPlace = picture != &m_EncoderBitmap && ReadsInPlace(*picture) ? picture : nullptr;
    const LONG bytes = m_EncoderBitmap.Width() * m_EncoderBitmap.Height() * 4;
    if (m_pReadInPlace)
        m_pVideoAllocator->SetPointer(m_pReadInPlace->Bits(), bytes);
    struct EncoderBitmapBack {
        CVideoSource& source;
        LONG bytes;
        ~EncoderBitmapBack()
        {
            if (source.m_pReadInPlace)
                source.m_pVideoAllocator->SetPointer(source.m_EncoderBitmap.Bits(), bytes);
        }
    } back{*this, bytes};

    IMediaSample* sample = nullptr;
    // The allocator hands out nothing once a stop decommitted it downstream: the worker then waits for the stop.
    if (FAILED(m_pAllocator->GetBuffer(&sample, nullptr, nullptr, 0))) {
        m_bNoBuffer = true;
        return S_FALSE;
    }
    // A picture the hand-over copied straight into the encoder bitmap is there already.
    HRESULT hr = picture && picture != &m_EncoderBitmap && !m_pReadInPlace ? DrawEncoderBitmap(picture) : S_OK;
    if (hr == S_OK)
        hr = sample->SetActualDataLength(sample->GetSize());
    if (hr == S_OK) {
        sample->SetTime(&start, &stop);
        sample->SetSyncPoint(TRUE);
        hr = m_pInputPin->Receive(sample);
    }
    sample->Release();
    return hr;
}

namespace {

// Same size and the same 32-bit pixels without alpha, so a row copy is the whole draw.
bool SameLayout(const CBitMapEx& target, const CBitMapEx& source)
{
    return source.Bits() && target.Width() == source.Width() && target.Height() == source.Height() &&
           target.Format() == Gdiplus::PixelFormat32bppRGB && source.Format() == Gdiplus::PixelFormat32bppRGB;
}

} // namespace

bool CVideoSource::ReadsInPlace(const CBitMapEx& picture) const
{
    // Only the own allocator's sample can be pointed elsewhere, and the encoder reads rows of the bitmap's pitch.
    return m_pFilter->m_bFullFrame && m_pAllocator == m_pVideoAllocator.get() && SameLayout(m_EncoderBitmap, picture) &&
           picture.Stride() == m_EncoderBitmap.Stride();
}

bool CVideoSource::FramesGoStraightToTheEncoder() const
{
    return m_pFilter->m_bFullFrame && m_pBitmap && SameLayout(m_EncoderBitmap, *m_pBitmap);
}

HRESULT CVideoSource::DrawEncoderBitmap(CBitMapEx* source)
{
    if (!source)
        return E_FAIL;
    Gdiplus::Status status;
    if (m_pFilter->m_bFullFrame && SameLayout(m_EncoderBitmap, *source)) {
        // A movie kind whose frame is composed at the encoder's size: the picture moves as it is, row by row,
        // instead of through a scaling draw that changes nothing.
        const size_t row = size_t(source->Width()) * 4;
        for (INT y = 0; y < source->Height(); ++y)
            std::memcpy(m_EncoderBitmap.Bits() + size_t(y) * size_t(m_EncoderBitmap.Stride()),
                        source->Bits() + size_t(y) * size_t(source->Stride()), row);
        status = Gdiplus::Ok;
    } else if (m_pFilter->m_bFullFrame) {
        // Where it can, the same bilinear draw in one pass on this thread, without waiting on the raster engine's
        // pool.
        status = m_Resampler.Stretch(m_EncoderBitmap, *source, g_interpolationMode);
    } else {
        const INT width = m_EncoderBitmap.Width();
        const INT height = m_EncoderBitmap.Height();
        status = m_EncoderBitmap.Stretch(*source, kInset, kInset, static_cast<Gdiplus::REAL>(width - 2 * kInset),
                                         static_cast<Gdiplus::REAL>(height - 2 * kInset));
    }
    return status == Gdiplus::Ok ? S_OK : E_FAIL;
}

HRESULT CVideoSource::FillSample(IMediaSample* sample, int drawn)
{
    if (m_pFilter->m_bEncoderMode) {
        // The sample is the encoder bitmap itself (or, without one, the engine bitmap): nothing to copy.
        if (drawn && m_EncoderBitmap.Bits()) {
            const HRESULT hr = DrawEncoderBitmap(m_pBitmap);
            if (FAILED(hr))
                return hr;
        }
        return sample->SetActualDataLength(sample->GetSize());
    }
    BYTE* target = nullptr;
    HRESULT hr = sample->GetPointer(&target);
    if (FAILED(hr)) {
        LogPrint("FAILED(0x%x) to GetPointer", static_cast<unsigned>(hr));
        return hr;
    }
    const LONG size = sample->GetSize();
    if (size < m_cbImage) {
        LogPrint("ERROR Render Size: Render: %d < Data:%d !!!", static_cast<int>(size), static_cast<int>(m_cbImage));
        return E_FAIL;
    }
    const BYTE* source = m_pBitmap ? m_pBitmap->Bits() : nullptr;
    if (!source)
        return E_FAIL;
    if (target != source) {
        if (size == m_cbImage) {
            std::memcpy(target, source, static_cast<size_t>(m_cbImage));
        } else {
            // Renderers with padded rows.
            const size_t row = static_cast<size_t>(m_nWidth) * 4;
            const size_t pitch = static_cast<size_t>(size / m_nHeight);
            for (INT y = 0; y < m_nHeight; ++y)
                std::memcpy(target + pitch * static_cast<size_t>(y), source + row * static_cast<size_t>(y), row);
        }
    }
    return sample->SetActualDataLength(size);
}
