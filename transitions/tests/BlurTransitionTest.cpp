// "Blur": unblurred pictures at the two ends, the outgoing picture's fade between, and the blur itself.
#include <transitions/StripTransitions.h>

#include "FrameEffectTestSupport.h"

TEST(BlurTransition, EndsShowThePicturesUnblurred)
{
    FrameBitmaps frame(96, 64);
    // Frame 0: the outgoing picture at radius 0 and alpha 255 over the incoming one blurred by 100.
    frame.Draw(TransitionBlur, {1, 0, 0}, 0, 9);
    ExpectFrame(frame, [&](int32_t x, int32_t y) { return frame.Of(Picture::Outgoing, x, y); });
    // The last frame: the incoming picture at radius 0 under the outgoing one at alpha 0.
    frame.Draw(TransitionBlur, {1, 0, 0}, 9, 9);
    ExpectFrame(frame, [&](int32_t x, int32_t y) { return frame.Of(Picture::Incoming, x, y); });
}

TEST(BlurTransition, FadesTheOutgoingPictureOutOverTheIncomingOne)
{
    // Flat pictures stay flat under any blur: frame 1 of 4 lays red at alpha 3 * 255 / 4 = 191 over blue,
    // red = round(255 * 191 / 255) = 191 and blue = round(255 * 64 / 255) = 64.
    FrameBitmaps frame(64, 48);
    frame.Outgoing().ClearImage(0xFFFF0000u);
    frame.Incoming().ClearImage(0xFF0000FFu);
    frame.Draw(TransitionBlur, {1, 0, 0}, 1, 4);
    ExpectFrame(frame, [](int32_t, int32_t) { return 0xFFBF0040u; });
    // Neither picture is changed by the frame.
    EXPECT_EQ(frame.Of(Picture::Outgoing, 5, 5), 0xFFFF0000u);
    EXPECT_EQ(frame.Of(Picture::Incoming, 5, 5), 0xFF0000FFu);
}

TEST(BlurTransition, BlursTheOutgoingPictureMoreAsItFades)
{
    // A black left half and a white right half: at frame 1 of 2 both pictures are blurred by 50, so the edge
    // spreads over tens of pixels; far from it the halves keep their colours.
    FrameBitmaps frame(200, 20);
    for (CBitMapEx* picture : {&frame.Outgoing(), &frame.Incoming()}) {
        for (int32_t y = 0; y < 20; ++y) {
            for (int32_t x = 0; x < 200; ++x)
                FrameBitmaps::Set(*picture, x, y, x < 100 ? 0xFF000000u : 0xFFFFFFFFu);
        }
    }
    frame.Draw(TransitionBlur, {1, 0, 0}, 1, 2);
    auto grey = [&](int32_t x) { return int(frame.At(x, 10) & 0xFF); };
    EXPECT_EQ(grey(0), 0);
    EXPECT_EQ(grey(199), 255);
    EXPECT_GT(grey(90), 20);
    EXPECT_LT(grey(110), 235);
    EXPECT_LT(grey(90), grey(100));
    EXPECT_LT(grey(100), grey(110));
}
