/*
 * Serves COM class objects from a library's template table and tells whether that library may be
 * unloaded. GetClassObjectFromTemplates finds the entry for a class and hands out a CClassFactory,
 * whose CreateInstance builds the object. Factories and the objects they create are counted in the
 * same ServerUse, next to the LockServer locks, and CanUnloadTemplates reads both counts.
 */
#include <platform/dshow/CClassFactory.h>

#include <platform/com/Com.h>
#include <platform/win32/Modules.h>

#include <map>
#include <memory>
#include <mutex>

// What keeps one server library in use. The base classes serve every library of the process, so the counts
// are kept per library, found by the module that holds the library's template table.
struct ServerUse {
    std::atomic<LONG> objects{0};
    std::atomic<LONG> locks{0};
};

namespace {

// Two tables in the same module share one entry. Entries are never erased, so the reference a
// factory keeps in m_Use stays valid.
ServerUse& serverUseOf(const CFactoryTemplate* templates)
{
    static std::mutex lock;
    static auto* uses = new std::map<HMODULE, std::unique_ptr<ServerUse>>; // outlives every library's objects
    const HMODULE module = ModuleOfAddress(templates);
    // Protects the map only; the counts are atomic and change outside this lock.
    std::lock_guard guard(lock);
    std::unique_ptr<ServerUse>& use = (*uses)[module];
    if (!use)
        use = std::make_unique<ServerUse>();
    return *use;
}

} // namespace

CClassFactory::CClassFactory(const CFactoryTemplate* object_template)
    : CBaseObject("Class Factory"), m_pTemplate(object_template), m_Use(serverUseOf(object_template))
{
    CountIn(&m_Use.objects);
}

STDMETHODIMP CClassFactory::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IClassFactory || iid == IID_IUnknown)
        return GetInterface(static_cast<IClassFactory*>(this), object);
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CClassFactory::AddRef()
{
    return static_cast<ULONG>(++m_cRef);
}

STDMETHODIMP_(ULONG) CClassFactory::Release()
{
    // The count is kept in a local because the object may be gone by the return.
    const LONG count = --m_cRef;
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

STDMETHODIMP CClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Aggregation hands out the inner object's non-delegating IUnknown only.
    if (outer && iid != IID_IUnknown)
        return E_NOINTERFACE;
    HRESULT hr = S_OK;
    CUnknown* created = m_pTemplate->CreateInstance(outer, &hr);
    if (!created)
        return FAILED(hr) ? hr : E_OUTOFMEMORY;
    created->CountIn(&m_Use.objects);
    // Holds the object during the query. On success the count goes 1, 2, 1 and the caller's
    // reference remains; on failure it goes 1, 0 and the release destroys the object.
    created->NonDelegatingAddRef();
    if (SUCCEEDED(hr))
        hr = created->NonDelegatingQueryInterface(iid, object);
    created->NonDelegatingRelease();
    return hr;
}

STDMETHODIMP CClassFactory::LockServer(BOOL lock)
{
    if (lock)
        ++m_Use.locks;
    else
        --m_Use.locks;
    return S_OK;
}

HRESULT GetClassObjectFromTemplates(const CFactoryTemplate* templates, int count, REFCLSID clsid, REFIID iid,
                                    void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Checked before the factory is created, so an unsupported interface leaves no factory behind.
    if (iid != IID_IUnknown && iid != IID_IClassFactory)
        return E_NOINTERFACE;
    for (int i = 0; i < count; ++i) {
        if (!templates[i].IsClassID(clsid))
            continue;
        auto* factory = new CClassFactory(&templates[i]);
        return GetInterface(factory, object);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CanUnloadTemplates(const CFactoryTemplate* templates)
{
    const ServerUse& use = serverUseOf(templates);
    // One live object or one lock is enough for S_FALSE.
    return use.objects == 0 && use.locks == 0 ? S_OK : S_FALSE;
}
