// Picture motion: the virtual camera that pans, zooms and turns over a picture while it is shown.
//
// A motion gives, for every frame, the part of the source picture to show as an offset from the whole
// picture (the part is (x, y, 1 + w, 1 + h) in fractions of the picture): interpolated between the motion's
// From and To rectangles, through its control rectangles for the curves. Built-in motions run forwards over
// the first g_MotionSpan frames, back over the next, then shrink From towards the whole picture; designed
// motions run once over the item.
//
// Streaming thread; reads g_MotionSpan, which is set only while no stream runs.
#pragma once

#include <engine/records/EffectRecords.h>
#include <outside/quorrel/CBitMapEx.h>

// Whether the frames being composed go into a movie (not a preview); set when the work bitmaps are made. A movie's
// motion draws that cover the frame take our own resampler, within a few levels of the raster engine's and without
// waiting on its pool (a disc's 852 x 480 frames, resampled to 720 x 480 on their way anyway, and the frames stored
// as composed alike); a preview keeps each pixel of the raster engine's draw.
extern bool g_MovieFrames;

// The interpolations at progress t: From -> To along a line, and the quadratic, cubic and quartic curves
// through Ctrl1 .. Ctrl3 (weights by component).
EffectRect BlendMotionLinear(const MotionRec& motion, double t);
EffectRect BlendMotionQuadratic(const MotionRec& motion, double t);
EffectRect BlendMotionCubic(const MotionRec& motion, double t);
EffectRect BlendMotionQuartic(const MotionRec& motion, double t);
// From with every component multiplied by `scale`.
EffectRect ScaleMotionFrom(const MotionRec& motion, double scale);

// The motion of an item's motion identifier; one outside the motion table shows the whole picture, as "None" does.
const MotionRec& MotionById(int id);

// The largest scale, over every frame of the motion, at which a source_width x source_height picture is drawn into
// the target (1 for a turning motion, which may show the picture at any scale). A picture loaded at this scale
// shows every frame without losing detail.
double MotionSourceScale(const MotionRec& motion, double source_width, double source_height, double target_width,
                         double target_height);

// The offset rectangle of frame n of an item of `total` frames. An item of 0 frames shows the whole picture.
// E_FAIL for a type outside 1 .. 4 when the motion moves at this frame; type 5 is not for
// this function (its rectangle comes with a turn, see DrawRotateZoom).
HRESULT MotionOffsetRect(UINT n, const MotionRec& motion, UINT total, EffectRect* rect);

// The destination of a source_width x source_height picture in the target: its own size centred when it
// fits, else the largest rectangle of its aspect, centred; the whole target when that leaves less than a
// pixel uncovered on either axis.
Gdiplus::RectF FitMotionDestination(Gdiplus::REAL source_width, Gdiplus::REAL source_height, Gdiplus::REAL target_width,
                                    Gdiplus::REAL target_height);

// Draws frame n of `total` of the motion over the target (not cleared first; an opaque picture that covers the
// target replaces every pixel); an item of 0 frames shows the whole picture, unturned, whatever its motion. 0 when
// drawn; E_FAIL for a type outside 1 .. 5 (the target untouched) or a stretch that failed six times (logged "FAILD
// to Stretch").
HRESULT DrawMotionFrame(UINT n, const MotionRec& motion, CBitMapEx& target, CBitMapEx& source, UINT total);
// The same for a source the caller knows to be opaque everywhere (FrameResampler::Opaque said so and nothing wrote
// its pixels since): the pixels a frame's draw reads are not checked for transparency again.
HRESULT DrawMotionFrame(UINT n, const MotionRec& motion, CBitMapEx& target, CBitMapEx& source, UINT total,
                        bool source_opaque);

// Whether DrawMotionFrame with these arguments replaces every pixel of the target, whatever it held: a movie's
// frame covered by an opaque part of the source. Then nothing need be drawn under it.
bool MotionFrameReplacesTarget(UINT n, const MotionRec& motion, const CBitMapEx& target, const CBitMapEx& source,
                               UINT total, bool source_opaque);

// Frame n as it shows on a frame of frame_width x frame_height pixels, drawn once over the whole of `target`, whose
// pixels may have another shape (a disc's 852 x 480 frame as the encoder's 720 x 480 wider pixels): the part of the
// source that frame shows, resampled straight onto the target. Only for a draw MotionFrameReplacesTarget takes on
// a frame of that size; S_FALSE for any other, the target untouched, so the caller draws that frame as before.
HRESULT DrawMotionFrameOnto(UINT n, const MotionRec& motion, INT frame_width, INT frame_height, CBitMapEx& target,
                            CBitMapEx& source, UINT total, bool source_opaque);

// Type 5: the rectangle From -> To at progress t, turned by Ctrl1.x -> Ctrl2.x degrees about the target's
// centre and moved by (Ctrl1.w, Ctrl1.h) -> (Ctrl2.w, Ctrl2.h) of the target's size.
Gdiplus::Status DrawRotateZoom(const MotionRec& motion, double t, CBitMapEx& target, CBitMapEx& source);
