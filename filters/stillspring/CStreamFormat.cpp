/*
 * Builds a DirectShow source filter with a video and an audio pin and turns the engine's calls
 * into state held in those pins. The video pin's worker thread reads that state: it takes the
 * frame range, rate and bitmap stored here and calls the engine back for the frames to be drawn.
 * Decoded music is pushed in from outside: a bridge attaches, settles an allocator and sends
 * samples to Receive, which hands them, or a copy, to the audio pin. ResetStream ends a run by
 * stopping the worker before it clears the counters the two threads share.
 */
#include <filters/stillspring/CStreamFormat.h>

#include <filters/common/LogPrint.h>
#include <outside/quorrel/Quorrel.h>

#include <cstring>
#include <new>

namespace {

const AMOVIESETUP_MEDIATYPE kVideoType = {&MEDIATYPE_Video, &MEDIASUBTYPE_RGB32};
const AMOVIESETUP_MEDIATYPE kAudioType = {&MEDIATYPE_Audio, &MEDIASUBTYPE_PCM};
// Both entries are output pins of which exactly one instance exists. Their order matches the
// indexes in GetPin, and their number is repeated as the 2 in kSetup and GetPinCount.
const AMOVIESETUP_PIN kPins[] = {
    {u"Video Out", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kVideoType},
    {u"Audio Out", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kAudioType},
};

LONG_PTR AsEventParam(CStreamFormat* filter)
{
    // The class has several COM bases at different addresses, so the cast goes through IBaseFilter
    // first. CVideoSource::Abort builds its event parameter the same way.
    return reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(filter));
}

} // namespace

const AMOVIESETUP_FILTER CStreamFormat::kSetup = {&CLSID_SourcePhoto, u"Corvellan Source Photo Player",
                                                  MERIT_DO_NOT_USE, 2, kPins};

CUnknown* CStreamFormat::CreateInstance(LPUNKNOWN outer, HRESULT* phr)
{
    HRESULT ignored = S_OK;
    if (!phr)
        phr = &ignored;
    // GDI+ must be running before the constructor, because the video pin owns a GDI+ bitmap.
    if (!InitGdiPlusFunctions()) {
        // The factory discards what comes back with a failure.
        *phr = E_FAIL;
        return nullptr;
    }
    auto* filter = new (std::nothrow) CStreamFormat(outer, phr);
    if (!filter)
        *phr = E_OUTOFMEMORY;
    // A filter whose constructor failed is still returned; the failure shows in *phr alone.
    return filter;
}

CStreamFormat::CStreamFormat(LPUNKNOWN outer, HRESULT* phr)
    : CBaseFilter("CStreamFormat", outer, &m_Lock, CLSID_SourcePhoto, phr)
{
    CAutoLock lock(&m_Lock);
    HRESULT hr = S_OK;
    m_pVideoSource.reset(new (std::nothrow) CVideoSource(this, &m_Lock, &hr));
    m_pAudioSource.reset(new (std::nothrow) CAudioSource(this, &m_Lock, &hr));
    if (!m_pVideoSource || !m_pAudioSource)
        hr = E_OUTOFMEMORY;
    // Written on failure only, so an error the base class has already stored is not replaced by
    // S_OK.
    if (FAILED(hr) && phr)
        *phr = hr;
}

// Implicit destruction runs against the order of declaration and would take the atomics, the audio
// bridge and the audio pin away before the video pin had joined its worker.
CStreamFormat::~CStreamFormat()
{
    // The pins go first: the video worker must not run while the filter's members are being destroyed.
    m_pVideoSource.reset();
    m_pAudioSource.reset();
}

