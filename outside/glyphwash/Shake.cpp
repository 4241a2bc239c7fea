// "Shake": the caption jumps sideways by a twentieth of its width, the pattern 0, +1, 0, -1 repeating with k,
// and stays in place at both ends of the phase.
#include <outside/glyphwash/GlyphwashInternal.h>

namespace glyphwash {

void CaptionShake(float* offset, Gdiplus::RectF rect, Gdiplus::ARGB* /*color*/, int32_t /*rotation*/, int32_t k,
                  int32_t frames)
{
    if (!offset)
        return;
    const Phase phase = Phase::Of(k, frames);
    if (phase.AtRest())
        return;
    constexpr float kPattern[4] = {0.0f, 1.0f, 0.0f, -1.0f};
    offset[0] += rect.Width * 0.05f * kPattern[phase.k % 4];
}

} // namespace glyphwash
