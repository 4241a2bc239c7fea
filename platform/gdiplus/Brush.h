// The base of the brushes: owns the native brush.
#pragma once

#include <platform/gdiplus/GdiplusBase.h>

namespace Gdiplus {

class Brush : public GdiplusBase {
public:
    virtual ~Brush() { GdipDeleteBrush(m_native); }

    BrushType GetType() const
    {
        BrushType type = BrushTypeSolidColor;
        SetStatus(GdipGetBrushType(m_native, &type));
        return type;
    }

    GpBrush* native() const { return m_native; }

protected:
    Brush() = default;

    GpBrush* m_native = nullptr;
};

} // namespace Gdiplus
