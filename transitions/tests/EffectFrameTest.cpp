// What every two-dimensional frame effect shares: the tiles, refusing frames it cannot draw, and leaving the
// target's Graphics as it found it.
#include <transitions/EffectFrame.h>
#include <transitions/StripTransitions.h>
#include <transitions/TiledTransitions.h>

#include "FrameEffectTestSupport.h"
#include "MaskTestSupport.h"

namespace {

// Checks what the frame effects have in common by running them on small in-memory pictures. Two
// tests look at tiling alone: one collects the boxes that ForEachTile hands out, the other reads a
// finished frame pixel by pixel. The other three walk one table of effects, so a row added there
// is covered by all of them at once. Each of these draws into the same target again and again, so
// a result that is needed later has to be copied out before the next draw.
struct Row {
    const char* name;
    FrameEffectFn draw;
};
const Row kRows[] = {
    {"Push", TransitionPush},
    {"Slide Interlace", TransitionSlideInterlace},
    {"Page", TransitionPage},
    {"Rotate In", TransitionRotateIn},
    {"Rotate Out", TransitionRotateOut},
    {"Rotate In 2", TransitionRotateIn2},
    {"Rotate Out 2", TransitionRotateOut2},
    {"Roll Rect Out", TransitionRollRectOut},
    {"Roll Rect In", TransitionRollRectIn},
    {"Roll Star In", TransitionRollStarIn},
    {"Roll Star Out", TransitionRollStarOut},
    {"Rotate Zoom In", TransitionRotateZoomIn},
    {"Rotate Zoom Out", TransitionRotateZoomOut},
    {"Open Door", TransitionOpenDoor},
    {"Close Door", TransitionCloseDoor},
    {"Open Two Door", TransitionOpenTwoDoor},
    {"Close Two Door", TransitionCloseTwoDoor},
    {"Rotate Door", TransitionRotateDoor},
    {"Overturn", TransitionOverturn},
    {"Bar2", TransitionBar2},
    {"Fly In", TransitionFlyIn},
    {"Canvas", TransitionCanvas},
    {"Four Cross", TransitionFourCross},
    {"Blur", TransitionBlur},
    {"Bar", TransitionBar},
    {"BarnDoor", TransitionBarnDoor},
};

// Copies the target row by row, so that the frame outlives the next Draw and two frames can be
// compared as a whole.
std::vector<uint32_t> Pixels(const FrameBitmaps& frame)
{
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < frame.Height(); ++y) {
        for (int32_t x = 0; x < frame.Width(); ++x)
            pixels.push_back(frame.At(x, y));
    }
    return pixels;
}

} // namespace

// Tile sizes are whole-number quotients: 640 / 3 = 213 and 480 / 3 = 160, so the ninth tile starts
// at 2 * 213 = 426 and 2 * 160 = 320. With 8 tiles across 7 pixels the quotient is 0 and the
// callback must not run.
TEST(EffectFrame, CutsTilesRowByRowAndLeavesTheRestOver)
{
    struct Case {
        int32_t width, height, tiles;
        size_t count;
        // Compared only when count is above 0. As tiles come row by row, the last one is the
        // bottom right.
        TileBox last;
    };
    const Case cases[] = {
        {640, 480, 3, 9, {426, 320, 213, 160}}, // the last column, 639, belongs to no tile
        {100, 70, 0, 1, {0, 0, 100, 70}},       // no tiles counts as one
        {100, 70, -2, 1, {0, 0, 100, 70}},      // and so does a count below that
        {7, 5, 8, 0, {}},                       // tiles of no size: none at all
    };
    const EffectParams params{0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", tiles " + std::to_string(c.tiles));
        FrameBitmaps frame(c.width, c.height);
        EffectParams asked = params;
        asked.Tile = c.tiles;
        // Frame 1 of 2 is one that can be drawn, so the tile count is all that varies between the
        // cases.
        const EffectFrame effect(&asked, frame.All(), 1, 2);
        std::vector<Tile> tiles;
        ForEachTile(effect, [&](const Tile& tile) { tiles.push_back(tile); });
        // An assertion that ends the test, because back() below needs a tile to exist.
        ASSERT_EQ(tiles.size(), c.count);
        if (c.count > 0) {
            EXPECT_EQ(tiles.back().x0, c.last.x0);
            EXPECT_EQ(tiles.back().y0, c.last.y0);
            EXPECT_EQ(tiles.back().width, c.last.width);
            EXPECT_EQ(tiles.back().height, c.last.height);
        }
    }
}

