/*
 * Plays PCM through an SDL audio device by queueing bytes, and scales samples in place for volume.
 * Open picks the device settings from the wave format and falls back to SDL's dummy driver when
 * the sound system or the device fails to start. The device opens paused, so queued sound is heard
 * only after SetPlaying(true). Starting and restarting the sound system is process-wide, hence the
 * one lock shared by all Open calls.
 */
#include <platform/dshow/renderers/AudioOutput.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

constexpr LONG kSilentVolume = -10000;

std::mutex& SubsystemLock()
{
    static std::mutex lock;
    return lock;
}

// Under SubsystemLock. The sound system stays initialised for the life of the process once a device opened.
bool InitAudio()
{
    if (SDL_WasInit(SDL_INIT_AUDIO))
        return true;
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

// Under SubsystemLock: the sound system starts again on the silent driver, which needs no device.
bool InitSilentDriver(const char* why)
{
    // Printed first because `why` comes from SDL_GetError, whose text the SDL calls below may
    // replace.
    std::fprintf(stderr, "dshow/renderers: no sound device (%s); sound goes to the silent driver\n", why);
    if (SDL_WasInit(SDL_INIT_AUDIO))
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The driver is chosen during initialisation, so the hint must follow the quit and precede the
    // new init; override priority also beats the environment variable.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

bool IsSilentDriver()
{
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver && std::strcmp(driver, "dummy") == 0;
}

SDL_AudioFormat SampleFormatOf(WORD bits_per_sample)
{
    switch (bits_per_sample) {
    case 8:
        return AUDIO_U8;
    case 16:
        return AUDIO_S16LSB;
    case 32:
        return AUDIO_S32LSB;
    default:
        // Zero marks an unsupported depth, which Open rejects.
        return 0;
    }
}

// About 20 ms of sound per device period, as a power of two the drivers like.
Uint16 PeriodFrames(DWORD rate)
{
    // At 44100 Hz the limit is 882 frames: 256 doubles to 512 and stops, since 1024 exceeds it.
    // The result stays within 256 to 4096.
    Uint16 frames = 256;
    while (frames < 4096 && frames * 2u <= rate / 50)
        frames = static_cast<Uint16>(frames * 2);
    return frames;
}

template<typename Sample>
void Scale(BYTE* pcm, size_t num_bytes, double gain)
{
    // A trailing partial sample is left untouched; memcpy avoids any alignment demand on the
    // buffer.
    for (size_t at = 0; at + sizeof(Sample) <= num_bytes; at += sizeof(Sample)) {
        Sample value;
        std::memcpy(&value, pcm + at, sizeof value);
        value = static_cast<Sample>(std::lround(static_cast<double>(value) * gain));
        std::memcpy(pcm + at, &value, sizeof value);
    }
}

} // namespace

std::unique_ptr<AudioOutput> AudioOutput::Open(const WAVEFORMATEX& format)
{
    // The callback stays null, which puts the device in the queueing mode that Queue relies on.
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(format.nSamplesPerSec);
    wanted.format = SampleFormatOf(format.wBitsPerSample);
    wanted.channels = static_cast<Uint8>(format.nChannels);
    wanted.samples = PeriodFrames(format.nSamplesPerSec);
    if (wanted.format == 0 || wanted.channels == 0) {
        std::fprintf(stderr, "dshow/renderers: cannot play %u-bit sound in %u channels\n",
                     static_cast<unsigned>(format.wBitsPerSample), static_cast<unsigned>(format.nChannels));
        return nullptr;
    }
    std::lock_guard guard(SubsystemLock());
    if (!InitAudio() && !InitSilentDriver(SDL_GetError())) {
        std::fprintf(stderr, "dshow/renderers: cannot start the sound system: %s\n", SDL_GetError());
        return nullptr;
    }
    // SDL converts whatever the device plays into our format; the device starts paused.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    // The system may start while the device still fails to open; one retry on the dummy driver
    // follows, unless that driver was already in use.
    if (device == 0 && !IsSilentDriver() && InitSilentDriver(SDL_GetError()))
        device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        std::fprintf(stderr, "dshow/renderers: cannot open a sound device for %u Hz, %u channels, %u bits: %s\n",
                     static_cast<unsigned>(format.nSamplesPerSec), static_cast<unsigned>(format.nChannels),
                     static_cast<unsigned>(format.wBitsPerSample), SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<AudioOutput>(new AudioOutput(device));
}

AudioOutput::~AudioOutput()
{
    SDL_CloseAudioDevice(m_device);
}

bool AudioOutput::Queue(const BYTE* pcm, size_t num_bytes)
{
    return SDL_QueueAudio(m_device, pcm, static_cast<Uint32>(num_bytes)) == 0;
}

void AudioOutput::SetPlaying(bool playing)
{
    SDL_PauseAudioDevice(m_device, playing ? 0 : 1);
}

void AudioOutput::Clear()
{
    SDL_ClearQueuedAudio(m_device);
}

// Counts bytes still waiting in SDL's queue, not those already handed to the device.
size_t AudioOutput::QueuedBytes() const
{
    return SDL_GetQueuedAudioSize(m_device);
}

void ApplyVolume(BYTE* pcm, size_t num_bytes, WORD bits_per_sample, LONG volume)
{
    // Only attenuation is applied, so the gain stays below 1 and scaled samples cannot overflow
    // their type.
    if (volume >= 0)
        return;
    // Hundredths of a decibel: -2000 is a tenth of the amplitude.
    const double gain = volume <= kSilentVolume ? 0.0 : std::pow(10.0, volume / 2000.0);
    switch (bits_per_sample) {
    case 8:
        // 8-bit PCM is unsigned with silence at 128, so the distance from 128 is scaled: at -2000,
        // 228 becomes 128 + 10 = 138.
        for (size_t at = 0; at < num_bytes; ++at)
            pcm[at] = static_cast<BYTE>(128 + std::lround((pcm[at] - 128) * gain));
        break;
    case 16:
        Scale<int16_t>(pcm, num_bytes, gain);
        break;
    case 32:
        Scale<int32_t>(pcm, num_bytes, gain);
        break;
    default:
        break;
    }
}
