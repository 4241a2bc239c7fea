#include <platform/dshow/CClassFactory.h>

#include <platform/com/Com.h>

namespace {
std::atomic<LONG> s_server_locks{0};
}

CClassFactory::CClassFactory(const CFactoryTemplate* object_template)
    : CBaseObject("Class Factory"), m_pTemplate(object_template)
{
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
    created->NonDelegatingAddRef();
    if (SUCCEEDED(hr))
        hr = created->NonDelegatingQueryInterface(iid, object);
    created->NonDelegatingRelease();
    return hr;
}

STDMETHODIMP CClassFactory::LockServer(BOOL lock)
{
    if (lock)
        ++s_server_locks;
    else
        --s_server_locks;
    return S_OK;
}

LONG CClassFactory::IsLocked()
{
    return s_server_locks;
}

HRESULT GetClassObjectFromTemplates(const CFactoryTemplate* templates, int count, REFCLSID clsid, REFIID iid,
                                    void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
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