TEST(EffectFrame, ThreeTilesAcross640LeaveTheLastColumnToTheBase)
{
    FrameBitmaps frame(640, 480);
    frame.Draw(TransitionRotateIn, {3, 0, 0}, 5, 5);
    // Frame 5 of 5 is the finished transition, so the three tiles show the incoming picture over 3
    // * 213 = 639 columns. Column 639 keeps the outgoing one.
    ExpectFrame(frame,
                [&](int32_t x, int32_t y) { return frame.Of(x < 639 ? Picture::Incoming : Picture::Outgoing, x, y); });
}

TEST(EffectFrame, NoTilesDrawsAsOneTile)
{
    // Canvas draws from the tick count: both frames get the same.
    const FixedTickCount ticks(100);
    FrameBitmaps frame(96, 64);
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        frame.Draw(row.draw, {1, 1, 0}, 2, 5);
        // Taken before the second Draw, which overwrites the same target.
        const std::vector<uint32_t> one = Pixels(frame);
        frame.Draw(row.draw, {0, 1, 0}, 2, 5);
        EXPECT_EQ(Pixels(frame), one);
    }
}

TEST(EffectFrame, FramesThatCannotBeDrawnLeaveTheTargetUntouched)
{
    FrameBitmaps frame(48, 32);
    FrameBitmaps smaller(48, 31);
    // Target and outgoing picture are 48 x 32 but the incoming one is 48 x 31, so a single row of
    // difference must be enough for a refusal.
    CBitMapEx mismatched[3];
    mismatched[0].ShareFrom(frame.Target());
    mismatched[1].ShareFrom(frame.Outgoing());
    mismatched[2].ShareFrom(smaller.Incoming());
    const EffectParams params{1, 0, 0};
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        // Cleared once per effect: a pixel written by any of the four calls below still shows in
        // the one check after them.
        frame.Target().ClearImage(kBackground);
        // The refusals in turn: a total of zero, a frame past the total, no parameters, and
        // pictures of unequal size. Each must return 0.
        EXPECT_EQ(row.draw(&params, frame.All(), 1, 0), 0);
        EXPECT_EQ(row.draw(&params, frame.All(), 3, 2), 0);
        EXPECT_EQ(row.draw(nullptr, frame.All(), 1, 2), 0);
        EXPECT_EQ(row.draw(&params, mismatched, 1, 2), 0);
        ExpectFrame(frame, [](int32_t, int32_t) { return kBackground; });
    }
}

TEST(EffectFrame, EveryRowLeavesTheTargetsGraphicsAsItFoundIt)
{
    // Mid frames set transforms and clips; the engine draws on the same Graphics afterwards, unclipped.
    FrameBitmaps frame(96, 64);
    for (const Row& row : kRows) {
        for (const int32_t direction : {0, 1}) {
            SCOPED_TRACE(std::string(row.name) + ", direction " + std::to_string(direction));
            // Frame 3 of 7 is midway, and 2 tiles each way cut 96 x 64 into four boxes of 48 x 32,
            // so state left over from a single tile would show.
            frame.Draw(row.draw, {2, direction, 0}, 3, 7);
            Gdiplus::Graphics* graphics = frame.Target().GetGraphics();
            Gdiplus::Matrix transform;
            graphics->GetTransform(&transform);
            EXPECT_TRUE(transform.IsIdentity());
            // A clip can't be seen in the transform, so a full copy looks for it: pixels outside a
            // leftover clip would keep the transition's colours.
            frame.Target().Blt(frame.Outgoing());
            ExpectFrame(frame, [&](int32_t x, int32_t y) { return frame.Of(Picture::Outgoing, x, y); });
            // The pictures are only read.
            int64_t changed = 0;
            for (int32_t y = 0; y < frame.Height(); ++y) {
                for (int32_t x = 0; x < frame.Width(); ++x) {
                    // Each comparison adds 0 or 1, which gives one failure with a total instead of
                    // one per pixel.
                    changed += frame.Of(Picture::Outgoing, x, y) != CellColour(Picture::Outgoing, x, y);
                    changed += frame.Of(Picture::Incoming, x, y) != CellColour(Picture::Incoming, x, y);
                }
            }
            EXPECT_EQ(changed, 0);
        }
    }
}
