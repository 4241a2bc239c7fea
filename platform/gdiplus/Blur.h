// The blur effect, applied with Bitmap::ApplyEffect.
#pragma once

#include <platform/gdiplus/Effect.h>

namespace Gdiplus {

class Blur : public Effect {
public:
    Blur() { SetStatus(GdipCreateEffect(BlurEffectGuid, &m_native)); }

    Status SetParameters(const BlurParams* parameters)
    {
        return SetStatus(GdipSetEffectParameters(m_native, parameters, sizeof(BlurParams)));
    }
};

} // namespace Gdiplus
