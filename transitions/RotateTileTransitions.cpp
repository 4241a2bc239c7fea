// "Rotate In", "Rotate Out", "Rotate In 2", "Rotate Out 2": every tile of the moving picture turns about its
// top-left corner between a quarter turn and its place. Nothing clips a turned tile: it lies over its
// neighbours.
#include <transitions/EffectFrame.h>
#include <transitions/TiledTransitions.h>

using namespace Gdiplus;

namespace {

// The base picture, then each tile of the moving picture turned by `degrees` (clockwise on the screen).
void DrawTurnedTiles(const EffectFrame& effect, CBitMapEx& base, CBitMapEx& moving, REAL degrees)
{
    Graphics& graphics = effect.Graphics();
    CBitMapEx& target = effect.Target();
    target.Blt(base);
    ForEachTile(effect, [&](const Tile& tile) {
        graphics.TranslateTransform(REAL(tile.x0), REAL(tile.y0), MatrixOrderPrepend);
        graphics.RotateTransform(degrees, MatrixOrderPrepend);
        target.Blt(moving, 0, 0, tile.x0, tile.y0, tile.width, tile.height);
        graphics.ResetTransform();
    });
}

} // namespace

// The two rows whose angles are written in unsigned integers turn in whole degrees; the two rounded to single
// precision turn smoothly.
int32_t TransitionRotateIn(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        const uint32_t degrees = effect.Remaining() * 90u / effect.Total();
        DrawTurnedTiles(effect, effect.Outgoing(), effect.Incoming(), REAL(degrees));
    });
}

int32_t TransitionRotateOut(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        const REAL degrees = Single(-(double(effect.Frame()) * 90 / double(effect.Total())));
        DrawTurnedTiles(effect, effect.Incoming(), effect.Outgoing(), degrees);
    });
}

int32_t TransitionRotateIn2(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        const REAL degrees = Single(-(double(effect.Remaining()) * 90 / double(effect.Total())));
        DrawTurnedTiles(effect, effect.Outgoing(), effect.Incoming(), degrees);
    });
}

int32_t TransitionRotateOut2(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        const uint32_t degrees = effect.Frame() * 90u / effect.Total();
        DrawTurnedTiles(effect, effect.Incoming(), effect.Outgoing(), REAL(degrees));
    });
}
