/*
 * Accepts PCM in the widths SDL plays, opens a device for the agreed format and moves each
 * incoming sample into that device's queue. On connection, SetMediaType stores the format that
 * CompleteConnect then opens the device with. The shared state is m_device: it is nonzero from a
 * successful CompleteConnect to closeDevice, and the state changes and DoRenderSample test it
 * before they touch SDL.
 */
#include <outside/tunewick/CSdlAudioRenderer.h>

#include <outside/kxlog/KxLog.h>

#include <SDL.h>

namespace {

// SDL's sample format for a PCM width; 0 for one it cannot play.
SDL_AudioFormat sdlFormat(int bits)
{
    switch (bits) {
    case 8:
        return AUDIO_U8;
    case 16:
        return AUDIO_S16LSB;
    case 32:
        return AUDIO_S32LSB;
    default:
        return 0;
    }
}

} // namespace

CSdlAudioRenderer::CSdlAudioRenderer(HRESULT* phr)
    : CBaseRenderer(CLSID_TunewickAudioRenderer, "Tunewick audio renderer", nullptr, phr)
{
}

CSdlAudioRenderer::~CSdlAudioRenderer()
{
    closeDevice();
}

CSdlAudioRenderer* CSdlAudioRenderer::Create()
{
    HRESULT hr = S_OK;
    auto* renderer = new CSdlAudioRenderer(&hr);
    renderer->AddRef();
    return renderer;
}

HRESULT CSdlAudioRenderer::CheckMediaType(const CMediaType* type)
{
    if (!type)
        return E_POINTER;
    if (*type->Type() != MEDIATYPE_Audio || *type->Subtype() != MEDIASUBTYPE_PCM ||
        *type->FormatType() != FORMAT_WaveFormatEx || type->FormatLength() < sizeof(WAVEFORMATEX))
        return VFW_E_TYPE_NOT_ACCEPTED;
    const auto* format = reinterpret_cast<const WAVEFORMATEX*>(type->Format());
    // 24-bit PCM is refused here although the mixer can produce it, since sdlFormat gives 0 for
    // it.
    if (format->wFormatTag != 1 || !sdlFormat(format->wBitsPerSample) || format->nChannels < 1)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CSdlAudioRenderer::SetMediaType(const CMediaType* type)
{
    m_format = *reinterpret_cast<const WAVEFORMATEX*>(type->Format());
    return S_OK;
}

HRESULT CSdlAudioRenderer::CompleteConnect(IPin*)
{
    // A device left from an earlier connection would be lost when m_device is overwritten.
    closeDevice();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        PRINTF("Tunewick: Cannot start the audio output: %s", SDL_GetError());
        return E_FAIL;
    }
    // The zeroed spec has no callback, which puts the device in SDL's queue mode that
    // DoRenderSample needs. SDL opens it paused, so queued sound waits for Run.
    SDL_AudioSpec wanted{};
    wanted.freq = int(m_format.nSamplesPerSec);
    wanted.format = sdlFormat(m_format.wBitsPerSample);
    wanted.channels = Uint8(m_format.nChannels);
    wanted.samples = 4096;
    // SDL converts to whatever the device takes.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (m_device == 0) {
        PRINTF("Tunewick: Cannot open the audio output: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CSdlAudioRenderer::BreakConnect()
{
    closeDevice();
    return S_OK;
}

// Does nothing while closed, so the destructor, BreakConnect and CompleteConnect can call it in
// any state. An open device stands for one SDL_InitSubSystem, which the quit here balances.
void CSdlAudioRenderer::closeDevice()
{
    if (m_device == 0)
        return;
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_device = 0;
}

STDMETHODIMP CSdlAudioRenderer::Stop()
{
    // Pausing alone would keep the queued sound, and the next Run would play it ahead of the new
    // stream.
    if (m_device) {
        SDL_PauseAudioDevice(m_device, 1);
        SDL_ClearQueuedAudio(m_device);
    }
    return CBaseRenderer::Stop();
}

STDMETHODIMP CSdlAudioRenderer::Pause()
{
    if (m_device)
        SDL_PauseAudioDevice(m_device, 1);
    return CBaseRenderer::Pause();
}

STDMETHODIMP CSdlAudioRenderer::Run(REFERENCE_TIME start)
{
    if (m_device)
        SDL_PauseAudioDevice(m_device, 0);
    return CBaseRenderer::Run(start);
}

HRESULT CSdlAudioRenderer::DoRenderSample(IMediaSample* sample)
{
    BYTE* data = nullptr;
    if (!m_device || FAILED(sample->GetPointer(&data)))
        return E_UNEXPECTED;
    // SDL copies the bytes, so the sample's buffer may be reused once this returns.
    if (SDL_QueueAudio(m_device, data, Uint32(sample->GetActualDataLength())) != 0) {
        PRINTF("Tunewick: Cannot play sound: %s", SDL_GetError());
        return E_FAIL;
    }
    return S_OK;
}
