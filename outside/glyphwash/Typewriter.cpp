// "Typewriter": the first Length * k / frames characters (truncated) drawn as a caption of their own, in the
// caption's rectangle and alignments: none at k 0, all at rest.
#include <outside/glyphwash/CaptionPainter.h>
#include <outside/glyphwash/GlyphwashInternal.h>

namespace glyphwash {

void CaptionTypewriter(CBitMapEx* bitmap, const CaptionEffectText* text, float scale, int32_t k, int32_t frames)
{
    CaptionPainter painter(bitmap, text, scale);
    const Phase phase = Phase::Of(k, frames);
    painter.Draw(int32_t(int64_t(painter.Length()) * phase.k / phase.frames));
}

} // namespace glyphwash
