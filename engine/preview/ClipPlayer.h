// The clip edit player: one media item of the project (a picture, colour item or clip) played in a window of
// the GUI's media editor as it will look in the slideshow, with its picture filters, mask, motion and captions,
// on a graph of its own: the clip's decoder (or the bitmap source for a still) into the video edit filter, whose
// callbacks let the engine edit and compose each frame, into a video renderer.
//
// The exports run on the GUI thread; the two frame callbacks on the graph's streaming thread, under the engine's
// player lock while they touch the player's bitmaps. Every export except the window setters answers 0 (logged)
// while the player is not ready or is being ended.
#pragma once

#include <engine/records/ProjectRecords.h>
#include <outside/quorrel/CBitMapEx.h>

extern "C" {
// Builds the player for media item `mediaIndex` of album `index` (type 0 slide, 1 menu); the main preview is
// stopped first. 1 ready, 0 or an error HRESULT (logged) when it failed; what was built waits for the end.
TOVARI_EXPORT int BeginVideoPlayer(int type, int index, int mediaIndex);
// Stops and releases the player; the play and event windows are forgotten.
TOVARI_EXPORT void EndVideoPlayer();
TOVARI_EXPORT int VideoPlayerPlay();
TOVARI_EXPORT int VideoPlayerPause();
// The position in media time.
TOVARI_EXPORT int VideoPlayerGetTime(INT64* time);
TOVARI_EXPORT int VideoPlayerSeekTo(INT64 time);
// A seek that waits up to 100 ms for the frame of the new position, for editing caption `caption`.
TOVARI_EXPORT int VideoPlayerSeekToForEdit(INT64 time, int caption);
TOVARI_EXPORT int VideoPlayerSetStartStop(INT64 start, INT64 stop);
// The item changed while the player shows it: its trim (clips), length (others), motion, filters (clips),
// captions, stretch or mask (clips). Each pauses and redraws the present frame.
TOVARI_EXPORT int VideoPlayerStartStopChanged();
TOVARI_EXPORT int VideoPlayerLengthChanged();
TOVARI_EXPORT int VideoPlayerMotionChanged();
TOVARI_EXPORT int VideoPlayerMeidaFilterChanged();
TOVARI_EXPORT int VideoPlayerMeidaTextListChanged();
TOVARI_EXPORT int VideoPlayerStretchChanged();
TOVARI_EXPORT int VideoPlayerMaskedChanged();
// The text edit window: the paused frame, its captions, and the caption chosen by VideoPlayerSeekToForEdit
// outlined to be dragged with the mouse; the video window is hidden while it is open. BeginEdit: 1 open.
TOVARI_EXPORT int VideoPlayerBeginEdit();
TOVARI_EXPORT void VideoPlayerEndEdit();
// The window the player shows in and the window its mouse and key messages go to. A handle that is no window is
// logged and cleared (0).
TOVARI_EXPORT int VideoPlayerSetPlayWindow(HWND hwnd);
TOVARI_EXPORT int VideoPlayerSetPlayEventWindow(HWND hwnd);
// The picture's rectangle in the play window; the item's stretch rectangle in source pixels (x, y, w, h); the
// font scale of its captions.
TOVARI_EXPORT int VideoPlayerGetWindowPosition(RECT* rect);
TOVARI_EXPORT int VideoPlayerGetImageRange(FLOAT range[4]);
TOVARI_EXPORT FLOAT VideoPlayerGetTextScale();
// The player's picture at a stage: 0 the source frame, 1 filtered, 2 with the mask, 3 composed at the player's
// size, 4 and above with the captions. NULL (logged) before BeginVideoPlayer.
TOVARI_EXPORT CBitMapEx* VideoPlayerGetBitmapEx(int stage);
// Pauses and saves the decoded frame as a JPEG file: 1 saved.
TOVARI_EXPORT int VideoPlayerSaveToJpegFile(const WCHAR* path);
}

// Start-up: the player's frame event. Shut-down: EndVideoPlayer, then CloseVideoPlayer closes it.
BOOL InitVideoPlayer();
void CloseVideoPlayer();

// The video edit filter's callbacks: each decoded frame (filters and mask of a clip applied in place) and each
// outgoing frame n (composed into the player's output bitmap). 1 while the player is being ended, else 0.
int ClipSourceCallback(CBitMapEx* frame);
int ClipOutputCallback(CBitMapEx* frame, int n);
