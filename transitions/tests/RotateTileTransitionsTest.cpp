// The four turning-tile effects: exact tiles at rest, turned tiles against their geometry, and the angles in
// whole degrees or single precision.
#include <transitions/TiledTransitions.h>

#include "FrameEffectTestSupport.h"

namespace {

const EffectRow kRotateIn{"Rotate In", TransitionRotateIn, Picture::Outgoing, Picture::Incoming};
const EffectRow kRotateOut{"Rotate Out", TransitionRotateOut, Picture::Incoming, Picture::Outgoing};
const EffectRow kRotateIn2{"Rotate In 2", TransitionRotateIn2, Picture::Outgoing, Picture::Incoming};
const EffectRow kRotateOut2{"Rotate Out 2", TransitionRotateOut2, Picture::Incoming, Picture::Outgoing};

// Every tile of the moving picture turned by `degrees` about its top-left corner over the base.
Geometry TurnedTiles(const EffectRow& row, int32_t width, int32_t height, int32_t tiles, double degrees)
{
    std::vector<Parallelogram> layers;
    for (const TileBox& tile : TilesOf(width, height, tiles)) {
        Parallelogram turned = Turned(tile.x0, tile.y0, 0, 0, tile.width, tile.height, degrees, row.moving);
        turned.sx = tile.x0;
        turned.sy = tile.y0;
        turned.sw = tile.width;
        turned.sh = tile.height;
        layers.push_back(turned);
    }
    return [=](double x, double y) { return Layered(layers, row.base, x, y); };
}

} // namespace

TEST(RotateTileTransitions, TilesAtRestAreExactCopies)
{
    struct Case {
        EffectRow row;
        uint32_t frame;
    };
    const Case cases[] = {
        {kRotateIn, 4},
        {kRotateIn2, 4},
        {kRotateOut, 0},
        {kRotateOut2, 0},
    };
    FrameBitmaps frame(100, 70);
    for (const Case& c : cases) {
        for (const int32_t tiles : {0, 1, 2, 3}) {
            SCOPED_TRACE(std::string(c.row.name) + ", tiles " + std::to_string(tiles));
            frame.Draw(c.row.draw, {tiles, 0, 0}, c.frame, 4);
            ExpectFrame(frame, [&](int32_t x, int32_t y) {
                return frame.Of(InTiles(100, 70, tiles, x, y) ? c.row.moving : c.row.base, x, y);
            });
        }
    }
}

TEST(RotateTileTransitions, TurnAQuarterAboutEachTilesTopLeftCorner)
{
    struct Case {
        EffectRow row;
        uint32_t frame;
        double degrees;
    };
    // Rotate In starts turned clockwise, Rotate In 2 anticlockwise; the Out rows end so.
    const Case cases[] = {
        {kRotateIn, 0, 90},
        {kRotateIn2, 0, -90},
        {kRotateOut, 4, -90},
        {kRotateOut2, 4, 90},
    };
    FrameBitmaps frame(160, 128);
    for (const Case& c : cases) {
        for (const int32_t tiles : {1, 2, 3}) {
            SCOPED_TRACE(std::string(c.row.name) + ", tiles " + std::to_string(tiles));
            frame.Draw(c.row.draw, {tiles, 0, 0}, c.frame, 4);
            ExpectGeometry(frame, TurnedTiles(c.row, 160, 128, tiles, c.degrees));
        }
    }
}

TEST(RotateTileTransitions, IntegerRowsTurnInWholeDegreesAndSingleRowsSmoothly)
{
    // At frame 1 of 4: 3 * 90 / 4 = 67 whole degrees for Rotate In, -67.5 for Rotate In 2; 1 * 90 / 4 = 22 for
    // Rotate Out 2, -22.5 for Rotate Out. Half a degree moves the far corner of a 640 x 480 tile by 7 pixels.
    struct Case {
        EffectRow row;
        double degrees;
    };
    const Case cases[] = {
        {kRotateIn, 67},
        {kRotateIn2, -67.5},
        {kRotateOut, -22.5},
        {kRotateOut2, 22},
    };
    FrameBitmaps frame(640, 480);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.name);
        frame.Draw(c.row.draw, {1, 0, 0}, 1, 4);
        ExpectGeometry(frame, TurnedTiles(c.row, 640, 480, 1, c.degrees), 10000);
    }
}
