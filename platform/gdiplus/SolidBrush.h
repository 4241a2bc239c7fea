// A brush of one colour.
#pragma once

#include <platform/gdiplus/Brush.h>

namespace Gdiplus {

class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& color) { SetStatus(GdipCreateSolidFill(color.GetValue(), &m_native)); }

    // The colour may be null when just the status is wanted. The value starts at 0, so a call that
    // writes nothing yields transparent black.
    Status GetColor(Color* color) const
    {
        ARGB argb = 0;
        const Status status = SetStatus(GdipGetSolidFillColor(m_native, &argb));
        if (color)
            color->SetValue(argb);
        return status;
    }
    Status SetColor(const Color& color) { return SetStatus(GdipSetSolidFillColor(m_native, color.GetValue())); }
};

} // namespace Gdiplus
