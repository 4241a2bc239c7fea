// Sonicle: the wave recorder behind the voice-over buttons.
//
// Records 16-bit mono PCM at the asked rate from the default capture device (PulseAudio) into a WAV file that is
// written as the sound arrives; its header is completed when the recording stops. One recording per process.
// With TOVARI_SONICLE_SOURCE set, the sound comes from "tone:HZ" (an endless sine) or from a 16-bit PCM WAV
// file (its first channel, then nothing more) instead of the device, as fast as the recorder reads it.
//
// The calls come from one thread (the GUI's); the sound is read and written on a capture thread of the
// library. Failures write one line to the program log (KX_Log) and return kSonicleFailed; success is 0.
#pragma once

#include <platform/win32/Types.h>

#include <cstdint>

constexpr int kSonicleFailed = -1;

extern "C" {
// Prepares a recording at `rate` samples a second into the file at `path` (UTF-16), finishing one that is
// still prepared or running. `*length` is set to 0 and, from SoundCaptureStart until SoundCaptureStop returns,
// kept at the recorded duration in 100-ns units, written from the capture thread through std::atomic_ref; the
// variable must live until then and be read the same way. Without a device (or source) nothing is written and
// the file is not made. `reserved` is ignored.
TOVARI_EXPORT int SoundCaptureOpen(int rate, const WCHAR* path, int reserved, int64_t* length);
// Starts the prepared recording at once. Fails when none is prepared or one is running.
TOVARI_EXPORT int SoundCaptureStart();
// Stops the recording and completes the file, which is whole when this returns; a prepared recording that never
// started leaves a WAV file without sound. Harmless with nothing prepared.
TOVARI_EXPORT int SoundCaptureStop();
}
