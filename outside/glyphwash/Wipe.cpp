// "Wipe In" and "Wipe Out": the caption revealed from the left: only the pixel columns left of
// rect x + rect w * k / frames (in the bitmap's pixels, truncated) show it; nothing at k 0, the plain caption
// at rest.
#include <outside/glyphwash/CaptionPainter.h>
#include <outside/glyphwash/GlyphwashInternal.h>

namespace glyphwash {

void CaptionWipe(CBitMapEx* bitmap, const CaptionEffectText* text, float scale, int32_t k, int32_t frames)
{
    CaptionPainter(bitmap, text, scale).DrawLeftPart(Phase::Of(k, frames).Visibility());
}

} // namespace glyphwash
