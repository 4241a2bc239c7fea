// Sonorack holds no class yet: its server exports answer as a COM server with an empty table does, and its
// registration leaves the registry without a class key.
#include <platform/com/Com.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Registry.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

namespace {

using ServerCall = HRESULT (*)();
using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);

// Asks for the first subkey of CLSID, which is enough to tell whether there is one. A missing
// CLSID key counts as having none. The buffer has room for a class id in braces, which takes 38
// characters.
bool hasClassKeys()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, u"CLSID", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    WCHAR name[64];
    DWORD length = 64;
    const bool any = RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return any;
}

TEST(Sonorack, RegistersNoClassAndServesNone)
{
    TempFolder folder;
    ScopedEnvironment program_folder("TOVARI_PROGRAM_DIR", folder.root());
    const HMODULE library = LoadLibraryW(ToUtf16(SONORACK_FILE).c_str());
    ASSERT_NE(library, nullptr);
    const auto registerServer = reinterpret_cast<ServerCall>(GetProcAddress(library, "DllRegisterServer"));
    const auto unregisterServer = reinterpret_cast<ServerCall>(GetProcAddress(library, "DllUnregisterServer"));
    const auto canUnload = reinterpret_cast<ServerCall>(GetProcAddress(library, "DllCanUnloadNow"));
    const auto getClassObject = reinterpret_cast<GetClassObject>(GetProcAddress(library, "DllGetClassObject"));
    // Calling a null pointer would crash the test program, so all four exports must be found
    // first.
    ASSERT_TRUE(registerServer && unregisterServer && canUnload && getClassObject);

    EXPECT_EQ(registerServer(), S_OK);
    // Looked at before unregistering, which could remove a key that registration had wrongly made.
    EXPECT_FALSE(hasClassKeys());
    // Starts as a non-null value, so the null check below proves that the refused call cleared it.
    void* factory = reinterpret_cast<void*>(1);
    EXPECT_EQ(getClassObject(CLSID_NULL, IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory, nullptr);
    EXPECT_EQ(canUnload(), S_OK);
    EXPECT_EQ(unregisterServer(), S_OK);
    // Comes last because the four function pointers lead into the library.
    FreeLibrary(library);
}

} // namespace
