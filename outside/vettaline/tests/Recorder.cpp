/*
 * Reduces each video sample to the colour code of its centre and appends sound to one run of
 * 16-bit values. The accepted media type sets the picture size that record() relies on to find
 * that centre. Recorded data is written and copied out under m_lock, so a test may read it while
 * samples still come in.
 */
#include "Recorder.h"

#include <outside/quorrel/MediaSubtype.h>

#include <cmath>
#include <cstring>

namespace {

const CLSID CLSID_Recorder = {0x6B2A9FA2, 0x9E4F, 0x4058, {0x9F, 0x14, 0, 0, 0, 0, 0, 0x01}};

// Levels 16 + 32 n, n in 0..7.
int level(int value)
{
    // Rounding to the nearest level absorbs coding errors: 110 gives 2.94 and so 3, while 250
    // gives 7.3 and so 7.
    const int n = static_cast<int>(std::lround((value - 16) / 32.0));
    return n < 0 || n > 7 ? -1 : n;
}

} // namespace

int ColourCode(int red, int green, int blue)
{
    // (80, 16, 112) gives levels 2, 0 and 3, so the code is 2 + 8 * 3 + 64 * 0 = 26.
    const int r = level(red);
    const int g = level(green);
    const int b = level(blue);
    return r < 0 || g < 0 || b < 0 ? -1 : r + 8 * b + 64 * g;
}

// The event is manual-reset: it stays set through later samples until a test resets it.
Recorder::Recorder(const GUID& major_type)
    : CBaseRenderer(CLSID_Recorder, "Recorder", nullptr, nullptr),
      m_major(major_type),
      m_arrived(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
}

HRESULT Recorder::CheckMediaType(const CMediaType* type)
{
    if (*type->Type() != m_major)
        return E_INVALIDARG;
    if (m_major == MEDIATYPE_Video)
        return *type->Subtype() == MEDIASUBTYPE_I420 ? S_OK : E_INVALIDARG;
    return *type->Subtype() == MEDIASUBTYPE_PCM ? S_OK : E_INVALIDARG;
}

HRESULT Recorder::SetMediaType(const CMediaType* type)
{
    if (m_major == MEDIATYPE_Video) {
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type->Format());
        m_width = info->bmiHeader.biWidth;
        m_height = info->bmiHeader.biHeight;
    } else {
        const auto* format = reinterpret_cast<const WAVEFORMATEX*>(type->Format());
        m_channels = format->nChannels;
        m_rate = static_cast<int>(format->nSamplesPerSec);
    }
    return S_OK;
}

HRESULT Recorder::DoRenderSample(IMediaSample* sample)
{
    record(sample);
    return S_OK;
}

void Recorder::OnReceiveFirstSample(IMediaSample*)
{
    // Signals already for a sample held during a pause, before anything is rendered.
    SetEvent(m_arrived);
}

void Recorder::record(IMediaSample* sample)
{
    SetEvent(m_arrived);
    REFERENCE_TIME start = 0;
    REFERENCE_TIME end = 0;
    sample->GetTime(&start, &end);
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_major == MEDIATYPE_Video) {
        std::vector<BYTE> pixels(static_cast<size_t>(m_width) * m_height * 4);
        GetYuv2RgbFunction(MEDIASUBTYPE_I420)(pixels.data(), data, m_width, m_height);
        // Pixels take four bytes, blue first; at 64 x 48 the centre is at (24 * 64 + 32) * 4 =
        // 6272.
        const BYTE* centre = &pixels[(static_cast<size_t>(m_height / 2) * m_width + m_width / 2) * 4];
        m_frames.push_back({start, end, ColourCode(centre[2], centre[1], centre[0])});
        return;
    }
    // Negative means no sound yet, so only the first sample sets the time.
    if (m_firstSound < 0)
        m_firstSound = start;
    m_soundEnd = end;
    // Counts values over all channels: 4096 bytes add 2048 values, which are 1024 stereo frames.
    const size_t count = static_cast<size_t>(sample->GetActualDataLength()) / sizeof(int16_t);
    const size_t before = m_pcm.size();
    m_pcm.resize(before + count);
    std::memcpy(m_pcm.data() + before, data, count * sizeof(int16_t));
}

std::vector<Recorder::Frame> Recorder::frames()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_frames;
}

std::vector<int16_t> Recorder::pcm()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pcm;
}

REFERENCE_TIME Recorder::firstSoundTime()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_firstSound;
}

REFERENCE_TIME Recorder::soundEnd()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_soundEnd;
}
