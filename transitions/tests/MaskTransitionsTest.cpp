// The 60 masks against values worked out by hand from their shapes, and the relations between the variants.
#include <transitions/MaskTransitions.h>

#include "MaskTestSupport.h"

#include <platform/win32/Numeric.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Pixel {
    int32_t x;
    int32_t y;
    uint8_t value;
};

struct HandCase {
    const char* name;
    MaskEffectFn draw;
    int32_t width, height, frame, total;
    std::vector<Pixel> pixels;
    int32_t count_of_255 = -1; // -1: not checked
};

// Each case is worked out from the shape's formula (MD rounds to nearest, c0 = f * 65536 / T + 128).
// clang-format off
const HandCase kHandCases[] = {
    // MulDiv(255, 25, 50) = 127.5 rounds up.
    {"Fade at half", TransitionFade, 16, 12, 25, 50, {{0, 0, 128}, {15, 11, 128}}, 0},
    {"Down frame 0 sets row 0", TransitionDown, 16, 12, 0, 4, {{0, 0, 255}, {15, 0, 255}, {0, 1, 0}}, 16},
    {"Fade Down frame 0 is empty", TransitionFadeDown, 16, 12, 0, 4, {{0, 0, 0}}, 0},
    // MD(11) = 2.75 -> 3: rows 0 to 3.
    {"Down quarter", TransitionDown, 16, 12, 1, 4, {{0, 3, 255}, {0, 4, 0}}, 64},
    // L = 63.75 -> 64.
    {"Fade Down quarter", TransitionFadeDown, 16, 12, 1, 4, {{0, 3, 64}, {15, 0, 64}, {0, 4, 0}}, 0},
    // n = 720 cut to 480, s = 65664 / 720 = 91: row k = min(255, (65664 - 91k) >> 7).
    {"Smooth Down last frame", TransitionSmoothDown, 4, 480, 9, 9,
     {{0, 0, 255}, {3, 362, 255}, {0, 363, 254}, {0, 479, 172}}, 4 * 363},
    // n = MD(6) = 2: rows 0-2 and 9-11.
    {"In third", TransitionIn, 4, 12, 1, 3, {{0, 2, 255}, {0, 3, 0}, {0, 8, 0}, {0, 9, 255}}, 24},
    {"Out third", TransitionOut, 4, 12, 1, 3, {{0, 3, 0}, {0, 4, 255}, {0, 8, 255}, {0, 9, 0}}, 20},
    // n = MD(16) = 8, c0 = 32896, s = 4112: rows k and 19 - k get min(255, (32896 - 4112k) >> 7).
    {"Smooth In half", TransitionSmoothIn, 3, 20, 1, 2,
     {{0, 0, 255}, {0, 19, 255}, {0, 1, 224}, {0, 18, 224}, {0, 7, 32}, {0, 12, 32}, {0, 8, 0}, {0, 11, 0}}},
    // The first outline of the mirrored core is the single centre pixel.
    {"Rect In first frame", TransitionRectIn, 640, 480, 0, 25, {{320, 240, 0}, {0, 0, 0}}, 0},
    {"Rect In last frame", TransitionRectIn, 640, 480, 25, 25, {{320, 240, 0}, {319, 240, 255}, {0, 0, 255}},
     640 * 480 - 1},
    // n = MD(10) = 5, outlines k = 0..3 with hx = k, hy = (k * 39321) >> 16 = 0, 0, 1, 1: x 2..8, y 2..4.
    {"Rect Out half", TransitionRectOut, 10, 6, 1, 2, {{2, 2, 255}, {8, 4, 255}, {5, 3, 255}, {1, 3, 0}, {5, 1, 0}},
     21},
    // nw = 4, nh = 3: the triangle x + y <= 3.
    {"Diagonal quarter", TransitionDiagonal, 8, 6, 1, 4, {{3, 0, 255}, {0, 3, 255}, {1, 2, 255}, {2, 2, 0}}, 10},
    // nw = 4, nh = 3: 12 pixels from the bottom-left corner, 10 from the top-right one.
    {"Diagonal In half", TransitionDiagonalIn, 8, 6, 1, 2, {{3, 4, 255}, {4, 4, 0}, {4, 0, 255}, {3, 0, 0}}, 22},
    // nw = MD(7) = 4, nh = MD(5) = 3: a band about the diagonal from (0, 0) to (7, 5), the other corners left.
    {"Diagonal Out half", TransitionDiagonalOut, 8, 6, 1, 2,
     {{0, 0, 255}, {7, 5, 255}, {3, 2, 255}, {1, 4, 255}, {7, 0, 0}, {0, 5, 0}, {6, 1, 0}}, 39},
    // The half-step band: n = MD(23) = 6, c0 = 16512, s = 2752, line k gets (16512 - 1376 k) >> 7 = 129, 118,
    // 107, ... Line k runs (0, 15 - k) to (k, 15) and (16 - k, 0) to (15, k): the bottom-left corner keeps
    // line 0, the top-right one is drawn over by line 1 (its first line starts outside the mask).
    {"Smooth Diagonal In quarter", TransitionSmoothDiagonalIn, 16, 16, 1, 4,
     {{0, 15, 129}, {1, 15, 118}, {1, 14, 107}, {15, 0, 118}, {14, 0, 107}, {15, 2, 107}, {8, 8, 0}}, 0},
    // n = MD(22) = 6 without the half added, the same levels, the band about the other diagonal.
    {"Smooth Diagonal Out quarter", TransitionSmoothDiagonalOut, 16, 16, 1, 4,
     {{0, 15, 129}, {8, 7, 129}, {7, 8, 129}, {8, 8, 118}, {15, 0, 118}, {0, 0, 0}, {15, 15, 0}}, 0},
    // n = MD(9) = 5: edges to (4, 4 - k) for k < 4, then to (W + k - n, 0) = (4, 0) and (5, 0).
    {"Rotate half", TransitionRotate, 5, 4, 1, 2, {{4, 0, 255}, {0, 0, 0}, {1, 1, 0}, {1, 2, 255}}, 13},
    // n = MD(18) = 9, c0 = 32896, s = 3655: levels 255, 228, 199, 171, 142, 114, 85, 57, 28; edges k >= 4 end at
    // (9 - k, 0). Every edge starts at the pivot (0, 3), so it keeps the last level.
    {"Smooth Rotate half", TransitionSmoothRotate, 5, 4, 1, 2,
     {{0, 3, 28}, {4, 3, 228}, {4, 0, 114}, {3, 0, 85}, {1, 0, 28}, {0, 0, 0}}, 0},
    // n = MD(9) = 2: |x - 4| + |y - 4| <= 2.
    {"Diamond Out quarter", TransitionDiamondOut, 9, 9, 1, 4, {{4, 2, 255}, {6, 4, 255}, {5, 5, 255}, {5, 6, 0}}, 13},
    // diag = 20, n = (1 * 32 / 2 + 0.5) = 16, c0 = 32896, s = 2056; the bottom row holds ring r at x = r.
    {"Smooth Circle half", TransitionSmoothCircle, 16, 12, 1, 2,
     {{0, 11, 255}, {1, 11, 241}, {2, 11, 226}, {15, 11, 31}}},
    // n = (57.98 / 8 + 0.5) = 7: rings 0..7 about (20, 20), widened outwards by one pixel.
    {"Circle Out quarter", TransitionCircleOut, 41, 41, 1, 4,
     {{20, 13, 255}, {20, 12, 0}, {28, 20, 255}, {29, 20, 0}, {12, 20, 255}, {11, 20, 0}}},
    // diag = 57.98: n = 7, R = 28; rings 21..28 about (20, 20) leave the middle and fill the corners.
    {"Circle In quarter", TransitionCircleIn, 41, 41, 1, 4,
     {{0, 0, 255}, {40, 40, 255}, {5, 5, 255}, {6, 6, 0}, {20, 0, 0}, {20, 20, 0}}, 360},
    // The centre belongs to ring 0 only: min(255, c0 >> 7) with c0 = 655360 / 51 + 128 = 12978.
    {"Smooth Circle Out centre", TransitionSmoothCircleOut, 41, 41, 10, 51, {{20, 20, 101}}},
    {"Smooth Circle In centre", TransitionSmoothCircleIn, 41, 41, 41, 51, {{20, 20, 154}}},
    // a = MD(40) = 5, b = 5: bars 3 wide, from 5 to 15.
    {"Cross Out eighth", TransitionCrossOut, 20, 20, 1, 8,
     {{9, 5, 255}, {11, 15, 255}, {12, 5, 0}, {5, 9, 255}, {4, 10, 0}, {10, 4, 0}}, 3 * 11 * 2 - 9},
    // Kind B without the 252 cap: n = MD(31) = 16, s = 2056, outline k gets (32896 - ((30840 k) >> 4)) >> 7.
    // Outline 1 passes the centre (241 over the 255 of outline 0); the arm tips at k = 10 get 106, the sides
    // of the arms at (10, 5) and (5, 10) outline 5's 181.
    {"Smooth Cross Out half", TransitionSmoothCrossOut, 21, 21, 1, 2,
     {{10, 10, 241}, {10, 0, 106}, {0, 10, 106}, {10, 5, 181}, {5, 10, 181}, {4, 4, 61}}, 0},
    // len = MD(40) = 10; bands of 16 rows alternate sides.
    {"Interlace quarter", TransitionInterlace, 40, 40, 1, 4,
     {{9, 0, 255}, {10, 0, 0}, {29, 16, 0}, {30, 16, 255}, {39, 31, 255}, {9, 32, 255}, {10, 39, 0}}, 400},
    // a = MD(168) = 42: even bands 2 (42 - x), odd bands 2 (x + 2).
    {"Smooth Interlace quarter", TransitionSmoothInterlace, 40, 40, 1, 4,
     {{0, 0, 84}, {39, 0, 6}, {0, 16, 4}, {39, 16, 82}}},
    // Row 0: a = sine[0] = 128, b = cosine[0] = 0; sine[128] = 128 and palette[128] = 0; sine[192] = 1 and
    // palette[1] = 255. c = f * 512 / T.
    {"Plasma low", TransitionPlasma, 80, 2, 100, 512, {{0, 0, 100}, {64, 0, 0}}},
    {"Plasma high", TransitionPlasma, 80, 2, 300, 512, {{0, 0, 255}, {64, 0, 45}}},
    {"Plasma single frame start", TransitionPlasma, 33, 17, 0, 1, {}, 0},
    {"Plasma single frame end", TransitionPlasma, 33, 17, 1, 1, {}, 33 * 17},
};
// clang-format on

