// The transition library's interface: the catalogue row, the three callback contracts and the exports.
//
// The engine loads "Wipewerk.dll" (libWipewerk.so in the program folder), binds the two exports by name and
// copies the rows field by field. Every callback runs on the engine's rendering thread, one transition frame
// at a time, with 0 <= frame <= total and total >= 1; frames of one transition arrive in increasing order
// starting at 0. The library keeps its state (mask seed, tables) without locks: one transition at a time.
#pragma once

#include <platform/win32/Types.h>

#include <cstdint>

class CBitMapEx;

enum class EffectKind : uint32_t {
    None = 0, // only in the engine's copy of the catalogue
    Mask = 1,
    SlideIn = 2,
    SlideOut = 3, // the engine passes total - frame and moves the outgoing picture
    FrameEffect = 4,
};

// What the engine hands to slide geometries and frame effects: {Tile, Rotation, 0}.
struct EffectParams {
    int32_t Tile;
    int32_t Rotation;
    int32_t Reserved;
};
static_assert(sizeof(EffectParams) == 12);

// Fills `mask` (width * height bytes, row-major, zeroed by the caller) with 0 = outgoing .. 255 = incoming.
// Never writes outside the buffer.
typedef void (*MaskEffectFn)(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);

// On entry *x = *y = 0 and *width, *height hold the size of the area being slid; on return they hold the
// moving picture's rectangle relative to the area. Values the geometry does not move are left untouched.
// Only params->Rotation is read.
typedef void (*SlideGeometryFn)(const EffectParams* params, float* x, float* y, float* width, float* height,
                                int32_t frame, int32_t total);

// Draws the whole transition frame into bitmaps[0] from bitmaps[1] (outgoing) and bitmaps[2] (incoming),
// all three of the output size and 32 bits per pixel. The result is ignored by the engine.
typedef int32_t (*FrameEffectFn)(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);

// The callback of a row; which member is meant follows from the row's kind.
union EffectCallback {
    MaskEffectFn mask;
    SlideGeometryFn slide;
    FrameEffectFn frame;
};

// One catalogue row. The callback is a native pointer, so the row is wider than the 148 bytes of the 32-bit
// layout (name at 0 and kind at 128 keep their offsets; the pointer moves to 136): callers copy it field by
// field and take its size from sizeof.
struct EffectInfo {
    char16_t name[64]; // zero-terminated, zero-padded
    EffectKind kind;
    EffectCallback callback; // null for rows whose drawing is not built yet
    uint32_t defaultFade;    // 1: the engine fades the slid picture through the "Fade" mask as well
    uint32_t reserved[2];
};

extern "C" {
// The number of catalogue rows: 129.
TOVARI_EXPORT int32_t GetWipewerkCount();
// The row at `index`, or null for an index of 129 or more. Rows are constant and live as long as the library.
TOVARI_EXPORT const EffectInfo* GetWipewerkInfo(uint32_t index);
// The frame source's word, between two transitions, that row `index` comes next on the calling thread at
// width x height. A row drawn through Direct3D makes its device, window and buffers now, before the first frame
// is due, and keeps them with the picture textures' memory past its last frame for the following transitions
// of that size; a frame of another size, ReleaseWipewerkFrames or the thread's end releases them. Other rows
// do nothing.
TOVARI_EXPORT void PrepareWipewerkFrames(uint32_t index, int32_t width, int32_t height);
// Releases what PrepareWipewerkFrames kept on the calling thread: the render has ended.
TOVARI_EXPORT void ReleaseWipewerkFrames();
}
