/*
 * Creates objects by class id within one process. CoCreateInstance gets a class factory through
 * CoGetClassObject, which looks first in the table filled by CoRegisterClassObject and then loads
 * the library that the registry names for the class. Class objects and loaded libraries sit in two
 * process-wide lists with a mutex apiece, while the initialisation count belongs to the calling
 * thread and must be above zero before a lookup. The remaining functions manage task memory on the
 * C heap and write or delete the registry keys that the lookup reads.
 */
#include <platform/base/Diagnostics.h>
#include <platform/com/Com.h>
#include <platform/com/ComPtr.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Registry.h>
#include <platform/win32/Text.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

thread_local int t_initialise_count = 0;

struct ClassObject {
    CLSID m_clsid;
    ComPtr<IUnknown> m_factory;
    DWORD m_cookie;
};

// m_lock guards both the entries and the cookie counter; the functions that use them take it
// themselves, since classObjects() does not lock.
struct ClassObjects {
    std::mutex m_lock;
    std::vector<ClassObject> m_entries;
    // Starting at 1 leaves 0 unused as a cookie until the 32-bit counter wraps.
    DWORD m_nextCookie = 1;
};

ClassObjects& classObjects()
{
    static ClassObjects objects;
    return objects;
}

// The returned pointer carries its own reference, taken while the lock is held, so a
// CoRevokeClassObject on another thread cannot destroy the factory while the caller is using it.
ComPtr<IUnknown> findClassObject(REFCLSID clsid)
{
    ClassObjects& objects = classObjects();
    std::lock_guard guard(objects.m_lock);
    for (const ClassObject& entry : objects.m_entries) {
        if (entry.m_clsid == clsid)
            return entry.m_factory;
    }
    return nullptr;
}

// A server library loaded for its classes, once per file.
struct Server {
    std::u16string m_file;
    HMODULE m_module;
};

struct Servers {
    std::mutex m_lock;
    std::vector<Server> m_loaded;
};

Servers& servers()
{
    static auto* list = new Servers; // never destroyed: libraries stay mapped until the process ends
    return *list;
}

std::u16string classKey(REFCLSID clsid)
{
    return u"CLSID\\" + GuidString(clsid);
}

// The default value of HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32, or empty.
std::u16string serverFile(REFCLSID clsid)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, (classKey(clsid) + u"\\InprocServer32").c_str(), 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return {};
    DWORD type = REG_NONE;
    DWORD size = 0;
    std::u16string file;
    // The first query yields the type and the size in bytes, the second the text. A path of 10
    // characters stored with its zero reports 22 bytes, so the string is sized to 11 and the loop
    // below cuts it back to 10.
    if (RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        file.resize(size / sizeof(WCHAR));
        if (RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(file.data()), &size) !=
            ERROR_SUCCESS)
            file.clear();
        // Registry text may be stored with or without a terminator, and a kept zero would count as
        // part of the name. A value that holds nothing but zeros ends up empty, which
        // serverClassObject reports as an unregistered class.
        while (!file.empty() && file.back() == 0)
            file.pop_back();
    }
    RegCloseKey(key);
    return file;
}

// The module of `file`, loading it the first time. NULL after logging why it cannot be loaded.
HMODULE loadServer(REFCLSID clsid, const std::u16string& file)
{
    Servers& list = servers();
    {
        std::lock_guard guard(list.m_lock);
        for (const Server& server : list.m_loaded) {
            // The text is compared exactly, so two spellings of one path become two entries, each
            // with its own load.
            if (server.m_file == file)
                return server.m_module;
        }
    }
    // Loading runs the library's initialisers, which may create objects themselves: not under the lock.
    HMODULE module = LoadLibraryW(file.c_str());
    if (!module) {
        Diagnose(DiagnosticLevel::Error, "com", "cannot load the server of class %s: %s",
                 ToUtf8(GuidString(clsid)).c_str(), LastModuleError().c_str());
        return nullptr;
    }
    std::lock_guard guard(list.m_lock);
    // The list is searched again because the lock was free during the load; otherwise two threads
    // loading the same file could both add it.
    for (const Server& server : list.m_loaded) {
        if (server.m_file == file) {
            FreeLibrary(module); // another thread was first; the library counted both loads
            return server.m_module;
        }
    }
    list.m_loaded.push_back(Server{file, module});
    return module;
}