struct Variants {
    const char* shape;
    MaskEffectFn plain;
    MaskEffectFn fade;
    MaskEffectFn smooth; // null for the shapes without one
};

// The 19 plain/Fade/Smooth shapes, mirrored "In" shapes first with their "Out" cores.
const Variants kRectIn = {"Rect In", TransitionRectIn, TransitionFadeRectIn, TransitionSmoothRectIn};
const Variants kRectOut = {"Rect Out", TransitionRectOut, TransitionFadeRectOut, TransitionSmoothRectOut};
const Variants kDiamondIn = {"Diamond In", TransitionDiamondIn, TransitionFadeDiamondIn, TransitionSmoothDiamondIn};
const Variants kDiamondOut = {"Diamond Out", TransitionDiamondOut, TransitionDiamondFadeOut,
                              TransitionSmoothDiamondOut};
const Variants kCrossIn = {"Cross In", TransitionCrossIn, TransitionFadeCrossIn, TransitionSmoothCrossIn};
const Variants kCrossOut = {"Cross Out", TransitionCrossOut, TransitionFadeCrossOut, TransitionSmoothCrossOut};

const Variants kShapes[] = {
    {"Down", TransitionDown, TransitionFadeDown, TransitionSmoothDown},
    {"In", TransitionIn, TransitionFadeIn, TransitionSmoothIn},
    {"Out", TransitionOut, TransitionFadeOut, TransitionSmoothOut},
    kRectIn,
    kRectOut,
    {"Diagonal", TransitionDiagonal, TransitionFadeDiagonal, TransitionSmoothDiagonal},
    {"Diagonal In", TransitionDiagonalIn, TransitionFadeDiagonalIn, TransitionSmoothDiagonalIn},
    {"Diagonal Out", TransitionDiagonalOut, TransitionFadeDiagonalOut, TransitionSmoothDiagonalOut},
    kDiamondIn,
    kDiamondOut,
    {"Circle", TransitionCircle, TransitionFadeCircle, TransitionSmoothCircle},
    {"Circle In", TransitionCircleIn, TransitionFadeCircleIn, TransitionSmoothCircleIn},
    {"Circle Out", TransitionCircleOut, TransitionFadeCircleOut, TransitionSmoothCircleOut},
    kCrossIn,
    kCrossOut,
    {"Rotate", TransitionRotate, TransitionFadeRotate, TransitionSmoothRotate},
    {"Stream", TransitionStream, TransitionFadeStream, TransitionSmoothStream},
    {"Pixel", TransitionPixel, TransitionFadePixel, TransitionSmoothPixel},
    {"Interlace", TransitionInterlace, TransitionFadeInterlace, TransitionSmoothInterlace},
};