STDMETHODIMP CStreamFormat::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    // A yes-or-no marker: S_OK comes back with no pointer stored and no reference added, so the
    // caller has nothing to use or release. It stands before the null check, so `object` may be
    // null for this id.
    if (iid == IID_IFamilyFilter)
        return S_OK;
    if (!object)
        return E_POINTER;
    if (iid == IID_IStillspring)
        return GetInterface(static_cast<IStillspring*>(this), object);
    if (iid == IID_IAudioComplex)
        return GetInterface(static_cast<IAudioComplex*>(this), object);
    if (iid == IID_IVideoComplex)
        return GetInterface(static_cast<IVideoComplex*>(this), object);
    if (iid == IID_IAMFilterMiscFlags)
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), object);
    return CBaseFilter::NonDelegatingQueryInterface(iid, object);
}

CBasePin* CStreamFormat::GetPin(int n)
{
    if (n == 0)
        return m_pVideoSource.get();
    if (n == 1)
        return m_pAudioSource.get();
    return nullptr;
}

// The worker raises this number after each frame it passes on and sets it back to 0 when its loop
// ends.
HRESULT CStreamFormat::GetCurrentFrame(int* frame)
{
    *frame = m_pVideoSource->m_lCurrentFrame;
    return S_OK;
}

// IStillspring

STDMETHODIMP_(int) CStreamFormat::IsConnected(int pin)
{
    return (pin == VIDEO_PIN ? m_pVideoSource->IsConnected() : m_pAudioSource->IsConnected()) ? 1 : 0;
}

// No reference is added for the caller. Any value other than VIDEO_PIN selects the audio pin.
STDMETHODIMP_(IPin*) CStreamFormat::GetFilterPin(int pin)
{
    if (pin == VIDEO_PIN)
        return m_pVideoSource.get();
    return m_pAudioSource.get();
}

// Frame n starts at n * scale / rate, in 100 ns. With rate 30 and scale 10000000, frame 1 starts
// at 333333 and frame 3 at 10000000 * 3 / 30 = 1000000, so rounding does not add up. The frame
// loop fails at once when either value is zero or negative.
STDMETHODIMP_(void) CStreamFormat::SetFrameRate(LONGLONG rate, LONGLONG scale)
{
    m_pVideoSource->m_llRate = rate;
    m_pVideoSource->m_llScale = scale;
}

STDMETHODIMP_(void) CStreamFormat::SetLogCallback(LogCallback callback)
{
    SetLibraryLogCallback(callback);
}

STDMETHODIMP_(void) CStreamFormat::SetFrameCallback(FrameCallback callback)
{
    // The worker loads the pointer for each frame to be drawn. A result of 0 continues, 1 ends the
    // stream, and anything else aborts it; having no callback counts as a failure.
    m_pVideoSource->m_pfnFrame = callback;
}

// Ready(99, 149) has the callback draw frames 0 to 99, repeats the last picture for 100 to 149 and
// ends the stream at 150. A fill frame below nFrame adds no repeats.
STDMETHODIMP CStreamFormat::Ready(DWORD nFrame, DWORD nFillFrame)
{
    CAutoLock lock(&m_Lock);
    m_pVideoSource->m_lMaxFrame = static_cast<LONG>(nFrame);
    m_pVideoSource->m_lTotalTransmittedFrame = static_cast<LONG>(nFrame > nFillFrame ? nFrame : nFillFrame);
    return S_OK;
}

STDMETHODIMP CStreamFormat::Replay(int nFrame)
{
    CAutoLock lock(&m_Lock);
    // This changes what GetCurrentFrame reports, not a running loop, which counts in a local
    // variable that starts at 0 in each run.
    m_pVideoSource->m_lCurrentFrame = 0;
    m_pVideoSource->m_lMaxFrame = nFrame;
    m_pVideoSource->m_lTotalTransmittedFrame = nFrame;
    return S_OK;
}

