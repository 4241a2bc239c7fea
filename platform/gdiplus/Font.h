// A font: family, em size in the given unit (points at 96 dpi by default) and style bits.
#pragma once

#include <platform/gdiplus/FontFamily.h>

namespace Gdiplus {

class Font : public GdiplusBase {
public:
    Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint)
    {
        SetStatus(GdipCreateFont(family ? family->native() : nullptr, emSize, style, unit, &m_native));
    }
    Font(const WCHAR* familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint)
    {
        FontFamily family(familyName);
        SetStatus(family.GetLastStatus());
        SetStatus(GdipCreateFont(family.native(), emSize, style, unit, &m_native));
    }
    ~Font() { GdipDeleteFont(m_native); }

    REAL GetSize() const
    {
        REAL size = 0;
        SetStatus(GdipGetFontSize(m_native, &size));
        return size;
    }

    GpFont* native() const { return m_native; }

private:
    GpFont* m_native = nullptr;
};

} // namespace Gdiplus
