// "Fade In" and "Fade Out": the caption's alpha becomes A * k / frames (integer, truncated), A its own alpha:
// nothing at k 0, the caption as it is at rest.
#include <outside/glyphwash/GlyphwashInternal.h>

namespace glyphwash {

void CaptionFade(float* /*offset*/, Gdiplus::RectF /*rect*/, Gdiplus::ARGB* color, int32_t /*rotation*/, int32_t k,
                 int32_t frames)
{
    if (!color)
        return;
    const Phase phase = Phase::Of(k, frames);
    const auto alpha = uint32_t(uint64_t(*color >> 24) * uint64_t(phase.k) / uint64_t(phase.frames));
    *color = (alpha << 24) | (*color & 0x00FFFFFFu);
}

} // namespace glyphwash
