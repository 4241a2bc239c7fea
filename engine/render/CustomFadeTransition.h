// Custom fades: a designed transition whose mask is a picture file (its alpha channel, fitted or stretched to
// the frame, repeated per tile). The incoming picture appears first where the mask is bright; optionally the
// mask picture itself shows through in the middle of the transition ("mixed"), or the outgoing picture fades
// to the background first ("blackness").
//
// The mask is made at frame 0 (InitPngFrameFade) into FrameMask and, when mixed, the picture into
// g_para.m_Temp; the later frames use them. Streaming thread (or the preview's), one frame at a time.
#pragma once

#include <engine/records/EffectRecords.h>
#include <engine/records/ProjectRecords.h>
#include <outside/quorrel/CBitMapEx.h>

#include <cstdint>

// The largest rectangle of a picture_width x picture_height picture's aspect in (0, 0, width, height),
// centred (MulDiv sizes, at least 1).
Gdiplus::Rect FitAspect(int picture_width, int picture_height, int width, int height);

// Makes `target` a width x height ARGB picture of the file (turned by `rotation` quarter turns; stretched
// when `fill`, else fitted by FitAspect) and copies its alpha, row by row, into `mask` (width x height
// bytes). A file that cannot be opened gives a red "??" picture instead. 0, or E_FAIL when the target could
// not be made or drawn.
HRESULT LoadMaskPicture(CBitMapEx& target, uint8_t* mask, const WCHAR* path, int rotation, bool fill, int width,
                        int height);

// Frame 0 of a custom fade: FrameMask for the whole frame (and m_Temp's picture). 0 or the error of
// LoadMaskPicture.
HRESULT InitPngFrameFade(const TransitionRec& rec, const CustomFadeRec& fade);

// Frame n (> 0) of `total` from `outgoing` and `incoming` into g_para.m_Target.
void DrawCustomFadeFrame(const TransitionRec& rec, CBitMapEx& outgoing, CBitMapEx& incoming, const CustomFadeRec& fade,
                         UINT n, UINT total);

// Alpha steps over the whole frame: alpha = (mask * level) >> 8; alpha = (alpha * level) >> 8;
// alpha = (alpha * mask) >> 8, with `mask` W x H bytes and level 0 .. 255.
void SetAlphaFromMask(CBitMapEx& bitmap, const uint8_t* mask, unsigned level);
void ScaleAlpha(CBitMapEx& bitmap, unsigned level);
void MaskAlpha(CBitMapEx& bitmap, const uint8_t* mask);
