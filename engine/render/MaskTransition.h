// Mask transitions: a mask generator of the transition library fills a byte mask (0 = outgoing picture,
// 255 = incoming) and the engine blends the two pictures by it, tile by tile, turned by the record's Rotation.
//
// Also the mask steps the slide, path and custom-fade transitions share: the two mask buffers, a whole-frame
// mask and the alpha operations on the work bitmaps.
//
// Streaming thread (or the preview's), one transition frame at a time; the buffers are engine state shared by
// all transitions and not locked.
#pragma once

#include <engine/records/ProjectRecords.h>
#include <outside/quorrel/CBitMapEx.h>
#include <transitions/Wipewerk.h>

#include <cstdint>

// The mask buffers, each of at least width x height bytes after ReserveMasks. They keep their content while
// the size does not grow, so a custom fade's mask made at its first frame serves its later frames.
uint8_t* WorkMask();
uint8_t* FrameMask();
// Grows both buffers to width x height bytes; false (nothing changed) for a size of 0 or less.
bool ReserveMasks(int width, int height);

// Tile counts and rotations as the records hold them, brought into range: a Tile of 1 .. 8 (below 1 is 1,
// above 8 is 8), a Rotation of 0 .. 3 (any other value is 0).
int ClampTile(int tile);
int ClampRotation(int rotation);

// The mask of frame n of `total` for a width x height area, turned by `rotation` (0 .. 3: quarter turns) into
// WorkMask. The generator fills FrameMask first when the mask must be turned (with width and height
// exchanged for quarter turns), so both buffers must hold width x height bytes.
void FillTurnedMask(int rotation, MaskEffectFn fn, int width, int height, UINT n, UINT total);

// FillTurnedMask for the whole frame (g_image_width x g_image_height).
void FillFrameMask(int rotation, MaskEffectFn fn, UINT n, UINT total);

// Blends one tile of `outgoing` and `incoming` (both of the frame size) by `mask`, whose rows are
// mask_width bytes: for mask value m and alphas a, b: a' = ((a * (256 - m)) >> 8) | (a & b),
// b' = (b * m) >> 8. Every pixel of the tile clipped to the frame takes its own mask byte.
void BlendTileByMask(CBitMapEx& outgoing, CBitMapEx& incoming, int tile_x, int tile_y, int tile_width, int tile_height,
                     const uint8_t* mask, int mask_width);

// By WorkMask over the whole frame: top alpha (alpha * m) >> 8, bottom alpha ((255 - m) * alpha) >> 8.
void ApplyFrameMask(CBitMapEx& top, CBitMapEx& bottom);

// Frame n of `total` of a mask transition into g_para.m_Target from m_MotionA and m_MotionB.
void DrawMaskTransition(MaskEffectFn fn, const TransitionRec& rec, UINT n, UINT total);

// Whether frame n of `total` of the record's transition is a catalogue mask transition's whose mask holds one level
// over the whole frame (a fade's), and that level: such a frame blends alike at any size and any shape of pixel.
// Fills WorkMask as DrawMaskTransition would. False for any other transition, and for n past `total`.
bool UniformMaskLevel(const TransitionRec& rec, UINT n, UINT total, uint8_t* level);
// A mask transition's frame whose mask holds `level` everywhere, as DrawMaskTransition blends it, over an opaque
// outgoing picture that is also the target: `incoming` (of the same size) takes the level as its alpha and is drawn
// over it. Any size.
void BlendUniformMask(CBitMapEx& outgoing_target, CBitMapEx& incoming, uint8_t level);

// Whether the bitmap has pixels of exactly the frame size, so the per-pixel steps may run over it.
bool HasFrameSize(const CBitMapEx& bitmap);

// The mask generator of catalogue entry `id`: null when the id names no entry, an entry of another kind or
// one without drawing, so a sub-mask or fade identifier from a file never calls a wrong callback.
MaskEffectFn CatalogueMask(UINT id);
