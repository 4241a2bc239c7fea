#include <platform/dshow/CFilterMapper.h>

#include <platform/dshow/EnumInternal.h>
#include <platform/win32/Errors.h>

#include <algorithm>
#include <mutex>
#include <new>

namespace {

struct Registrations {
    std::mutex lock;
    std::vector<MapperFilter> filters;
};

Registrations& registrations()
{
    static Registrations list;
    return list;
}

bool typeMatches(const std::pair<GUID, GUID>& registered, const GUID& major, const GUID& sub)
{
    const bool major_ok = registered.first == GUID_NULL || major == GUID_NULL || registered.first == major;
    const bool sub_ok = registered.second == GUID_NULL || sub == GUID_NULL || registered.second == sub;
    return major_ok && sub_ok;
}

bool pinMatches(const MapperFilter::Pin& pin, bool output, DWORD type_count, const GUID* types)
{
    if (pin.output != output)
        return false;
    if (type_count == 0 || !types)
        return true;
    for (DWORD i = 0; i < type_count; ++i) {
        for (const auto& registered : pin.types) {
            if (typeMatches(registered, types[2 * i], types[2 * i + 1]))
                return true;
        }
    }
    return false;
}

using CEnumGuids = CEnumSnapshot<IEnumGUID, IID_IEnumGUID, GUID, GUID>;

} // namespace

CFilterMapper::CFilterMapper(const char* name, LPUNKNOWN outer, HRESULT* phr) : CUnknown(name, outer, phr) {}

CUnknown* CFilterMapper::CreateInstance(LPUNKNOWN outer, HRESULT* phr)
{
    return new (std::nothrow) CFilterMapper("CFilterMapper", outer, phr);
}

STDMETHODIMP CFilterMapper::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IFilterMapper2)
        return GetInterface(static_cast<IFilterMapper2*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP CFilterMapper::CreateCategory(REFCLSID, DWORD, LPCWSTR)
{
    return S_OK;
}

STDMETHODIMP CFilterMapper::RegisterFilter(REFCLSID clsid, LPCWSTR name, IUnknown** moniker, const CLSID* category,
                                           LPCOLESTR, const REGFILTER2* filter)
{
    if (moniker)
        *moniker = nullptr;
    if (!filter || filter->dwVersion != 1 || (filter->cPins != 0 && !filter->rgPins))
        return E_INVALIDARG;
    MapperFilter entry{clsid, category ? *category : GUID_NULL, name ? name : u"", filter->dwMerit, {}};
    for (ULONG i = 0; i < filter->cPins; ++i) {
        const REGFILTERPINS& pin = filter->rgPins[i];
        MapperFilter::Pin described{pin.bOutput != FALSE, pin.bRendered != FALSE, {}};
        for (UINT t = 0; t < pin.nMediaTypes; ++t) {
            const REGPINTYPES& type = pin.lpMediaType[t];
            described.types.emplace_back(type.clsMajorType ? *type.clsMajorType : GUID_NULL,
                                         type.clsMinorType ? *type.clsMinorType : GUID_NULL);
        }
        entry.pins.push_back(std::move(described));
    }
    Registrations& list = registrations();
    std::lock_guard guard(list.lock);
    std::erase_if(list.filters,
                  [&](const MapperFilter& f) { return f.clsid == entry.clsid && f.category == entry.category; });
    list.filters.push_back(std::move(entry));
    return S_OK;
}

STDMETHODIMP CFilterMapper::UnregisterFilter(const CLSID* category, LPCOLESTR, REFCLSID clsid)
{
    const CLSID wanted_category = category ? *category : GUID_NULL;
    Registrations& list = registrations();
    std::lock_guard guard(list.lock);
    const size_t removed = std::erase_if(
        list.filters, [&](const MapperFilter& f) { return f.clsid == clsid && f.category == wanted_category; });
    return removed ? S_OK : HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
}

std::vector<MapperFilter> CFilterMapper::Registered(DWORD merit_at_least)
{
    std::vector<MapperFilter> found;
    {
        Registrations& list = registrations();
        std::lock_guard guard(list.lock);
        for (const MapperFilter& f : list.filters) {
            if (f.merit >= merit_at_least)
                found.push_back(f);
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const MapperFilter& a, const MapperFilter& b) { return a.merit > b.merit; });
    return found;
}

STDMETHODIMP CFilterMapper::EnumMatchingFilters(IEnumGUID** found, DWORD, BOOL, DWORD merit_at_least,
                                                BOOL input_needed, DWORD input_type_count, const GUID* input_types,
                                                const void*, const GUID* input_category, BOOL render_only,
                                                BOOL output_needed, DWORD output_type_count, const GUID* output_types,
                                                const void*, const GUID*)
{
    if (!found)
        return E_POINTER;
    std::vector<GUID> clsids;
    for (const MapperFilter& f : Registered(merit_at_least)) {
        if (input_category && *input_category != GUID_NULL && f.category != *input_category)
            continue;
        const auto has = [&](bool output, DWORD count, const GUID* types, bool rendered_only) {
            return std::any_of(f.pins.begin(), f.pins.end(), [&](const MapperFilter::Pin& pin) {
                return pinMatches(pin, output, count, types) && (!rendered_only || pin.rendered);
            });
        };
        if (input_needed && !has(false, input_type_count, input_types, render_only))
            continue;
        if (output_needed && !has(true, output_type_count, output_types, false))
            continue;
        clsids.push_back(f.clsid);
    }
    return CEnumGuids::Create(std::move(clsids), found);
}
