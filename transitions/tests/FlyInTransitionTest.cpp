// "Fly In" byte for byte: bands of a quarter of the height landed, the band in flight and the outgoing picture
// under the rest, also for transitions too short for quarters of a frame.
#include <transitions/StripTransitions.h>

#include "FrameEffectTestSupport.h"

#include <platform/win32/Numeric.h>

#include <algorithm>

namespace {

constexpr int32_t kW = 100;
constexpr int32_t kH = 80;

// Band k (of rows k * H / 4 to (k + 1) * H / 4) flies in during the k-th quarter of the transition: its right
// part of width w = MulDiv(W, f - start, T / 4) at the left edge, within 0 .. W, or, when a quarter is less
// than a frame, all of it once f is past its start. Earlier bands have landed.
uint32_t Expected(const FrameBitmaps& frame, uint32_t f, uint32_t total, int32_t x, int32_t y)
{
    const double p = double(f) / total;
    if (p >= 1)
        return frame.Of(Picture::Incoming, x, y);
    const int32_t band = p <= 0.25 ? 0 : p <= 0.5 ? 1 : p <= 0.75 ? 2 : 3;
    const uint32_t start = band == 0 ? 0 : band == 1 ? total / 4 : band == 2 ? total / 2 : 3 * total / 4;
    const int32_t row_band = y / (kH / 4);
    if (row_band < band)
        return frame.Of(Picture::Incoming, x, y);
    if (row_band > band)
        return frame.Of(Picture::Outgoing, x, y);
    int32_t w = 0;
    if (f > start)
        w = total / 4 == 0 ? kW : std::clamp(MulDiv(kW, int(f - start), int(total / 4)), 0, kW);
    return x < w ? frame.Of(Picture::Incoming, x + kW - w, y) : frame.Of(Picture::Outgoing, x, y);
}

} // namespace

TEST(FlyInTransition, FliesTheBandsInOneAfterTheOther)
{
    FrameBitmaps frame(kW, kH);
    for (const uint32_t total : {4u, 8u, 25u}) {
        for (uint32_t f = 0; f <= total; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f) + " of " + std::to_string(total));
            frame.Draw(TransitionFlyIn, {1, 0, 0}, f, total);
            ExpectFrame(frame, [&](int32_t x, int32_t y) { return Expected(frame, f, total, x, y); });
        }
    }
}

TEST(FlyInTransition, KeepsABandWholeWhenItsFramesOutrunItsQuarter)
{
    // 30 frames have quarters of 7: frame 15 is 8 frames into the second band, which stays whole (it would be
    // drawn 8/7 wide, off the frame, and vanish).
    FrameBitmaps frame(kW, kH);
    for (uint32_t f = 0; f <= 30; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        frame.Draw(TransitionFlyIn, {1, 0, 0}, f, 30);
        ExpectFrame(frame, [&](int32_t x, int32_t y) { return Expected(frame, f, 30, x, y); });
    }
    frame.Draw(TransitionFlyIn, {1, 0, 0}, 15, 30);
    EXPECT_EQ(frame.At(50, 30), frame.Of(Picture::Incoming, 50, 30));
}

TEST(FlyInTransition, ShortTransitionsShowTheirBandsWholeOncePastTheirStart)
{
    // Quarters of no frames: 2 frames show the top half at frame 1, 3 frames the top half and then three
    // quarters; nothing is copied at a negative size.
    struct Case {
        uint32_t total;
        uint32_t frame;
        int32_t incoming_rows;
    };
    const Case cases[] = {{1, 0, 0}, {1, 1, 80}, {2, 0, 0},  {2, 1, 40}, {2, 2, 80},
                          {3, 0, 0}, {3, 1, 40}, {3, 2, 60}, {3, 3, 80}};
    FrameBitmaps frame(kW, kH);
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame) + " of " + std::to_string(c.total));
        frame.Draw(TransitionFlyIn, {1, 0, 0}, c.frame, c.total);
        ExpectFrame(frame, [&](int32_t x, int32_t y) {
            return frame.Of(y < c.incoming_rows ? Picture::Incoming : Picture::Outgoing, x, y);
        });
        EXPECT_EQ(frame.Target().GetGraphics()->GetLastStatus(), Gdiplus::Ok);
    }
}
