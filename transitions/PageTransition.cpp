// "Page": every tile's corner folds over along a line that sweeps to the far corner. Three clip regions split
// the tile: the revealed part shows the incoming tile, the flat part the outgoing tile, and the flap the
// outgoing tile reflected across the fold line.
#include <transitions/EffectFrame.h>
#include <transitions/TiledTransitions.h>

#include <algorithm>
#include <vector>

using namespace Gdiplus;

namespace {

// The fold of one tile, worked out for the top-left corner in tile coordinates and mirrored onto the tile's
// own corner in frame coordinates.
struct PageFold {
    Region revealed;
    Region flat;
    Region flap;
    // The square of the outgoing tile that the flap shows, in frame coordinates.
    int32_t square_x = 0;
    int32_t square_y = 0;
    int32_t square_side = 0;
    // The reflection across the fold line: (0, -1, -1, 0, c, c) or (0, 1, 1, 0, c, -c).
    REAL reflection[6] = {};
};

struct Corner {
    bool mirror_x;
    bool mirror_y;
};

// fold distance D from the corner, measured along both edges, with the tile's top-left corner as the corner.
void BuildPageFold(PageFold& fold, const Tile& tile, int32_t distance, Corner corner)
{
    const int32_t tw = tile.width;
    const int32_t th = tile.height;
    const int32_t d = distance;
    auto at = [&](int32_t x, int32_t y) {
        return PointF(REAL(tile.x0 + (corner.mirror_x ? tw - x : x)), REAL(tile.y0 + (corner.mirror_y ? th - y : y)));
    };
    auto rect = [&](int32_t x, int32_t y, int32_t width, int32_t height) {
        return Rect(tile.x0 + (corner.mirror_x ? tw - x - width : x), tile.y0 + (corner.mirror_y ? th - y - height : y),
                    width, height);
    };

    // Revealed: the part of the tile with x + y < D.
    std::vector<PointF> points;
    if (d < tw && d < th)
        points = {at(0, 0), at(d, 0), at(0, d)};
    else if (d < tw)
        points = {at(0, 0), at(d, 0), at(d - th, th), at(0, th)};
    else if (d < th)
        points = {at(0, 0), at(tw, 0), at(tw, d - tw), at(0, d)};
    else
        points = {at(0, 0), at(tw, 0), at(tw, d - tw), at(d - th, th), at(0, th)};
    GraphicsPath revealed_path;
    revealed_path.AddPolygon(points.data(), INT(points.size()));
    fold.revealed.MakeEmpty();
    fold.revealed.Union(&revealed_path);

    // Flat: the part with x >= D or y >= D.
    fold.flat.MakeEmpty();
    fold.flap.MakeInfinite();
    fold.flap.Exclude(&revealed_path);
    if (tw - d > 0) {
        const Rect right = rect(d, 0, tw - d, th);
        fold.flat.Union(right);
        fold.flap.Exclude(right);
    }
    if (d > 0 && th - d > 0) {
        const Rect below = rect(0, d, d, th - d);
        fold.flat.Union(below);
        fold.flap.Exclude(below);
    }

    // The square of the outgoing tile that reflects onto the flap.
    const int32_t a = std::max(d - th, 0);
    const int32_t b = std::max(d - tw, 0);
    int32_t side = d;
    if (d >= tw && d >= th)
        side = tw + th - d;
    else if (d >= th)
        side = th;
    else if (d >= tw)
        side = tw;
    fold.square_side = side;
    fold.square_x = tile.x0 + (corner.mirror_x ? tw - a - side : a);
    fold.square_y = tile.y0 + (corner.mirror_y ? th - b - side : b);

    // The fold line x + y = D in the corner's own coordinates, in frame coordinates.
    if (corner.mirror_x == corner.mirror_y) {
        const REAL c = REAL(tile.x0 + tile.y0 + (corner.mirror_x ? tw + th - d : d));
        const REAL matrix[6] = {0, -1, -1, 0, c, c};
        std::copy(std::begin(matrix), std::end(matrix), fold.reflection);
    } else {
        const REAL c = REAL(tile.x0 - tile.y0 + (corner.mirror_y ? d - th : tw - d));
        const REAL matrix[6] = {0, 1, 1, 0, c, -c};
        std::copy(std::begin(matrix), std::end(matrix), fold.reflection);
    }
}

void PageRegionsTopLeft(PageFold& fold, const Tile& tile, int32_t distance)
{
    BuildPageFold(fold, tile, distance, {false, false});
}

void PageRegionsBottomLeft(PageFold& fold, const Tile& tile, int32_t distance)
{
    BuildPageFold(fold, tile, distance, {false, true});
}

void PageRegionsBottomRight(PageFold& fold, const Tile& tile, int32_t distance)
{
    BuildPageFold(fold, tile, distance, {true, true});
}

void PageRegionsTopRight(PageFold& fold, const Tile& tile, int32_t distance)
{
    BuildPageFold(fold, tile, distance, {true, false});
}

using PageRegionBuilder = void (*)(PageFold&, const Tile&, int32_t);
// By direction: the corner the fold starts from.
constexpr PageRegionBuilder kPageBuilders[4] = {PageRegionsTopLeft, PageRegionsBottomLeft, PageRegionsBottomRight,
                                                PageRegionsTopRight};

} // namespace

int32_t TransitionPage(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        const int32_t direction = effect.Direction();
        if (direction < 0 || direction > 3)
            return;
        Graphics& graphics = effect.Graphics();
        CBitMapEx& target = effect.Target();
        ForEachTile(effect, [&](const Tile& tile) {
            PageFold fold;
            kPageBuilders[direction](fold, tile, effect.MD(tile.width + tile.height));
            graphics.SetClip(&fold.revealed);
            target.Blt(effect.Incoming(), tile.x0, tile.y0, tile.x0, tile.y0, tile.width, tile.height);
            graphics.SetClip(&fold.flat);
            target.Blt(effect.Outgoing(), tile.x0, tile.y0, tile.x0, tile.y0, tile.width, tile.height);
            if (fold.square_side > 0) {
                // A clip is taken through the transform in force, so the flap's is set before the reflection.
                graphics.SetClip(&fold.flap);
                const REAL* m = fold.reflection;
                const Matrix reflection(m[0], m[1], m[2], m[3], m[4], m[5]);
                graphics.SetTransform(&reflection);
                target.Blt(effect.Outgoing(), fold.square_x, fold.square_y, fold.square_x, fold.square_y,
                           fold.square_side, fold.square_side);
                graphics.ResetTransform();
            }
            graphics.ResetClip();
        });
    });
}
