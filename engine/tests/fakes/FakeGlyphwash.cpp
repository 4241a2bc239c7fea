// A caption effect library with rows of the entrance and emphasis kinds only, a row of another kind and a row the
// library does not give (null).
#include <outside/glyphwash/Glyphwash.h>

namespace {

void rise(float*, Gdiplus::RectF, Gdiplus::ARGB*, int32_t, int32_t, int32_t) {}
void glow(CBitMapEx*, const CaptionEffectText*, float, int32_t, int32_t) {}
void throb(float*, Gdiplus::RectF, Gdiplus::ARGB*, int32_t, int32_t, int32_t) {}

const CaptionEffectInfo kRows[] = {
    {u"Rise", CaptionEffectKind::Entrance, CaptionEffectMode::Geometry, {.geometry = rise}},
    {u"Another kind", static_cast<CaptionEffectKind>(7), CaptionEffectMode::Geometry, {.geometry = rise}},
    {u"Never given", CaptionEffectKind::Exit, CaptionEffectMode::Geometry, {.geometry = rise}},
    {u"Glow", CaptionEffectKind::Emphasis, CaptionEffectMode::Render, {.render = glow}},
    {u"Throb", CaptionEffectKind::Emphasis, CaptionEffectMode::Geometry, {.geometry = throb}},
};

} // namespace

int32_t GetGlyphwashCount()
{
    return 5;
}

const CaptionEffectInfo* GetGlyphwashInfo(uint32_t index)
{
    return index < 5 && index != 2 ? &kRows[index] : nullptr;
}
