#include <outside/encodrift/CEncodrift.h>

#include <outside/encodrift/EncodeJob.h>
#include <platform/base/Diagnostics.h>
#include <platform/win32/Text.h>

#include <cstring>

namespace {

constexpr const char* kModule = "encodrift";

// The frame source's progress event: param1 is the number of frames received in the job.
constexpr LONG kProgressEvent = 0x1009;
// The engine redraws its progress only when the percentage changes, and every event wakes two of its threads: one
// per frame cost a disc run some ten thousand thread switches for nothing. At most one in this time, and one after
// the last frame, keep the bar as smooth and its end exact.
constexpr auto kProgressInterval = std::chrono::milliseconds(20);

const AMOVIESETUP_MEDIATYPE kVideoType = {&MEDIATYPE_Video, &MEDIASUBTYPE_RGB32};
const AMOVIESETUP_MEDIATYPE kAudioType = {&MEDIATYPE_Audio, &MEDIASUBTYPE_PCM};
const AMOVIESETUP_PIN kPins[] = {
    {u"Video In", TRUE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kVideoType},
    {u"Audio In", TRUE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kAudioType},
};

} // namespace

// The engine adds the filter by class id; intelligent connect must never pick it on its own.
const AMOVIESETUP_FILTER CEncodrift::kSetup = {&CLSID_Encodrift, u"Corvellan Movie Encoder Filter", MERIT_DO_NOT_USE, 2,
                                               kPins};

CEncodrift::CEncodrift(LPUNKNOWN outer, HRESULT* phr) : CBaseFilter("Encodrift", outer, &m_Lock, CLSID_Encodrift, phr)
{
    m_pVideoPin = std::make_unique<CEncoderInputPin>(this, &m_Lock, phr, EncoderStream::Video);
    m_pAudioPin = std::make_unique<CEncoderInputPin>(this, &m_Lock, phr, EncoderStream::Audio);
}

CEncodrift::~CEncodrift()
{
    // A job the engine never stopped is unfinished: EncodeJob removes its file.
    m_pJob.reset();
}

CUnknown* CEncodrift::CreateInstance(LPUNKNOWN outer, HRESULT* phr)
{
    auto* filter = new (std::nothrow) CEncodrift(outer, phr);
    if (!filter && phr)
        *phr = E_OUTOFMEMORY;
    return filter;
}

STDMETHODIMP CEncodrift::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IEncodrift)
        return GetInterface(static_cast<IEncodrift*>(this), object);
    return CBaseFilter::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP CEncodrift::Pause()
{
    CAutoLock lock(&m_Lock);
    if (m_State == State_Stopped) {
        std::lock_guard ends(m_EndLock);
        m_bVideoEnded = m_bAudioEnded = m_bCompleted = false;
    }
    return CBaseFilter::Pause();
}

CBasePin* CEncodrift::GetPin(int n)
{
    if (n == ENCODER_VIDEO_PIN)
        return m_pVideoPin.get();
    if (n == ENCODER_AUDIO_PIN)
        return m_pAudioPin.get();
    return nullptr;
}

const void* CEncodrift::GetSetupData()
{
    return &kSetup;
}

STDMETHODIMP_(void) CEncodrift::SetLogCallback(LogCallback)
{
    // The library's lines are house diagnostics, which reach the engine's log through the diagnostic sink while
    // the engine runs; a second route would write them twice.
}

STDMETHODIMP_(int) CEncodrift::IsConnected(int pin)
{
    return (pin == ENCODER_VIDEO_PIN ? m_pVideoPin : m_pAudioPin)->IsConnected() ? 1 : 0;
}

STDMETHODIMP_(IPin*) CEncodrift::GetFilterPin(int pin)
{
    return pin == ENCODER_VIDEO_PIN ? m_pVideoPin.get() : m_pAudioPin.get();
}

