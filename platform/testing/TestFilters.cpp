/*
 * Implements a source that pushes numbered frames from a worker thread and a renderer that notes
 * which frames reached it and with what times. Activating the pin starts the worker, which stamps
 * each sample, writes the frame number into it and delivers it until the count is reached, a stop
 * is requested or a call fails. A seek while streaming flushes, stops the worker, moves the first
 * frame and starts the worker again. The renderer reads the number back and stores it under a
 * mutex, because tests read the lists from another thread.
 */
#include <platform/testing/TestFilters.h>

#include <cstring>
#include <string_view>

CMediaType TestVideoType()
{
    CMediaType type(&MEDIATYPE_Video);
    type.SetSubtype(&MEDIASUBTYPE_RGB32);
    type.SetFormatType(&FORMAT_VideoInfo);
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type.AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    info->AvgTimePerFrame = kFrameTime;
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = 4;
    info->bmiHeader.biHeight = 4;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 32;
    info->bmiHeader.biCompression = BI_RGB;
    // 4 x 4 pixels at 4 bytes each make 64 bytes, the size that DecideBufferSize and Stream use
    // too.
    info->bmiHeader.biSizeImage = 64;
    type.SetSampleSize(64);
    return type;
}

TestSourcePin::TestSourcePin(TestSource* filter, CCritSec* lock, LONG frame_count)
    : CBaseOutputPin("TestSourcePin", filter, lock, nullptr, u"Out"), m_frameCount(frame_count)
{
}

TestSourcePin::~TestSourcePin()
{
    // The worker's function holds this pin's address, so it must end before the members go.
    StopWorker();
}

STDMETHODIMP TestSourcePin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), object);
    return CBaseOutputPin::NonDelegatingQueryInterface(iid, object);
}

HRESULT TestSourcePin::CheckMediaType(const CMediaType* type)
{
    return *type->Type() == MEDIATYPE_Video && *type->Subtype() == MEDIASUBTYPE_RGB32 ? S_OK : E_INVALIDARG;
}

HRESULT TestSourcePin::GetMediaType(int position, CMediaType* type)
{
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    *type = TestVideoType();
    return S_OK;
}

HRESULT TestSourcePin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    request->cBuffers = 2;
    request->cbBuffer = 64;
    ALLOCATOR_PROPERTIES actual{};
    return allocator->SetProperties(request, &actual);
}

HRESULT TestSourcePin::Active()
{
    // The base class commits the allocator. A worker started earlier could be refused its first
    // buffer and end at once.
    const HRESULT hr = CBaseOutputPin::Active();
    if (FAILED(hr))
        return hr;
    StartWorker();
    return m_worker.Running() ? S_OK : E_FAIL;
}

HRESULT TestSourcePin::Inactive()
{
    // The allocator's decommit wakes a worker waiting for a buffer; downstream was stopped first, so a
    // worker inside Receive has returned or will.
    const HRESULT hr = CBaseOutputPin::Inactive();
    // Runs even when the base call failed, so no worker outlives deactivation.
    StopWorker();
    return hr;
}

void TestSourcePin::StartWorker()
{
    if (!m_worker.Running())
        m_worker.Start([this] { Stream(); });
}

void TestSourcePin::StopWorker()
{
    m_worker.Stop();
}

void TestSourcePin::Stream()
{
    for (LONG frame = m_firstFrame; !m_worker.StopRequested(); ++frame) {
        // A seek to or past the end lands here on the first pass and delivers only the end of
        // stream.
        if (frame >= m_frameCount) {
            DeliverEndOfStream();
            return;
        }
        IMediaSample* sample = nullptr;
        // Times count from the first frame after a seek, not from the start of the media: after a
        // seek to frame 10, frame 12 is stamped 800000 to 1200000.
        REFERENCE_TIME start = (frame - m_firstFrame) * kFrameTime;
        REFERENCE_TIME end = start + kFrameTime;
        // Decommitted: the owner is stopping us.
        if (GetDeliveryBuffer(&sample, &start, &end, 0) != S_OK)
            return;
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        // Only the first four bytes are written; the rest of the buffer keeps whatever it held.
        std::memcpy(data, &frame, sizeof(frame));
        sample->SetActualDataLength(64);
        sample->SetSyncPoint(TRUE);
        const HRESULT hr = Deliver(sample);
        sample->Release();
        // Flushing or stopped downstream: the owner stops or restarts us.
        if (hr != S_OK)
            return;
    }
}

STDMETHODIMP TestSourcePin::GetCapabilities(DWORD* capabilities)
{
    *capabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards | AM_SEEKING_CanSeekBackwards |
                    AM_SEEKING_CanGetDuration | AM_SEEKING_CanGetStopPos;
    return S_OK;
}

STDMETHODIMP TestSourcePin::CheckCapabilities(DWORD* capabilities)
{
    DWORD own = 0;
    GetCapabilities(&own);
    // Saved first, because the next statement cuts the caller's value down to what the pin can do.
    const DWORD wanted = *capabilities;
    *capabilities &= own;
    return *capabilities == wanted ? S_OK : S_FALSE;
}

