// "Slide Interlace" byte for byte against the pieces worked out pixel by pixel: band j of size b = side / n,
// 16-pixel pieces alternating between the two sliding directions, e = MD(b) of each piece in, k = b - e out.
#include <transitions/StripTransitions.h>

#include "FrameEffectTestSupport.h"

#include <platform/win32/Numeric.h>

namespace {

constexpr int32_t kW = 100;
constexpr int32_t kH = 70;

// The picture and point pixel (x, y) shows: `along` runs across the bands, `across` along the pieces.
uint32_t Expected(const FrameBitmaps& frame, int32_t bands, int32_t direction, uint32_t f, uint32_t total, int32_t x,
                  int32_t y)
{
    const bool horizontal = direction % 2 != 0;
    const int32_t b = (horizontal ? kH : kW) / bands;
    const int32_t e = MulDiv(b, int(f), int(total));
    const int32_t k = b - e;
    const int32_t parity = direction == (horizontal ? 1 : 0) ? 0 : 1;
    const int32_t along = horizontal ? y : x;
    const int32_t across = horizontal ? x : y;
    const int32_t band = along / b;
    if (band >= bands)
        return frame.Of(Picture::Outgoing, x, y);
    const int32_t inside = along - band * b;
    const bool first_side = ((across / 16) & 1) == parity;
    // Horizontal bands: first-side pieces rise from the band's bottom, the others drop from its top; vertical
    // bands: first-side pieces come in from the band's left, the others from its right.
    int32_t shift = 0;
    if (horizontal && first_side && inside >= k)
        shift = -k;
    else if (horizontal && !first_side && inside < e)
        shift = k;
    else if (!horizontal && first_side && inside < e)
        shift = k;
    else if (!horizontal && !first_side && inside >= k)
        shift = -k;
    else
        return frame.Of(Picture::Outgoing, x, y);
    return horizontal ? frame.Of(Picture::Incoming, x, y + shift) : frame.Of(Picture::Incoming, x + shift, y);
}

} // namespace

TEST(SlideInterlaceTransition, SlidesEveryBandInPiecesFromBothSides)
{
    FrameBitmaps frame(kW, kH);
    for (const int32_t bands : {1, 2, 3}) {
        for (const int32_t direction : {0, 1, 2, 3}) {
            for (const uint32_t f : {0u, 1u, 2u, 3u}) {
                SCOPED_TRACE("bands " + std::to_string(bands) + ", direction " + std::to_string(direction) +
                             ", frame " + std::to_string(f));
                frame.Draw(TransitionSlideInterlace, {bands, direction, 0}, f, 3);
                ExpectFrame(frame, [&](int32_t x, int32_t y) { return Expected(frame, bands, direction, f, 3, x, y); });
            }
        }
    }
}

TEST(SlideInterlaceTransition, MovesEveryBandAtOnce)
{
    // Two horizontal bands of 35 rows at frame 1 of 3: both already hold 12 rows of every piece.
    FrameBitmaps frame(kW, kH);
    frame.Draw(TransitionSlideInterlace, {2, 1, 0}, 1, 3);
    for (const int32_t top : {0, 35}) {
        SCOPED_TRACE(top);
        // Pieces 0, 2, ... come up from the bottom of the band (direction 1), pieces 1, 3, ... down from its top.
        EXPECT_EQ(frame.At(8, top + 30), frame.Of(Picture::Incoming, 8, top + 7));
        EXPECT_EQ(frame.At(8, top + 5), frame.Of(Picture::Outgoing, 8, top + 5));
        EXPECT_EQ(frame.At(24, top + 5), frame.Of(Picture::Incoming, 24, top + 28));
        EXPECT_EQ(frame.At(24, top + 30), frame.Of(Picture::Outgoing, 24, top + 30));
    }
}

TEST(SlideInterlaceTransition, BandsOfNoSizeLeaveTheOutgoingPicture)
{
    FrameBitmaps frame(20, 10);
    frame.Draw(TransitionSlideInterlace, {30, 0, 0}, 1, 2);
    ExpectFrame(frame, [&](int32_t x, int32_t y) { return frame.Of(Picture::Outgoing, x, y); });
}

TEST(SlideInterlaceTransition, BlendsTheTranslucentRowsOfTheIncomingPicture)
{
    // The incoming picture's lower half at alpha 128: the pieces that show it blend it over what the frame held
    // (one band: the target as handed over), the rows above are drawn as the opaque pictures give them.
    FrameBitmaps frame(kW, kH);
    for (int32_t y = kH / 2; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x)
            FrameBitmaps::Set(frame.Incoming(), x, y, frame.Of(Picture::Incoming, x, y) & 0x80FFFFFFu);
    }
    const auto over_background = [](uint32_t source) {
        const uint32_t alpha = source >> 24;
        uint32_t blended = 0xFF000000u;
        for (const int shift : {0, 8, 16}) {
            const uint32_t s = source >> shift & 0xFF;
            const uint32_t t = kBackground >> shift & 0xFF;
            blended |= (s * alpha + t * (255 - alpha) + 127) / 255 << shift;
        }
        return blended;
    };
    for (const int32_t direction : {0, 1, 2, 3}) {
        for (const uint32_t f : {1u, 2u}) {
            SCOPED_TRACE("direction " + std::to_string(direction) + ", frame " + std::to_string(f));
            frame.Draw(TransitionSlideInterlace, {1, direction, 0}, f, 3);
            ExpectFrame(frame, [&](int32_t x, int32_t y) {
                const uint32_t shown = Expected(frame, 1, direction, f, 3, x, y);
                return shown >> 24 == 0xFF ? shown : over_background(shown);
            });
        }
    }
}
