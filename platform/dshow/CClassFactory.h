// The class factory over a library's template table: one template per creatable class.
#pragma once

#include <platform/dshow/CUnknown.h>
#include <platform/dshow/Interfaces.h>

typedef REGPINTYPES AMOVIESETUP_MEDIATYPE;
typedef REGFILTERPINS AMOVIESETUP_PIN;

// What a filter registers with the mapper.
struct AMOVIESETUP_FILTER {
    const CLSID* clsID;
    LPCWSTR strName;
    DWORD dwMerit;
    UINT nPins;
    const AMOVIESETUP_PIN* lpPin;
};

typedef CUnknown* (*LPFNNewCOMObject)(LPUNKNOWN outer, HRESULT* phr);
typedef void (*LPFNInitRoutine)(BOOL loading, const CLSID* clsid);

struct CFactoryTemplate {
    LPCWSTR m_Name;
    const CLSID* m_ClsID;
    LPFNNewCOMObject m_lpfnNew;
    LPFNInitRoutine m_lpfnInit;
    const AMOVIESETUP_FILTER* m_pAMovieSetup_Filter;

    BOOL IsClassID(REFCLSID clsid) const { return *m_ClsID == clsid; }
    CUnknown* CreateInstance(LPUNKNOWN outer, HRESULT* phr) const { return m_lpfnNew(outer, phr); }
};

struct ServerUse;

class TOVARI_EXPORT CClassFactory : public IClassFactory, public CBaseObject {
public:
    explicit CClassFactory(const CFactoryTemplate* object_template);

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // The object's creation function decides; an object whose creation reported failure in *phr is
    // deleted and the failure returned (E_OUTOFMEMORY when it made nothing).
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    STDMETHODIMP LockServer(BOOL lock) override;

private:
    std::atomic<LONG> m_cRef{0};
    const CFactoryTemplate* m_pTemplate;
    ServerUse& m_Use;
};

// DllGetClassObject over a template table: CLASS_E_CLASSNOTAVAILABLE for a class not in it.
TOVARI_EXPORT HRESULT GetClassObjectFromTemplates(const CFactoryTemplate* templates, int count, REFCLSID clsid,
                                                  REFIID iid, void** object);
// DllCanUnloadNow of the library that holds `templates`: S_OK when no class factory of it, no object its
// factories made and no LockServer(TRUE) is left, else S_FALSE.
TOVARI_EXPORT HRESULT CanUnloadTemplates(const CFactoryTemplate* templates);
