// The filter mapper: registered filters with their merit and pin media types, found by media type in
// merit order. Registrations live in the registry, so every process sees what a library's DllRegisterServer
// wrote: HKEY_CLASSES_ROOT\CLSID\{category}\Instance\{clsid} holds "FriendlyName", "CLSID" and "Merit",
// and one sub-key "Pin<n>" per pin with "Name", "Output", "Rendered", "Zero", "Many" and one value
// "Type<n>" = "{major} {subtype}" per media type. The categories in use are listed as keys under
// HKEY_CLASSES_ROOT\CLSID\{DA4E3DA0-D07D-11D0-BD50-00A0C911CE86}\Instance.
#pragma once

#include <platform/dshow/CUnknown.h>
#include <platform/dshow/Interfaces.h>

#include <string>
#include <vector>

// One registration as the graph's intelligent connect reads it.
struct MapperFilter {
    CLSID clsid;
    CLSID category;
    std::u16string name;
    DWORD merit;
    struct Pin {
        bool output;
        bool rendered;
        std::vector<std::pair<GUID, GUID>> types; // (major, sub); GUID_NULL matches anything
    };
    std::vector<Pin> pins;
};

class TOVARI_EXPORT CFilterMapper : public CUnknown, public IFilterMapper2 {
public:
    CFilterMapper(const char* name, LPUNKNOWN outer, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    STDMETHODIMP CreateCategory(REFCLSID category, DWORD merit, LPCWSTR description) override;
    // E_INVALIDARG for a missing record or an unknown record version; replaces an earlier registration. A
    // NULL category is the category of ordinary filters. HRESULT_FROM_WIN32 of the registry's error when it
    // refuses the change.
    STDMETHODIMP RegisterFilter(REFCLSID clsid, LPCWSTR name, IUnknown** moniker, const CLSID* category,
                                LPCOLESTR instance, const REGFILTER2* filter) override;
    STDMETHODIMP UnregisterFilter(const CLSID* category, LPCOLESTR instance, REFCLSID clsid) override;
    STDMETHODIMP EnumMatchingFilters(IEnumGUID** found, DWORD flags, BOOL exact_match, DWORD merit_at_least,
                                     BOOL input_needed, DWORD input_type_count, const GUID* input_types,
                                     const void* input_medium, const GUID* input_category, BOOL render_only,
                                     BOOL output_needed, DWORD output_type_count, const GUID* output_types,
                                     const void* output_medium, const GUID* output_category) override;

    static CUnknown* CreateInstance(LPUNKNOWN outer, HRESULT* phr);
    // The registrations with merit >= `merit_at_least`, best merit first (by category and class id among
    // equals). Reads the registry anew on each call.
    static std::vector<MapperFilter> Registered(DWORD merit_at_least);
};