// Keeps the pointer without owning it, so the bitmap must outlive its use by the worker. Returns 1
// when the size changed and 0 otherwise; null counts as size 0 x 0.
STDMETHODIMP_(int) CStreamFormat::SetBitmap(CBitMapEx* bitmap, BOOL fullFrame)
{
    CVideoSource& video = *m_pVideoSource;
    // FALSE insets the picture in the encoder bitmap by 30 pixels on each side: 1920 x 1080 is
    // drawn into 1860 x 1020.
    m_bFullFrame = fullFrame;
    video.m_pBitmap = bitmap;
    const INT width = bitmap ? bitmap->Width() : 0;
    const INT height = bitmap ? bitmap->Height() : 0;
    // The encoder bitmap, once made, stays the sample memory; otherwise the engine's pixels are.
    if (!video.m_EncoderBitmap.Bits())
        video.m_pVideoAllocator->SetPointer(bitmap ? bitmap->Bits() : nullptr, width * height * 4);
    // Tested after the allocator got its pointer, since a new bitmap of the same size still has
    // other pixels.
    if (width == video.m_nWidth && height == video.m_nHeight)
        return 0;
    video.m_nWidth = width;
    video.m_nHeight = height;
    video.m_cbImage = width * height * 4;
    return 1;
}

// Compares and copies the fixed structure only; extra bytes announced by cbSize are not taken
// over. Returns 1 when the format changed.
STDMETHODIMP_(int) CStreamFormat::SetWaveFormat(const WAVEFORMATEX* format)
{
    if (!format)
        return 0;
    WAVEFORMATEX& current = m_pAudioSource->m_WaveFormat;
    if (std::memcmp(&current, format, sizeof(WAVEFORMATEX)) == 0)
        return 0;
    std::memcpy(&current, format, sizeof(WAVEFORMATEX));
    return 1;
}

STDMETHODIMP CStreamFormat::ResetStream()
{
    CAutoLock lock(&m_Lock);
    CVideoSource& video = *m_pVideoSource;
    video.m_Bridges.ClearBridges();
    // Waits for the worker's reply, which a running loop gives at its next turn and an idle worker
    // at once. Clearing the counters earlier would let the loop overwrite them with its next
    // frame.
    video.SendCommand(CVideoSource::CMD_STOP);
    video.m_lCurrentFrame = 0;
    video.m_lMaxFrame = 0;
    video.m_lTotalTransmittedFrame = 0;
    video.m_rtFrameStart = 0;
    video.m_rtFrameStop = 0;
    // Drops the attached state, but m_pAudioBridge keeps its reference until Reset or the next
    // Attach.
    m_pAudioSource->m_bRelat = 0;
    m_pAudioSource->m_cbDelivered = 0;
    m_rtLastAudio = 0;
    m_rtAudioSegment = 0;
    return S_OK;
}

STDMETHODIMP CStreamFormat::NewStillSegment(int nFrame)
{
    CAutoLock lock(&m_Lock);
    CVideoSource& video = *m_pVideoSource;
    // The loop draws nothing in a still segment, so the picture is put into the encoder bitmap
    // here, once.
    if (video.m_EncoderBitmap.Bits() && FAILED(video.DrawEncoderBitmap(video.m_pBitmap)))
        return E_FAIL;
    // Clips are asked for frames only up to m_lMaxFrame, so an active one would get no turn during
    // the still.
    if (video.m_Bridges.ActiveCount() > 0) {
        LogPrint("Don't allow VIDEO Complex .");
        return E_FAIL;
    }
    video.m_lCurrentFrame = 0;
    // Frame numbers start at 0, so -1 keeps the callback from being called and frames 0 to nFrame
    // repeat the picture.
    video.m_lMaxFrame = -1;
    video.m_lTotalTransmittedFrame = nFrame;
    return S_OK;
}

STDMETHODIMP CStreamFormat::CheckAudioStreaming(BOOL end)
{
    CAudioSource& audio = *m_pAudioSource;
    // Stored before the early returns, because EndOfStream reads it to choose between silence and
    // a real end.
    audio.m_bAudioEnd = end;
    if (audio.m_bRelat)
        return S_OK;
    if (end) {
        LogPrint("Audio Source Stream End...");
        return audio.m_Connected ? audio.m_Connected->EndOfStream() : VFW_E_NOT_CONNECTED;
    }
    if (audio.ThreadExists())
        return 0;
    // 1 means that this call started the pin's own audio thread.
    return audio.Create() ? 1 : 0;
}

