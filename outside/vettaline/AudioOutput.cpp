/*
 * Turns the decoded frames of a media stream into timed PCM samples for an output pin.
 * GetMediaType and CheckMediaType settle the format, SetMediaType rebuilds the converter for it,
 * and Restart sets the media time from which Fill delivers. Fill decodes into m_pending until a
 * buffer's worth is there, then hands out its front; m_pendingFirst keeps the place of that front
 * on the time line.
 */
#include <outside/vettaline/AudioOutput.h>

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/mathematics.h>
#include <libavutil/samplefmt.h>
}

namespace {

constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;
// A sample carries at most this much sound, so a renderer starts soon and a stop is never far off.
constexpr int kSampleDivisor = 10; // a tenth of a second
constexpr LONG kBuffers = 4;

// Null unless the type really carries a whole WAVEFORMATEX, so the cast never reads past a short
// format block.
const WAVEFORMATEX* waveFormatOf(const CMediaType& type)
{
    if (*type.FormatType() != FORMAT_WaveFormatEx || !type.Format() || type.FormatLength() < sizeof(WAVEFORMATEX))
        return nullptr;
    return reinterpret_cast<const WAVEFORMATEX*>(type.Format());
}

int64_t sampleIndexAt(REFERENCE_TIME time, int rate)
{
    // Rounds to the nearest sample and avoids overflow in the product: 5000000 units (0.5 s) at
    // 48000 Hz is sample 24000.
    return av_rescale(time, rate, UNITS);
}

} // namespace

// The converter is built from the clamped values, which works because m_rate, m_channels and
// m_path are declared before it. A 5.1 stream gives 2 channels.
AudioOutput::AudioOutput(const MediaStream& stream)
    : m_rate(std::clamp(stream.firstFrame()->sample_rate, kMinRate, kMaxRate)),
      m_channels(std::clamp(stream.firstFrame()->ch_layout.nb_channels, 1, 2)),
      m_path(stream.path()),
      m_converter(AV_SAMPLE_FMT_S16, m_rate, m_channels, m_path)
{
}

HRESULT AudioOutput::GetMediaType(int position, CMediaType* type) const
{
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    type->InitMediaType();
    type->SetType(&MEDIATYPE_Audio);
    type->SetSubtype(&MEDIASUBTYPE_PCM);
    type->SetFormatType(&FORMAT_WaveFormatEx);
    auto* format = reinterpret_cast<WAVEFORMATEX*>(type->AllocFormatBuffer(sizeof(WAVEFORMATEX)));
    if (!format)
        return E_OUTOFMEMORY;
    format->wFormatTag = WAVE_FORMAT_PCM;
    format->nChannels = static_cast<WORD>(m_channels);
    format->nSamplesPerSec = static_cast<DWORD>(m_rate);
    format->wBitsPerSample = 16;
    format->nBlockAlign = static_cast<WORD>(blockAlign());
    format->nAvgBytesPerSec = static_cast<DWORD>(m_rate * blockAlign());
    format->cbSize = 0;
    type->SetSampleSize(static_cast<ULONG>(blockAlign()));
    return S_OK;
}