HRESULT serverClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    const std::u16string file = serverFile(clsid);
    if (file.empty())
        return REGDB_E_CLASSNOTREG;
    HMODULE module = loadServer(clsid, file);
    if (!module)
        return CO_E_DLLNOTFOUND;
    auto get_class_object = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject"));
    if (!get_class_object) {
        Diagnose(DiagnosticLevel::Error, "com", "the server of class %s (%s) has no DllGetClassObject",
                 ToUtf8(GuidString(clsid)).c_str(), ToUtf8(file).c_str());
        return CO_E_ERRORINDLL;
    }
    return get_class_object(clsid, iid, object);
}

// A null `name` sets the key's default value. The size is in bytes and includes the terminating
// zero: "Both" takes (4 + 1) * 2 = 10.
LSTATUS setString(HKEY key, LPCWSTR name, const std::u16string& text)
{
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
}

} // namespace

namespace {
// S_OK means no forced failure. Atomic because a test may set it while other threads initialise.
std::atomic<HRESULT> s_initialiseFailure{S_OK};
}

extern "C" void SetCoInitializeFailureForTesting(HRESULT failure)
{
    s_initialiseFailure = failure;
}

extern "C" HRESULT CoInitializeEx(LPVOID, DWORD)
{
    // Checked before the count changes, so a failed call must not be paired with CoUninitialize.
    if (FAILED(s_initialiseFailure.load()))
        return s_initialiseFailure.load();
    // The value before the increment decides: the first call sees 0 and returns S_OK, the second
    // sees 1 and returns S_FALSE.
    return t_initialise_count++ == 0 ? S_OK : S_FALSE;
}

extern "C" HRESULT CoInitialize(LPVOID reserved)
{
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

extern "C" void CoUninitialize()
{
    // Surplus calls are ignored. A negative count would pass the comparison with zero in
    // CoGetClassObject and upset the S_OK/S_FALSE answers. Reaching zero unloads no library and
    // revokes no class object.
    if (t_initialise_count > 0)
        --t_initialise_count;
}

extern "C" HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID, REFIID iid, LPVOID* object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (t_initialise_count == 0)
        return CO_E_NOTINITIALIZED;
    // One in-process bit is enough: CLSCTX_ALL gives 0x17 & 0x3 = 0x3 and passes, while 0x4 alone
    // gives 0 and is refused.
    if ((context & CLSCTX_INPROC) == 0)
        return REGDB_E_CLASSNOTREG;
    // A class object registered in the process wins over the registry. The local reference keeps
    // the factory alive during QueryInterface.
    if (ComPtr<IUnknown> factory = findClassObject(clsid))
        return factory->QueryInterface(iid, object);
    return serverClassObject(clsid, iid, object);
}

extern "C" HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Owns the reference that CoGetClassObject stores through putVoid, and drops it on return
    // whether or not CreateInstance succeeds.
    ComPtr<IClassFactory> factory;
    HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, factory.putVoid());
    if (FAILED(hr))
        return hr;
    return factory->CreateInstance(outer, iid, object);
}

// Works in two steps: unused libraries are taken off the list under the lock, then freed after it
// is released. FreeLibrary can run a library's finalisers, and these would deadlock if they came
// back for the same non-recursive mutex. DllCanUnloadNow does run under the lock, so it must not
// create objects from server libraries or call this function.
extern "C" void CoFreeUnusedLibraries()
{
    std::vector<HMODULE> unused;
    {
        Servers& list = servers();
        std::lock_guard guard(list.m_lock);
        std::erase_if(list.m_loaded, [&](const Server& server) {
            auto can_unload = reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(server.m_module, "DllCanUnloadNow"));
            if (!can_unload || can_unload() != S_OK)
                return false;
            unused.push_back(server.m_module);
            return true;
        });
    }
    for (HMODULE module : unused)
        FreeLibrary(module);
}

