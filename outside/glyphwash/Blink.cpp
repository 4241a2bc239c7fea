// "Blink": three blinks over the phase. The caption is hidden (alpha 0) while k * 6 / frames (truncated) is
// odd, shown as it is otherwise, so it is shown at both ends.
#include <outside/glyphwash/GlyphwashInternal.h>

namespace glyphwash {

void CaptionBlink(float* /*offset*/, Gdiplus::RectF /*rect*/, Gdiplus::ARGB* color, int32_t /*rotation*/, int32_t k,
                  int32_t frames)
{
    if (!color)
        return;
    const Phase phase = Phase::Of(k, frames);
    if ((int64_t(phase.k) * 6 / phase.frames) % 2 == 1)
        *color &= 0x00FFFFFFu;
}

} // namespace glyphwash
