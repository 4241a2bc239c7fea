// "Color Cycle": the caption's colour turns once round the colour circle and comes back to itself. With
// c0 = (R, G, B), c1 = (B, R, G), c2 = (G, B, R), c3 = c0 and p = 3 k / frames, segment s = p truncated and
// r = 3 k mod frames, each channel is c_s + (c_{s+1} - c_s) * r / frames (truncated); alpha stays.
#include <outside/glyphwash/GlyphwashInternal.h>

namespace glyphwash {
namespace {

// (R, G, B) -> (B, R, G), `turns` times.
uint32_t Rotated(uint32_t rgb, int32_t turns)
{
    for (int32_t i = 0; i < turns % 3; ++i)
        rgb = ((rgb & 0xFFu) << 16) | (rgb >> 8);
    return rgb;
}

} // namespace

void CaptionColorCycle(float* /*offset*/, Gdiplus::RectF /*rect*/, Gdiplus::ARGB* color, int32_t /*rotation*/,
                       int32_t k, int32_t frames)
{
    if (!color)
        return;
    const Phase phase = Phase::Of(k, frames);
    const int64_t position = int64_t(phase.k) * 3;
    const auto segment = int32_t(position / phase.frames);
    const int64_t rest = position % phase.frames;
    const uint32_t from = Rotated(*color & 0x00FFFFFFu, segment);
    const uint32_t to = Rotated(*color & 0x00FFFFFFu, segment + 1);
    uint32_t mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int64_t a = (from >> shift) & 0xFF;
        const int64_t b = (to >> shift) & 0xFF;
        mixed |= uint32_t(a + (b - a) * rest / phase.frames) << shift;
    }
    *color = (*color & 0xFF000000u) | mixed;
}

} // namespace glyphwash
