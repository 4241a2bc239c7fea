// The font families texts can be drawn with.
#include <outside/kxtext/KxTextInternal.h>

#include <QFontDatabase>

#include <algorithm>
#include <mutex>

namespace kxtext {

const std::vector<QString>& FontFamilies()
{
    static std::vector<QString> families;
    static std::once_flag once;
    if (!TextEngineReady())
        return families;
    std::call_once(once, [] {
        for (QString family : QFontDatabase::families()) {
            if (QFontDatabase::isPrivateFamily(family))
                continue;
            // A family that several foundries supply is listed once per foundry as "Name [Foundry]"; callers
            // choose by family, so each name appears once.
            if (const qsizetype bracket = family.indexOf(u" ["); bracket > 0)
                family.truncate(bracket);
            families.push_back(family);
        }
        std::sort(families.begin(), families.end());
        families.erase(std::unique(families.begin(), families.end()), families.end());
    });
    return families;
}

} // namespace kxtext
