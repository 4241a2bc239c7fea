// The clip edit player: one media item of the project (a picture, colour item or clip) played in a window of
// the GUI's media editor as it will look in the slideshow, with its picture filters, mask, motion and captions,
// on a graph of its own: the clip's decoder (or the bitmap source for a still) into the video edit filter, whose
// callbacks let the engine edit and compose each frame, into a video renderer.
//
// The exports run on the GUI thread; the two frame callbacks on the graph's streaming thread, under the engine's
// player lock while they touch the player's bitmaps. Every export except the window setters answers 0 (logged)
// while the player is not ready or is being ended.
#pragma once

#include <engine/preview/PreviewExports.h>
#include <engine/records/ProjectRecords.h>
#include <outside/quorrel/CBitMapEx.h>

// Start-up: the player's frame event. Shut-down: EndVideoPlayer, then CloseVideoPlayer closes it.
BOOL InitVideoPlayer();
void CloseVideoPlayer();

// The video edit filter's callbacks: each decoded frame (filters and mask of a clip applied in place) and each
// outgoing frame n (composed into the player's output bitmap). 1 while the player is being ended, else 0.
int ClipSourceCallback(CBitMapEx* frame);
int ClipOutputCallback(CBitMapEx* frame, int n);
