// The caption effect library's interface: the effect row, the text record, the two callbacks and the exports.
//
// The engine loads "Glyphwash.dll" (libGlyphwash.so in the program folder), binds GetGlyphwashCount and
// GetGlyphwashInfo by name and copies each row of kind 41, 42 or 43 into its entrance, exit or emphasis list
// in library order. A caption stores its position in those lists, so rows of one kind keep their order and
// new rows are only appended.
//
// Phases. Every callback gets the phase frame k of a phase of `frames` frames. An entrance counts k up from 0
// (caption not yet in) to frames (caption at rest); an exit counts down from frames (at rest) to 0 (gone); an
// emphasis runs k from 0 to frames and is at rest at both ends. So entrance and exit rows share their rule,
// written over the visibility v = k / frames: "Fade In" and "Fade Out" are the same callback. A phase of 0 (or
// fewer) frames takes no time: the caption is drawn at rest. A k outside 0..frames counts as the nearer end.
//
// Threads: the callbacks keep no state and run on the engine's rendering or GUI thread; text drawing needs
// GDI+ started (InitGdiPlusFunctions).
#pragma once

#include <outside/quorrel/CBitMapEx.h>

#include <cstddef>
#include <cstdint>

enum class CaptionEffectKind : uint32_t {
    None = 0, // only in the engine's copies ("None" entries)
    Entrance = 41,
    Exit = 42,
    Emphasis = 43,
};

enum class CaptionEffectMode : uint32_t {
    None = 0,     // only in the engine's copies
    Geometry = 1, // CaptionGeometryFn: the engine draws the caption with the offset and colour it returns
    Render = 2,   // CaptionRenderFn: the effect draws the caption itself (the engine treats any mode but 1 so)
};

// The caption as the engine hands it to a render effect; pointer-free, fixed layout.
struct CaptionEffectText {
    char16_t Text[512];    // at most 511 characters and a zero
    int32_t Length;        // characters to draw (the caption's length); bounded by the text's zero and 511
    int32_t Alignment;     // Gdiplus::StringAlignment across the rectangle
    int32_t LineAlignment; // Gdiplus::StringAlignment down the rectangle
    char16_t FontName[64]; // at most 63 characters and a zero
    int32_t FontSize;      // points, before the text scale
    int32_t FontStyle;     // Gdiplus::FontStyle bits
    uint32_t Color;        // ARGB
    uint32_t Reserved[2];  // not read
    Gdiplus::RectF Rect;   // x, y, w, h in fractions of the target's width and height
};
static_assert(sizeof(CaptionEffectText) == 1200);
static_assert(offsetof(CaptionEffectText, Length) == 1024);
static_assert(offsetof(CaptionEffectText, FontName) == 1036);
static_assert(offsetof(CaptionEffectText, FontSize) == 1164);
static_assert(offsetof(CaptionEffectText, Color) == 1172);
static_assert(offsetof(CaptionEffectText, Rect) == 1184);

// Mode 1. Adds to offset[0] and offset[1] (fractions of the output's width and height, 0, 0 on entry) and
// changes *color for phase frame k of frames; `rect` is the caption's rectangle in fractions of the output.
// `rotation` turns a direction-dependent effect by quarter turns (0 keeps the row's own direction). Null
// pointers are skipped.
typedef void (*CaptionGeometryFn)(float offset[2], Gdiplus::RectF rect, Gdiplus::ARGB* color, int32_t rotation,
                                  int32_t k, int32_t frames);

// Any other mode. Draws the caption into `bitmap` for phase frame k of frames, as the engine would draw it
// plainly: the rectangle times the bitmap's size, the font at FontSize * scale points, the colour, the two
// alignments; then changed by the effect. The bitmap's Graphics is left with the transform and clip it had.
// A null bitmap or text, or a bitmap without pixels, draws nothing.
typedef void (*CaptionRenderFn)(CBitMapEx* bitmap, const CaptionEffectText* text, float scale, int32_t k,
                                int32_t frames);

// The callback of a row; which member is meant follows from the row's mode.
union CaptionEffectCallback {
    CaptionGeometryFn geometry;
    CaptionRenderFn render;
};

// One row: name at 0, kind at 128, mode at 132, callback at 136 (a native pointer: rows are copied field by
// field and their size taken from sizeof).
struct CaptionEffectInfo {
    char16_t Name[64]; // zero-terminated, zero-padded
    CaptionEffectKind Kind;
    CaptionEffectMode Mode;
    CaptionEffectCallback Callback;
};
static_assert(offsetof(CaptionEffectInfo, Kind) == 128);
static_assert(offsetof(CaptionEffectInfo, Mode) == 132);
static_assert(offsetof(CaptionEffectInfo, Callback) == 136);

extern "C" {
// The number of rows, all kinds together.
TOVARI_EXPORT int32_t GetGlyphwashCount();
// The row at `index`, or null from GetGlyphwashCount() on. Rows are constant and live as long as the library.
TOVARI_EXPORT const CaptionEffectInfo* GetGlyphwashInfo(uint32_t index);
}
