// "Push": both pictures moved by the distance travelled, byte for byte, in every direction.
#include <transitions/StripTransitions.h>

#include "FrameEffectTestSupport.h"

TEST(PushTransition, MovesBothPicturesByTheDistanceTravelled)
{
    constexpr int32_t kW = 100;
    constexpr int32_t kH = 60;
    FrameBitmaps frame(kW, kH);
    // Frame 2 of 7: e = 2 * 100 / 7 = 28 across, 2 * 60 / 7 = 17 down (rounded down).
    struct Case {
        int32_t direction;
        int32_t dx; // where the outgoing picture lies; the incoming one follows it in
        int32_t dy;
    };
    const Case cases[] = {{0, 28, 0}, {1, 0, 17}, {2, -28, 0}, {3, 0, -17}};
    for (const Case& c : cases) {
        SCOPED_TRACE("direction " + std::to_string(c.direction));
        frame.Draw(TransitionPush, {1, c.direction, 0}, 2, 7);
        ExpectFrame(frame, [&](int32_t x, int32_t y) {
            const int32_t ox = x - c.dx;
            const int32_t oy = y - c.dy;
            if (ox >= 0 && ox < kW && oy >= 0 && oy < kH)
                return frame.Of(Picture::Outgoing, ox, oy);
            // The incoming picture sits one frame's width or height behind the outgoing one.
            const int32_t ix = c.dx > 0 ? ox + kW : c.dx < 0 ? ox - kW : ox;
            const int32_t iy = c.dy > 0 ? oy + kH : c.dy < 0 ? oy - kH : oy;
            return frame.Of(Picture::Incoming, ix, iy);
        });
    }
}

TEST(PushTransition, StartsOnTheOutgoingAndEndsOnTheIncomingPicture)
{
    FrameBitmaps frame(100, 60);
    for (const int32_t direction : {0, 1, 2, 3}) {
        SCOPED_TRACE("direction " + std::to_string(direction));
        frame.Draw(TransitionPush, {1, direction, 0}, 0, 3);
        ExpectFrame(frame, [&](int32_t x, int32_t y) { return frame.Of(Picture::Outgoing, x, y); });
        frame.Draw(TransitionPush, {1, direction, 0}, 3, 3);
        ExpectFrame(frame, [&](int32_t x, int32_t y) { return frame.Of(Picture::Incoming, x, y); });
    }
}

TEST(PushTransition, LeavesTheTargetUntouchedForOtherDirections)
{
    FrameBitmaps frame(40, 30);
    for (const int32_t direction : {4, -1}) {
        SCOPED_TRACE(direction);
        frame.Draw(TransitionPush, {1, direction, 0}, 1, 3);
        ExpectFrame(frame, [](int32_t, int32_t) { return kBackground; });
    }
}
