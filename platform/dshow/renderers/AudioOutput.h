// Inside the renderer library: one playback device of the sound system for one PCM format.
#pragma once

#include <platform/dshow/MediaTypes.h>

#include <cstddef>
#include <cstdint>
#include <memory>

class AudioOutput {
public:
    // Opens the default playback device for `format` (8-, 16- or 32-bit PCM), paused. Without a usable sound
    // device (none, or the sound server is not running) the silent driver plays instead, consuming the sound
    // at its rate; that is said once on standard error. Null, with the reason on standard error, only when not
    // even the silent driver opens. Any thread.
    static std::unique_ptr<AudioOutput> Open(const WAVEFORMATEX& format);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Appends sound to the device's queue (copied). False when the device refuses it.
    bool Queue(const BYTE* pcm, size_t num_bytes);
    // The device plays the queue while playing and holds it while not.
    void SetPlaying(bool playing);
    // Drops what is queued and not yet played.
    void Clear();
    // Bytes queued and not yet taken by the device.
    size_t QueuedBytes() const;

private:
    explicit AudioOutput(uint32_t device) : m_device(device) {}

    uint32_t m_device;
};

// Scales PCM samples in place by `volume` in hundredths of a decibel: 0 leaves them, -10000 silences them.
// 8-bit samples are unsigned around 128, 16- and 32-bit ones signed little-endian.
void ApplyVolume(BYTE* pcm, size_t num_bytes, WORD bits_per_sample, LONG volume);
