// Slide transitions: a slide geometry of the transition library says where the moving picture stands at each
// frame (the whole frame or each of Tile x Tile cells), and the engine draws it there over the still picture,
// optionally seen through a mask transition (the sub-mask).
//
// Streaming thread (or the preview's), one transition frame at a time.
#pragma once

#include <engine/records/ProjectRecords.h>
#include <outside/quorrel/CBitMapEx.h>
#include <transitions/Wipewerk.h>

// The cells a slide cuts the frame into per side: a Tile of 1 .. 8 (above 8 is 8); 0 for the whole frame.
int SlideTiles(int tile);

// The incoming picture m_MotionB slides over the outgoing m_MotionA into g_para.m_Target, frame n of `total`.
// With a sub-mask the slid picture is also faded by that mask.
void DrawSlideInTransition(UINT total, const TransitionRec& rec, SlideGeometryFn fn, MaskEffectFn sub, UINT n);
// The outgoing picture m_MotionA slides away over the incoming m_MotionB; every callback gets total - n.
void DrawSlideOutTransition(UINT total, const TransitionRec& rec, SlideGeometryFn fn, MaskEffectFn sub, UINT n);

// The steps, with params = {Tile, Rotation, 0} and `cells` from SlideTiles. Into: the moving picture into
// g_para.m_Temp; Over: the still picture around the moving one, then the moving one, into g_para.m_Target.
void SlideInto(SlideGeometryFn fn, const EffectParams& params, CBitMapEx& moving, UINT n, UINT total);
void SlideTilesInto(SlideGeometryFn fn, const EffectParams& params, int cells, CBitMapEx& moving, UINT n, UINT total);
void SlideOver(SlideGeometryFn fn, const EffectParams& params, CBitMapEx& still, CBitMapEx& moving, UINT n, UINT total);
void SlideTilesOver(SlideGeometryFn fn, const EffectParams& params, int cells, CBitMapEx& still, CBitMapEx& moving,
                    UINT n, UINT total);
