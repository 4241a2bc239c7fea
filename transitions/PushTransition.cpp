// "Push": the incoming picture pushes the outgoing one off the frame. The two pictures together cover the
// frame, so no base is drawn.
#include <transitions/EffectFrame.h>
#include <transitions/StripTransitions.h>

int32_t TransitionPush(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        const int32_t w = effect.Width();
        const int32_t h = effect.Height();
        const int32_t direction = effect.Direction();
        // In unsigned integers, as the travelled distance is written.
        const uint32_t side = uint32_t(direction == 1 || direction == 3 ? h : w);
        const int32_t e = int32_t(uint64_t(effect.Frame()) * side / effect.Total());
        CBitMapEx& target = effect.Target();
        switch (direction) {
        case 0:
            target.Blt(effect.Outgoing(), e, 0);
            target.Blt(effect.Incoming(), e - w, 0);
            break;
        case 1:
            target.Blt(effect.Outgoing(), 0, e);
            target.Blt(effect.Incoming(), 0, e - h);
            break;
        case 2:
            target.Blt(effect.Outgoing(), -e, 0);
            target.Blt(effect.Incoming(), w - e, 0);
            break;
        case 3:
            target.Blt(effect.Outgoing(), 0, -e);
            target.Blt(effect.Incoming(), 0, h - e);
            break;
        default:
            break;
        }
    });
}
