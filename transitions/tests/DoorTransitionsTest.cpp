// The doors: exact tiles when a door is shut or gone, parallelograms worked out by hand between, and the two
// doors reading only whether the direction is odd.
#include <transitions/TiledTransitions.h>

#include "FrameEffectTestSupport.h"

namespace {

const EffectRow kOpen{"Open Door", TransitionOpenDoor, Picture::Incoming, Picture::Outgoing};
const EffectRow kClose{"Close Door", TransitionCloseDoor, Picture::Outgoing, Picture::Incoming};
const EffectRow kOpenTwo{"Open Two Door", TransitionOpenTwoDoor, Picture::Incoming, Picture::Outgoing};
const EffectRow kCloseTwo{"Close Two Door", TransitionCloseTwoDoor, Picture::Outgoing, Picture::Incoming};

Parallelogram DoorOf(Picture picture, double ulx, double uly, double urx, double ury, double llx, double lly, double sx,
                     double sy, double sw, double sh)
{
    Parallelogram door{ulx, uly, urx, ury, llx, lly, picture};
    door.sx = sx;
    door.sy = sy;
    door.sw = sw;
    door.sh = sh;
    return door;
}

std::string Name(const EffectRow& row, int32_t direction, uint32_t frame)
{
    return std::string(row.name) + ", direction " + std::to_string(direction) + ", frame " + std::to_string(frame);
}

} // namespace

TEST(DoorTransitions, ShutDoorsShowTheirTileAndGoneDoorsTheBase)
{
    struct Case {
        EffectRow row;
        std::vector<int32_t> directions;
    };
    // Even two doors open and close a pixel wider than half the tile, so only odd ones meet exactly.
    const Case cases[] = {
        {kOpen, {0, 1, 2, 3}},
        {kClose, {0, 1, 2, 3}},
        {kOpenTwo, {1, 3}},
        {kCloseTwo, {1, 3}},
    };
    FrameBitmaps frame(128, 96);
    for (const Case& c : cases) {
        for (const int32_t direction : c.directions) {
            for (const uint32_t f : {0u, 4u}) {
                for (const int32_t tiles : {1, 2}) {
                    SCOPED_TRACE(Name(c.row, direction, f) + ", tiles " + std::to_string(tiles));
                    frame.Draw(c.row.draw, {tiles, direction, 0}, f, 4);
                    const Picture shown = f == 0 ? Picture::Outgoing : Picture::Incoming;
                    ExpectFrame(frame, [&](int32_t x, int32_t y) { return frame.Of(shown, x, y); });
                }
            }
        }
    }
}

