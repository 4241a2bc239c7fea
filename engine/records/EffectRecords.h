// The records of the effect catalogue: the engine's copies of the effect libraries' rows, and the designed
// effects (custom transitions and motions) that the registry holds.
//
// The GUI and the preview players read these records through the pointers the catalogue returns and pass the
// designed ones back to the save exports, so the layouts are a contract. Records that carry a callback take
// their natural x86-64 size (callers use sizeof); the pointer-free designed records keep their historical
// sizes to the byte. Texts are UTF-16 of fixed capacity: at most capacity - 1 units and a terminating zero.
#pragma once

#include <outside/glyphwash/Glyphwash.h>
#include <outside/tintmill/Tintmill.h>
#include <platform/win32/Types.h>
#include <transitions/Wipewerk.h>

#include <cstddef>

// One transition of the catalogue: entry 0 is "None", entry i the transition library's row i - 1.
struct TransitionEntry {
    WCHAR Name[64];
    EffectKind Kind;         // None only in entry 0
    EffectCallback Callback; // by Kind; null in entry 0 and for rows without drawing
    UINT DefaultFade;        // 1: the slid picture is faded through the "Fade" mask as well
};
static_assert(offsetof(TransitionEntry, Kind) == 128);

// One caption effect of the entrance, exit or emphasis list: entry 0 "None", then the caption effect library's
// rows of that kind.
struct CaptionEffectEntry {
    WCHAR Name[64];
    CaptionEffectMode Mode;         // Geometry: the engine draws the caption; any other: the callback draws it
    CaptionEffectCallback Callback; // null in entry 0
};
static_assert(offsetof(CaptionEffectEntry, Mode) == 128);

// One picture filter: entry 0 "None", entry i the picture filter library's row i - 1. The two callbacks stand
// in the opposite order from the library's row.
struct PictureFilterEntry {
    WCHAR Name[64];
    FilterParamInfoFn ParamInfo; // null in entry 0
    FilterApplyFn Apply;         // null in entry 0
};
static_assert(offsetof(PictureFilterEntry, ParamInfo) == 128);

// A rectangle as offsets from the whole picture or frame (0, 0, 1, 1), in fractions.
struct EffectRect {
    FLOAT x;
    FLOAT y;
    FLOAT w;
    FLOAT h;
};

// An angle in degrees and a translation (fractions of the frame) of a path transition.
struct EffectPlacement {
    FLOAT x11;
    FLOAT x12;
    FLOAT x13;
};

// A mask-driven fade, identifiers 4000 + k (and 5000 + k played reversed).
struct CustomFadeRec {
    UINT m_ID;
    WCHAR m_szName[64];
    WCHAR m_szThunbail[260]; // the mask picture file
    UINT m_Mixed;            // 0..255: how strongly the mask picture is laid over the incoming picture
    UINT m_Blackness;        // nonzero: the outgoing picture fades to the background in the first half
    UINT m_FillScreen;       // nonzero: the mask picture is stretched over the frame, else fitted
};
static_assert(sizeof(CustomFadeRec) == 664);

// A slide transition seen through a mask transition, identifiers 3000 + k.
struct CombineTransitionRec {
    UINT m_ID;
    WCHAR m_szName[64];
    WCHAR m_szThunbail[260];
    UINT m_SlideID; // catalogue identifier of a slide transition
    UINT m_FadeID;  // catalogue identifier of the masking transition, 0 = none
};
static_assert(sizeof(CombineTransitionRec) == 660);

// A picture flying along a curve, identifiers 1000 + k (and 2000 + k played reversed).
struct PathTransitionRec {
    UINT m_ID;
    WCHAR m_szName[64];
    WCHAR m_szThunbail[260];
    UINT m_FadeID;      // catalogue identifier of a mask transition for the edge, 0 = none
    EffectRect from;    // the start rectangle
    EffectRect center;  // the control rectangle
    EffectPlacement m;  // start angle and translation
    EffectPlacement m2; // control angle and translation
};
static_assert(sizeof(PathTransitionRec) == 712);

// A motion (pan, zoom, rotation) over a picture: built-in identifiers 0..22, designed ones 100 + k.
struct MotionRec {
    UINT m_ID; // equal to its slot in the motion table
    WCHAR m_szName[64];
    UINT m_Type; // 0 none, 1 line, 2..4 curves through ctrl1..ctrl3, 5 rotate and zoom
    EffectRect from;
    EffectRect to;
    EffectRect ctrl1;
    EffectRect ctrl2; // for type 5 its x is the rotation angle in degrees
    EffectRect ctrl3;
};
static_assert(sizeof(MotionRec) == 216);
static_assert(offsetof(MotionRec, m_Type) == 132 && offsetof(MotionRec, ctrl2) == 184);
