// Frame composition: every frame of the selected album composed into g_para.m_Target from its background, the
// media item on show (with its motion and captions), the incoming item and the transition between the two, the
// album's frame picture and the album captions.
//
// Order for one album: select it (AlbumSelection.h), CreateVideoImages, PrevLoader, then StreamCallback for
// n = 0, 1, 2, ... in order on the streaming thread (the state advances with n), and StopStreamThread at the end
// (StreamLoader.h). Set-up runs on the GUI thread or the output run's thread while no frame is being composed.
#pragma once

#include <engine/compose/ComposeExports.h>
#include <engine/records/ProjectRecords.h>

class FirstPictures;

// Makes the frame-sized work bitmaps for a slide (type 0) or a menu (type 1): for an output run (no
// `preview_window`) of the project's output size with the text scale 1; for a preview, the largest size of the
// project's aspect within the play window's client size, captions scaled to it. `first`, when given, begins the
// album's first photos as soon as the size is set, to decode while the work bitmaps are made (FirstPictures.h).
// 1 / 0 (logged).
int CreateVideoImages(int type, const SIZE* preview_window, FirstPictures* first = nullptr);

// Prepares the album's first pictures (the first background, the current, transit and ready items, the current
// and next frame pictures) and starts the loader thread when the album needs one. 1 / 0 (logged). `cancelled`,
// when given, is asked before each picture and before the loader starts: 0 as soon as it says true. The photos
// decode on threads of their own: those `begun` holds are taken from it, else they are begun here.
int PrevLoader(bool (*cancelled)() = nullptr, FirstPictures* begun = nullptr);

// The frame source's frame callback: composes frame n into g_para.m_Target and sets *drawn. 0 = go on (a frame
// drawn, or none to draw: n beyond the album, or the same as the previous frame, *drawn untouched); 1 = stopped;
// E_FAIL = the loader failed; another negative HRESULT = a step failed (logged). Streaming thread.
int StreamCallback(DWORD n, int* drawn);

// True when frame n would look exactly like frame n - 1: a still picture without motion or captions after its
// first three frames, with no background, frame picture or album caption changing and no transition begun.
bool FrameUnchanged(UINT n);
// On the frame before a hand-over starts, whether it is drawn or left as it was, the transition's drawing is told
// it comes next (PrepareTransitionFrames), so it makes what it needs before its first frame is due.
void PrepareNextTransition(UINT n);

// The steps of StreamCallback: the next background; the media item(s) with the transition; the frame picture.
// 0 on success, 1 when stopped, negative on failure.
HRESULT StreamGround();
HRESULT StreamMedia(UINT n);
HRESULT StreamFrame(UINT n);
