// A two-colour pattern brush aligned to the device pixels (only the large checker board is drawn).
#pragma once

#include <platform/gdiplus/Brush.h>

namespace Gdiplus {

class HatchBrush : public Brush {
public:
    HatchBrush(HatchStyle style, const Color& foreground, const Color& background = Color())
    {
        SetStatus(GdipCreateHatchBrush(style, foreground.GetValue(), background.GetValue(), &m_native));
    }
};

} // namespace Gdiplus
