// The decoding graphs of the selected album's clips. Each video item gets a graph of its own: the clip file
// rendered through the file source into a video bridge, which the frame source paces by the album's time, and
// the clip's sound, when it has any, into a null renderer (the album's sound, clip sound included, comes from
// the audio tracks). The list holds one entry per video item in media-list order; the item's VideoIndex is its
// place in the list, and the graph's events reach the hidden window as CM_VIDEOMAKER_EVENT with that index.
//
// A clip's picture: ReadyVideo lets the composition draw straight from the bridge's bitmap (shared, never
// owned, so the composition's release of it frees nothing). A clip's graph may be deleted while the streaming
// thread still draws that picture (its bridge ended early, or the stream stops), so the bridge, which owns
// the pixels, is kept until the composition lets go of the picture (ReleaseClipPicture, on the streaming
// thread) or the frame source no longer streams (FreeClipPictures).
//
// Threads: the list is built on the thread that builds the album; ReadyVideo runs on the loader or streaming
// thread; DeleteVideoStream on the thread that handles the main graph's events or on the streaming thread;
// OnVideoMakerEvent on the GUI thread. One lock serialises them all.
#pragma once

#include <engine/records/ProjectRecords.h>
#include <outside/quorrel/CBitMapEx.h>
#include <platform/dshow/Interfaces.h>

// Builds the clip list of the selected album or menu: one stopped graph per video item, its bridge registered
// with the frame source for the item's time span. 0 also without clips; the first failure is logged and
// returned (the entries not filled stay inactive until FreeVideoStreams). `cancelled`, when given, is asked
// before each clip: E_ABORT, not logged, as soon as it says true.
HRESULT AddAllVideoFileToGraph(bool (*cancelled)() = nullptr);

// Completes the connection of the clip that plays `media`, installs its filters and mask, lets `target` draw
// from the bridge's bitmap (ready word set) and runs the clip's graph. Negative on failure (logged here; the
// caller logs its own line too); the bridge is then stopped, so the frame source never waits for the clip.
HRESULT ReadyVideo(CBitMapEx* target, MediaRec* media);

// Stops and releases one clip's graph (its bridge ended or its item is over). Logs the deletion either way.
void DeleteVideoStream(int clip_index);
// The composition no longer draws the clip's picture: its pixels may go with the bridge. Streaming thread.
void ReleaseClipPicture(int clip_index);
// Takes the bridges off the frame source, deletes every clip graph and empties the list.
void FreeVideoStreams();
// Releases the pictures of deleted clips; only while the frame source does not stream.
void FreeClipPictures();
// Shut-down: FreeVideoStreams and FreeClipPictures.
void FreeClipGraphs();

// Handles CM_VIDEOMAKER_EVENT: drains the events of the clip's graph, logging the unexpected ones. GUI thread.
void OnVideoMakerEvent(LPARAM clip_index);

// The number of entries and the graph of one (no reference added; NULL when absent or deleted), for tests.
int ClipStreamCount();
IFilterGraph2* ClipStreamGraph(int clip_index);
