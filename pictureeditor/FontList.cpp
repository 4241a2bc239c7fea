/*
 * Lists the screen's font families once per process. GDI reports each family to AddFamily, which
 * keeps those GDI+ can create and drops repeats. GDI+ must be running before the first call, or
 * every family fails the test and the list stays empty.
 */
#include <pictureeditor/FontList.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/gdiplus/Gdiplus.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <mutex>

namespace {

int AddFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM lParam)
{
    auto& list = *reinterpret_cast<std::vector<std::u16string>*>(lParam);
    GpFontFamily* family = nullptr;
    // The family is created only as a test and deleted at once. Returning 1 continues the
    // enumeration; 0 would stop it.
    if (GdipCreateFontFamilyFromName(font->lfFaceName, nullptr, &family) != Gdiplus::Ok)
        return 1;
    GdipDeleteFontFamily(family);
    const std::u16string name(font->lfFaceName);
    const bool known = std::any_of(list.begin(), list.end(), [&](const std::u16string& listed) {
        return lstrcmpiW(listed.c_str(), name.c_str()) == 0;
    });
    if (!known)
        list.push_back(name);
    return 1;
}

} // namespace

const std::vector<std::u16string>& EditorFontList()
{
    static std::vector<std::u16string> list;
    static std::once_flag once;
    // Threads that arrive during the first build wait here.
    std::call_once(once, [] {
        LOGFONTW filter{};
        filter.lfCharSet = DEFAULT_CHARSET;
        HDC screen = GetDC(nullptr);
        EnumFontFamiliesExW(screen, &filter, &AddFamily, reinterpret_cast<LPARAM>(&list), 0);
        ReleaseDC(nullptr, screen);
    });
    return list;
}
