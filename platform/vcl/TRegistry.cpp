/*
 * Wraps the Win32 registry calls around a root key and at most one open key, whose handle the
 * object owns. Paths resolve through baseOf and Relative: from the root when led by a separator or
 * when no key is open, otherwise from the open key. The value methods work on the open key alone,
 * so OpenKey or OpenKeyReadOnly has to succeed before them. Without an open key, tests and
 * deletions of values answer false, listings come out empty, ReadString returns an empty string,
 * and the other reads and writes raise.
 */
#include <platform/vcl/TRegistry.h>

#include <platform/vcl/Exception.h>

#include <vector>

namespace {

String Relative(const String& key)
{
    // Win32 subkey paths must not begin with a separator, so "\Software\Tool" becomes
    // "Software\Tool".
    size_t start = 0;
    while (start < key.size() && (key[start] == u'\\' || key[start] == u'/'))
        ++start;
    return key.substr(start);
}

} // namespace

TRegistry::~TRegistry()
{
    CloseKey();
}

void TRegistry::SetRootKey(HKEY root)
{
    // The open key lies under the old root and is closed with it. Setting the same root again
    // keeps it open.
    if (root == m_rootKey)
        return;
    CloseKey();
    m_rootKey = root;
}

void TRegistry::CloseKey()
{
    if (m_currentKey) {
        RegCloseKey(m_currentKey);
        m_currentKey = nullptr;
        m_currentPath.clear();
    }
}

HKEY TRegistry::baseOf(const String& key) const
{
    const bool absolute = !key.empty() && (key[0] == u'\\' || key[0] == u'/');
    return absolute || !m_currentKey ? m_rootKey : m_currentKey;
}

bool TRegistry::open(const String& key, REGSAM access, bool can_create)
{
    const String relative = Relative(key);
    // A relative path goes on from the key open now, as the callers' nested opens expect.
    const bool absolute = !key.empty() && (key[0] == u'\\' || key[0] == u'/');
    // The base may be the open key itself, so that key has to stay open until the new one is
    // obtained. A failed open therefore leaves the current key and path unchanged.
    const HKEY base = baseOf(key);
    HKEY opened = nullptr;
    LSTATUS status = 0;
    if (can_create) {
        DWORD disposition = 0;
        status = RegCreateKeyExW(base, relative.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &opened,
                                 &disposition);
    } else {
        status = RegOpenKeyExW(base, relative.c_str(), 0, access, &opened);
    }
    if (status != 0)
        return false;
    // Built before CloseKey, which clears m_currentPath. With "Software" open, "Tool" gives
    // "Software\Tool" while "\Tool" gives "Tool".
    const String path = absolute || m_currentPath.empty() ? relative : m_currentPath + u"\\" + relative;
    CloseKey();
    m_currentKey = opened;
    m_currentPath = path;
    return true;
}

bool TRegistry::OpenKey(const String& key, bool can_create)
{
    return open(key, m_access, can_create);
}

bool TRegistry::OpenKeyReadOnly(const String& key)
{
    // KEY_READ stands in for m_access in this one open; m_access itself is unchanged.
    return open(key, KEY_READ, false);
}

bool TRegistry::KeyExists(const String& key)
{
    HKEY probe = nullptr;
    const HKEY base = baseOf(key);
    // Uses a handle of its own, so the current key stays open. A key that exists but cannot be
    // opened for reading also answers false.
    if (RegOpenKeyExW(base, Relative(key).c_str(), 0, KEY_READ, &probe) != 0)
        return false;
    RegCloseKey(probe);
    return true;
}

bool TRegistry::DeleteKey(const String& key)
{
    const HKEY base = baseOf(key);
    // Removes the key together with its subkeys and values.
    return RegDeleteTreeW(base, Relative(key).c_str()) == 0;
}

