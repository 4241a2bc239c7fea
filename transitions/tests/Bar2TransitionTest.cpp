// "Bar2": the staircase row by row, byte for byte, and the row counts that would pass the width clamped to it.
#include <transitions/StripTransitions.h>

#include "FrameEffectTestSupport.h"

#include <algorithm>

namespace {

// Row k from the starting edge takes A - (k / 32) * 32 incoming pixels from the starting side, within 0 .. W.
uint32_t Expected(const FrameBitmaps& frame, int32_t direction, uint32_t f, uint32_t total, int32_t x, int32_t y)
{
    const int32_t w = frame.Width();
    const int32_t h = frame.Height();
    const int64_t front = int64_t(f) * ((w + 31) / 32 + (h + 31) / 32) * 32 / total;
    const int32_t k = direction <= 1 ? y : h - 1 - y;
    const int32_t i = direction == 0 || direction == 3 ? x : w - 1 - x;
    const int64_t incoming = std::clamp<int64_t>(front - (k / 32) * 32, 0, w);
    return frame.Of(i < incoming ? Picture::Incoming : Picture::Outgoing, x, y);
}

} // namespace

TEST(Bar2Transition, WipesInThirtyTwoPixelSteps)
{
    FrameBitmaps frame(100, 70);
    for (const int32_t direction : {0, 1, 2, 3}) {
        for (const uint32_t f : {0u, 1u, 3u, 5u, 7u}) {
            SCOPED_TRACE("direction " + std::to_string(direction) + ", frame " + std::to_string(f));
            frame.Draw(TransitionBar2, {1, direction, 0}, f, 7);
            ExpectFrame(frame, [&](int32_t x, int32_t y) { return Expected(frame, direction, f, 7, x, y); });
        }
    }
}

TEST(Bar2Transition, EndsWithEveryRowIncomingAndNothingPastTheRows)
{
    // 640 x 480 at the end: A = 35 * 32 = 1120, so the last row from the start would take 1120 - 448 = 672
    // pixels; each row takes its 640 and the pixels of the next row (or past the last row) stay untouched.
    FrameBitmaps frame(640, 480);
    for (const int32_t direction : {0, 1, 2, 3}) {
        SCOPED_TRACE("direction " + std::to_string(direction));
        frame.Draw(TransitionBar2, {1, direction, 0}, 25, 25);
        ExpectFrame(frame, [&](int32_t x, int32_t y) { return frame.Of(Picture::Incoming, x, y); });
    }
}

TEST(Bar2Transition, KeepsAnRgbTargetOpaqueAndAnArgbTargetAsThePicturesAre)
{
    for (const auto format : {Gdiplus::PixelFormat32bppRGB, Gdiplus::PixelFormat32bppARGB}) {
        SCOPED_TRACE(format == Gdiplus::PixelFormat32bppRGB ? "RGB" : "ARGB");
        FrameBitmaps frame(40, 40, format);
        frame.Incoming().SetAlpha(0x40);
        frame.Draw(TransitionBar2, {1, 0, 0}, 2, 2);
        const uint32_t alpha = format == Gdiplus::PixelFormat32bppRGB ? 0xFF000000u : 0x40000000u;
        ExpectFrame(frame,
                    [&](int32_t x, int32_t y) { return (frame.Of(Picture::Incoming, x, y) & 0xFFFFFFu) | alpha; });
    }
}

TEST(Bar2Transition, LeavesTheTargetUntouchedForOtherDirections)
{
    FrameBitmaps frame(40, 30);
    frame.Draw(TransitionBar2, {1, 4, 0}, 1, 2);
    ExpectFrame(frame, [](int32_t, int32_t) { return kBackground; });
}
