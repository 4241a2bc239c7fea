#include <platform/com/Com.h>
#include <platform/com/ComPtr.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

thread_local int t_initialise_count = 0;

struct ClassObject {
    CLSID clsid;
    ComPtr<IUnknown> factory;
    DWORD cookie;
};

struct ClassObjects {
    std::mutex lock;
    std::vector<ClassObject> entries;
    DWORD next_cookie = 1;
};

ClassObjects& classObjects()
{
    static ClassObjects objects;
    return objects;
}

ComPtr<IUnknown> findClassObject(REFCLSID clsid)
{
    ClassObjects& objects = classObjects();
    std::lock_guard guard(objects.lock);
    for (const ClassObject& entry : objects.entries) {
        if (entry.clsid == clsid)
            return entry.factory;
    }
    return nullptr;
}

} // namespace

extern "C" HRESULT CoInitializeEx(LPVOID, DWORD)
{
    return t_initialise_count++ == 0 ? S_OK : S_FALSE;
}

extern "C" HRESULT CoInitialize(LPVOID reserved)
{
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

extern "C" void CoUninitialize()
{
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
    if ((context & CLSCTX_INPROC) == 0)
        return REGDB_E_CLASSNOTREG;
    if (ComPtr<IUnknown> factory = findClassObject(clsid))
        return factory->QueryInterface(iid, object);
    return REGDB_E_CLASSNOTREG;
}

extern "C" HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    ComPtr<IClassFactory> factory;
    HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, factory.putVoid());
    if (FAILED(hr))
        return hr;
    return factory->CreateInstance(outer, iid, object);
}

extern "C" HRESULT CoRegisterClassObject(REFCLSID clsid, LPUNKNOWN factory, DWORD, DWORD, LPDWORD cookie)
{
    if (!factory || !cookie)
        return E_INVALIDARG;
    ClassObjects& objects = classObjects();
    std::lock_guard guard(objects.lock);
    for (const ClassObject& entry : objects.entries) {
        if (entry.clsid == clsid)
            return E_INVALIDARG;
    }
    *cookie = objects.next_cookie++;
    objects.entries.push_back(ClassObject{clsid, ComPtr<IUnknown>(factory), *cookie});
    return S_OK;
}

extern "C" HRESULT CoRevokeClassObject(DWORD cookie)
{
    ComPtr<IUnknown> released;
    ClassObjects& objects = classObjects();
    {
        std::lock_guard guard(objects.lock);
        for (auto it = objects.entries.begin(); it != objects.entries.end(); ++it) {
            if (it->cookie == cookie) {
                released = std::move(it->factory);
                objects.entries.erase(it);
                break;
            }
        }
    }
    // The factory's last reference goes outside the lock: its destructor may unload or register again.
    return released ? S_OK : E_INVALIDARG;
}

extern "C" LPVOID CoTaskMemAlloc(SIZE_T size)
{
    return std::malloc(size == 0 ? 1 : size);
}

extern "C" LPVOID CoTaskMemRealloc(LPVOID memory, SIZE_T size)
{
    return std::realloc(memory, size == 0 ? 1 : size);
}

extern "C" void CoTaskMemFree(LPVOID memory)
{
    std::free(memory);
}
