// "Bar2": a staircase wipe in steps of 32 pixels, written pixel by pixel into the target.
#include <transitions/EffectFrame.h>
#include <transitions/StripTransitions.h>

#include <algorithm>

namespace {

constexpr int32_t kStep = 32;

uint32_t* RowOf(const CBitMapEx& bitmap, int32_t y)
{
    return reinterpret_cast<uint32_t*>(bitmap.Bits() + size_t(y) * size_t(bitmap.Stride()));
}

} // namespace

int32_t TransitionBar2(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        const int32_t direction = effect.Direction();
        if (direction < 0 || direction > 3)
            return;
        const int32_t w = effect.Width();
        const int32_t h = effect.Height();
        // The front A runs from 0 to the width plus the height, rounded up to steps, over the transition.
        const uint64_t steps = uint64_t((w + kStep - 1) / kStep + (h + kStep - 1) / kStep);
        const int64_t front = int64_t(effect.Frame() * steps * kStep / effect.Total());
        const bool from_top = direction == 0 || direction == 1;
        const bool from_left = direction == 0 || direction == 3;
        // An RGB target keeps every alpha byte at 0xFF whatever the pictures hold.
        const uint32_t opaque = effect.Target().Format() == Gdiplus::PixelFormat32bppRGB ? 0xFF000000u : 0u;
        for (int32_t k = 0; k < h; ++k) {
            const int32_t y = from_top ? k : h - 1 - k;
            // The staircase's rows lag by one step every 32 rows; the count never passes the row, however far
            // the front has run (the last rows at the end of a wide frame would take more than the width).
            const int32_t incoming = int32_t(std::clamp<int64_t>(front - int64_t(k / kStep) * kStep, 0, w));
            const uint32_t* in = RowOf(effect.Incoming(), y);
            const uint32_t* out = RowOf(effect.Outgoing(), y);
            uint32_t* row = RowOf(effect.Target(), y);
            for (int32_t i = 0; i < w; ++i) {
                const int32_t x = from_left ? i : w - 1 - i;
                row[x] = (i < incoming ? in[x] : out[x]) | opaque;
            }
        }
    });
}