HRESULT AudioOutput::CheckMediaType(const CMediaType* type) const
{
    if (*type->Type() != MEDIATYPE_Audio || *type->Subtype() != MEDIASUBTYPE_PCM)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const WAVEFORMATEX* format = waveFormatOf(*type);
    // The derived fields must agree with the basic ones, because Fill computes its sizes from the
    // channel count alone: stereo needs a block of 4 bytes.
    if (!format || format->wFormatTag != WAVE_FORMAT_PCM || format->wBitsPerSample != 16 || format->nChannels < 1 ||
        format->nChannels > 2 || format->nSamplesPerSec < kMinRate || format->nSamplesPerSec > kMaxRate ||
        format->nBlockAlign != format->nChannels * 2 ||
        format->nAvgBytesPerSec != format->nSamplesPerSec * format->nBlockAlign)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

void AudioOutput::SetMediaType(const CMediaType& type)
{
    // Expects a type that CheckMediaType accepted; waveFormatOf gives null for others, and it is
    // not tested here.
    const WAVEFORMATEX* format = waveFormatOf(type);
    m_rate = static_cast<int>(format->nSamplesPerSec);
    m_channels = format->nChannels;
    m_converter = SoundConverter(AV_SAMPLE_FMT_S16, m_rate, m_channels, m_path);
}

void AudioOutput::DecideBufferSize(ALLOCATOR_PROPERTIES* request) const
{
    request->cBuffers = std::max(request->cBuffers, kBuffers);
    // A larger request from downstream stands. At 48000 Hz stereo the least is 4800 frames of 4
    // bytes, 19200 bytes.
    request->cbBuffer = std::max<LONG>(request->cbBuffer, m_rate / kSampleDivisor * blockAlign());
}

void AudioOutput::Restart(REFERENCE_TIME start)
{
    m_start = start;
    // Makes the next decoded frame set m_pendingFirst anew, since a seek breaks the running sample
    // count.
    m_timed = false;
    m_ended = false;
    m_pending.clear();
    // The resampler's delay belongs to the old position.
    m_converter.reset();
}

REFERENCE_TIME AudioOutput::timeOfSample(int64_t index) const
{
    return av_rescale(index, UNITS, m_rate);
}

// Delivers one sample, at most a buffer full; false means that nothing is left before `stop` or
// the stream's end. Times in the sample are relative to the restart position.
Result<bool> AudioOutput::Fill(MediaStream& stream, IMediaSample* sample, REFERENCE_TIME stop)
{
    const int64_t first_wanted = sampleIndexAt(m_start, m_rate);
    const int64_t capacity = sample->GetSize() / blockAlign();
    if (capacity <= 0)
        return Error("decode", m_path, "the sample buffer is smaller than one sound sample");
    auto pending_samples = [&] { return static_cast<int64_t>(m_pending.size()) / blockAlign(); };
    while (pending_samples() < capacity && !m_ended) {
        if (!TRY(decodeMore(stream)))
            m_ended = true;
        // Sound before the seek target only leads the decoder there.
        const int64_t early = std::min(pending_samples(), first_wanted - m_pendingFirst);
        // For a start at 3.2 s and 48000 Hz the first wanted sample is 153600. If the pending
        // sound begins at 153000 with 1024 samples, 600 are dropped and 424 stay; a block wholly
        // before the target goes altogether, and the loop decodes on.
        if (m_timed && early > 0) {
            m_pending.erase(m_pending.begin(), m_pending.begin() + early * blockAlign());
            m_pendingFirst += early;
        }
    }
    int64_t count = std::min(pending_samples(), capacity);
    // Cuts the last sample at the stop time; past it the count is zero or negative and the stream
    // ends.
    count = std::min(count, sampleIndexAt(stop, m_rate) - m_pendingFirst);
    if (count <= 0)
        return false;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    const size_t num_bytes = static_cast<size_t>(count) * blockAlign();
    std::memcpy(data, m_pending.data(), num_bytes);
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<ptrdiff_t>(num_bytes));
    sample->SetActualDataLength(static_cast<LONG>(num_bytes));
    // Both ends come from sample indexes, not from added durations, so rounding does not pile up
    // and each sample starts exactly where the last one stopped.
    REFERENCE_TIME sample_start = timeOfSample(m_pendingFirst) - m_start;
    REFERENCE_TIME sample_end = timeOfSample(m_pendingFirst + count) - m_start;
    sample->SetTime(&sample_start, &sample_end);
    sample->SetSyncPoint(TRUE);
    m_pendingFirst += count;
    return true;
}

Result<bool> AudioOutput::decodeMore(MediaStream& stream)
{
    const AVFrame* frame = TRY(stream.next());
    if (!frame) {
        // The resampler gives out what it still holds.
        TRY_VOID(m_converter.drain(m_pending));
        return false;
    }
    // Only the first frame's time is used; from there the position is counted in samples, which
    // keeps the sound continuous when later frame times jitter.
    if (!m_timed) {
        m_pendingFirst = sampleIndexAt(stream.currentStart(), m_rate);
        m_timed = true;
    }
    TRY_VOID(m_converter.convert(*frame, 0, m_pending));
    return true;
}
