// The base of the image effects: owns the native effect.
#pragma once

#include <platform/gdiplus/GdiplusBase.h>

namespace Gdiplus {

class Effect : public GdiplusBase {
public:
    virtual ~Effect() { GdipDeleteEffect(m_native); }

    CGpEffect* native() const { return m_native; }

protected:
    Effect() = default;

    CGpEffect* m_native = nullptr;
};

} // namespace Gdiplus
