/*
 * Closes two horizontal bands in from the top and bottom edges until they meet in the middle. Each
 * callback first has AcceptMask check its arguments, then hands the frame to a shared core, which
 * draws rows in pairs at equal distance from both edges. The plain and the fading callback share
 * DrawIn and differ only in the fill byte. The smooth one has its own core, where the level falls
 * from the edge inwards.
 */
#include <transitions/MaskFrame.h>
#include <transitions/MaskPrimitives.h>
#include <transitions/MaskTransitions.h>

namespace {

// Bands close in from the top and the bottom edge.
void DrawIn(MaskFrame& mask, uint8_t fill)
{
    const int32_t height = mask.Height();
    // For height 100 at frame 5 of 10 this is MD(50) = 25. The loop includes k = 25, so 26 rows
    // are filled at each edge, and frame 0 already sets the outermost row of both.
    const int32_t rows = mask.MD(height / 2);
    for (int32_t k = 0; k <= rows; ++k) {
        MaskRowLine(mask, height - 1 - k, fill);
        MaskRowLine(mask, k, fill);
    }
}

void DrawSmoothIn(MaskFrame& mask)
{
    const int32_t height = mask.Height();
    int32_t rows = mask.MD(static_cast<int32_t>(0.8 * height));
    const int32_t c0 = mask.C0();
    const int32_t step = rows >= 2 ? c0 / rows : c0;
    if (rows > height)
        rows = height;
    // The band can be longer than half the height (up to 80 rows of 100), so the loop also stops
    // at the middle. Beyond it, the dim lines of one half would overwrite the brighter ones
    // already drawn in the other.
    for (int32_t k = 0; k < rows && k <= height / 2; ++k) {
        const uint8_t level = BandLevelA(c0, step, k);
        MaskRowLine(mask, height - 1 - k, level);
        MaskRowLine(mask, k, level);
    }
}

} // namespace

void TransitionIn(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawIn(*mask, 255);
}

void TransitionFadeIn(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawIn(*mask, mask->Level());
}

void TransitionSmoothIn(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawSmoothIn(*mask);
}