struct Size {
    int32_t width;
    int32_t height;
};
constexpr Size kSizes[] = {{37, 23}, {23, 37}, {16, 16}, {1, 1}, {50, 3}};
constexpr int32_t kTotal = 7;

std::string Where(const char* shape, Size size, int32_t frame)
{
    return std::string(shape) + " " + std::to_string(size.width) + "x" + std::to_string(size.height) + " frame " +
           std::to_string(frame);
}

MaskImage Inverted(MaskImage image)
{
    for (uint8_t& byte : image.bytes)
        byte = static_cast<uint8_t>(255 - byte);
    return image;
}

} // namespace

TEST(MaskShapes, MatchValuesWorkedOutByHand)
{
    for (const HandCase& c : kHandCases) {
        SCOPED_TRACE(c.name);
        const MaskImage mask = DrawMask(c.draw, c.width, c.height, c.frame, c.total);
        for (const Pixel& pixel : c.pixels)
            EXPECT_EQ(int{mask.At(pixel.x, pixel.y)}, int{pixel.value}) << "at " << pixel.x << "," << pixel.y;
        if (c.count_of_255 >= 0) {
            EXPECT_EQ(mask.CountOf(255), static_cast<size_t>(c.count_of_255));
        }
    }
}

TEST(MaskShapes, FadeVariantDrawsThePlainPixelsAtTheFadeLevel)
{
    const FixedTickCount ticks(4711);
    for (const Variants& shape : kShapes) {
        for (const Size size : kSizes) {
            for (int32_t frame = 0; frame <= kTotal; ++frame) {
                SCOPED_TRACE(Where(shape.shape, size, frame));
                const MaskImage plain = DrawMask(shape.plain, size.width, size.height, frame, kTotal);
                const MaskImage fade = DrawMask(shape.fade, size.width, size.height, frame, kTotal);
                // The mirrored shapes draw their core at total - frame and invert it.
                const bool mirrored = shape.plain == TransitionRectIn || shape.plain == TransitionDiamondIn ||
                                      shape.plain == TransitionCrossIn;
                const uint8_t level = static_cast<uint8_t>(MulDiv(255, mirrored ? kTotal - frame : frame, kTotal));
                MaskImage expected = plain;
                for (uint8_t& byte : expected.bytes) {
                    if (mirrored)
                        byte = byte == 0 ? static_cast<uint8_t>(255 - level) : 255;
                    else
                        byte = byte == 255 ? level : 0;
                }
                ASSERT_EQ(fade.bytes, expected.bytes);
                for (const uint8_t byte : plain.bytes)
                    ASSERT_TRUE(byte == 0 || byte == 255);
            }
        }
    }
}

