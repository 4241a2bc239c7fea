// The turning windows: rectangles against their turned corners, stars against their outline, and the tiles
// whole or gone at the ends.
#include <transitions/TiledTransitions.h>

#include "FrameEffectTestSupport.h"

#include <platform/win32/Numeric.h>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The moving tile seen through a window turned about the tile's centre over the base picture; windows come as
// a test of where the pixel centre lies.
using Window = std::function<Where(const TileBox& tile, double x, double y)>;

Geometry ThroughWindows(int32_t width, int32_t height, int32_t tiles, Picture base, Picture moving, Window window)
{
    const std::vector<TileBox> boxes = TilesOf(width, height, tiles);
    return [=](double x, double y) -> std::optional<Seen> {
        for (const TileBox& tile : boxes) {
            if (x < tile.x0 || y < tile.y0 || x >= tile.x0 + tile.width || y >= tile.y0 + tile.height)
                continue;
            const Where where = window(tile, x, y);
            if (where == Where::Edge)
                return std::nullopt;
            return Seen{where == Where::Inside ? moving : base, x, y};
        }
        return Seen{base, x, y};
    };
}

// A w x h rectangle centred in the tile (integer halves) turned by `radians` about the tile's centre.
Window TurnedRect(double radians, bool growing, uint32_t frame, uint32_t total)
{
    return [=](const TileBox& tile, double x, double y) {
        const int f = int(growing ? frame : total - frame);
        const int32_t w = MulDiv(tile.width, f, int(total));
        const int32_t h = MulDiv(tile.height, f, int(total));
        const double cx = tile.x0 + tile.width / 2;
        const double cy = tile.y0 + tile.height / 2;
        Parallelogram window = Turned(cx, cy, tile.x0 + (tile.width - w) / 2 - cx, tile.y0 + (tile.height - h) / 2 - cy,
                                      w, h, radians * 180 / kPi, Picture::Incoming);
        window.in_place = true;
        Seen unused;
        return Place(window, x, y, unused);
    };
}

// The five-pointed star of inner radius R, outer radius about 2.618 R, one point down, turned by `radians`
// about the tile's centre: inside when the point lies inside the outline, at the edge within 2 pixels of it.
Window TurnedStar(double radians, bool growing, uint32_t frame, uint32_t total)
{
    return [=](const TileBox& tile, double x, double y) {
        const double half_diagonal = std::sqrt(double(tile.width) * tile.width + double(tile.height) * tile.height) / 2;
        const double inner = half_diagonal * (growing ? frame : total - frame) / total;
        const double outer = inner * std::cos(kPi / 5) / std::cos(2 * kPi / 5);
        // Back into the star's own frame.
        const double dx = x - (tile.x0 + tile.width / 2);
        const double dy = y - (tile.y0 + tile.height / 2);
        const double u = dx * std::cos(radians) + dy * std::sin(radians);
        const double v = -dx * std::sin(radians) + dy * std::cos(radians);
        // Vertices every 36 degrees from straight down, outer ones first.
        double px[10];
        double py[10];
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 == 0 ? outer : inner;
            px[i] = r * std::sin(i * kPi / 5);
            py[i] = r * std::cos(i * kPi / 5);
        }
        bool inside = false;
        double nearest = 1e9;
        for (int i = 0, j = 9; i < 10; j = i++) {
            if ((py[i] > v) != (py[j] > v) && u < (px[j] - px[i]) * (v - py[i]) / (py[j] - py[i]) + px[i])
                inside = !inside;
            const double ex = px[j] - px[i], ey = py[j] - py[i];
            const double along =
                std::clamp(((u - px[i]) * ex + (v - py[i]) * ey) / (ex * ex + ey * ey + 1e-12), 0.0, 1.0);
            nearest = std::min(nearest, std::hypot(u - px[i] - along * ex, v - py[i] - along * ey));
        }
        if (nearest < 2)
            return Where::Edge;
        return inside ? Where::Inside : Where::Outside;
    };
}

const EffectRow kRectOut{"Roll Rect Out", TransitionRollRectOut, Picture::Outgoing, Picture::Incoming};
const EffectRow kRectIn{"Roll Rect In", TransitionRollRectIn, Picture::Incoming, Picture::Outgoing};
const EffectRow kStarIn{"Roll Star In", TransitionRollStarIn, Picture::Incoming, Picture::Outgoing};
const EffectRow kStarOut{"Roll Star Out", TransitionRollStarOut, Picture::Outgoing, Picture::Incoming};

} // namespace

TEST(RollTransitions, RectangleWindowsTurnAboutTheTileCentre)
{
    // At the middle, half-size windows turned half a revolution; at frame 1 of 8 an eighth of a turn.
    struct Case {
        EffectRow row;
        uint32_t frame;
        uint32_t total;
        int32_t tiles;
    };
    const Case cases[] = {
        {kRectOut, 4, 8, 1}, {kRectOut, 4, 8, 2}, {kRectOut, 3, 8, 2}, {kRectIn, 1, 8, 1}, {kRectIn, 5, 8, 3},
    };
    FrameBitmaps frame(192, 144);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row.name) + " frame " + std::to_string(c.frame) + ", tiles " +
                     std::to_string(c.tiles));
        frame.Draw(c.row.draw, {c.tiles, 0, 0}, c.frame, c.total);
        const double radians = c.frame * 6.2831852 / c.total;
        ExpectGeometry(frame, ThroughWindows(192, 144, c.tiles, c.row.base, c.row.moving,
                                             TurnedRect(radians, c.row.moving == Picture::Incoming, c.frame, c.total)));
    }
}

TEST(RollTransitions, StarWindowsTurnAboutTheTileCentre)
{
    struct Case {
        EffectRow row;
        uint32_t frame;
        int32_t tiles;
    };
    const Case cases[] = {{kStarOut, 3, 1}, {kStarOut, 4, 2}, {kStarIn, 5, 1}, {kStarIn, 2, 2}};
    FrameBitmaps frame(192, 144);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row.name) + " frame " + std::to_string(c.frame) + ", tiles " +
                     std::to_string(c.tiles));
        frame.Draw(c.row.draw, {c.tiles, 0, 0}, c.frame, 8);
        const double radians = c.frame * 6.2831852 / 8;
        ExpectGeometry(frame, ThroughWindows(192, 144, c.tiles, c.row.base, c.row.moving,
                                             TurnedStar(radians, c.row.moving == Picture::Incoming, c.frame, 8)));
    }
}

TEST(RollTransitions, WindowsCoverTheWholeTileOrNothingAtTheEnds)
{
    // A star of inner radius half the diagonal holds its tile; a window of no size shows nothing.
    struct Case {
        EffectRow row;
        uint32_t frame;
        Picture shown;
    };
    const Case cases[] = {
        {kRectOut, 0, Picture::Outgoing}, {kRectOut, 6, Picture::Incoming}, {kRectIn, 0, Picture::Outgoing},
        {kRectIn, 6, Picture::Incoming},  {kStarOut, 0, Picture::Outgoing}, {kStarOut, 6, Picture::Incoming},
        {kStarIn, 0, Picture::Outgoing},  {kStarIn, 6, Picture::Incoming},
    };
    FrameBitmaps frame(100, 70);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row.name) + " frame " + std::to_string(c.frame));
        frame.Draw(c.row.draw, {3, 0, 0}, c.frame, 6);
        ExpectFrame(frame, [&](int32_t x, int32_t y) {
            return frame.Of(InTiles(100, 70, 3, x, y) ? c.shown : c.row.base, x, y);
        });
    }
}