STDMETHODIMP CEncodrift::SetCpuInfo(int, int processorCount)
{
    // The feature bits need no handling: FFmpeg detects the processor's vector units itself.
    m_nThreads = processorCount > 0 ? processorCount : 0;
    return S_OK;
}

CEncoderInputPin* CEncodrift::pinOf(EncoderStream stream) const
{
    return stream == EncoderStream::Video ? m_pVideoPin.get() : m_pAudioPin.get();
}

HRESULT CEncodrift::fail(const char* what, const std::string& message)
{
    HRESULT expected = S_OK;
    if (m_hrFailure.compare_exchange_strong(expected, E_FAIL))
        Diagnose(DiagnosticLevel::Error, kModule, "%s: %s", what, message.c_str());
    return E_FAIL;
}

STDMETHODIMP CEncodrift::NewJob(LPCWSTR outFile, const FileOptionRec* option, const MovieVideoRec* video,
                                const MovieAudioRec* audio)
{
    if (!outFile || !*outFile || !option || !video)
        return E_POINTER;
    std::unique_lock lock(m_JobLock);
    if (m_pJob) {
        Diagnose(DiagnosticLevel::Warning, kModule, "The unfinished '%s' is discarded for a new job",
                 m_pJob->path().c_str());
        m_pJob.reset();
    }
    m_bAborted = false;
    m_hrFailure = S_OK;
    m_nProgressSent = 0;

    WAVEFORMATEX input = {};
    const CMediaType& audio_type = m_pAudioPin->CurrentMediaType();
    const bool have_input = m_pAudioPin->IsConnected() && audio_type.pbFormat && audio_type.cbFormat >= 16;
    if (have_input)
        std::memcpy(&input, audio_type.pbFormat, std::min<size_t>(audio_type.cbFormat, sizeof(input)));

    const std::string path = ToUtf8(outFile);
    Result<EncoderPlan> plan = PlanEncoding(*option, *video, audio, have_input ? &input : nullptr);
    if (!plan) {
        Diagnose(DiagnosticLevel::Error, kModule, "NewJob '%s': %s", path.c_str(), plan.error().message().c_str());
        return E_INVALIDARG;
    }
    for (const std::string& substitution : plan->substitutions)
        Diagnose(DiagnosticLevel::Debug, kModule, "'%s': %s", path.c_str(), substitution.c_str());
    Result<std::unique_ptr<EncodeJob>> job =
        EncodeJob::create(outFile, *plan, have_input ? &input : nullptr, m_nThreads);
    if (!job) {
        Diagnose(DiagnosticLevel::Error, kModule, "NewJob: %s", job.error().message().c_str());
        return E_FAIL;
    }
    // The frame source composes in the time the encoder leaves while it is ahead.
    (*job)->setBacklogSink([pin = m_pVideoPin.get()](bool ahead) { pin->ReportBacklog(ahead); });
    m_pJob = std::move(*job);
    Diagnose(DiagnosticLevel::Debug, kModule, "Encoding '%s': %s, %s %d x %d at %d/%d, sound %s", path.c_str(),
             plan->container.muxer.c_str(), plan->video.encoder.c_str(), plan->video.width, plan->video.height,
             plan->video.rate_num, plan->video.rate_den, plan->audio.present ? plan->audio.encoder.c_str() : "none");
    return S_OK;
}

STDMETHODIMP CEncodrift::StopJob()
{
    std::unique_lock lock(m_JobLock);
    if (!m_pJob)
        return S_FALSE;
    std::unique_ptr<EncodeJob> job = std::move(m_pJob);
    if (m_bAborted || FAILED(m_hrFailure) || !job->finished()) {
        Diagnose(DiagnosticLevel::Error, kModule, "'%s' is incomplete and was removed", job->path().c_str());
        return E_FAIL;
    }
    Result<void> committed = job->commit();
    if (!committed) {
        Diagnose(DiagnosticLevel::Error, kModule, "StopJob: %s", committed.error().message().c_str());
        return E_FAIL;
    }
    Diagnose(DiagnosticLevel::Debug, kModule, "Wrote '%s': %lld frames", job->path().c_str(),
             static_cast<long long>(job->videoFrames()));
    return S_OK;
}

