// What a filter library needs to be a COM server: its template table and self-registration.
//
// A library defines the table once and exports the four server functions over it:
//
//     CFactoryTemplate g_Templates[] = { {u"Name", &CLSID_Name, CName::CreateInstance, nullptr, &kSetup}, ... };
//     int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
//     extern "C" TOVARI_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
//     { return GetClassObjectFromTemplates(g_Templates, g_cTemplates, clsid, iid, object); }
//     extern "C" TOVARI_EXPORT HRESULT DllCanUnloadNow() { return CanUnloadTemplates(g_Templates); }
//     extern "C" TOVARI_EXPORT HRESULT DllRegisterServer() { return AMovieDllRegisterServer2(TRUE); }
//     extern "C" TOVARI_EXPORT HRESULT DllUnregisterServer() { return AMovieDllRegisterServer2(FALSE); }
#pragma once

#include <platform/dshow/CClassFactory.h>

// Registers (TRUE) or unregisters (FALSE) every class of `templates`: the CLSID keys with the library that
// holds the table as in-process server (ThreadingModel "Both"), and for each template with a setup record
// the filter mapper's entry (name, merit, pins, media types) in the category of ordinary filters.
// A table with a missing name, class id or creation function, a duplicate class id, or a setup record of
// another class is refused with E_INVALIDARG before anything is written, and the entry and the reason go to
// standard error. Otherwise the first failure of the registry or the mapper is returned. Unregistering a class
// that is not registered is no failure. Calls CoInitializeEx for its own use; any thread.
TOVARI_EXPORT HRESULT RegisterTemplates(const CFactoryTemplate* templates, int count, BOOL do_register);

// The table of the library being built; each filter library defines these two.
extern CFactoryTemplate g_Templates[];
extern int g_cTemplates;

inline HRESULT AMovieDllRegisterServer2(BOOL do_register)
{
    return RegisterTemplates(g_Templates, g_cTemplates, do_register);
}