TEST(MaskShapes, MirroredShapesAreTheirOutShapesBackwardsInverted)
{
    const Variants pairs[][2] = {{kRectIn, kRectOut}, {kDiamondIn, kDiamondOut}, {kCrossIn, kCrossOut}};
    for (const auto& pair : pairs) {
        const Variants& in = pair[0];
        const Variants& out = pair[1];
        for (const Size size : kSizes) {
            for (int32_t frame = 0; frame <= kTotal; ++frame) {
                SCOPED_TRACE(Where(in.shape, size, frame));
                const int32_t backwards = kTotal - frame;
                EXPECT_EQ(DrawMask(in.plain, size.width, size.height, frame, kTotal).bytes,
                          Inverted(DrawMask(out.plain, size.width, size.height, backwards, kTotal)).bytes);
                EXPECT_EQ(DrawMask(in.fade, size.width, size.height, frame, kTotal).bytes,
                          Inverted(DrawMask(out.fade, size.width, size.height, backwards, kTotal)).bytes);
                EXPECT_EQ(DrawMask(in.smooth, size.width, size.height, frame, kTotal).bytes,
                          Inverted(DrawMask(out.smooth, size.width, size.height, backwards, kTotal)).bytes);
            }
        }
    }
    for (const Size size : kSizes) {
        for (int32_t frame = 0; frame <= kTotal; ++frame) {
            SCOPED_TRACE(Where("Smooth Circle In", size, frame));
            EXPECT_EQ(
                DrawMask(TransitionSmoothCircleIn, size.width, size.height, frame, kTotal).bytes,
                Inverted(DrawMask(TransitionSmoothCircleOut, size.width, size.height, kTotal - frame, kTotal)).bytes);
        }
    }
}

