// A pen of one colour and a width in world units, solid or dashed.
#pragma once

#include <platform/gdiplus/GdiplusBase.h>

namespace Gdiplus {

class Pen : public GdiplusBase {
public:
    explicit Pen(const Color& color, REAL width = 1.0f)
    {
        SetStatus(GdipCreatePen1(color.GetValue(), width, UnitWorld, &m_native));
    }
    ~Pen() { GdipDeletePen(m_native); }

    Status SetDashStyle(DashStyle style) { return SetStatus(GdipSetPenDashStyle(m_native, style)); }

    GpPen* native() const { return m_native; }

private:
    GpPen* m_native = nullptr;
};

} // namespace Gdiplus
