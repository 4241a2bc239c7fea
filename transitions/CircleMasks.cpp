/*
 * Draws one frame of a circular wipe as rings in a byte mask: growing from the bottom-left corner,
 * closing in on the centre, or growing out of it. Each entry point hands its arguments to
 * AcceptMask and draws only if that yields a MaskFrame, which a helper then fills radius by
 * radius. The hard variants pass 255, the fade variants one Level() for the whole shape, the
 * smooth ones a level per ring. Nothing is kept here between calls.
 */
#include <transitions/MaskFrame.h>
#include <transitions/MaskPrimitives.h>
#include <transitions/MaskTransitions.h>

#include <cmath>

namespace {

// Rings grow from the bottom-left corner.
void DrawCircle(MaskFrame& mask, uint8_t fill)
{
    const int32_t n = static_cast<int32_t>(mask.Progress(mask.Diagonal()) + 0.5);
    for (int32_t r = 0; r <= n; ++r)
        MaskRing(mask, 0, mask.Height() - 1, r, fill);
}

// Kind B band of rings from the bottom-left corner, brightest at radius 0.
void DrawSmoothCircle(MaskFrame& mask)
{
    // The far corner lies one diagonal from the start, so 1.6 diagonals carry the soft rings
    // beyond it: a diagonal of 500 hands 800 to Progress.
    const int32_t n = static_cast<int32_t>(mask.Progress(static_cast<double>(mask.Diagonal()) * 1.6) + 0.5);
    const int32_t c0 = mask.C0();
    // Spreads c0 over the rings by integer division; the test keeps n = 0 from dividing by zero.
    const int32_t step = n >= 2 ? c0 / n : c0;
    for (int32_t r = 0; r <= n; ++r)
        MaskRing(mask, 0, mask.Height() - 1, r, BandLevelB(c0, step, r, 255));
}

// A band of rings closing in on the centre from the circle through the corners.
void DrawCircleIn(MaskFrame& mask, uint8_t fill)
{
    const int32_t n = static_cast<int32_t>(mask.Progress(mask.Diagonal()) / 2.0);
    const int32_t outer = static_cast<int32_t>(static_cast<double>(mask.Diagonal()) * 0.5);
    // With a diagonal of 500 and a Progress of 200, n is 100 and outer 250, so radii 150 to 250
    // are drawn; n = 0 still draws the outer ring.
    for (int32_t r = outer - n; r <= outer; ++r)
        MaskRing(mask, mask.CenterX(), mask.CenterY(), r, fill);
}

void DrawCircleOut(MaskFrame& mask, uint8_t fill)
{
    // A corner is half a diagonal from the centre, hence the halving; the 0.5 rounds, so 201 gives
    // 101.
    const int32_t n = static_cast<int32_t>(mask.Progress(mask.Diagonal()) / 2.0 + 0.5);
    for (int32_t r = 0; r <= n; ++r)
        MaskRing(mask, mask.CenterX(), mask.CenterY(), r, fill);
}

void DrawSmoothCircleOut(MaskFrame& mask)
{
    const double squares =
        static_cast<double>(mask.Width()) * mask.Width() + static_cast<double>(mask.Height()) * mask.Height();
    // The 0.8 goes under the root, making the radius about 0.894 diagonals: 300 by 400 gives
    // 250000, then 200000, then 447, well past the corners at 250.
    const float scaled = static_cast<float>(squares * 0.8);
    const int32_t radius = static_cast<int32_t>(static_cast<float>(std::sqrt(static_cast<double>(scaled))));
    const int32_t n = mask.MD(radius);
    const int32_t c0 = mask.C0();
    const int32_t step = n > 1 ? c0 / n : c0;
    for (int32_t r = 0; r <= n; ++r)
        MaskRing(mask, mask.CenterX(), mask.CenterY(), r, BandLevelB(c0, step, r, 255));
}

} // namespace

void TransitionCircle(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawCircle(*mask, 255);
}

void TransitionFadeCircle(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawCircle(*mask, mask->Level());
}

void TransitionSmoothCircle(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawSmoothCircle(*mask);
}

void TransitionCircleIn(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawCircleIn(*mask, 255);
}

void TransitionFadeCircleIn(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawCircleIn(*mask, mask->Level());
}

void TransitionSmoothCircleIn(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    // Reuses the outward drawing, so a change to DrawSmoothCircleOut alters this effect too.
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawMirrored(*mask, DrawSmoothCircleOut);
}

void TransitionCircleOut(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawCircleOut(*mask, 255);
}

void TransitionFadeCircleOut(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawCircleOut(*mask, mask->Level());
}

void TransitionSmoothCircleOut(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawSmoothCircleOut(*mask);
}