TEST(MaskShapes, PlainMasksOnlyGrow)
{
    const FixedTickCount ticks(4711);
    for (const Variants& shape : kShapes) {
        for (const Size size : kSizes) {
            MaskImage previous = DrawMask(shape.plain, size.width, size.height, 0, kTotal);
            for (int32_t frame = 1; frame <= kTotal; ++frame) {
                SCOPED_TRACE(Where(shape.shape, size, frame));
                const MaskImage current = DrawMask(shape.plain, size.width, size.height, frame, kTotal);
                for (size_t i = 0; i < current.bytes.size(); ++i)
                    ASSERT_GE(current.bytes[i], previous.bytes[i]) << "byte " << i;
                previous = current;
            }
        }
    }
}

TEST(MaskShapes, SoftRectAndDiamondBandsSkip253And254)
{
    for (const MaskEffectFn draw : {TransitionSmoothRectOut, TransitionSmoothDiamondOut}) {
        for (const Size size : {Size{64, 48}, Size{48, 64}, Size{33, 33}}) {
            for (int32_t frame = 0; frame <= 25; ++frame) {
                const MaskImage mask = DrawMask(draw, size.width, size.height, frame, 25);
                EXPECT_EQ(mask.CountOf(253) + mask.CountOf(254), 0u)
                    << size.width << "x" << size.height << " " << frame;
            }
        }
    }
}

TEST(RandomMasks, ReplayTheirSeedAndFillEverythingAtTheEnd)
{
    const MaskEffectFn random_masks[] = {TransitionStream,   TransitionFadeStream, TransitionSmoothStream,
                                         TransitionPixel,    TransitionFadePixel,  TransitionSmoothPixel,
                                         TransitionPixelLine};
    const FixedTickCount ticks(20260101);
    const int32_t total = 25;
    for (const MaskEffectFn draw : random_masks) {
        SCOPED_TRACE(testing::Message() << "mask " << reinterpret_cast<const void*>(draw));
        EXPECT_TRUE(DrawMask(draw, 640, 480, 0, total).IsAll(0));
        MaskImage previous = DrawMask(draw, 640, 480, 1, total);
        for (int32_t frame = 2; frame <= total; ++frame) {
            const MaskImage current = DrawMask(draw, 640, 480, frame, total);
            // Whatever a frame showed stays shown at the next one.
            for (size_t i = 0; i < current.bytes.size(); ++i) {
                if (previous.bytes[i] == 255) {
                    ASSERT_EQ(current.bytes[i], 255) << "frame " << frame << " byte " << i;
                }
            }
            previous = current;
        }
        // The generator walks every block or pixel once, so nothing is left out at the last frame.
        EXPECT_TRUE(previous.IsAll(255));
    }
}

TEST(RandomMasks, PixelDrawsItsFirstBlockFromTheSeed)
{
    // Tick 12344 gives the seed 12345, whose first draw below 1200 blocks (range 2048) is block 65: block row 1,
    // block column 25 of a 640 by 480 mask of 40 by 30 blocks.
    const FixedTickCount ticks(12344);
    EXPECT_TRUE(DrawMask(TransitionPixel, 640, 480, 0, 1200).IsAll(0));
    const MaskImage one_block = DrawMask(TransitionPixel, 640, 480, 1, 1200);
    EXPECT_EQ(one_block.CountOf(255), 256u);
    EXPECT_EQ(one_block.At(400, 16), 255);
    EXPECT_EQ(one_block.At(415, 31), 255);
    EXPECT_EQ(one_block.At(416, 31), 0);
}

