// "Rotate Door" and "Overturn": n strips turning about their centre lines, drawn as parallelograms. Odd
// directions cut horizontal strips, even ones vertical strips.
#include <transitions/EffectFrame.h>
#include <transitions/StripTransitions.h>

#include <cmath>

using namespace Gdiplus;

namespace {

constexpr double kQuarterTurn = 1.5707963;
constexpr double kHalfTurn = 3.1415926;

// One strip at this frame: its source, its centre line c and its half-height turned by the angle, hc across
// the strip and hs along it.
struct Strip {
    RectF source;
    double c;
    double hc;
    double hs;
};

// Calls draw(strip) for every strip turned by `angle` radians.
template<class Draw>
void ForEachStrip(const EffectFrame& effect, double angle, Draw draw)
{
    const bool horizontal = effect.Direction() % 2 != 0;
    const int32_t strips = effect.Count();
    const int32_t b = (horizontal ? effect.Height() : effect.Width()) / strips;
    if (b == 0)
        return;
    const int32_t half = b / 2;
    const REAL turned = Single(angle);
    const REAL hc = REAL(std::cos(turned) * half);
    const REAL hs = REAL(std::sin(turned) * half);
    for (int32_t i = 0; i < strips; ++i) {
        const RectF source = horizontal ? RectF(0, REAL(i * b), REAL(effect.Width()), REAL(b))
                                        : RectF(REAL(i * b), 0, REAL(b), REAL(effect.Height()));
        draw(Strip{source, i * b + b * 0.5, hc, hs});
    }
}

PointF At(double x, double y)
{
    return PointF(Single(x), Single(y));
}

void DrawStrip(const EffectFrame& effect, CBitMapEx& picture, const Strip& strip, const PointF corners[3])
{
    effect.StretchOnto(picture, corners, strip.source.X, strip.source.Y, strip.source.Width, strip.source.Height);
}

} // namespace

int32_t TransitionRotateDoor(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        const double w = effect.Width();
        const double h = effect.Height();
        const bool horizontal = effect.Direction() % 2 != 0;
        effect.Target().Blt(effect.Outgoing());
        const double angle = double(effect.Remaining()) * kQuarterTurn / double(effect.Total());
        ForEachStrip(effect, angle, [&](const Strip& s) {
            const PointF corners[3] = {
                horizontal ? At(-s.hs, s.c - s.hc) : At(s.c - s.hc, -s.hs),
                horizontal ? At(w - s.hs, s.c - s.hc) : At(s.c + s.hc, s.hs),
                horizontal ? At(s.hs, s.c + s.hc) : At(s.c - s.hc, h - s.hs),
            };
            DrawStrip(effect, effect.Incoming(), s, corners);
        });
    });
}

int32_t TransitionOverturn(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        const double w = effect.Width();
        const double h = effect.Height();
        const bool horizontal = effect.Direction() % 2 != 0;
        const double angle = double(effect.Frame()) * kHalfTurn / double(effect.Total());
        ForEachStrip(effect, angle, [&](const Strip& s) {
            if (s.hc > 0) {
                // The outgoing strip's front, turning away.
                const PointF corners[3] = {
                    horizontal ? At(s.hs, s.c - s.hc) : At(s.c - s.hc, -s.hs),
                    horizontal ? At(w + s.hs, s.c - s.hc) : At(s.c + s.hc, s.hs),
                    horizontal ? At(-s.hs, s.c + s.hc) : At(s.c - s.hc, h - s.hs),
                };
                DrawStrip(effect, effect.Outgoing(), s, corners);
            } else {
                // Past the edge-on moment the back shows: the incoming strip, the right way round.
                const PointF corners[3] = {
                    horizontal ? At(-s.hs, s.c + s.hc) : At(s.c + s.hc, s.hs),
                    horizontal ? At(w - s.hs, s.c + s.hc) : At(s.c - s.hc, -s.hs),
                    horizontal ? At(s.hs, s.c - s.hc) : At(s.c + s.hc, h + s.hs),
                };
                DrawStrip(effect, effect.Incoming(), s, corners);
            }
        });
    });
}