STDMETHODIMP_(void) CStreamFormat::GetProgress(DWORD* percent)
{
    if (!percent)
        return;
    const REFERENCE_TIME stop = m_pVideoSource->m_rtFrameStop;
    const REFERENCE_TIME total = m_pVideoSource->TotalTime();
    if (total == 0) {
        *percent = stop != 0 ? 100 : 0;
        return;
    }
    // The stop time runs one frame ahead of the total, hence the cap: after Ready(9, 9) the last
    // frame ends at 10 frame times against a total of 9, which gives 111.
    const REFERENCE_TIME value = stop * 100 / total;
    *percent = static_cast<DWORD>(value > 100 ? 100 : (value < 0 ? 0 : value));
}

// While the encoder bitmap exists, the video pin offers its size as the media type and SetBitmap
// leaves the allocator alone.
STDMETHODIMP CStreamFormat::SetEncoderSize(int width, int height)
{
    CAutoLock lock(&m_Lock);
    CVideoSource& video = *m_pVideoSource;
    if (width == 0 || height == 0) {
        // The allocator forgets the pixels before they go: a later run delivers nothing from freed memory
        // and fails to start instead, until SetBitmap or SetEncoderSize gives it live memory.
        video.m_pVideoAllocator->SetPointer(nullptr, 0);
        video.m_EncoderBitmap.UnInstance();
        return S_OK;
    }
    if (video.m_EncoderBitmap.Width() != width || video.m_EncoderBitmap.Height() != height ||
        !video.m_EncoderBitmap.Bits()) {
        // Detached before the bitmap is made anew; if that fails, the allocator is left without
        // pixels instead of with the old address.
        video.m_pVideoAllocator->SetPointer(nullptr, 0);
        if (video.m_EncoderBitmap.Instance(width, height, Gdiplus::PixelFormat32bppRGB, 0, nullptr, 0) != Gdiplus::Ok) {
            LogPrint("FAILD to Instance ENC !!");
            return E_FAIL;
        }
    }
    return video.m_pVideoAllocator->SetPointer(video.m_EncoderBitmap.Bits(), width * height * 4);
}

STDMETHODIMP CStreamFormat::ConnectionMediaType()
{
    if (!m_pVideoSource->IsConnected() || !m_pAudioSource->IsConnected())
        return E_FAIL;
    for (CBasePin* pin : {static_cast<CBasePin*>(m_pVideoSource.get()), static_cast<CBasePin*>(m_pAudioSource.get())}) {
        CMediaType type;
        const HRESULT hr = pin->GetMediaType(0, &type);
        if (FAILED(hr))
            return hr;
        // The connected pin fills the structure with a format block of its own, so the present
        // block is freed first.
        type.ResetFormatBuffer();
        pin->GetConnected()->ConnectionMediaType(&type);
    }
    return S_OK;
}

STDMETHODIMP_(void) CStreamFormat::DumpState()
{
    const CVideoSource& video = *m_pVideoSource;
    LogPrint("============CStreamFormat============");
    LogPrint("============CVideoSource============");
    // 1 waits for a command, 2 handles one, 3 is in the frame loop, 4 has left it, and 0 means the
    // thread has ended.
    LogPrint("m_thread_state=%d", video.m_thread_state.load());
    LogPrint("Video=%d", m_pVideoSource->m_Bridges.ActiveCount());
    LogPrint("m_lCurrentFrame=%d, m_lMaxFrame=%d", static_cast<int>(video.m_lCurrentFrame),
             static_cast<int>(video.m_lMaxFrame));
    LogPrint("m_lTotalTransmittedFrame=%d", static_cast<int>(video.m_lTotalTransmittedFrame));
    LogPrint("============CAudioSource============");
    LogPrint("m_bRelat=%d", m_pAudioSource->m_bRelat.load());
}