bool TRegistry::ValueExists(const String& name) const
{
    // With no buffers passed, the query only tells whether the value is there, whatever its type
    // or size.
    return m_currentKey && RegQueryValueExW(m_currentKey, name.c_str(), nullptr, nullptr, nullptr, nullptr) == 0;
}

bool TRegistry::DeleteValue(const String& name)
{
    return m_currentKey && RegDeleteValueW(m_currentKey, name.c_str()) == 0;
}

// Lists the names `read` answers for index 0, 1, ... until it fails.
template<typename Read>
void ListNames(TStrings* strings, Read read)
{
    strings->BeginUpdate();
    strings->Clear();
    std::vector<WCHAR> name(16384);
    for (DWORD index = 0;; ++index) {
        // The call replaces the buffer size with the length of the name, without its terminator,
        // so it must be set afresh for each index.
        DWORD length = DWORD(name.size());
        if (read(index, name.data(), &length) != 0)
            break;
        strings->Add(String(name.data(), length));
    }
    strings->EndUpdate();
}

void TRegistry::GetKeyNames(TStrings* strings) const
{
    ListNames(strings, [this](DWORD index, LPWSTR name, LPDWORD length) -> LSTATUS {
        // With no key open the 1 counts as a failure at index 0, so the list ends up cleared and
        // empty.
        return m_currentKey ? RegEnumKeyExW(m_currentKey, index, name, length, nullptr, nullptr, nullptr, nullptr) : 1;
    });
}

void TRegistry::GetValueNames(TStrings* strings) const
{
    ListNames(strings, [this](DWORD index, LPWSTR name, LPDWORD length) -> LSTATUS {
        return m_currentKey ? RegEnumValueW(m_currentKey, index, name, length, nullptr, nullptr, nullptr, nullptr) : 1;
    });
}

String TRegistry::ReadString(const String& name) const
{
    DWORD type = 0;
    DWORD size = 0;
    // The first query fetches only type and size, so the type is checked before any data is read.
    if (!m_currentKey || RegQueryValueExW(m_currentKey, name.c_str(), nullptr, &type, nullptr, &size) != 0)
        return String();
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw ERegistryException(u"Invalid data type for '" + name + u"'");
    // The size is in bytes and may be odd or zero. The extra unit covers both: 7 bytes give 4
    // units, room for 8.
    std::vector<WCHAR> text(size / sizeof(WCHAR) + 1);
    if (RegQueryValueExW(m_currentKey, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(text.data()), &size) != 0)
        return String();
    String value(text.data(), size / sizeof(WCHAR));
    // Stored text may end in no terminator, one or several; all are dropped. Text of type
    // REG_EXPAND_SZ keeps its variables unexpanded.
    while (!value.empty() && value.back() == u'\0')
        value.pop_back();
    return value;
}

void TRegistry::WriteString(const String& name, const String& value)
{
    // The size is in bytes and includes the terminator: "ab" is written as 6 bytes.
    const DWORD size = DWORD((value.size() + 1) * sizeof(WCHAR));
    if (!m_currentKey ||
        RegSetValueExW(m_currentKey, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), size) != 0)
        throw ERegistryException(u"Failed to set data for '" + name + u"'");
}

int TRegistry::ReadInteger(const String& name) const
{
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    // The buffer holds 4 bytes, so a longer value fails in the query itself. A missing value, a
    // wrong type and no open key all raise the same exception.
    if (!m_currentKey ||
        RegQueryValueExW(m_currentKey, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) != 0 ||
        type != REG_DWORD)
        throw ERegistryException(u"Invalid data type for '" + name + u"'");
    // The bits are kept as they are: -1 is written as 0xFFFFFFFF and reads back as -1.
    return int(value);
}

void TRegistry::WriteInteger(const String& name, int value)
{
    const DWORD data = DWORD(value);
    if (!m_currentKey || RegSetValueExW(m_currentKey, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                                        sizeof data) != 0)
        throw ERegistryException(u"Failed to set data for '" + name + u"'");
}
