// "Fly In": over the outgoing picture, four bands of a quarter of the height fly in from the left one after
// the other, each in a quarter of the transition.
#include <transitions/EffectFrame.h>
#include <transitions/StripTransitions.h>

#include <platform/win32/Numeric.h>

#include <algorithm>

using namespace Gdiplus;

namespace {

// How much of the band in flight shows: MulDiv(W, f - start, Q) for a quarter of Q frames. Transitions of
// fewer than four frames have quarters of no frames; their band shows whole once the frame is past its
// start and not at all before. The width never leaves 0 .. W (a quarter rounded down can be outrun by the
// frames of its band).
int32_t FlownWidth(const EffectFrame& effect, uint32_t start)
{
    const int32_t w = effect.Width();
    const uint32_t quarter = effect.Total() / 4;
    const uint32_t frame = effect.Frame();
    if (frame <= start)
        return 0;
    if (quarter == 0)
        return w;
    return std::clamp(MulDiv(w, int32_t(frame - start), int32_t(quarter)), 0, w);
}

} // namespace

int32_t TransitionFlyIn(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        const int32_t w = effect.Width();
        const int32_t h = effect.Height();
        const uint32_t t = effect.Total();
        const double p = double(effect.Frame()) / double(t);
        const REAL band_height = Single(h * 0.25);
        CBitMapEx& target = effect.Target();
        target.Blt(effect.Outgoing());
        if (p >= 1) {
            target.Blt(effect.Incoming());
            return;
        }
        // The band in flight and the frame it started at.
        const int32_t band = p <= 0.25 ? 0 : p <= 0.5 ? 1 : p <= 0.75 ? 2 : 3;
        const uint32_t starts[4] = {0, t / 4, t / 2, (3 * t) / 4};
        const int32_t landed_rows = (band * h) / 4;
        if (landed_rows > 0)
            target.Blt(effect.Incoming(), 0, 0, 0, 0, w, landed_rows);
        const int32_t flown = FlownWidth(effect, starts[band]);
        if (flown > 0) {
            const REAL y = Single(band * double(band_height));
            target.Blt(effect.Incoming(), 0.0f, y, REAL(w - flown), y, REAL(flown), band_height);
        }
    });
}
