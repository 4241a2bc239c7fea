/*
 * Fills rotating wedge masks as a fan of lines from the bottom-left corner, each ending one pixel
 * further along the right side or the top. The plain and fade entries give the fan one value, the
 * smooth entry a level per line, and none draws unless AcceptMask yields a mask.
 */
#include <transitions/MaskFrame.h>
#include <transitions/MaskPrimitives.h>
#include <transitions/MaskTransitions.h>

namespace {

// A wedge turning about the bottom-left corner: its edge climbs the right side, then runs along the top.
void DrawRotate(MaskFrame& mask, uint8_t fill)
{
    const int32_t width = mask.Width();
    const int32_t height = mask.Height();
    const int32_t n = mask.MD(width + height);
    for (int32_t k = 0; k <= n; ++k) {
        // With width 4, height 3 and n = 5, k = 0 to 2 end at rows 3 to 1 of the last column, then
        // k = 3 to 5 end at x = 2 to 4 on the top row.
        if (k < height)
            MaskLine(mask, 0, height - 1, width - 1, height - k, fill);
        else
            MaskLine(mask, 0, height - 1, width + k - n, 0, fill);
    }
}

void DrawSmoothRotate(MaskFrame& mask)
{
    const int32_t width = mask.Width();
    const int32_t height = mask.Height();
    const int32_t n = mask.MD(2 * (width + height));
    const int32_t c0 = mask.C0();
    const int32_t step = n >= 2 ? c0 / n : c0;
    for (int32_t k = 0; k < n; ++k) {
        const uint8_t level = BandLevelA(c0, step, k);
        // Here x falls from width as k grows and turns negative once k exceeds width + height, so
        // line ends can lie left of the mask.
        if (k < height)
            MaskLine(mask, 0, height - 1, width - 1, height - k, level);
        else
            MaskLine(mask, 0, height - 1, width + height - k, 0, level);
    }
}

} // namespace

void TransitionRotate(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawRotate(*mask, 255);
}

void TransitionFadeRotate(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawRotate(*mask, mask->Level());
}

void TransitionSmoothRotate(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawSmoothRotate(*mask);
}
