// The album's sound in the output and the preview: its music tracks, fitted to the album's length, with the
// clips' own sound and the media items' music, mixed by Tunewick into the audio bridge, which holds the stream
// at its start gate until the frame source starts.
#pragma once

#include <engine/records/ProjectRecords.h>
#include <platform/dshow/MediaTypes.h>

// Builds the tracks of `mpeg` (the album's music looped or cut to the album's length as asked, then two tracks
// for clip sound and two for the items' music, used by the items' parity) and loads them into Tunewick.
// 1 when there is no sound at all ("No Music ."), else AudioUtilLoadEx's result (negative when a file fails).
HRESULT CreateAudioTracks(MpegRec& mpeg, const WAVEFORMATEX* format, BOOL cutAudio, BOOL loopAudio);

// Loads the selected album's sound and connects it through a new audio bridge to the frame source's audio
// sink. 0 when connected, 1 when the album has no sound, negative on failure (logged).
HRESULT AddAudioFilesToGraph();

// Shut-down: the frame source's audio sink let go of its bridge and Tunewick's stream and graph released.
void FreeAudioTools();
