// "Zoom In" and "Zoom Out": the caption drawn scaled by k / frames about its rectangle's centre: nothing at k
// 0, the plain caption at rest.
#include <outside/glyphwash/CaptionPainter.h>
#include <outside/glyphwash/GlyphwashInternal.h>

namespace glyphwash {

void CaptionZoom(CBitMapEx* bitmap, const CaptionEffectText* text, float scale, int32_t k, int32_t frames)
{
    CaptionPainter painter(bitmap, text, scale);
    painter.Draw(painter.Length(), Phase::Of(k, frames).Visibility());
}

} // namespace glyphwash
