// A font family by name; names that are not installed are substituted.
#pragma once

#include <platform/gdiplus/GdiplusBase.h>

namespace Gdiplus {

class FontFamily : public GdiplusBase {
public:
    explicit FontFamily(const WCHAR* name) { SetStatus(GdipCreateFontFamilyFromName(name, nullptr, &m_native)); }
    ~FontFamily() { GdipDeleteFontFamily(m_native); }

    GpFontFamily* native() const { return m_native; }

private:
    GpFontFamily* m_native = nullptr;
};

} // namespace Gdiplus