TEST(RandomMasks, SmoothPixelAndPixelLineLevelsFromTheSeed)
{
    const FixedTickCount ticks(12344); // seed 12345
    // m = MD(1200 + 254) = 1 <= N: one block, block 65 as for "Pixel", at level min(255, m - 0) = 1.
    EXPECT_TRUE(DrawMask(TransitionSmoothPixel, 640, 480, 0, 1454).IsAll(0));
    const MaskImage one_block = DrawMask(TransitionSmoothPixel, 640, 480, 1, 1454);
    EXPECT_EQ(one_block.CountOf(1), 256u);
    EXPECT_EQ(one_block.At(400, 16), 1);
    EXPECT_EQ(one_block.At(415, 31), 1);

    // 8 by 2 pixels, p = 16: the seed draws positions 0, 1, 10, 11, 4, 5, 14, 15, ... m = 8 of them; c = MD(16) = 8,
    // d = 8 * 65536 / 8, so pixel x gets (65536 (8 - x)) >> 15 = 16 - 2x.
    EXPECT_TRUE(DrawMask(TransitionPixelLine, 8, 2, 0, 16).IsAll(0));
    const MaskImage line = DrawMask(TransitionPixelLine, 8, 2, 8, 16);
    EXPECT_EQ(line.bytes, (std::vector<uint8_t>{16, 14, 0, 0, 8, 6, 0, 0, 0, 0, 12, 10, 0, 0, 4, 2}));
}

TEST(RandomMasks, StreamColumnsFromTheSeed)
{
    // Seed 12345 draws 1600, 65 and 586 below 2048: columns 64, 65 and 74 after the & 127, and one smoothing pass
    // makes the middle one (64 + 2 * 65 + 74) >> 2 = 67. With T = 129 one row high, n = MD(129) = f and the row's
    // threshold is 128 - n: column x shows from frame 128 - r[x] on, that is 64, 61 and 54.
    const FixedTickCount ticks(12344);
    struct Case {
        int32_t frame;
        std::vector<uint8_t> stream;
        std::vector<uint8_t> smooth; // columns still behind the front at 3n - 129
    };
    const Case cases[] = {
        {53, {0, 0, 0}, {30, 30, 30}},       {54, {0, 0, 255}, {33, 33, 255}},       {60, {0, 0, 255}, {51, 51, 255}},
        {61, {0, 255, 255}, {54, 255, 255}}, {64, {255, 255, 255}, {255, 255, 255}},
    };
    DrawMask(TransitionStream, 3, 1, 0, 129);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame);
        EXPECT_EQ(DrawMask(TransitionStream, 3, 1, c.frame, 129).bytes, c.stream);
        EXPECT_EQ(DrawMask(TransitionSmoothStream, 3, 1, c.frame, 129).bytes, c.smooth);
    }
}

TEST(RandomMasks, StreamKeepsItsColumnsAcrossFrames)
{
    const FixedTickCount ticks(77);
    DrawMask(TransitionStream, 300, 200, 0, 10);
    const MaskImage early = DrawMask(TransitionStream, 300, 200, 3, 10);
    const MaskImage again = DrawMask(TransitionStream, 300, 200, 3, 10);
    EXPECT_EQ(early.bytes, again.bytes);
    // n = MD(328) = 98 <= 128: no row is behind the front yet, the front starts at threshold 30.
    EXPECT_GT(early.CountOf(255), 0u);
    EXPECT_LT(early.CountOf(255), 300u * 98u);
}

TEST(RandomMasks, StreamHandlesMasksWiderThanItsOldColumnTable)
{
    const FixedTickCount ticks(5);
    for (const MaskEffectFn draw : {TransitionStream, TransitionFadeStream, TransitionSmoothStream}) {
        DrawMask(draw, 4000, 3, 0, 4);
        const MaskImage middle = DrawMask(draw, 4000, 3, 2, 4);
        EXPECT_LT(middle.CountOf(0), middle.bytes.size());
        EXPECT_TRUE(DrawMask(draw, 4000, 3, 4, 4).IsAll(255));
    }
}
