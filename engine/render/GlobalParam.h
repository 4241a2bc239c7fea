// The renderer's eleven work bitmaps, one engine-wide record.
#pragma once

#include <outside/quorrel/CBitMapEx.h>

// Constructed in this order when the library loads, destroyed in reverse when it unloads; their pixels are
// made by the renderer and released at shut-down. Callers outside the engine reach it by GetGlobalParam.
struct GlobalParam {
    CBitMapEx m_Target;      // the output frame the renderer composes
    CBitMapEx m_MotionA;     // current picture after its motion step
    CBitMapEx m_MotionB;     // next picture (the transition's second) after its motion step
    CBitMapEx m_Temp;        // the renderer's scratch bitmap
    CBitMapEx m_SourceA;     // current picture as loaded
    CBitMapEx m_SourceB;     // next picture as loaded
    CBitMapEx m_ReadySource; // picture loaded ahead by the loader thread
    CBitMapEx m_Ground;      // current background
    CBitMapEx m_ReadyGround; // next background loaded ahead
    CBitMapEx m_Frame;       // current frame picture of the album
    CBitMapEx m_ReadyFrame;  // next frame picture loaded ahead

    // Releases the pixels of all eleven.
    void UnInstanceAll();
};
static_assert(sizeof(GlobalParam) == 11 * sizeof(CBitMapEx));

extern GlobalParam g_para;