// IAudioComplex

STDMETHODIMP_(void) CStreamFormat::Attach(IAudioBridge* bridge)
{
    // Otherwise the first samples of a new stream would be measured against the end of the
    // previous one in Receive.
    m_rtLastAudio = 0;
    // From here on CheckAudioStreaming merely records its flag and starts no audio thread.
    m_pAudioSource->m_bRelat = 1;
    // The filter holds the bridge it releases later.
    m_pAudioBridge = ComPtr<IAudioBridge>(bridge);
}

STDMETHODIMP CStreamFormat::GetAllocator(IMemAllocator** allocator)
{
    if (!allocator)
        return E_POINTER;
    *allocator = m_pAudioSource->m_pAudioAllocator.get();
    (*allocator)->AddRef();
    return S_OK;
}

// The renderer's own demands win. Without them the caller gets a minimal set, one buffer of one
// byte, marked by S_FALSE.
STDMETHODIMP CStreamFormat::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties)
{
    if (!properties)
        return E_POINTER;
    if (IMemInputPin* downstream = m_pAudioSource->m_pInputPin) {
        const HRESULT hr = downstream->GetAllocatorRequirements(properties);
        if (SUCCEEDED(hr))
            return hr;
    }
    *properties = ALLOCATOR_PROPERTIES{1, 1, 1, 0};
    return S_FALSE;
}

STDMETHODIMP CStreamFormat::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly)
{
    CAutoLock lock(&m_Lock);
    CAudioSource& audio = *m_pAudioSource;
    if (allocator == audio.m_pAudioAllocator.get()) {
        audio.m_bCopySamples = 0;
        return S_OK;
    }
    const HRESULT hr =
        audio.m_pInputPin ? audio.m_pInputPin->NotifyAllocator(allocator, readOnly) : VFW_E_NOT_CONNECTED;
    if (FAILED(hr))
        LogPrint("Faild(0x%x) to NotifyAllocator", static_cast<unsigned>(hr));
    // A refusal is not reported upstream: the decoder keeps its allocator, and outside encoder
    // mode Receive copies each sample into the pin's own buffers.
    audio.m_bCopySamples = FAILED(hr) ? 1 : 0;
    return S_OK;
}

STDMETHODIMP CStreamFormat::BeginFlush()
{
    IPin* downstream = m_pAudioSource->GetConnected();
    if (!downstream)
        return E_FAIL;
    downstream->BeginFlush();
    return S_OK;
}

STDMETHODIMP CStreamFormat::EndFlush()
{
    IPin* downstream = m_pAudioSource->GetConnected();
    if (!downstream)
        return E_FAIL;
    downstream->EndFlush();
    return S_OK;
}

STDMETHODIMP CStreamFormat::EndOfStream()
{
    // In encoder mode the end of one piece of music is not the end of the track: silence follows
    // until CheckAudioStreaming has announced the end.
    if (m_bEncoderMode && !m_pAudioSource->m_bAudioEnd)
        return m_pAudioSource->FillSilence();
    LogPrint("Audio Source Stream End...");
    IPin* downstream = m_pAudioSource->GetConnected();
    return downstream ? downstream->EndOfStream() : VFW_E_NOT_CONNECTED;
}

STDMETHODIMP CStreamFormat::NewSegment(LONGLONG start, LONGLONG stop, double rate)
{
    IPin* downstream = m_pAudioSource->GetConnected();
    if (!downstream)
        return E_FAIL;
    m_rtAudioSegment = stop - start;
    downstream->NewSegment(start, stop, rate);
    return S_OK;
}

