/*
 * Fills a mask with nested diamond outlines around its centre, one per step k. Each entry point
 * passes its arguments through AcceptMask and draws only if that yields a mask. The Out forms draw
 * straight onto it, while the In forms hand the same drawing routine to DrawMirrored. Plain and
 * fade forms give all outlines one value; the smooth forms give each outline its own band level.
 */
#include <transitions/MaskFrame.h>
#include <transitions/MaskPrimitives.h>
#include <transitions/MaskTransitions.h>

namespace {

// The four sides in this order and direction: the pixels of a slanted line depend on its direction.
void DrawDiamondOutline(MaskFrame& mask, int32_t half_x, int32_t half_y, uint8_t value)
{
    const int32_t cx = mask.CenterX();
    const int32_t cy = mask.CenterY();
    // Each side starts where the previous one ended, so the outline closes: centre (50, 40) with
    // halves 10 and 5 runs (50, 45), (40, 40), (50, 35), (60, 40) and back.
    MaskLine(mask, cx, cy + half_y, cx - half_x, cy, value);
    MaskLine(mask, cx - half_x, cy, cx, cy - half_y, value);
    MaskLine(mask, cx, cy - half_y, cx + half_x, cy, value);
    MaskLine(mask, cx + half_x, cy, cx, cy + half_y, value);
}

void DrawDiamondOut(MaskFrame& mask, uint8_t fill)
{
    const LongSideSteps steps(mask);
    const int32_t n = mask.MD(mask.LongSide());
    // The bound is inclusive, so n = 0 still draws outline 0; the smooth loop below draws nothing
    // then.
    for (int32_t k = 0; k <= n; ++k)
        DrawDiamondOutline(mask, steps.HalfX(k), steps.HalfY(k), fill);
}

// Kind B band whose values 253 and 254 become 255.
void DrawSmoothDiamondOut(MaskFrame& mask)
{
    const LongSideSteps steps(mask);
    const int32_t long_side = mask.LongSide();
    // One and a half long sides, rounded down: 101 gives 101 + 50 = 151 before MD.
    const int32_t n = mask.MD(long_side + (long_side >> 1));
    const int32_t c0 = mask.C0();
    // The test avoids dividing by zero. The division truncates, so n above c0 makes the step 0.
    const int32_t step = n >= 1 ? c0 / n : c0;
    for (int32_t k = 0; k < n; ++k)
        DrawDiamondOutline(mask, steps.HalfX(k), steps.HalfY(k), BandLevelB(c0, step, k, 252));
}

} // namespace

void TransitionDiamondIn(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawMirrored(*mask, [](MaskFrame& core) { DrawDiamondOut(core, 255); });
}

void TransitionFadeDiamondIn(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    // The level comes from the mask DrawMirrored passes in, the same one that sets the diamond's
    // extent.
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawMirrored(*mask, [](MaskFrame& core) { DrawDiamondOut(core, core.Level()); });
}

void TransitionSmoothDiamondIn(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawMirrored(*mask, DrawSmoothDiamondOut);
}

void TransitionDiamondOut(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawDiamondOut(*mask, 255);
}

void TransitionDiamondFadeOut(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawDiamondOut(*mask, mask->Level());
}

void TransitionSmoothDiamondOut(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawSmoothDiamondOut(*mask);
}
