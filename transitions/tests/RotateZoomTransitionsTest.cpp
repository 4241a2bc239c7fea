// The spinning zooms: nothing of the moving picture at their empty end, whole tiles at the other, and the
// spinning tile against its turned rectangle between.
#include <transitions/TiledTransitions.h>

#include "FrameEffectTestSupport.h"

#include <platform/win32/Numeric.h>

namespace {

const EffectRow kZoomIn{"Rotate Zoom In", TransitionRotateZoomIn, Picture::Incoming, Picture::Outgoing};
const EffectRow kZoomOut{"Rotate Zoom Out", TransitionRotateZoomOut, Picture::Outgoing, Picture::Incoming};

} // namespace

TEST(RotateZoomTransitions, EmptyEndShowsOnlyTheBaseAndFullEndTheMovingTiles)
{
    struct Case {
        EffectRow row;
        uint32_t frame;
        bool moving_shows;
    };
    // Rotate Zoom Out at frame 0 draws tiles of no size; at the end they are whole and turned a full turn.
    const Case cases[] = {
        {kZoomOut, 0, false},
        {kZoomOut, 5, true},
        {kZoomIn, 0, true},
        {kZoomIn, 5, false},
    };
    FrameBitmaps frame(100, 70);
    for (const Case& c : cases) {
        for (const int32_t tiles : {1, 2}) {
            SCOPED_TRACE(std::string(c.row.name) + " frame " + std::to_string(c.frame) + ", tiles " +
                         std::to_string(tiles));
            frame.Draw(c.row.draw, {tiles, 0, 0}, c.frame, 5);
            ExpectFrame(frame, [&](int32_t x, int32_t y) {
                return frame.Of(c.moving_shows && InTiles(100, 70, tiles, x, y) ? c.row.moving : c.row.base, x, y);
            });
        }
    }
}

TEST(RotateZoomTransitions, TilesSpinAboutTheirCentresWhileTheySize)
{
    // Frame f of 8 turns f * 360 / 8 degrees; the tile is MD or MG of its sides, centred with integer halves.
    struct Case {
        EffectRow row;
        uint32_t frame;
        int32_t tiles;
    };
    const Case cases[] = {{kZoomOut, 2, 1}, {kZoomOut, 5, 2}, {kZoomIn, 3, 1}, {kZoomIn, 1, 2}};
    FrameBitmaps frame(192, 144);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row.name) + " frame " + std::to_string(c.frame) + ", tiles " +
                     std::to_string(c.tiles));
        frame.Draw(c.row.draw, {c.tiles, 0, 0}, c.frame, 8);
        std::vector<Parallelogram> layers;
        for (const TileBox& tile : TilesOf(192, 144, c.tiles)) {
            const int f = int(c.row.moving == Picture::Incoming ? c.frame : 8 - c.frame);
            const int32_t w = MulDiv(tile.width, f, 8);
            const int32_t h = MulDiv(tile.height, f, 8);
            Parallelogram spun = Turned(tile.width / 2 + tile.x0, tile.height / 2 + tile.y0, -(w / 2), -(h / 2), w, h,
                                        c.frame * 45.0, c.row.moving);
            spun.sx = tile.x0;
            spun.sy = tile.y0;
            spun.sw = tile.width;
            spun.sh = tile.height;
            layers.push_back(spun);
        }
        ExpectGeometry(frame, [&](double x, double y) { return Layered(layers, c.row.base, x, y); });
    }
}
