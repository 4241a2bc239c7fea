/*
 * Keeps program settings in two registry keys, one under the current user and one under the local
 * machine. Both keys are reached through one shared registry object, so each step sets the root,
 * opens the key, works on it and closes it before the next begins. The item list is stored as a
 * single string: loading cuts it into ItemList, and saving builds Items from ItemList again. Of
 * the machine's values only Items is written back; the others are just read.
 */
#include <gui/app/base/RegInfo.h>

#include <gui/app/base/IniFile.h>
#include <platform/vcl/Exception.h>

std::unique_ptr<TRegInfo> RegSettings;

namespace {

constexpr char16_t kUserKey[] = u"SOFTWARE\\Corvellan\\Orlavue\\ProInfo";
constexpr char16_t kMachineKey[] = u"Software\\corvellan\\mvq\\";

// Reads one value into `value` when it exists; a value of another type keeps what `value` held.
template<typename T, typename Read>
void readIfPresent(const TRegistry& registry, const String& name, T& value, Read read)
{
    if (!registry.ValueExists(name))
        return;
    try {
        value = read(registry, name);
    } catch (const ERegistryException&) {
    }
}

void readInteger(const TRegistry& registry, const String& name, int& value)
{
    readIfPresent(registry, name, value, [](const TRegistry& r, const String& n) { return r.ReadInteger(n); });
}

void readString(const TRegistry& registry, const String& name, String& value)
{
    readIfPresent(registry, name, value, [](const TRegistry& r, const String& n) { return r.ReadString(n); });
}

void readBool(const TRegistry& registry, const String& name, bool& value)
{
    readIfPresent(registry, name, value, [](const TRegistry& r, const String& n) { return r.ReadBool(n); });
}

} // namespace

TRegInfo::TRegInfo()
    : HomePage(kMakerHomePage), SupportPage(kMakerSupportPage), m_registry(std::make_unique<TRegistry>())
{
    // The defaults are in place before this, from the initializers above and in the class, so a
    // value that is not found needs no further work.
    readUserKey();
    readMachineKey();
}

TRegInfo::~TRegInfo()
{
    // The registry object still exists here, since members are destroyed only after this body
    // ends.
    Save();
}

void TRegInfo::readUserKey()
{
    TRegistry& registry = *m_registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    if (!registry.OpenKey(kUserKey, true))
        return;
    readInteger(registry, u"TVNormal", TVNormal);
    readInteger(registry, u"Aspect", Aspect);
    readString(registry, u"TmpPath", TmpPath);
    readString(registry, u"OutPath", OutPath);
    registry.CloseKey();
}

void TRegInfo::readMachineKey()
{
    TRegistry& registry = *m_registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!registry.OpenKey(kMachineKey, true))
        return;
    readString(registry, u"Homepageurl", HomePage);
    readString(registry, u"Supporturl", SupportPage);
    readInteger(registry, u"Language", Language);
    readBool(registry, u"CanBalloonHint", CanBalloonHint);
    readString(registry, u"DefaultProjectPath", DefaultProjectPath);
    readString(registry, u"Items", Items);
    splitItems(Items);
    registry.CloseKey();
}

void TRegInfo::Save()
{
    // ItemList is public and may have gained repeats since it was loaded. Items is then rebuilt
    // from it, so a change made to Items alone is lost.
    removeDuplicateItems();
    Items = joinItems();
    TRegistry& registry = *m_registry;
    // A hive this user may not change (the machine's, as a rule) is no error: the values stay for this run.
    registry.SetRootKey(HKEY_CURRENT_USER);
    if (registry.OpenKey(kUserKey, true)) {
        // The catch sits inside the open key, so after a failed write the key is still closed and
        // the machine's key still tried.
        try {
            registry.WriteInteger(u"TVNormal", TVNormal);
            registry.WriteInteger(u"Aspect", Aspect);
            registry.WriteString(u"TmpPath", TmpPath);
            registry.WriteString(u"OutPath", OutPath);
        } catch (const ERegistryException&) {
        }
        registry.CloseKey();
    }
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    if (registry.OpenKey(kMachineKey, true)) {
        try {
            registry.WriteString(u"Items", Items);
        } catch (const ERegistryException&) {
        }
        registry.CloseKey();
    }
}

void TRegInfo::splitItems(const String& text)
{
    ItemList.Clear();
    size_t start = 0;
    // For "a;b" the loop adds "a" and leaves start at 2, and the check below adds "b". For "a;"
    // start equals the length, so no empty piece follows. "a;;b" does keep its empty middle piece.
    for (size_t separator = text.find(u';'); separator != String::npos; separator = text.find(u';', start)) {
        ItemList.Add(text.substr(start, separator - start));
        start = separator + 1;
    }
    if (start < text.size())
        ItemList.Add(text.substr(start));
    removeDuplicateItems();
}

void TRegInfo::removeDuplicateItems()
{
    for (int kept = 0; kept < ItemList.Count(); ++kept) {
        const String text = ItemList[kept];
        // Runs from the end so that a deletion does not shift the entries still to be compared.
        for (int later = ItemList.Count() - 1; later > kept; --later) {
            if (ItemList[later] == text)
                ItemList.Delete(later);
        }
    }
}

String TRegInfo::joinItems() const
{
    String joined;
    for (int index = 0; index < ItemList.Count(); ++index) {
        if (index > 0)
            joined += u';';
        joined += ItemList[index];
    }
    return joined;
}
