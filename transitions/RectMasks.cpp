/*
 * Builds rectangle masks from outlines nested around the mask's centre, with a fixed 255, with one
 * level per frame, or with a level that changes from outline to outline. Each entry point passes
 * its buffer and frame position to AcceptMask and draws nothing when no mask comes back. The Out
 * entries run a drawing helper directly on the mask; the In entries run the same helper through
 * DrawMirrored, so a change to a helper affects both.
 */
#include <transitions/MaskFrame.h>
#include <transitions/MaskPrimitives.h>
#include <transitions/MaskTransitions.h>

namespace {

// Left edge bottom to top, top edge left to right, right edge top to bottom, bottom edge right to left.
void DrawRectOutline(MaskFrame& mask, int32_t half_x, int32_t half_y, uint8_t value)
{
    const int32_t left = mask.CenterX() - half_x;
    const int32_t right = mask.CenterX() + half_x;
    const int32_t top = mask.CenterY() - half_y;
    const int32_t bottom = mask.CenterY() + half_y;
    MaskLine(mask, left, bottom, left, top, value);
    MaskLine(mask, left, top, right, top, value);
    MaskLine(mask, right, top, right, bottom, value);
    MaskLine(mask, right, bottom, left, bottom, value);
}

void DrawRectOut(MaskFrame& mask, uint8_t fill)
{
    const LongSideSteps steps(mask);
    const int32_t n = mask.MD(mask.LongSide());
    // An n of 0 still gives one outline, (0 + 3) >> 1 = 1, and an n of 10 gives six, k running
    // from 0 to 5.
    const int32_t outlines = (n + 3) >> 1;
    for (int32_t k = 0; k < outlines; ++k)
        DrawRectOutline(mask, steps.HalfX(k), steps.HalfY(k), fill);
}

// Kind B band whose values 253 and 254 become 255.
void DrawSmoothRectOut(MaskFrame& mask)
{
    const LongSideSteps steps(mask);
    const int32_t long_side = mask.LongSide();
    // The length handed to MD is a sixteenth longer than the long side, 680 for 640.
    const int32_t n = mask.MD(long_side + (long_side >> 4));
    const int32_t c0 = mask.C0();
    // The test avoids dividing by zero; with n at 0 the loop draws nothing anyway. The quotient
    // truncates, so an n above c0 gives a step of 0.
    const int32_t step = n > 0 ? c0 / n : c0;
    for (int32_t k = 0; k < n; ++k)
        DrawRectOutline(mask, steps.HalfX(k), steps.HalfY(k), BandLevelB(c0, step, k, 252));
}

} // namespace

void TransitionRectIn(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawMirrored(*mask, [](MaskFrame& core) { DrawRectOut(core, 255); });
}

void TransitionFadeRectIn(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawMirrored(*mask, [](MaskFrame& core) { DrawRectOut(core, core.Level()); });
}

void TransitionSmoothRectIn(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawMirrored(*mask, DrawSmoothRectOut);
}

void TransitionRectOut(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawRectOut(*mask, 255);
}

void TransitionFadeRectOut(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawRectOut(*mask, mask->Level());
}

void TransitionSmoothRectOut(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawSmoothRectOut(*mask);
}
