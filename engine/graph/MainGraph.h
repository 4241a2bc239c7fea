// The engine's main filter graph: the frame source with the encoder behind it (the output run) or a video
// renderer (the preview), the steps that stream one output file through it, and its event handling.
//
// The globals are the graph's interfaces, each holding one reference, NULL when absent; g_pStillspring tells
// whether a main graph exists. The encoder steps run on the disc-image thread, everything else on the GUI
// thread; never both at once.
#pragma once

#include <outside/encodrift/IEncodrift.h>
#include <outside/quorrel/FamilyInterfaces.h>
#include <platform/dshow/Control.h>

class FirstPictures;

extern IFilterGraph2* g_pGraphBuilder;
extern IBaseFilter* g_pPhotoFilter;
extern IStillspring* g_pStillspring;
extern IAudioComplex* g_pAudioComplex;
extern IVideoComplex* g_pVideoComplex;
extern IMediaControl* g_pMediaControl;
extern IMediaEventEx* g_pMediaEventEx;
extern IVideoWindow* g_VideoWindow; // preview graph only
extern IEncodrift* g_pEncodrift;    // encoder graph only

// The graph with the frame source "Corvellan Source Photo Player" and its interfaces, notifications off.
// E_FAIL after logging the failed step; what was made stays for ReleaseGraph.
HRESULT CreateDShowInterfaces();
// A released graph rebuilt as the encoder graph: frame source in encoder mode with StreamCallback, the
// settings' frame rate and sound format, connected to "Corvellan Movie Encoder Filter". 0 or E_FAIL.
HRESULT BuildEncoder();
// Prepares the next output file: frame rate, the frame bitmap, the encode size (menu or album), the sound
// format, and the encoder's job for `outFile`. 0 or E_FAIL.
HRESULT BeginStreaming(const WCHAR* outFile, BOOL isMenu);
// The selected album's clips and music added to the main graph and its first pictures loaded (after
// CreateVideoImages and the graph's build). 1, or 0 after logging the failed step. `cancelled`, when given, is
// asked before each step, each clip and each picture: 0 as soon as it says true. `first`: the photos begun with
// the work bitmaps (CreateVideoImages), if any.
int PrepareAlbumStreams(bool (*cancelled)() = nullptr, FirstPictures* first = nullptr);
// Frames in three seconds at the current frame-time base: the shortest stream.
DWORD FillFrameCount();
// Runs a still stream of FillFrameCount() frames.
HRESULT NewStillSegment();
// Runs frames 0..nFrame, at least FillFrameCount() of them.
HRESULT NewSegment(DWORD nFrame);
// Waits for the running stream's end on the graph's events, sending CM_SET_PROGRESS as frames arrive.
// 0 when it completed; E_FAIL when it was aborted, failed or cancelled. Pumps no messages.
HRESULT DirectShowWaitForComplete();
// After each output file: loader, music and clips stopped, graph stopped, the encoder's file completed.
// E_FAIL when the graph, the frame source or the encoder failed to stop (the encoder's file is then removed).
HRESULT StopStreaming();
// StopStreaming without completing a file: the end of a run. A graph that does not exist is skipped.
HRESULT StopMaking();
// Releases the main graph and every interface of it, each reference once.
void ReleaseGraph();
// Shut-down: stops and releases the main graph.
void ReleaseMainGraph();

// Handlers of the graph events that reach the hidden window: the main graph's (CM_GRAPHNOTIFY) and the music,
// clip and single-file players' (their CM_*_GRAPHNOTIFY message). GUI thread.
void OnGraphNotify();
LRESULT OnPlayerGraphNotify(UINT message, LPARAM lParam);

// Creates the filter, adds it to the graph under `name` and hands it back with one reference.
HRESULT AddFilterByCLSID(IGraphBuilder* graph, REFCLSID clsid, LPCWSTR name, IBaseFilter** filter);
// What every graph event handler shares: the events it passes over in silence (size, clock, pause and render
// device changes), and the line for an event it does not expect.
bool IsQuietGraphEvent(LONG code);
void LogUnknownGraphEvent(LONG code, LONG_PTR param1, LONG_PTR param2);
// Logs every filter of the graph with its pins and their connections.
HRESULT DumpGraph(IFilterGraph* graph);
