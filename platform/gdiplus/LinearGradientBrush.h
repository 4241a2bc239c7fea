// A gradient along the line from point1 (colour1) to point2 (colour2), repeated beyond them; optional
// interpolation colours at positions 0 to 1 along the line.
#pragma once

#include <platform/gdiplus/Brush.h>

#include <vector>

namespace Gdiplus {

class LinearGradientBrush : public Brush {
public:
    LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1, const Color& color2)
    {
        SetStatus(GdipCreateLineBrush(&point1, &point2, color1.GetValue(), color2.GetValue(), WrapModeTile, &m_native));
    }

    Status SetInterpolationColors(const Color* colors, const REAL* positions, INT count)
    {
        if (!colors || count <= 0)
            return SetStatus(InvalidParameter);
        std::vector<ARGB> argb(size_t(count), 0);
        for (INT i = 0; i < count; ++i)
            argb[i] = colors[i].GetValue();
        return SetStatus(GdipSetLinePresetBlend(m_native, argb.data(), positions, count));
    }
};

} // namespace Gdiplus
