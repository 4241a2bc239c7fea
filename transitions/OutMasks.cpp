/*
 * Writes one frame of a mask as full rows paired above and below the middle one, in one flat value
 * or with a level worked out for each distance from the middle. Each entry point first asks
 * AcceptMask for a frame and draws nothing when it gets none.
 */
#include <transitions/MaskFrame.h>
#include <transitions/MaskPrimitives.h>
#include <transitions/MaskTransitions.h>

namespace {

// A band opens from the middle row towards the top and the bottom edge.
void DrawOut(MaskFrame& mask, uint8_t fill)
{
    const int32_t middle = mask.Height() / 2;
    const int32_t rows = mask.MD(middle);
    for (int32_t k = 0; k <= rows; ++k) {
        MaskRowLine(mask, middle - k, fill);
        MaskRowLine(mask, middle + k, fill);
    }
}

void DrawSmoothOut(MaskFrame& mask)
{
    const int32_t height = mask.Height();
    const int32_t middle = height / 2;
    int32_t rows = mask.MD(static_cast<int32_t>(0.8 * height));
    const int32_t c0 = mask.C0();
    // Below two rows the step is c0 itself, which also avoids dividing by zero. The step uses rows
    // before the cap below, so that order matters.
    const int32_t step = rows >= 2 ? c0 / rows : c0;
    if (rows > height)
        rows = height;
    // Stopping at middle keeps middle - k from going below row 0.
    for (int32_t k = 0; k <= rows && k <= middle; ++k) {
        const uint8_t level = BandLevelA(c0, step, k);
        MaskRowLine(mask, middle - k, level);
        MaskRowLine(mask, middle + k, level);
    }
}

} // namespace

void TransitionOut(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawOut(*mask, 255);
}

void TransitionFadeOut(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawOut(*mask, mask->Level());
}

void TransitionSmoothOut(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawSmoothOut(*mask);
}
