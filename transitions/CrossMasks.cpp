/*
 * Draws one frame of a plus-shaped wipe into a byte mask, built from straight lines about the
 * centre. The hard and fade variants fill two crossing bars, while the smooth ones nest closed
 * outlines, each with its own level. Only outward drawings exist: the inward entry points pass the
 * same helpers to DrawMirrored. As elsewhere, nothing is drawn when AcceptMask yields no frame.
 */
#include <transitions/MaskFrame.h>
#include <transitions/MaskPrimitives.h>
#include <transitions/MaskTransitions.h>

#include <array>

namespace {

// A plus sign growing from the centre: a vertical and a horizontal bar, each a quarter as thick as long.
void DrawCrossOut(MaskFrame& mask, uint8_t fill)
{
    const int32_t cx = mask.CenterX();
    const int32_t cy = mask.CenterY();
    // Twice the side, because the bars reach only a quarter of this to either side of their axis:
    // once MD returns the full 2 * Width, reach_x / 4 is half the width and the upright bar spans
    // the picture.
    const int32_t reach_x = mask.MD(2 * mask.Width());
    const int32_t reach_y = mask.MD(2 * mask.Height());
    // A reach_x of 200 gives 101 upright lines, from cx - 50 to cx + 50; a reach of 0 still draws
    // the centre.
    for (int32_t x = cx - reach_x / 4; x <= cx + reach_x / 4; ++x)
        MaskLine(mask, x, cy - reach_y, x, cy + reach_y, fill);
    for (int32_t y = cy - reach_y / 4; y <= cy + reach_y / 4; ++y)
        MaskLine(mask, cx - reach_x, y, cx + reach_x, y, fill);
}

// The closed outline of a plus sign with arms half as thick as long, twelve sides in this order.
void DrawCrossOutline(MaskFrame& mask, int32_t hx, int32_t hy, uint8_t value)
{
    const int32_t cx = mask.CenterX();
    const int32_t cy = mask.CenterY();
    const int32_t p = hx / 2;
    const int32_t q = hy / 2;
    const std::array<std::array<int32_t, 2>, 12> corners = {{
        {cx - p, cy + hy},
        {cx - p, cy + q},
        {cx - hx, cy + q},
        {cx - hx, cy - q},
        {cx - p, cy - q},
        {cx - p, cy - hy},
        {cx + p, cy - hy},
        {cx + p, cy - q},
        {cx + hx, cy - q},
        {cx + hx, cy + q},
        {cx + p, cy + q},
        {cx + p, cy + hy},
    }};
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto& from = corners[i];
        // The modulo joins the last corner to the first. Neighbouring corners differ in one
        // coordinate only, so the order must stay for the sides to be upright or level.
        const auto& to = corners[(i + 1) % corners.size()];
        MaskLine(mask, from[0], from[1], to[0], to[1], value);
    }
}

void DrawSmoothCrossOut(MaskFrame& mask)
{
    const LongSideSteps steps(mask);
    // Here n = 0 draws nothing, as k stays below n, unlike the filled cross.
    const int32_t n = mask.MD(static_cast<int32_t>(1.5 * mask.LongSide()));
    const int32_t c0 = mask.C0();
    const int32_t step = n >= 2 ? c0 / n : c0;
    for (int32_t k = 0; k < n; ++k)
        DrawCrossOutline(mask, steps.HalfX(k), steps.HalfY(k), BandLevelB(c0, step, k, 255));
}

} // namespace

void TransitionCrossIn(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawMirrored(*mask, [](MaskFrame& core) { DrawCrossOut(core, 255); });
}

void TransitionFadeCrossIn(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    // The level comes from the frame DrawMirrored passes in, not from the outer mask.
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawMirrored(*mask, [](MaskFrame& core) { DrawCrossOut(core, core.Level()); });
}

void TransitionSmoothCrossIn(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawMirrored(*mask, DrawSmoothCrossOut);
}

void TransitionCrossOut(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawCrossOut(*mask, 255);
}

void TransitionFadeCrossOut(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawCrossOut(*mask, mask->Level());
}

void TransitionSmoothCrossOut(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawSmoothCrossOut(*mask);
}
