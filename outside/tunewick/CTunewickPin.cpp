/*
 * Offers the mixer's format as the one media type, settles the sample size with the allocator and
 * pushes the mixed sound downstream from a worker thread. Active starts the worker on stream(),
 * which rewinds the mixer and calls deliverNext until the sound ends, a delivery fails or a stop
 * is requested. The mixer serves one thread at a time, so an earlier worker has to end before
 * another starts.
 */
#include <outside/tunewick/CTunewickPin.h>

#include <outside/tunewick/AudioMixer.h>
#include <platform/base/Diagnostics.h>

#include <algorithm>

namespace {

constexpr int64_t kTimeUnitsPerSecond = 10000000;
constexpr LONG kBufferCount = 4;

// Truncates to whole 100 ns units from the absolute frame, so one sample's stop equals the next
// one's start. Frame 4410 at 44100 Hz gives 1000000, which is 100 ms. The product is taken in 128
// bits so that a large frame count cannot overflow it.
REFERENCE_TIME timeOf(int64_t frame, DWORD rate)
{
    return REFERENCE_TIME(__int128(frame) * kTimeUnitsPerSecond / rate);
}

} // namespace

CTunewickPin::CTunewickPin(CBaseFilter* filter, CCritSec* lock, HRESULT* phr, std::shared_ptr<AudioMixer> mixer)
    : CBaseOutputPin("Tunewick output", filter, lock, phr, u"Out"), m_mixer(std::move(mixer)), m_type(&MEDIATYPE_Audio)
{
    const WAVEFORMATEX& format = m_mixer->format();
    m_type.SetSubtype(&MEDIASUBTYPE_PCM);
    m_type.SetFormatType(&FORMAT_WaveFormatEx);
    m_type.SetFormat(reinterpret_cast<const BYTE*>(&format), sizeof(format));
    m_type.SetSampleSize(format.nBlockAlign);
    m_type.SetTemporalCompression(FALSE);
    m_framesPerSample = std::max<int>(1, int(format.nSamplesPerSec / 10));
}

CTunewickPin::~CTunewickPin()
{
    m_worker.Stop();
}

HRESULT CTunewickPin::CheckMediaType(const CMediaType* type)
{
    if (!type)
        return E_POINTER;
    return *type == m_type ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CTunewickPin::GetMediaType(int position, CMediaType* type)
{
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    *type = m_type;
    return S_OK;
}

HRESULT CTunewickPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    const LONG block = m_mixer->format().nBlockAlign;
    ALLOCATOR_PROPERTIES wanted{std::max(request->cBuffers, kBufferCount),
                                std::max<LONG>(request->cbBuffer, LONG(m_framesPerSample) * block), 1, 0};
    ALLOCATOR_PROPERTIES actual{};
    const HRESULT hr = allocator->SetProperties(&wanted, &actual);
    if (FAILED(hr))
        return hr;
    // An allocator with fixed sizes (the frame source's audio pool) decides; samples fit its buffers.
    if (actual.cbBuffer < block)
        return E_FAIL;
    // Only whole frames count: a buffer of 8192 bytes with 4-byte frames cuts 4410 frames to 2048.
    m_framesPerSample = std::min<int>(m_framesPerSample, actual.cbBuffer / block);
    return S_OK;
}

HRESULT CTunewickPin::Active()
{
    // The base class commits the allocator here; before that the worker's first GetDeliveryBuffer
    // would fail.
    const HRESULT hr = CBaseOutputPin::Active();
    if (FAILED(hr))
        return hr;
    m_worker.Stop();
    m_worker.Start([this] { stream(); });
    return S_OK;
}

HRESULT CTunewickPin::Inactive()
{
    // Decommitting wakes the worker if it waits for a buffer.
    const HRESULT hr = CBaseOutputPin::Inactive();
    m_worker.Stop();
    return hr;
}

void CTunewickPin::stream()
{
    m_mixer->rewind();
    DeliverNewSegment(0, timeOf(m_mixer->totalFrames(), m_mixer->format().nSamplesPerSec), 1.0);
    bool first = true;
    while (!m_worker.StopRequested()) {
        const HRESULT hr = deliverNext(first);
        first = false;
        if (hr == S_FALSE) {
            DeliverEndOfStream();
            return;
        }
        // A failed or refused delivery ends the thread without an end of stream.
        if (hr != S_OK)
            return;
    }
}

HRESULT CTunewickPin::deliverNext(bool first)
{
    IMediaSample* sample = nullptr;
    HRESULT hr = GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
    if (FAILED(hr))
        return hr; // decommitted: the graph stops
    BYTE* memory = nullptr;
    sample->GetPointer(&memory);
    const WAVEFORMATEX& format = m_mixer->format();
    const int frames = std::min<int>(m_framesPerSample, sample->GetSize() / format.nBlockAlign);
    // Taken before read(), which moves the position on; the start time needs the old value.
    const int64_t position = m_mixer->position();
    Result<int> mixed = m_mixer->read(memory, frames);
    if (!mixed) {
        sample->Release();
        Diagnose(DiagnosticLevel::Error, "tunewick", "%s", mixed.error().message().c_str());
        m_pFilter->NotifyEvent(EC_ERRORABORT, E_FAIL, 0);
        return E_FAIL;
    }
    if (*mixed == 0) {
        sample->Release();
        return S_FALSE;
    }
    REFERENCE_TIME start = timeOf(position, format.nSamplesPerSec);
    REFERENCE_TIME stop = timeOf(position + *mixed, format.nSamplesPerSec);
    // The last sample may be short: 1000 frames of 4 bytes set 4000, however large the buffer is.
    sample->SetActualDataLength(*mixed * format.nBlockAlign);
    sample->SetTime(&start, &stop);
    sample->SetSyncPoint(TRUE);
    sample->SetDiscontinuity(first);
    hr = Deliver(sample);
    sample->Release();
    // S_FALSE from downstream means that it wants no more samples. It becomes E_ABORT because
    // stream() takes S_FALSE as the end of the music.
    return hr == S_OK ? S_OK : (SUCCEEDED(hr) ? E_ABORT : hr);
}
