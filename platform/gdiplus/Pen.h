// A pen of one colour and a width in world units.
#pragma once

#include <platform/gdiplus/GdiplusBase.h>

namespace Gdiplus {

class Pen : public GdiplusBase {
public:
    explicit Pen(const Color& color, REAL width = 1.0f) { SetStatus(GdipCreatePen1(color.GetValue(), width, UnitWorld, &m_native)); }
    ~Pen() { GdipDeletePen(m_native); }

    GpPen* native() const { return m_native; }

private:
    GpPen* m_native = nullptr;
};

} // namespace Gdiplus
