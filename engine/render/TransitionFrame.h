// The transition dispatch: frame n of N of the hand-over from one media item to the next, drawn into
// g_para.m_Target (which holds the background) from m_MotionA (outgoing) and m_MotionB (incoming).
//
// Identifiers below 1000 are catalogue entries (mask, slide-in, slide-out or whole-frame kinds); 1000 + k and
// 2000 + k designed path transitions forwards and reversed, 3000 + k combines, 4000 + k and 5000 + k custom
// fades forwards and reversed. An identifier, sub-identifier or designed slot that names nothing is "none":
// nothing is drawn. Catalogue rows whose drawing is not built yet are drawn as a cut (the incoming picture),
// logged once per transition.
//
// Streaming thread (or the preview's), one transition frame at a time; the work bitmaps and mask buffers are
// shared engine state and are not locked.
#pragma once

#include <engine/records/ProjectRecords.h>

// 1 when it only drew the incoming picture (n > N or N = 0) and that succeeded; E_FAIL for a combine whose
// slide is not a slide entry; at frame 0 of a custom fade the result of InitPngFrameFade; else 0.
HRESULT DrawTransitionFrame(UINT total, const TransitionRec* rec, UINT n);

// The combine preview's transition, set by the effect preview player before its frames.
struct CombinePreviewState {
    UINT m_Frames;              // N of the preview
    TransitionRec m_Transition; // Tile and Rotation for the slide and its mask
    UINT m_SlideID;             // catalogue identifier of the slide
    UINT m_FadeID;              // catalogue identifier of the mask, 0 = none
};
extern CombinePreviewState g_CombinePreview;

// Frame n of the combine preview: 0 when drawn or past the end, E_FAIL when its slide is not a slide entry.
HRESULT DrawCombineTransition(UINT n);