TEST(DoorTransitions, DoorsAreTheirParallelograms)
{
    // One 128 x 96 tile, mostly at frame 1 of 4; MulDiv rounds to nearest, v / 2 is an integer half, v * 0.5 is
    // not.
    using P = Picture;
    struct Case {
        EffectRow row;
        int32_t direction;
        uint32_t frame;
        std::vector<Parallelogram> doors;
    };
    const P out = P::Outgoing;
    const P in = P::Incoming;
    const Case cases[] = {
        // v = MD(48) = 12, o = MG(128) = 96, r = MG(96) = 72, o' = MD(64) / 2 = 8.
        {kOpen, 0, 1, {DoorOf(out, 0, 0, 96, 6, 0, 96, 0, 0, 128, 96)}},
        {kOpen, 2, 1, {DoorOf(out, 32, 6, 128, 0, 32, 102, 0, 0, 128, 96)}},
        {kOpen, 3, 1, {DoorOf(out, 0, 0, 128, 0, 8, 72, 0, 0, 128, 96)}},
        {kOpen, 1, 1, {DoorOf(out, 8, 24, 136, 24, 0, 96, 0, 0, 128, 96)}},
        // v = MG(48) = 36, l = MD(128) = 32, p = MD(96) = 24, m = MG(64) = 48.
        {kClose, 0, 1, {DoorOf(in, 0, 0, 32, 18, 0, 96, 0, 0, 128, 96)}},
        {kClose, 2, 1, {DoorOf(in, 96, 18, 128, 0, 96, 114, 0, 0, 128, 96)}},
        {kClose, 3, 1, {DoorOf(in, 0, 0, 128, 0, 24, 24, 0, 0, 128, 96)}},
        {kClose, 1, 1, {DoorOf(in, 24, 72, 152, 72, 0, 96, 0, 0, 128, 96)}},
        // Even: v = MD(48) = 12, m = MG(64) + 1 = 49; odd: w = MG(48) = 36, o = MD(64) / 2 = 8.
        {kOpenTwo,
         0,
         1,
         {DoorOf(out, 0, 0, 49, 6, 0, 96, 0, 0, 64, 96), DoorOf(out, 79, 6, 128, 0, 79, 102, 64, 0, 64, 96)}},
        {kOpenTwo,
         1,
         1,
         {DoorOf(out, 0, 0, 128, 0, 8, 36, 0, 0, 128, 48), DoorOf(out, 8, 60, 136, 60, 0, 96, 0, 48, 128, 48)}},
        // Even: q = MG(48) = 36, m = MD(64) + 1 = 17; odd: v = MD(48) = 12, h = MG(64) = 48.
        {kCloseTwo,
         0,
         1,
         {DoorOf(in, 0, 0, 17, 18, 0, 96, 0, 0, 64, 96), DoorOf(in, 111, 18, 128, 0, 111, 114, 64, 0, 64, 96)}},
        {kCloseTwo,
         3,
         1,
         {DoorOf(in, 0, 0, 128, 0, 24, 12, 0, 0, 128, 48), DoorOf(in, 24, 84, 152, 84, 0, 96, 0, 48, 128, 48)}},
        // The even two doors at their ends are a pixel wider than half the tile: shut, m = 64 + 1 = 65 overlaps
        // the halves; gone, m = 0 + 1 leaves slivers of a pixel at the tile's sides (v = 48, q = 48).
        {kOpenTwo,
         0,
         0,
         {DoorOf(out, 0, 0, 65, 0, 0, 96, 0, 0, 64, 96), DoorOf(out, 63, 0, 128, 0, 63, 96, 64, 0, 64, 96)}},
        {kOpenTwo,
         0,
         4,
         {DoorOf(out, 0, 0, 1, 24, 0, 96, 0, 0, 64, 96), DoorOf(out, 127, 24, 128, 0, 127, 120, 64, 0, 64, 96)}},
        {kCloseTwo,
         2,
         0,
         {DoorOf(in, 0, 0, 1, 24, 0, 96, 0, 0, 64, 96), DoorOf(in, 127, 24, 128, 0, 127, 120, 64, 0, 64, 96)}},
        {kCloseTwo,
         2,
         4,
         {DoorOf(in, 0, 0, 65, 0, 0, 96, 0, 0, 64, 96), DoorOf(in, 63, 0, 128, 0, 63, 96, 64, 0, 64, 96)}},
    };
    FrameBitmaps frame(128, 96);
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.row, c.direction, c.frame));
        frame.Draw(c.row.draw, {1, c.direction, 0}, c.frame, 4);
        ExpectGeometry(frame, [&](double x, double y) { return Layered(c.doors, c.row.base, x, y); });
    }
}

TEST(DoorTransitions, DoorsOfEveryTileMoveAlike)
{
    // 2 x 2 tiles of 64 x 48: each tile holds the one-tile door scaled by half, shifted to its origin.
    FrameBitmaps frame(128, 96);
    frame.Draw(TransitionOpenDoor, {2, 0, 0}, 1, 4);
    std::vector<Parallelogram> doors;
    for (const TileBox& tile : TilesOf(128, 96, 2)) {
        // v = MD(24) = 6, o = MG(64) = 48.
        doors.push_back(DoorOf(Picture::Outgoing, tile.x0, tile.y0, tile.x0 + 48, tile.y0 + 3, tile.x0, tile.y0 + 48,
                               tile.x0, tile.y0, 64, 48));
    }
    ExpectGeometry(frame, [&](double x, double y) { return Layered(doors, Picture::Incoming, x, y); });
}

TEST(DoorTransitions, TwoDoorsReadOnlyWhetherTheDirectionIsOdd)
{
    FrameBitmaps frame(128, 96);
    for (const EffectRow& row : {kOpenTwo, kCloseTwo}) {
        for (const auto& [first, second] : {std::pair{0, 2}, std::pair{1, 3}}) {
            SCOPED_TRACE(std::string(row.name) + ", directions " + std::to_string(first) + " and " +
                         std::to_string(second));
            frame.Draw(row.draw, {2, first, 0}, 3, 7);
            std::vector<uint32_t> drawn;
            for (int32_t y = 0; y < 96; ++y) {
                for (int32_t x = 0; x < 128; ++x)
                    drawn.push_back(frame.At(x, y));
            }
            frame.Draw(row.draw, {2, second, 0}, 3, 7);
            ExpectFrame(frame, [&](int32_t x, int32_t y) { return drawn[size_t(y) * 128 + x]; });
        }
    }
}

TEST(DoorTransitions, SingleDoorsKeepOnlyTheirBaseForOtherDirections)
{
    FrameBitmaps frame(64, 48);
    for (const EffectRow& row : {kOpen, kClose}) {
        SCOPED_TRACE(row.name);
        frame.Draw(row.draw, {1, 4, 0}, 1, 4);
        ExpectFrame(frame, [&](int32_t x, int32_t y) { return frame.Of(row.base, x, y); });
    }
}
