// "Blur": unblurred pictures at the two ends, the outgoing picture's fade between, and the blur itself.
#include <transitions/StripTransitions.h>

#include "FrameEffectTestSupport.h"

#include <platform/gdiplus/Blur.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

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

namespace {

// The frame as the GDI+ blur effect draws it, on full-size premultiplied copies: the look the transition keeps.
void DrawWithTheEffect(FrameBitmaps& frame, uint32_t f, uint32_t total)
{
    const uint32_t g = total - f;
    const BYTE fade = BYTE(g * 255 / total);
    frame.Target().ClearImage(kBackground);
    const auto blurred = [](CBitMapEx& copy, const CBitMapEx& picture, uint32_t radius) {
        ASSERT_EQ(copy.Instance(picture.Width(), picture.Height(), Gdiplus::PixelFormat32bppARGB), Gdiplus::Ok);
        std::memcpy(copy.Bits(), picture.Bits(), size_t(picture.Stride()) * size_t(picture.Height()));
        Gdiplus::Blur blur;
        const Gdiplus::BlurParams parameters{Gdiplus::REAL(radius), FALSE};
        blur.SetParameters(&parameters);
        copy.GetBitmap()->ApplyEffect(&blur, nullptr);
    };
    CBitMapEx focusing;
    if (fade < 255) {
        blurred(focusing, frame.Incoming(), g * 100 / total);
        frame.Target().Blt(focusing);
    }
    CBitMapEx fading;
    if (fade > 0) {
        blurred(fading, frame.Outgoing(), f * 100 / total);
        fading.SetAlpha(fade);
        frame.Target().Blt(fading);
    }
}

} // namespace

TEST(BlurTransition, KeepsTheLookOfTheEffectsBlur)
{
    // Sharp-edged cells, the hardest case for a blur made at a reduced size; in the second pass with a
    // transparent band across the incoming picture, as a fitted picture leaves, which must lend no colour.
    for (const bool banded : {false, true}) {
        SCOPED_TRACE(banded ? "transparent band" : "opaque");
        FrameBitmaps frame(320, 200);
        if (banded) {
            for (int32_t y = 0; y < 40; ++y) {
                for (int32_t x = 0; x < 320; ++x)
                    FrameBitmaps::Set(frame.Incoming(), x, y, 0x00000000u);
            }
        }
        FrameBitmaps reference(320, 200);
        std::memcpy(reference.Incoming().Bits(), frame.Incoming().Bits(), size_t(320) * 200 * 4);
        for (const uint32_t f : {1u, 2u, 3u, 6u, 12u, 19u, 22u, 23u, 24u}) {
            SCOPED_TRACE("frame " + std::to_string(f));
            frame.Draw(TransitionBlur, {1, 0, 0}, f, 25);
            DrawWithTheEffect(reference, f, 25);
            int worst = 0;
            double total_difference = 0;
            for (int32_t y = 0; y < 200; ++y) {
                for (int32_t x = 0; x < 320; ++x) {
                    for (int shift = 0; shift < 24; shift += 8) {
                        const int difference =
                            std::abs(int(frame.At(x, y) >> shift & 0xFF) - int(reference.At(x, y) >> shift & 0xFF));
                        worst = std::max(worst, difference);
                        total_difference += difference;
                    }
                }
            }
            const double mean = total_difference / (320.0 * 200 * 3);
            // A blur at a reduced size spreads a little unevenly, most near the picture's edges: a few levels.
            EXPECT_LE(worst, 8);
            EXPECT_LE(mean, 0.5);
        }
    }
}