STDMETHODIMP CEncodrift::AbortJob()
{
    // Refuse samples first and wake the waiting thread at once; then wait for a frame being encoded.
    m_bAborted = true;
    NotifyEvent(EC_USERABORT, 0, 0);
    std::unique_lock lock(m_JobLock);
    if (m_pJob) {
        Diagnose(DiagnosticLevel::Debug, kModule, "Aborted: '%s' was removed", m_pJob->path().c_str());
        m_pJob.reset();
    }
    return S_OK;
}

HRESULT CEncodrift::ReceiveFrom(EncoderStream stream, IMediaSample* sample)
{
    std::shared_lock lock(m_JobLock);
    if (m_bAborted)
        return VFW_E_WRONG_STATE;
    if (!m_pJob) {
        Diagnose(DiagnosticLevel::Error, kModule, "A sample arrived without a job");
        return VFW_E_WRONG_STATE;
    }
    if (FAILED(m_hrFailure))
        return m_hrFailure;
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)) || !data)
        return fail("Receive", "a sample without memory");
    if (stream == EncoderStream::Audio) {
        const LONG length = sample->GetActualDataLength();
        Result<void> added = m_pJob->addAudio(data, length > 0 ? static_cast<size_t>(length) : 0);
        return added ? S_OK : fail("Receive", added.error().message());
    }
    // The picture fills the buffer: an upstream allocator over a bitmap need not set a data length.
    Result<void> added = m_pJob->addVideoFrame(data, static_cast<size_t>(std::max<LONG>(sample->GetSize(), 0)));
    if (!added)
        return fail("Receive", added.error().message());
    reportProgress(false);
    return S_OK;
}

void CEncodrift::reportProgress(bool last)
{
    const auto frames = static_cast<LONG_PTR>(m_pJob->videoFrames());
    const auto now = std::chrono::steady_clock::now();
    if (frames == m_nProgressSent || (!last && m_nProgressSent != 0 && now - m_LastProgress < kProgressInterval))
        return;
    m_LastProgress = now;
    m_nProgressSent = frames;
    NotifyEvent(kProgressEvent, frames, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this)));
}

HRESULT CEncodrift::EndOfStreamFrom(EncoderStream stream)
{
    {
        std::shared_lock lock(m_JobLock);
        if (m_pJob && !m_bAborted && SUCCEEDED(m_hrFailure)) {
            if (stream == EncoderStream::Video)
                reportProgress(true);
            Result<void> ended = stream == EncoderStream::Video ? m_pJob->endVideo() : m_pJob->endAudio();
            if (!ended)
                fail("EndOfStream", ended.error().message());
        }
    }
    {
        std::lock_guard ends(m_EndLock);
        (stream == EncoderStream::Video ? m_bVideoEnded : m_bAudioEnded) = true;
        const bool video_done = m_bVideoEnded || !m_pVideoPin->IsConnected();
        const bool audio_done = m_bAudioEnded || !m_pAudioPin->IsConnected();
        if (!video_done || !audio_done || m_bCompleted)
            return S_OK;
        m_bCompleted = true;
    }
    if (m_bAborted)
        return S_OK; // AbortJob raised its event
    {
        std::shared_lock lock(m_JobLock);
        if (m_pJob && SUCCEEDED(m_hrFailure)) {
            Result<void> finished = m_pJob->finish();
            if (!finished)
                fail("EndOfStream", finished.error().message());
        }
    }
    const HRESULT failure = m_hrFailure;
    if (FAILED(failure))
        NotifyEvent(EC_ERRORABORT, failure, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this)));
    else
        NotifyEvent(EC_COMPLETE, S_OK, 0);
    return S_OK;
}
