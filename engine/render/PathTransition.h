// Path transitions: a designed transition in which a picture flies along a curve (rectangle, angle and
// translation from the record's start values through its control values to the full frame), optionally with
// its edge faded by a mask transition.
//
// Streaming thread (or the preview's), one transition frame at a time.
#pragma once

#include <engine/records/EffectRecords.h>
#include <engine/records/ProjectRecords.h>
#include <outside/quorrel/CBitMapEx.h>

// Frame n of `total`: `still` drawn over g_para.m_Target, `moving` over it along the path. Forwards the
// moving picture flies from path.from to the full frame; the caller plays it reversed by passing the pictures
// exchanged and total - n. Nothing is drawn when n > total or total is 0. Always 0.
HRESULT DrawPathTransition(CBitMapEx& still, CBitMapEx& moving, const TransitionRec& rec, const PathTransitionRec& path,
                           bool reversed, UINT n, UINT total);
