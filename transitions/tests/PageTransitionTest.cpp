// "Page": the tile before and after the fold, and the revealed, flat and folded parts at mid frames from every
// corner, worked out by hand in the corner's own coordinates.
#include <transitions/TiledTransitions.h>

#include "FrameEffectTestSupport.h"

#include <platform/win32/Numeric.h>

namespace {

// The page of every tile at fold distance D = MulDiv(tw + th, f, T), from the corner of `direction`. In the
// corner's coordinates (u, v) the revealed part is u + v < D (incoming), the flat part u >= D or v >= D
// (outgoing) and the flap shows the outgoing point (D - v, D - u). Pixels outside the tiles keep the target.
Geometry Folded(int32_t width, int32_t height, int32_t tiles, int32_t direction, uint32_t frame, uint32_t total)
{
    const std::vector<TileBox> boxes = TilesOf(width, height, tiles);
    const bool mirror_x = direction == 2 || direction == 3;
    const bool mirror_y = direction == 1 || direction == 2;
    return [=](double x, double y) -> std::optional<Seen> {
        for (const TileBox& tile : boxes) {
            const double lx = x - tile.x0;
            const double ly = y - tile.y0;
            if (lx < 0 || ly < 0 || lx >= tile.width || ly >= tile.height)
                continue;
            if (!Inside(lx, 0, tile.width) || !Inside(ly, 0, tile.height))
                return std::nullopt;
            const double d = MulDiv(tile.width + tile.height, int(frame), int(total));
            const double u = mirror_x ? tile.width - lx : lx;
            const double v = mirror_y ? tile.height - ly : ly;
            // Within 2 pixels of the fold line or of the flat part's edges, the raster decides.
            if (std::abs(u + v - d) < 3 || std::abs(u - d) < 2 || std::abs(v - d) < 2)
                return std::nullopt;
            if (u + v < d)
                return Seen{Picture::Incoming, x, y};
            if (u >= d || v >= d)
                return Seen{Picture::Outgoing, x, y};
            const double fu = d - v;
            const double fv = d - u;
            return Seen{Picture::Outgoing, tile.x0 + (mirror_x ? tile.width - fu : fu),
                        tile.y0 + (mirror_y ? tile.height - fv : fv)};
        }
        return kKept;
    };
}

} // namespace

TEST(PageTransition, ShowsTheOutgoingTileBeforeAndTheIncomingAfterAndNoBase)
{
    FrameBitmaps frame(100, 70);
    for (const int32_t direction : {0, 1, 2, 3}) {
        for (const int32_t tiles : {1, 2, 3}) {
            for (const uint32_t f : {0u, 7u}) {
                SCOPED_TRACE("direction " + std::to_string(direction) + ", tiles " + std::to_string(tiles) +
                             ", frame " + std::to_string(f));
                frame.Draw(TransitionPage, {tiles, direction, 0}, f, 7);
                const Picture shown = f == 0 ? Picture::Outgoing : Picture::Incoming;
                ExpectFrame(frame, [&](int32_t x, int32_t y) {
                    return InTiles(100, 70, tiles, x, y) ? frame.Of(shown, x, y) : kBackground;
                });
            }
        }
    }
}

TEST(PageTransition, FoldsFromEachCorner)
{
    // 96 x 64 in one tile: D = 40 before either side (a triangle), 80 past the height only (a quadrilateral),
    // 120 past both (a pentagon); with 2 x 2 tiles of 48 x 32, D = 56 is past both.
    struct Case {
        int32_t tiles;
        uint32_t frame;
        uint32_t total;
    };
    const Case cases[] = {{1, 1, 4}, {1, 2, 4}, {1, 3, 4}, {2, 1, 2}};
    FrameBitmaps frame(96, 64);
    for (const Case& c : cases) {
        for (const int32_t direction : {0, 1, 2, 3}) {
            SCOPED_TRACE("direction " + std::to_string(direction) + ", tiles " + std::to_string(c.tiles) + ", frame " +
                         std::to_string(c.frame) + "/" + std::to_string(c.total));
            frame.Draw(TransitionPage, {c.tiles, direction, 0}, c.frame, c.total);
            ExpectGeometry(frame, Folded(96, 64, c.tiles, direction, c.frame, c.total), 500);
        }
    }
}

TEST(PageTransition, FoldsTallTilesPastTheirWidthFirst)
{
    FrameBitmaps frame(48, 96);
    for (const int32_t direction : {0, 1, 2, 3}) {
        SCOPED_TRACE("direction " + std::to_string(direction));
        // D = 72: past the width of 48, short of the height of 96.
        frame.Draw(TransitionPage, {1, direction, 0}, 1, 2);
        ExpectGeometry(frame, Folded(48, 96, 1, direction, 1, 2), 500);
    }
}

TEST(PageTransition, DrawsNothingForOtherDirections)
{
    FrameBitmaps frame(32, 32);
    frame.Draw(TransitionPage, {1, 4, 0}, 1, 2);
    ExpectFrame(frame, [](int32_t, int32_t) { return kBackground; });
}
