// The frames drawn straight at the encoder's size.
//
// A disc's frame is composed on square pixels (852 x 480) and scaled to the encoder's 720 x 480 on its way out. A
// frame that shows one opaque photo over the whole frame and nothing else is drawn at 720 x 480 instead: one
// resampling from the photo instead of two, and no frame-sized store after it. The frame source takes such a frame
// from the work frame as it takes any other, whatever its size (FamilyInterfaces.h, FrameCallback): for that frame
// the work frame holds pixels of the encoder's size. The pixels of the other size wait here for the next frame
// that needs them, so neither is made anew from frame to frame.
//
// Streaming thread; the size is set while no stream runs.
#pragma once

#include <outside/quorrel/CBitMapEx.h>

// The size frames may be drawn straight at in the run about to stream: the encoder's, which the frame source scales
// the whole work frame to. 0 x 0, or the work frame's own size: none.
void SetStraightFrameSize(INT width, INT height);
// Whether this run draws frames straight.
bool StraightFramesOn();
// Gives `frame` pixels of the straight size (straight true) or back those of the work frame's size, by trading
// with the ones kept here; the pixels of the straight size are made on first use. Ok, or the status of making them
// (`frame` then unchanged).
Gdiplus::Status ShapeWorkFrame(CBitMapEx& frame, bool straight);
// The incoming photo of a transition frame drawn straight: a bitmap of the straight size and the format of `like` (the
// work bitmap it stands in for), made on first use and kept here; null when it cannot be made.
CBitMapEx* StraightIncoming(const CBitMapEx& like);
// Forgets the size and frees the pixels kept: the work bitmaps are being made for another run.
void ForgetStraightFrames();
