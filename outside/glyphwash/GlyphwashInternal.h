// What the caption effects share: the phase with its rest rule, and the effects' declarations for the table.
#pragma once

#include <outside/glyphwash/Glyphwash.h>

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace glyphwash {

// Phase frame k of frames, with the rest rule: no frames means at rest (k = frames = 1), and k is clamped into
// 0..frames. Visibility() is k / frames: 0 before an entrance (after an exit), 1 at rest.
struct Phase {
    int32_t k;
    int32_t frames;

    static Phase Of(int32_t k, int32_t frames)
    {
        if (frames <= 0)
            return {1, 1};
        return {std::clamp(k, 0, frames), frames};
    }
    float Visibility() const { return float(k) / float(frames); }
    bool AtRest() const { return k == 0 || k == frames; }
};

// The function types behind the two callback types, to declare the effects by.
using GeometryEffect = std::remove_pointer_t<CaptionGeometryFn>;
using RenderEffect = std::remove_pointer_t<CaptionRenderFn>;

// Geometry effects (mode 1).
GeometryEffect CaptionFade;
GeometryEffect CaptionFlyLeft;
GeometryEffect CaptionFlyTop;
GeometryEffect CaptionFlyRight;
GeometryEffect CaptionFlyBottom;
GeometryEffect CaptionBlink;
GeometryEffect CaptionShake;
GeometryEffect CaptionColorCycle;

// Render effects (mode 2).
RenderEffect CaptionZoom;
RenderEffect CaptionTypewriter;
RenderEffect CaptionWipe;
RenderEffect CaptionPulse;

} // namespace glyphwash
