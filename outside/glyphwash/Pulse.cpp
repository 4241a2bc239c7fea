// "Pulse": the caption swells to 1.25 times its size at the middle of the phase and back, scaled about its
// rectangle's centre by 1 + 0.25 * (1 - |2k - frames| / frames); the plain caption at both ends.
#include <outside/glyphwash/CaptionPainter.h>
#include <outside/glyphwash/GlyphwashInternal.h>

#include <cstdlib>

namespace glyphwash {

void CaptionPulse(CBitMapEx* bitmap, const CaptionEffectText* text, float scale, int32_t k, int32_t frames)
{
    CaptionPainter painter(bitmap, text, scale);
    const Phase phase = Phase::Of(k, frames);
    const float swell = 1.0f - float(std::abs(2 * int64_t(phase.k) - phase.frames)) / float(phase.frames);
    painter.Draw(painter.Length(), 1.0f + 0.25f * swell);
}

} // namespace glyphwash
