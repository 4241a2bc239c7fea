#include <transitions/MaskFrame.h>
#include <transitions/MaskPrimitives.h>
#include <transitions/MaskTransitions.h>

namespace {

// Rows 0 to MD(H - 1): row 0 is set already at frame 0.
void DrawDown(MaskFrame& mask, uint8_t fill)
{
    const int32_t last_row = mask.MD(mask.Height() - 1);
    for (int32_t y = 0; y <= last_row; ++y)
        MaskRowLine(mask, y, fill);
}

// A band of 1.5 H rows, of which only the first H are drawn: the last frame keeps its bottom rows below 255.
void DrawSmoothDown(MaskFrame& mask)
{
    const int32_t height = mask.Height();
    int32_t rows = mask.MD(static_cast<int32_t>(1.5 * height));
    const int32_t c0 = mask.C0();
    const int32_t step = rows >= 2 ? c0 / rows : c0;
    if (rows > height)
        rows = height;
    for (int32_t k = 0; k < rows; ++k)
        MaskRowLine(mask, k, BandLevelA(c0, step, k));
}

} // namespace

void TransitionDown(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawDown(*mask, 255);
}

void TransitionFadeDown(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawDown(*mask, mask->Level());
}

void TransitionSmoothDown(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawSmoothDown(*mask);
}
