// The library's entry points and its one registration table: the caption effects.
//
// A caption stores its effects as positions among the rows of each kind, so within a kind rows are never
// reordered and new ones are only appended. Entrance and exit rows of one look share their callback: the
// exit phase counts down, so one rule over k / frames serves both.
#include <outside/glyphwash/GlyphwashInternal.h>

#include <array>

namespace glyphwash {
namespace {

constexpr CaptionEffectKind kEntrance = CaptionEffectKind::Entrance;
constexpr CaptionEffectKind kExit = CaptionEffectKind::Exit;
constexpr CaptionEffectKind kEmphasis = CaptionEffectKind::Emphasis;
constexpr CaptionEffectMode kGeometry = CaptionEffectMode::Geometry;
constexpr CaptionEffectMode kRender = CaptionEffectMode::Render;

constexpr std::array<CaptionEffectInfo, 19> kEffects = {{
    {u"Fade In", kEntrance, kGeometry, {.geometry = CaptionFade}},
    {u"Fly In From Left", kEntrance, kGeometry, {.geometry = CaptionFlyLeft}},
    {u"Fly In From Top", kEntrance, kGeometry, {.geometry = CaptionFlyTop}},
    {u"Fly In From Right", kEntrance, kGeometry, {.geometry = CaptionFlyRight}},
    {u"Fly In From Bottom", kEntrance, kGeometry, {.geometry = CaptionFlyBottom}},
    {u"Zoom In", kEntrance, kRender, {.render = CaptionZoom}},
    {u"Typewriter", kEntrance, kRender, {.render = CaptionTypewriter}},
    {u"Wipe In", kEntrance, kRender, {.render = CaptionWipe}},
    {u"Fade Out", kExit, kGeometry, {.geometry = CaptionFade}},
    {u"Fly Out To Left", kExit, kGeometry, {.geometry = CaptionFlyLeft}},
    {u"Fly Out To Top", kExit, kGeometry, {.geometry = CaptionFlyTop}},
    {u"Fly Out To Right", kExit, kGeometry, {.geometry = CaptionFlyRight}},
    {u"Fly Out To Bottom", kExit, kGeometry, {.geometry = CaptionFlyBottom}},
    {u"Zoom Out", kExit, kRender, {.render = CaptionZoom}},
    {u"Wipe Out", kExit, kRender, {.render = CaptionWipe}},
    {u"Blink", kEmphasis, kGeometry, {.geometry = CaptionBlink}},
    {u"Shake", kEmphasis, kGeometry, {.geometry = CaptionShake}},
    {u"Pulse", kEmphasis, kRender, {.render = CaptionPulse}},
    {u"Color Cycle", kEmphasis, kGeometry, {.geometry = CaptionColorCycle}},
}};

} // namespace
} // namespace glyphwash

extern "C" {

int32_t GetGlyphwashCount()
{
    return int32_t(glyphwash::kEffects.size());
}

const CaptionEffectInfo* GetGlyphwashInfo(uint32_t index)
{
    return index < glyphwash::kEffects.size() ? &glyphwash::kEffects[index] : nullptr;
}

} // extern "C"
