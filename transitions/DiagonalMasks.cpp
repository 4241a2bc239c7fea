/*
 * Draws one frame of a diagonal wipe into a byte mask as a series of slanted lines: from the
 * top-left corner, from two opposite corners inwards, or from a diagonal outwards. The hard and
 * fade variants share a helper per shape and differ only in the fill value, while the smooth
 * variants compute a level for each line. Each inward and outward shape has its own line ends
 * here, so changing one leaves the other as it was.
 */
#include <transitions/MaskFrame.h>
#include <transitions/MaskPrimitives.h>
#include <transitions/MaskTransitions.h>

#include <algorithm>

namespace {

// A triangle growing from the top-left corner.
void DrawDiagonal(MaskFrame& mask, uint8_t fill)
{
    // The sides are doubled because a triangle with legs 2 * Width and 2 * Height has its long
    // edge running through the bottom-right corner, so it covers the whole picture.
    const int32_t nw = mask.MD(2 * mask.Width());
    const int32_t nh = mask.MD(2 * mask.Height());
    const int32_t lines = std::max(nw, nh);
    for (int32_t k = 0; k < lines; ++k)
        MaskLine(mask, 0, std::min(k, nh), std::min(k, nw), 0, fill);
}

void DrawSmoothDiagonal(MaskFrame& mask)
{
    const int32_t n = static_cast<int32_t>(mask.Progress(static_cast<double>(mask.Diagonal()) * 2.5));
    const int32_t c0 = mask.C0();
    const int32_t step = n >= 2 ? c0 / n : c0;
    const LongSideSteps steps(mask);
    for (int32_t k = 0; k <= n; ++k)
        MaskLine(mask, 0, steps.HalfY(k), steps.HalfX(k), 0, BandLevelA(c0, step, k));
}

// Triangles grow from the bottom-left and the top-right corner.
void DrawDiagonalIn(MaskFrame& mask, uint8_t fill)
{
    const int32_t width = mask.Width();
    const int32_t height = mask.Height();
    const int32_t nw = mask.MD(width);
    const int32_t nh = mask.MD(height);
    if (nh < nw) {
        for (int32_t k = 0; k <= nw; ++k)
            MaskLine(mask, 0, height - 1 - std::min(k, nh), k, height - 1, fill);
        for (int32_t k = 0; k < nw; ++k)
            MaskLine(mask, width - 1 - k, 0, width - 1, std::min(k, nh), fill);
    } else {
        for (int32_t k = 0; k <= nh; ++k)
            MaskLine(mask, 0, height - 1 - k, std::min(k, nw), height - 1, fill);
        for (int32_t k = 0; k <= nh; ++k)
            MaskLine(mask, width - 1 - std::min(k, nw), 0, width - 1, k, fill);
    }
}

// A band grows from the top-left to bottom-right diagonal towards both other corners.
void DrawDiagonalOut(MaskFrame& mask, uint8_t fill)
{
    const int32_t width = mask.Width();
    const int32_t height = mask.Height();
    const int32_t nw = mask.MD(width - 1);
    const int32_t nh = mask.MD(height - 1);
    if (nh < nw) {
        for (int32_t k = 0; k <= nw; ++k)
            MaskLine(mask, 0, std::min(k, nh), width - 1 - k, height - 1, fill);
        for (int32_t k = 0; k <= nw; ++k)
            MaskLine(mask, k, 0, width, height - std::min(k, nh), fill);
    } else {
        for (int32_t k = 0; k <= nh; ++k)
            MaskLine(mask, std::min(k, nw), 0, width - 1, height - 1 - k, fill);
        for (int32_t k = 0; k <= nh; ++k)
            MaskLine(mask, 0, k, width - 1 - std::min(k, nw), height - 1, fill);
    }
}

// The soft band of "Smooth Diagonal In" and "Smooth Diagonal Out": n lines (cut to the long side) whose level
// t = c0 - ((k * s) >> 1) becomes 0 below zero and 255 when t >> 7 exceeds `cap`; `draw_lines` draws line k.
template<class DrawLines>
void DrawDiagonalBand(MaskFrame& mask, int32_t n, int32_t cap, DrawLines draw_lines)
{
    const int32_t c0 = mask.C0();
    // Must come before n is cut to the long side: the slope belongs to the full band, and the cut
    // only drops its last lines.
    const int32_t step = n > 1 ? c0 / n : c0;
    n = std::min(n, mask.LongSide());
    const LongSideSteps steps(mask);
    for (int32_t k = 0; k < n; ++k) {
        const int32_t t = c0 - ((k * step) >> 1);
        // The cap keeps the cast from wrapping 256 to 0; caps of 254 and 255 give the same levels.
        const uint8_t level = t < 0 ? 0 : (t >> 7) > cap ? 255 : static_cast<uint8_t>(t >> 7);
        draw_lines(steps.HalfX(k), steps.HalfY(k), level);
    }
}

void DrawSmoothDiagonalIn(MaskFrame& mask)
{
    const int32_t width = mask.Width();
    const int32_t height = mask.Height();
    // Rounded here but truncated in DrawSmoothDiagonalOut: 500.6 hands 501 to MD here and 500
    // there.
    const int32_t n = mask.MD(static_cast<int32_t>(static_cast<double>(mask.Diagonal()) + 0.5));
    DrawDiagonalBand(mask, n, 254, [&](int32_t hx, int32_t hy, uint8_t level) {
        MaskLine(mask, 0, height - 1 - hy, hx, height - 1, level);
        MaskLine(mask, width - hx, 0, width - 1, hy, level);
    });
}

void DrawSmoothDiagonalOut(MaskFrame& mask)
{
    const int32_t width = mask.Width();
    const int32_t height = mask.Height();
    const int32_t n = mask.MD(static_cast<int32_t>(mask.Diagonal()));
    // With hx and hy at 0 both lines lie on the bottom-left to top-right diagonal, not the one
    // DrawDiagonalOut starts from; growing offsets move them towards the top-left and bottom-right
    // corners.
    DrawDiagonalBand(mask, n, 255, [&](int32_t hx, int32_t hy, uint8_t level) {
        MaskLine(mask, 0, height - 1 - hy, width - hx, 0, level);
        MaskLine(mask, hx, height - 1, width - 1, hy, level);
    });
}

} // namespace

void TransitionDiagonal(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawDiagonal(*mask, 255);
}

void TransitionFadeDiagonal(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawDiagonal(*mask, mask->Level());
}

void TransitionSmoothDiagonal(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawSmoothDiagonal(*mask);
}

void TransitionDiagonalIn(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawDiagonalIn(*mask, 255);
}

void TransitionFadeDiagonalIn(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawDiagonalIn(*mask, mask->Level());
}

void TransitionSmoothDiagonalIn(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawSmoothDiagonalIn(*mask);
}

void TransitionDiagonalOut(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawDiagonalOut(*mask, 255);
}

void TransitionFadeDiagonalOut(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawDiagonalOut(*mask, mask->Level());
}

void TransitionSmoothDiagonalOut(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawSmoothDiagonalOut(*mask);
}
