// The preview graph: the frame source rendered into a video window inside the GUI's play window, its transport
// (play, pause, stop, segments) and the windows it reports to.
//
// It is the main graph of MainGraph.h built in its preview shape and shares its globals. GUI thread only; the
// graph's events reach the hidden window as CM_GRAPHNOTIFY, and the end of play the GUI as CM_PLAY_END.
#pragma once

#include <engine/preview/PreviewExports.h>
#include <platform/dshow/Control.h>
#include <platform/win32/Window.h>

// The parent of the preview's video window, NULL when none is set.
extern HWND g_hwndPlayParent;

// The preview graph: the existing one re-used (1; pins reconnected when the frame or sound format changed) or
// a new one built at 10 frames per second with StreamCallback (0); E_FAIL after logging the failed step.
HRESULT BuildPlayer();
// Adds the first video renderer that can be made, best first. 0 or the last failure.
HRESULT ChooseVideoRenderer();
// Places the video window in the play window, the frame fitted and centred, or hides it without a play
// window. 1 when there is no video window, 0, E_FAIL.
int SetRenderWindowTo();
// The play window's client size, the width cut to a multiple of 16. FALSE (logged) without a live play window.
BOOL GetVideoRendererParentSize(SIZE* size);

// The preview's segments: a still picture; frames 0..nFrame, at least nFillFrame; a replay from nFrame.
// 1 when there is no graph, 0, E_FAIL.
int DirectStillNewSegment();
int DirectShowNewSegment(DWORD nFrame, DWORD nFillFrame);
int DirectShowReplay(int nFrame);
