// The registry through one open key at a time: open or create a key below RootKey, read and write its values,
// list its subkeys and values. Reading a value of another type, or a missing number, raises
// ERegistryException ("Invalid data type for '<name>'"); a failed write raises ERegistryException ("Failed to
// set data for '<name>'"). Any thread, one object at a time.
#pragma once

#include <platform/vcl/TStrings.h>
#include <platform/win32/Registry.h>

class TOVARI_EXPORT TRegistry : public TObject {
public:
    explicit TRegistry(REGSAM access = KEY_ALL_ACCESS) : m_access(access) {}
    ~TRegistry() override;

    HKEY RootKey() const { return m_rootKey; }
    void SetRootKey(HKEY root);
    REGSAM Access() const { return m_access; }
    void SetAccess(REGSAM access) { m_access = access; }
    HKEY CurrentKey() const { return m_currentKey; }
    const String& CurrentPath() const { return m_currentPath; }

    // A key below the root ("\"-led paths too); false when it is missing and may not be made.
    bool OpenKey(const String& key, bool can_create);
    bool OpenKeyReadOnly(const String& key);
    void CloseKey();
    bool KeyExists(const String& key);
    bool DeleteKey(const String& key);
    bool ValueExists(const String& name) const;
    bool DeleteValue(const String& name);
    void GetKeyNames(TStrings* strings) const;
    void GetValueNames(TStrings* strings) const;

    // A missing string reads as empty.
    String ReadString(const String& name) const;
    void WriteString(const String& name, const String& value);
    int ReadInteger(const String& name) const;
    void WriteInteger(const String& name, int value);
    bool ReadBool(const String& name) const { return ReadInteger(name) != 0; }
    void WriteBool(const String& name, bool value) { WriteInteger(name, value ? 1 : 0); }

private:
    bool open(const String& key, REGSAM access, bool can_create);
    // The key a path starts from: the root for a path led by a separator or with no key open.
    HKEY baseOf(const String& key) const;
    HKEY m_rootKey = HKEY_CURRENT_USER;
    HKEY m_currentKey = nullptr;
    String m_currentPath;
    REGSAM m_access;
};
