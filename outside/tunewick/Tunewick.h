// Tunewick: the engine's music tools. It decodes and mixes an album's music tracks into one PCM stream, then
// either feeds that stream into a filter of the caller's (the audio bridge that hands it to the frame source)
// or plays it on the system's audio output (the music preview).
//
// The library holds one loaded stream and one graph at a time. AudioUtilLoadEx replaces the stream (and stops
// and releases the graph of the previous one); AudioUtilFreeAll releases both. A load that fails leaves nothing
// loaded, so the output calls after it fail instead of playing nothing. Every failure is an error diagnostic of
// the module "tunewick" with its cause and, for a file, the file's name.
//
// Calls may come from any thread but not at the same time as one another; a thread calling them has COM
// initialised. None of them pumps messages.
#pragma once

#include <platform/dshow/Interfaces.h>

struct AudioRec;

extern "C" {
// Checks every music item of every track (file, place on the time line, start in the file, volume, volume
// ramps; see AudioMixer.h for the rules) and makes them the loaded stream, in `outputFormat` (PCM of 1 to 8
// channels, 8, 16, 24 or 32 bits). Keeps no pointer into the records. S_OK; E_POINTER for a null argument,
// E_INVALIDARG for a format it cannot produce, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) for a missing file,
// E_ACCESSDENIED for an unreadable one, VFW_E_UNSUPPORTED_STREAM for one without decodable sound.
TOVARI_EXPORT HRESULT AudioUtilLoadEx(const WAVEFORMATEX* outputFormat, AudioRec* tracks);

// Whether the file at `file` has a sound stream this library can decode: S_OK, or S_FALSE for a file that has no
// sound stream at all (a clip filmed without sound), not logged; for a file that cannot be opened or decoded, the
// code AudioUtilLoadEx gives for it, with its diagnostic. Opens the file and closes it again.
TOVARI_EXPORT HRESULT AudioUtilHasSound(LPCWSTR file);

// Builds a graph of the library's own with the music source and `filter` (added under `filterName`), connects
// the source to `pin` of that filter and runs the graph, so the stream flows as soon as the filter takes it
// (the audio bridge holds it at its start gate until the frame source starts). The graph holds its own
// references. E_POINTER, E_UNEXPECTED when nothing is loaded, else the failing graph call's result.
TOVARI_EXPORT HRESULT AudioUtilOutputToFilter(LPCWSTR filterName, IBaseFilter* filter, IPin* pin);

// Connects the loaded stream to the system's stock audio renderer, ready to run.
// E_UNEXPECTED when nothing is loaded; else the failing call's result when the renderer cannot be made, added or
// connected (a renderer without a sound device fails its connection).
TOVARI_EXPORT HRESULT AudioUtilOutputPlay();

// Runs the graph of the last output call and has its events posted to `window` with `message`, wParam the
// event interface's notification and lParam its IMediaEventEx (valid until AudioUtilFreeAll or the next load):
// EC_COMPLETE when the stream has played. E_UNEXPECTED without an output graph.
TOVARI_EXPORT HRESULT AudioUtilRunEx(HWND window, UINT message);

// Stops and releases the graph and the loaded stream; nothing when there are none.
TOVARI_EXPORT void AudioUtilFreeAll();
}