extern "C" HRESULT CoRegisterClassObject(REFCLSID clsid, LPUNKNOWN factory, DWORD, DWORD, LPDWORD cookie)
{
    if (!factory || !cookie)
        return E_INVALIDARG;
    ClassObjects& objects = classObjects();
    std::lock_guard guard(objects.m_lock);
    // findClassObject returns the first match, so a second entry for the class would stay hidden
    // until the first was revoked. On refusal `*cookie` is left as it was.
    for (const ClassObject& entry : objects.m_entries) {
        if (entry.m_clsid == clsid)
            return E_INVALIDARG;
    }
    *cookie = objects.m_nextCookie++;
    objects.m_entries.push_back(ClassObject{clsid, ComPtr<IUnknown>(factory), *cookie});
    return S_OK;
}

extern "C" HRESULT CoRevokeClassObject(DWORD cookie)
{
    // Declared outside the locked block so that it outlives the guard. Moving the factory here
    // empties the entry's pointer, so erasing the entry releases nothing.
    ComPtr<IUnknown> released;
    ClassObjects& objects = classObjects();
    {
        std::lock_guard guard(objects.m_lock);
        for (auto it = objects.m_entries.begin(); it != objects.m_entries.end(); ++it) {
            if (it->m_cookie == cookie) {
                released = std::move(it->m_factory);
                objects.m_entries.erase(it);
                break;
            }
        }
    }
    // The factory's last reference goes outside the lock: its destructor may unload or register again.
    return released ? S_OK : E_INVALIDARG;
}

extern "C" LPVOID CoTaskMemAlloc(SIZE_T size)
{
    // malloc(0) may return null, which a caller would take for lack of memory.
    return std::malloc(size == 0 ? 1 : size);
}

extern "C" LPVOID CoTaskMemRealloc(LPVOID memory, SIZE_T size)
{
    // A size of 0 could free the block and return null, so one byte is kept instead. When realloc
    // fails, the old block is still valid and still the caller's.
    return std::realloc(memory, size == 0 ? 1 : size);
}

extern "C" void CoTaskMemFree(LPVOID memory)
{
    std::free(memory);
}

HRESULT RegisterInprocServer(REFCLSID clsid, const std::u16string& name, const std::u16string& library_file,
                             const std::u16string& threading_model)
{
    const std::u16string class_key = classKey(clsid);
    // Written over an earlier registration in place: each start of the program registers its libraries again,
    // and a program creating the class meanwhile must never find it missing. The values written are all a
    // registration has, so nothing of an earlier one (another library, another model) survives.
    HKEY key = nullptr;
    // `status` carries the first failure through the steps below: later writes are skipped, opened
    // keys are still closed, and values already written stay.
    LSTATUS status = RegCreateKeyW(HKEY_CLASSES_ROOT, class_key.c_str(), &key);
    if (status == ERROR_SUCCESS) {
        status = setString(key, nullptr, name);
        RegCloseKey(key);
    }
    if (status == ERROR_SUCCESS)
        status = RegCreateKeyW(HKEY_CLASSES_ROOT, (class_key + u"\\InprocServer32").c_str(), &key);
    if (status == ERROR_SUCCESS) {
        status = setString(key, nullptr, library_file);
        if (status == ERROR_SUCCESS)
            status = setString(key, u"ThreadingModel", threading_model);
        RegCloseKey(key);
    }
    if (status == ERROR_SUCCESS)
        return S_OK;
    Diagnose(DiagnosticLevel::Error, "com", "cannot register class %s in HKEY_CLASSES_ROOT (error %ld)",
             ToUtf8(GuidString(clsid)).c_str(), static_cast<long>(status));
    return SELFREG_E_CLASS;
}

// Touches the registry alone: a library already loaded stays in the list, and class objects
// registered in this process are still found.
HRESULT UnregisterInprocServer(REFCLSID clsid)
{
    const LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, classKey(clsid).c_str());
    if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND)
        return S_OK;
    Diagnose(DiagnosticLevel::Error, "com", "cannot unregister class %s from HKEY_CLASSES_ROOT (error %ld)",
             ToUtf8(GuidString(clsid)).c_str(), static_cast<long>(status));
    return SELFREG_E_CLASS;
}
