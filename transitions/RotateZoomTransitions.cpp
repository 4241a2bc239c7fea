// "Rotate Zoom In", "Rotate Zoom Out": every tile of the moving picture spins a full turn about the tile's
// centre while it shrinks to nothing or grows to its place.
#include <transitions/EffectFrame.h>
#include <transitions/TiledTransitions.h>

using namespace Gdiplus;

namespace {

void DrawSpinningTiles(const EffectFrame& effect, CBitMapEx& base, CBitMapEx& moving, bool growing)
{
    Graphics& graphics = effect.Graphics();
    CBitMapEx& target = effect.Target();
    // Whole degrees, as the unsigned expression gives them.
    const REAL degrees = REAL(effect.Frame() * 360u / effect.Total());
    target.Blt(base);
    ForEachTile(effect, [&](const Tile& tile) {
        const int32_t w = growing ? effect.MD(tile.width) : effect.MG(tile.width);
        const int32_t h = growing ? effect.MD(tile.height) : effect.MG(tile.height);
        if (w == 0 || h == 0)
            return;
        graphics.TranslateTransform(REAL(tile.width / 2 + tile.x0), REAL(tile.height / 2 + tile.y0),
                                    MatrixOrderPrepend);
        graphics.RotateTransform(degrees, MatrixOrderPrepend);
        target.Stretch(moving, REAL(-(w / 2)), REAL(-(h / 2)), REAL(w), REAL(h), REAL(tile.x0), REAL(tile.y0),
                       REAL(tile.width), REAL(tile.height));
        graphics.ResetTransform();
    });
}

} // namespace

int32_t TransitionRotateZoomIn(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        DrawSpinningTiles(effect, effect.Incoming(), effect.Outgoing(), false);
    });
}

int32_t TransitionRotateZoomOut(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        DrawSpinningTiles(effect, effect.Outgoing(), effect.Incoming(), true);
    });
}
