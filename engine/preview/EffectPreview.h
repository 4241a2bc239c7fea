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

#include <engine/preview/PreviewExports.h>
#include <engine/records/EffectRecords.h>
#include <engine/records/ProjectRecords.h>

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
