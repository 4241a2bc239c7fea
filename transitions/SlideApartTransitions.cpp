// "Four Cross", "Bar", "BarnDoor": over the incoming picture, the outgoing picture's quarters or halves slide
// apart and leave the frame; each part keeps the side of itself that is still on the frame.
#include <transitions/EffectFrame.h>
#include <transitions/StripTransitions.h>

using namespace Gdiplus;

int32_t TransitionFourCross(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        const int32_t x = effect.Width() / 2;
        const int32_t y = effect.Height() / 2;
        const int32_t a = effect.MD(x);
        const int32_t b = effect.MD(y);
        CBitMapEx& target = effect.Target();
        CBitMapEx& out = effect.Outgoing();
        target.Blt(effect.Incoming());
        if (x - a <= 0 || y - b <= 0)
            return;
        target.Blt(out, 0, 0, a, b, x - a, y - b);
        target.Blt(out, x + a, 0, x, b, x - a, y - b);
        target.Blt(out, 0, y + b, a, y, x - a, y - b);
        target.Blt(out, x + a, y + b, x, y, x - a, y - b);
    });
}

int32_t TransitionBar(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        const int32_t w = effect.Width();
        const int32_t a = effect.MD(w);
        const REAL half = Single(effect.Height() * 0.5);
        CBitMapEx& target = effect.Target();
        target.Blt(effect.Incoming());
        if (w - a <= 0)
            return;
        // The top half slides left, the bottom half right.
        target.Blt(effect.Outgoing(), 0.0f, 0.0f, REAL(a), 0.0f, REAL(w - a), half);
        target.Blt(effect.Outgoing(), REAL(a), half, 0.0f, half, REAL(w - a), half);
    });
}

int32_t TransitionBarnDoor(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        const int32_t x = effect.Width() / 2;
        const int32_t a = effect.MD(x);
        const REAL h = REAL(effect.Height());
        CBitMapEx& target = effect.Target();
        target.Blt(effect.Incoming());
        if (x - a <= 0)
            return;
        // The left half slides left, the right half right.
        target.Blt(effect.Outgoing(), 0.0f, 0.0f, REAL(a), 0.0f, REAL(x - a), h);
        target.Blt(effect.Outgoing(), REAL(x + a), 0.0f, Single(effect.Width() * 0.5), 0.0f, REAL(x - a), h);
    });
}
