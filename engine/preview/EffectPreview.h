// The effect previews: one transition, motion or caption played in the play window on the preview graph, over
// demo pictures of the program folder ("Resource/EffectImage/DemoPic") or over a media item of the project.
//
// Each player sets the preview frame-time base (10 frames per second), makes the preview-sized work bitmaps of
// g_para, builds or re-uses the preview graph with its own frame callback and starts a segment. A transition
// or motion preview stays set up until DirectShowStop, so choosing another transition or motion only replays.
//
// The players run on the GUI thread and stop the graph before they touch the preview state; the callbacks run
// on the frame source's streaming thread meanwhile.
#pragma once

#include <engine/records/EffectRecords.h>
#include <engine/records/ProjectRecords.h>

extern "C" {
// Results: 1 playing, 0 not started (the failed step is logged).
// The catalogue transition `rec->m_ID` (an index below GetTransitionCount) from begin.jpg to end.jpg over 25
// frames. The caller's record is normalised in place: Tile down to 0, 2, 4 or 8, and SubID 1 for an entry with
// the default fade.
TOVARI_EXPORT int PlayTransition(TransitionRec* rec);
// The transition of media item `iMedia` of album `index` (type 0 slide, 1 menu) from its picture to the next
// item's (an empty picture after the last item).
TOVARI_EXPORT int PlayTransitionEx(int type, int index, int iMedia);
// A custom fade, combine or path transition being designed, from Transit.jpg to Motion.jpg over 25 frames.
TOVARI_EXPORT int PlayPngTransition(CustomFadeRec* rec, BOOL reversed);
TOVARI_EXPORT int PlayCombineTransition(CombineTransitionRec* rec);
TOVARI_EXPORT int PlayPathTransition(PathTransitionRec* rec, BOOL reversed);
// Motion `id` (1 .. 299) over begin.jpg for 25 frames.
TOVARI_EXPORT int PlayMotion(UINT id);
// The motion of a media item over its own picture; 1 without playing when the item has no motion.
TOVARI_EXPORT int PlayMotionEx(int type, int index, int iMedia);
// A motion being designed over Motion.jpg for 25 frames.
TOVARI_EXPORT int PlayMotion2(MotionRec* rec);
// The caption with its entrance, emphasis and exit played one after the other over the checkered background,
// at the menu's (menu) or the slides' aspect of `setting`.
TOVARI_EXPORT int PlayText(BOOL menu, TextRec* text, SettingRec* setting);
}

// Start-up: loads begin.jpg and end.jpg; 0 (logged) when either cannot be loaded, which fails the start-up.
BOOL InitPreviewEffect();
// Shut-down: releases the two demo pictures.
void FreePreviewPictures();
// Forgets the transition or motion preview set up, so the next one is built afresh (the graph is gone).
void ForgetEffectPreview();

// The players' frame callbacks (the frame source's FrameCallback): frame n of the running preview into
// g_para.m_Target; *drawn = 1.
int PreviewTransitionCallback(DWORD n, int* drawn);
int PreviewPngTransitionCallback(DWORD n, int* drawn);
int PreviewCombineTransitionCallback(DWORD n, int* drawn);
int PreviewPathTransitionCallback(DWORD n, int* drawn);
int PreviewMotionCallback(DWORD n, int* drawn);
int PreviewTextCallback(DWORD n, int* drawn);

// Frames of the running preview.
UINT PreviewTotalFrames();
