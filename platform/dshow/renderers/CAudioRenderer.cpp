/*
 * Feeds PCM samples to a sound device and keeps that device in step with the state of the filter.
 * CheckMediaType and SetMediaType settle the format, CompleteConnect opens the device for it and
 * BreakConnect closes it. While streaming, DoRenderSample scales a copy of the sound by the
 * volume, queues it and notes its end time, which EndOfStream waits for. Run, Pause, Stop and
 * BeginFlush steer the same device and may come from other threads, so m_output and m_format are
 * used under m_outputLock.
 */
#include <platform/dshow/renderers/CAudioRenderer.h>

#include <platform/dshow/Uuids.h>
#include <platform/dshow/renderers/AudioOutput.h>

#include <new>
#include <vector>

namespace {

constexpr LONG kSilentVolume = -10000;
constexpr LONG kFullVolume = 0;

// The result points into the type's own format block, so it lives no longer than that block. The
// size is checked before the cast, so a short block is never read as a WAVEFORMATEX.
const WAVEFORMATEX* WaveFormatOf(const AM_MEDIA_TYPE& type)
{
    if (type.formattype != FORMAT_WaveFormatEx || type.cbFormat < sizeof(WAVEFORMATEX) || !type.pbFormat)
        return nullptr;
    return reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
}

} // namespace

CAudioRenderer::CAudioRenderer(LPUNKNOWN outer, HRESULT* phr)
    : CBaseRenderer(CLSID_DSoundRender, "Audio Renderer", outer, phr)
{
}

// Defined here, where AudioOutput is a complete type: the unique_ptr member cannot delete a type
// that is merely declared, as it is in the header.
CAudioRenderer::~CAudioRenderer() = default;

CUnknown* CAudioRenderer::CreateInstance(LPUNKNOWN outer, HRESULT* phr)
{
    return new (std::nothrow) CAudioRenderer(outer, phr);
}

STDMETHODIMP CAudioRenderer::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IBasicAudio)
        return GetInterface(static_cast<IBasicAudio*>(this), object);
    return CBaseRenderer::NonDelegatingQueryInterface(iid, object);
}

void CAudioRenderer::SetPlaying(bool playing)
{
    std::lock_guard guard(m_outputLock);
    if (m_output)
        m_output->SetPlaying(playing);
}

STDMETHODIMP CAudioRenderer::Stop()
{
    // The base stops first, then the queue is cleared. A sample that got m_outputLock before this
    // has its sound cleared here; one that gets it later finds State_Stopped in DoRenderSample and
    // is dropped.
    const HRESULT hr = CBaseRenderer::Stop();
    std::lock_guard guard(m_outputLock);
    if (m_output) {
        m_output->SetPlaying(false);
        m_output->Clear();
    }
    m_lastEnd = 0;
    return hr;
}

STDMETHODIMP CAudioRenderer::Pause()
{
    // The device holds what it has queued until the graph runs again.
    SetPlaying(false);
    return CBaseRenderer::Pause();
}

STDMETHODIMP CAudioRenderer::Run(REFERENCE_TIME start)
{
    const HRESULT hr = CBaseRenderer::Run(start);
    if (SUCCEEDED(hr))
        SetPlaying(true);
    return hr;
}

HRESULT CAudioRenderer::CheckMediaType(const CMediaType* type)
{
    if (!type)
        return E_POINTER;
    const WAVEFORMATEX* format = WaveFormatOf(*type);
    if (type->majortype != MEDIATYPE_Audio || type->subtype != MEDIASUBTYPE_PCM || !format ||
        format->wFormatTag != WAVE_FORMAT_PCM)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const WORD bits = format->wBitsPerSample;
    // The block size must agree with the other fields: 16-bit stereo gives 2 * 16 / 8 = 4 bytes.
    if ((bits != 8 && bits != 16 && bits != 32) || format->nChannels < 1 || format->nChannels > 8 ||
        format->nSamplesPerSec < 1000 || format->nSamplesPerSec > 384000 ||
        format->nBlockAlign != format->nChannels * bits / 8)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CAudioRenderer::SetMediaType(const CMediaType* type)
{
    const WAVEFORMATEX* format = WaveFormatOf(*type);
    if (!format)
        return VFW_E_TYPE_NOT_ACCEPTED;
    std::lock_guard guard(m_outputLock);
    m_format = *format;
    return S_OK;
}

HRESULT CAudioRenderer::CompleteConnect(IPin*)
{
    std::lock_guard guard(m_outputLock);
    m_output = AudioOutput::Open(m_format);
    m_renderedBytes = 0;
    return m_output ? S_OK : E_FAIL;
}

HRESULT CAudioRenderer::BreakConnect()
{
    std::lock_guard guard(m_outputLock);
    m_output.reset();
    return S_OK;
}

HRESULT CAudioRenderer::DoRenderSample(IMediaSample* sample)
{
    BYTE* data = nullptr;
    const LONG length = sample->GetActualDataLength();
    if (FAILED(sample->GetPointer(&data)) || !data || length <= 0)
        return S_OK;
    // The sample may be shared with upstream: the volume goes on a copy.
    std::vector<BYTE> pcm(data, data + length);
    // The order is m_outputLock, then m_stateLock. Stop and BeginFlush call the base before they
    // take m_outputLock, and new code must not take the two the other way round.
    std::lock_guard guard(m_outputLock);
    {
        // A stop or a flush that came after this sample's time drops the queue; the sample goes with it.
        std::lock_guard state_guard(m_stateLock);
        if (!m_output || m_State == State_Stopped || m_bFlushing)
            return S_OK;
    }
    ApplyVolume(pcm.data(), pcm.size(), m_format.wBitsPerSample, m_volume);
    if (!m_output->Queue(pcm.data(), pcm.size()))
        return E_FAIL;
    m_renderedBytes += pcm.size();
    REFERENCE_TIME start = 0;
    REFERENCE_TIME end = 0;
    // A sample without times leaves the end time of the one before it in place.
    if (SUCCEEDED(sample->GetTime(&start, &end)))
        m_lastEnd = end;
    return S_OK;
}

HRESULT CAudioRenderer::EndOfStream()
{
    // Read without a lock from the atomic end time; after a stop or a flush it is 0, so no old end
    // time holds up the new stream.
    if (m_State == State_Running)
        WaitForStreamTime(m_lastEnd);
    return CBaseRenderer::EndOfStream();
}

HRESULT CAudioRenderer::BeginFlush()
{
    const HRESULT hr = CBaseRenderer::BeginFlush();
    m_lastEnd = 0;
    std::lock_guard guard(m_outputLock);
    if (m_output)
        m_output->Clear();
    return hr;
}

size_t CAudioRenderer::QueuedBytes()
{
    std::lock_guard guard(m_outputLock);
    return m_output ? m_output->QueuedBytes() : 0;
}

STDMETHODIMP CAudioRenderer::put_Volume(LONG volume)
{
    if (volume < kSilentVolume || volume > kFullVolume)
        return E_INVALIDARG;
    m_volume = volume;
    return S_OK;
}

STDMETHODIMP CAudioRenderer::get_Volume(LONG* volume)
{
    if (!volume)
        return E_POINTER;
    *volume = m_volume;
    return S_OK;
}

STDMETHODIMP CAudioRenderer::put_Balance(LONG)
{
    return E_NOTIMPL;
}

STDMETHODIMP CAudioRenderer::get_Balance(LONG*)
{
    return E_NOTIMPL;
}
