// "Roll Rect Out", "Roll Rect In", "Roll Star In", "Roll Star Out": a rectangle or five-pointed star window
// that grows or shrinks while it turns a full revolution about each tile's centre; the moving tile shows
// through it.
#include <transitions/EffectFrame.h>
#include <transitions/TiledTransitions.h>

#include <cmath>

using namespace Gdiplus;

namespace {

constexpr double kFullTurn = 6.2831852;
constexpr double k36Degrees = 0.62831852;
constexpr double k72Degrees = 1.25663704;

// The window's turn at this frame: a full revolution over the transition, in radians.
struct Turn {
    explicit Turn(const EffectFrame& effect)
    {
        const REAL theta = Single(double(effect.Frame()) * kFullTurn / double(effect.Total()));
        cos = REAL(std::cos(theta));
        sin = REAL(std::sin(theta));
    }
    REAL cos;
    REAL sin;
};

// The moving tile copied through `window`, then the clip reset.
void DrawThroughWindow(const EffectFrame& effect, const Tile& tile, CBitMapEx& moving, const Region& window)
{
    effect.Graphics().SetClip(&window);
    effect.Target().Blt(moving, tile.x0, tile.y0, tile.x0, tile.y0, tile.width, tile.height);
    effect.Graphics().ResetClip();
}

// A window of w by h centred in each tile (integer halves), turned about the tile's centre.
void DrawRollRect(const EffectFrame& effect, CBitMapEx& base, CBitMapEx& moving, bool growing)
{
    const Turn turn(effect);
    effect.Target().Blt(base);
    ForEachTile(effect, [&](const Tile& tile) {
        const int32_t w = growing ? effect.MD(tile.width) : effect.MG(tile.width);
        const int32_t h = growing ? effect.MD(tile.height) : effect.MG(tile.height);
        const double cx = tile.x0 + tile.width / 2;
        const double cy = tile.y0 + tile.height / 2;
        Region window;
        window.MakeEmpty();
        window.Union(Rect(tile.x0 + (tile.width - w) / 2, tile.y0 + (tile.height - h) / 2, w, h));
        const Matrix about_centre(turn.cos, turn.sin, -turn.sin, turn.cos, Single(cx - (cx * turn.cos - cy * turn.sin)),
                                  Single(cy - (cx * turn.sin + cy * turn.cos)));
        window.Transform(&about_centre);
        DrawThroughWindow(effect, tile, moving, window);
    });
}

// A regular five-pointed star of inner radius `inner` around the origin, one point down (y grows downwards),
// as the eleven points of its closed outline.
void StarOutline(REAL inner, PointF points[11])
{
    const double r = inner;
    const double a = Single(r * std::cos(k36Degrees) / std::cos(k72Degrees));
    const double sin36 = std::sin(k36Degrees);
    const double cos36 = std::cos(k36Degrees);
    const double sin72 = std::sin(k72Degrees);
    const double cos72 = std::cos(k72Degrees);
    const double outline[11][2] = {
        {0, a},  {r * sin36, r * cos36},   {a * sin72, a * cos72},   {r * sin72, -r * cos72}, {a * sin36, -a * cos36},
        {0, -r}, {-a * sin36, -a * cos36}, {-r * sin72, -r * cos72}, {-a * sin72, a * cos72}, {-r * sin36, r * cos36},
        {0, a},
    };
    for (int i = 0; i < 11; ++i)
        points[i] = PointF(Single(outline[i][0]), Single(outline[i][1]));
}

// A star whose inner radius grows to half the tile's diagonal, or shrinks from it, turned about the tile's
// centre.
void DrawRollStar(const EffectFrame& effect, CBitMapEx& base, CBitMapEx& moving, bool growing)
{
    const Turn turn(effect);
    const REAL share = REAL(growing ? effect.Frame() : effect.Remaining());
    effect.Target().Blt(base);
    ForEachTile(effect, [&](const Tile& tile) {
        const REAL half_diagonal =
            Single(std::sqrt(double(tile.width) * tile.width + double(tile.height) * tile.height) * 0.5);
        const REAL inner = half_diagonal * share / REAL(effect.Total());
        PointF points[11];
        StarOutline(inner, points);
        GraphicsPath outline;
        outline.AddLines(points, 11);
        Region window;
        window.MakeEmpty();
        window.Union(&outline);
        const Matrix about_centre(turn.cos, turn.sin, -turn.sin, turn.cos, REAL(tile.x0 + tile.width / 2),
                                  REAL(tile.y0 + tile.height / 2));
        window.Transform(&about_centre);
        DrawThroughWindow(effect, tile, moving, window);
    });
}

} // namespace

int32_t TransitionRollRectOut(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        DrawRollRect(effect, effect.Outgoing(), effect.Incoming(), true);
    });
}

int32_t TransitionRollRectIn(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        DrawRollRect(effect, effect.Incoming(), effect.Outgoing(), false);
    });
}

int32_t TransitionRollStarIn(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        DrawRollStar(effect, effect.Incoming(), effect.Outgoing(), false);
    });
}

int32_t TransitionRollStarOut(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        DrawRollStar(effect, effect.Outgoing(), effect.Incoming(), true);
    });
}
