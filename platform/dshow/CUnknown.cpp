/*
 * Each object has two faces: the interface methods of a derived class go to the owner, while
 * OwnUnknown forwards to the non-delegating methods, which work on this object's own count and
 * interfaces. Without an outer object, the owner is OwnUnknown itself, so both paths meet in
 * m_cRef.
 */
#include <platform/dshow/CUnknown.h>

HRESULT GetInterface(LPUNKNOWN unknown, void** object)
{
    if (!object)
        return E_POINTER;
    *object = unknown;
    unknown->AddRef();
    return S_OK;
}

CUnknown::CUnknown(const char* name, LPUNKNOWN outer, HRESULT*)
    : CBaseObject(name), m_pUnknown(outer ? outer : &m_ownUnknown)
{
}

STDMETHODIMP CUnknown::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    // Gives out m_ownUnknown even when aggregated: through m_pUnknown the reference would be
    // counted on the outer object.
    if (iid == IID_IUnknown)
        return GetInterface(&m_ownUnknown, object);
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CUnknown::NonDelegatingAddRef()
{
    return static_cast<ULONG>(++m_cRef);
}

STDMETHODIMP_(ULONG) CUnknown::NonDelegatingRelease()
{
    // Testing the decrement's own result lets exactly one of several releasing threads see 0.
    const LONG count = --m_cRef;
    if (count == 0) {
        // Guards against a re-entrant Release from the destructor (a part releasing its owner).
        m_cRef = 1;
        delete this;
        return 0;
    }
    return static_cast<ULONG>(count);
}

STDMETHODIMP CUnknown::OwnUnknown::QueryInterface(REFIID iid, void** object)
{
    return m_object.NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP_(ULONG) CUnknown::OwnUnknown::AddRef()
{
    return m_object.NonDelegatingAddRef();
}

STDMETHODIMP_(ULONG) CUnknown::OwnUnknown::Release()
{
    return m_object.NonDelegatingRelease();
}
