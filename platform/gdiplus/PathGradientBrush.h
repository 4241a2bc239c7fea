// A gradient from a centre colour to the colour of a path's outline. Interpolation colours run from the
// outline (position 0) to the centre (position 1).
#pragma once

#include <platform/gdiplus/Brush.h>
#include <platform/gdiplus/GraphicsPath.h>

#include <vector>

namespace Gdiplus {

class PathGradientBrush : public Brush {
public:
    explicit PathGradientBrush(const GraphicsPath* path)
    {
        SetStatus(GdipCreatePathGradientFromPath(path->native(), &m_native));
    }

    Status SetCenterColor(const Color& color)
    {
        return SetStatus(GdipSetPathGradientCenterColor(m_native, color.GetValue()));
    }
    // One colour for the whole outline (every entry the same).
    Status SetSurroundColors(const Color* colors, INT* count)
    {
        if (!colors || !count || *count <= 0)
            return SetStatus(InvalidParameter);
        const std::vector<ARGB> argb = ToArgb(colors, *count);
        return SetStatus(GdipSetPathGradientSurroundColorsWithCount(m_native, argb.data(), count));
    }
    Status SetCenterPoint(const PointF& point) { return SetStatus(GdipSetPathGradientCenterPoint(m_native, &point)); }
    Status GetCenterPoint(PointF* point) const { return SetStatus(GdipGetPathGradientCenterPoint(m_native, point)); }
    Status SetInterpolationColors(const Color* colors, const REAL* positions, INT count)
    {
        if (!colors || count <= 0)
            return SetStatus(InvalidParameter);
        const std::vector<ARGB> argb = ToArgb(colors, count);
        return SetStatus(GdipSetPathGradientPresetBlend(m_native, argb.data(), positions, count));
    }

private:
    static std::vector<ARGB> ToArgb(const Color* colors, INT count)
    {
        std::vector<ARGB> argb(size_t(count), 0);
        for (INT i = 0; i < count; ++i)
            argb[size_t(i)] = colors[i].GetValue();
        return argb;
    }
};

} // namespace Gdiplus
