// "Canvas": the first frame is the outgoing picture itself; later frames take every pair's colours from at
// most r - 1 pairs further on, with r growing to a quarter of the height at the middle, and keep alphas.
#include <transitions/StripTransitions.h>

#include "FrameEffectTestSupport.h"
#include "MaskTestSupport.h"

#include <algorithm>

namespace {

constexpr int32_t kW = 160;
constexpr int32_t kH = 96;

// Pictures whose every pixel holds its own index in its colour bytes, so a smeared pixel tells where it came
// from; the incoming picture counts from the top half of the range.
void NumberPixels(FrameBitmaps& frame)
{
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x) {
            const uint32_t index = uint32_t(y * kW + x);
            FrameBitmaps::Set(frame.Outgoing(), x, y, 0xFF000000u | index);
            FrameBitmaps::Set(frame.Incoming(), x, y, 0xFF800000u | index);
        }
    }
}

struct Smear {
    bool pairs_whole = true;    // both pixels of every pair came from one pair
    bool from_picture = true;   // every colour is of the expected picture
    int64_t farthest = 0;       // the largest distance in pairs a pair took its colours from
    int64_t backwards = 0;      // pairs that took colours from behind themselves
    int64_t untouched_tail = 0; // pairs at the end that kept their own colours
};

Smear Measure(const FrameBitmaps& frame, uint32_t picture_bits)
{
    Smear smear;
    const int64_t pairs = int64_t(kW) * kH / 2;
    for (int64_t i = 0; i < pairs; ++i) {
        const uint32_t first = frame.At(int32_t(2 * i % kW), int32_t(2 * i / kW));
        const uint32_t second = frame.At(int32_t((2 * i + 1) % kW), int32_t((2 * i + 1) / kW));
        smear.from_picture &= (first & 0xFF800000u) == (0xFF000000u | picture_bits);
        const int64_t source = int64_t(first & 0x7FFFFFu) / 2;
        smear.pairs_whole &= (first & 0x7FFFFFu) % 2 == 0 && (second & 0x7FFFFFu) == (first & 0x7FFFFFu) + 1;
        smear.farthest = std::max(smear.farthest, source - i);
        smear.backwards += source < i;
    }
    for (int64_t i = pairs - 1; i >= 0; --i) {
        if (int64_t(frame.At(int32_t(2 * i % kW), int32_t(2 * i / kW)) & 0x7FFFFFu) != 2 * i)
            break;
        ++smear.untouched_tail;
    }
    return smear;
}

} // namespace

TEST(CanvasTransition, FirstFrameIsTheOutgoingPicture)
{
    FrameBitmaps frame(kW, kH);
    const FixedTickCount ticks(1234);
    frame.Draw(TransitionCanvas, {1, 0, 0}, 0, 24);
    ExpectFrame(frame, [&](int32_t x, int32_t y) { return frame.Of(Picture::Outgoing, x, y); });
}

TEST(CanvasTransition, SmearsPairsFromUpToTheReachAhead)
{
    // With 24 frames and 96 rows: frame 6 smears the outgoing picture with r = (6 / 12) * 24 = 12, frame 12
    // the incoming one with r = 24 (the middle, g = T / 2, is already the second half), frame 18 with 12.
    struct Case {
        uint32_t frame;
        uint32_t picture_bits;
        int64_t reach;
    };
    const Case cases[] = {{6, 0, 12}, {12, 0x800000u, 24}, {18, 0x800000u, 12}, {23, 0x800000u, 2}};
    FrameBitmaps frame(kW, kH);
    NumberPixels(frame);
    const FixedTickCount ticks(977);
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        frame.Draw(TransitionCanvas, {1, 0, 0}, c.frame, 24);
        const Smear smear = Measure(frame, c.picture_bits);
        EXPECT_TRUE(smear.from_picture);
        EXPECT_TRUE(smear.pairs_whole);
        EXPECT_EQ(smear.backwards, 0);
        // Over thousands of draws every distance below r turns up.
        EXPECT_EQ(smear.farthest, c.reach - 1);
        // The last r pairs are never smeared (nothing lies r pairs beyond them); the one before may keep its
        // own colours by chance.
        EXPECT_GE(smear.untouched_tail, c.reach);
    }
}

TEST(CanvasTransition, ReseedsFromTheTickCountAtEveryFrame)
{
    FrameBitmaps frame(kW, kH);
    NumberPixels(frame);
    std::vector<uint32_t> first;
    std::vector<uint32_t> again;
    std::vector<uint32_t> later;
    auto draw = [&](DWORD tick, std::vector<uint32_t>& pixels) {
        const FixedTickCount ticks(tick);
        frame.Draw(TransitionCanvas, {1, 0, 0}, 6, 24);
        for (int32_t y = 0; y < kH; ++y) {
            for (int32_t x = 0; x < kW; ++x)
                pixels.push_back(frame.At(x, y));
        }
    };
    draw(500, first);
    draw(500, again);
    draw(501, later);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, later);
}

TEST(CanvasTransition, SmearKeepsEveryPixelsOwnAlpha)
{
    CBitMapEx bitmap;
    ASSERT_EQ(bitmap.Instance(kW, kH, Gdiplus::PixelFormat32bppARGB), Gdiplus::Ok);
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x)
            FrameBitmaps::Set(bitmap, x, y, uint32_t((x * 7 + y) & 0xFF) << 24 | uint32_t(y * kW + x));
    }
    const FixedTickCount ticks(42);
    CanvasSmear(bitmap.GetBitmap(), 12, 24);
    int64_t moved = 0;
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x) {
            const uint32_t pixel = FrameBitmaps::Get(bitmap, x, y);
            EXPECT_EQ(pixel >> 24, uint32_t((x * 7 + y) & 0xFF)) << x << ", " << y;
            moved += (pixel & 0xFFFFFFu) != uint32_t(y * kW + x);
        }
    }
    EXPECT_GT(moved, kW * kH / 2);
}