STDMETHODIMP TestSourcePin::GetDuration(LONGLONG* duration)
{
    *duration = m_frameCount * kFrameTime;
    return S_OK;
}

STDMETHODIMP TestSourcePin::GetStopPosition(LONGLONG* stop)
{
    return GetDuration(stop);
}

// Reports where streaming was last told to begin, rounded down to a frame; it does not advance as
// frames are delivered.
STDMETHODIMP TestSourcePin::GetCurrentPosition(LONGLONG* current)
{
    *current = m_firstFrame * kFrameTime;
    return S_OK;
}

STDMETHODIMP TestSourcePin::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    GetCurrentPosition(current);
    return GetStopPosition(stop);
}

// Only an absolute current position has an effect. Any other request, and the stop position in
// every case, is ignored with S_OK and not counted as a seek.
STDMETHODIMP TestSourcePin::SetPositions(LONGLONG* current, DWORD current_flags, LONGLONG*, DWORD)
{
    if (!current || (current_flags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_AbsolutePositioning)
        return S_OK;
    ++m_seeks;
    const bool streaming = m_worker.Running();
    if (streaming) {
        // The flush comes before the stop so that a worker held in a downstream Receive is let go
        // and can end.
        DeliverBeginFlush();
        StopWorker();
    }
    // Division rounds down to a whole frame: 1000000 / 400000 gives frame 2. The worker is not
    // running here, so it never sees the value change midway.
    m_firstFrame = static_cast<LONG>(*current / kFrameTime);
    if (streaming) {
        // The flush must end and the new segment be announced before the worker delivers its first
        // sample.
        DeliverEndFlush();
        DeliverNewSegment(*current, m_frameCount * kFrameTime, 1.0);
        StartWorker();
    }
    return S_OK;
}

TestSource::TestSource(LPUNKNOWN outer, LONG frame_count, REFCLSID clsid)
    : CBaseFilter("TestSource", outer, &m_lock, clsid), m_pin(new TestSourcePin(this, &m_lock, frame_count))
{
}

TestSource::~TestSource()
{
    // The filter owns the pin. Deleting it here also stops its worker while the filter's lock
    // still exists.
    delete m_pin;
}

STDMETHODIMP TestSource::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IAMFilterMiscFlags)
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), object);
    // One class serves two class ids, and only the file source variant admits to loading files.
    if (iid == IID_IFileSourceFilter && m_clsid == CLSID_TestFileSource)
        return GetInterface(static_cast<IFileSourceFilter*>(this), object);
    return CBaseFilter::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP TestSource::Load(LPCWSTR file, const AM_MEDIA_TYPE*)
{
    // Only the name is looked at, case included, and no file is opened: "clip.test" passes,
    // "clip.TEST" does not. The name must not be null.
    const std::u16string_view name(file);
    return name.ends_with(u".test") ? S_OK : HRESULT_FROM_WIN32(2);
}

CUnknown* TestSource::CreateInstance(LPUNKNOWN outer, HRESULT*)
{
    return new TestSource(outer);
}

CUnknown* TestSource::CreateFileInstance(LPUNKNOWN outer, HRESULT*)
{
    return new TestSource(outer, 100, CLSID_TestFileSource);
}

TestRenderer::TestRenderer(LPUNKNOWN outer) : CBaseRenderer(CLSID_TestRenderer, "TestRenderer", outer, nullptr) {}

CUnknown* TestRenderer::CreateInstance(LPUNKNOWN outer, HRESULT*)
{
    return new TestRenderer(outer);
}

HRESULT TestRenderer::CheckMediaType(const CMediaType* type)
{
    return *type->Type() == MEDIATYPE_Video ? S_OK : E_INVALIDARG;
}

TestRenderer::Shown TestRenderer::describe(IMediaSample* sample)
{
    // The times begin at -1, which the test source never stamps, so times that were not filled in
    // stand out.
    Shown shown{-1, -1, -1};
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    std::memcpy(&shown.frame, data, sizeof(shown.frame));
    sample->GetTime(&shown.start, &shown.end);
    return shown;
}

HRESULT TestRenderer::DoRenderSample(IMediaSample* sample)
{
    const Shown shown = describe(sample);
    // The sample is read before the lock is taken, so the lock covers only the append.
    std::lock_guard guard(m_lock);
    m_rendered.push_back(shown);
    return S_OK;
}

// The base class calls this for the sample that arrives while paused. The same frame can be
// rendered later and then stands in both lists.
void TestRenderer::OnReceiveFirstSample(IMediaSample* sample)
{
    const Shown shown = describe(sample);
    std::lock_guard guard(m_lock);
    m_posters.push_back(shown);
}

std::vector<TestRenderer::Shown> TestRenderer::rendered()
{
    // The copy is made under the lock, so a test can walk it while frames still arrive.
    std::lock_guard guard(m_lock);
    return m_rendered;
}

std::vector<TestRenderer::Shown> TestRenderer::posters()
{
    std::lock_guard guard(m_lock);
    return m_posters;
}