STDMETHODIMP CStreamFormat::Receive(IMediaSample* sample)
{
    if (!sample)
        return E_POINTER;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    HRESULT hr = sample->GetTime(&start, &stop);
    if (SUCCEEDED(hr)) {
        // Sound from before time zero is dropped with S_OK, so the decoder carries on to the part
        // that counts.
        if (m_bEncoderMode && start < 0) {
            LogPrint("Ignore Audio Sample ! Time = %I64d .", start);
            return S_OK;
        }
        // The tolerance is 0.1 s: with a last end of 30000000, a sample ending at 28500000 is
        // logged, yet still delivered.
        if (m_rtLastAudio > stop + 1000000)
            LogPrint("Audio is overload . Last=%I64d, Current=%I64d .", m_rtLastAudio.load(), start);
        m_rtLastAudio = stop;
        if (m_bEncoderMode) {
            if (m_bAbort) {
                LogPrint("Quit ...");
                // Leaves without the abort event sent below, which is kept for real failures,
                // including a sample without a time.
                return E_FAIL;
            }
            hr = m_pAudioSource->Deliver(sample);
        } else if (m_pAudioSource->m_bCopySamples) {
            hr = DeliverCopy(sample);
        } else {
            hr = m_pAudioSource->Deliver(sample);
        }
    }
    if (FAILED(hr))
        NotifyEvent(EC_ERRORABORT, hr, AsEventParam(this));
    return hr;
}

HRESULT CStreamFormat::DeliverCopy(IMediaSample* sample)
{
    IMediaSample* copy = nullptr;
    HRESULT hr = m_pAudioSource->m_pAudioAllocator->GetBuffer(&copy, nullptr, nullptr, 0);
    if (FAILED(hr)) {
        LogPrint("FAILED(0x%x) to GetBuffer", static_cast<unsigned>(hr));
        return E_FAIL;
    }
    // Takes over the reference from GetBuffer, so the buffer goes back to the allocator on each
    // return below.
    const ComPtr<IMediaSample> owned = ComPtr<IMediaSample>::adopt(copy);
    const LONG length = sample->GetActualDataLength();
    if (copy->GetSize() < length) {
        LogPrint("FAILED : The Audio Data Size is Too Big:  %d < %d", static_cast<int>(copy->GetSize()),
                 static_cast<int>(length));
        return E_FAIL;
    }
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    if (SUCCEEDED(sample->GetTime(&start, &stop)))
        copy->SetTime(&start, &stop);
    // These queries answer no with S_FALSE, which is also a success code, so they are compared
    // with S_OK.
    copy->SetSyncPoint(sample->IsSyncPoint() == S_OK);
    copy->SetDiscontinuity(sample->IsDiscontinuity() == S_OK);
    copy->SetPreroll(sample->IsPreroll() == S_OK);
    BYTE* source = nullptr;
    BYTE* target = nullptr;
    if (FAILED(sample->GetPointer(&source)) || FAILED(copy->GetPointer(&target)))
        return E_FAIL;
    std::memcpy(target, source, static_cast<size_t>(length));
    // Buffers are reused, so the length must be set for each sample.
    copy->SetActualDataLength(length);
    return m_pAudioSource->Deliver(copy);
}

STDMETHODIMP_(void) CStreamFormat::Reset()
{
    m_pAudioSource->m_bRelat = 0;
    m_pAudioBridge.reset();
    // The next bridge settles its allocator again through NotifyAllocator.
    m_pAudioSource->m_bCopySamples = 0;
}

// IVideoComplex

STDMETHODIMP_(void) CStreamFormat::AddBridge(int id, IVideoBridge* bridge, LONGLONG start, LONGLONG stop)
{
    m_pVideoSource->m_Bridges.AddBridge(id, bridge, start, stop);
}

STDMETHODIMP CStreamFormat::BridgeEndOfStream(int id)
{
    // Called from decoder threads, so it does not take m_Lock, which ResetStream holds while it
    // waits for the worker.
    return m_pVideoSource->m_Bridges.BridgeEndOfStream(id);
}

STDMETHODIMP_(void) CStreamFormat::ClearBridges()
{
    // Unlike ResetStream, this leaves the worker running.
    m_pVideoSource->m_Bridges.ClearBridges();
}
