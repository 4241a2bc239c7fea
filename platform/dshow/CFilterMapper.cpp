/*
 * Stores filter registrations in the registry and answers searches over them by merit, pin
 * direction and media type. RegisterFilter makes sure the category is listed, writes the filter's
 * values and pins, and last removes leftover pins. Registered goes the other way: it walks the
 * categories, turns their sub-keys back into MapperFilter records and sorts them, and
 * EnumMatchingFilters narrows that list to class ids. The class holds no data between calls, so
 * the writing and the reading helpers are tied together only by the key names and value formats,
 * which must change on both sides at once.
 */
#include <platform/dshow/CFilterMapper.h>

#include <platform/dshow/EnumInternal.h>
#include <platform/dshow/Uuids.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Registry.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

const std::u16string kCategoriesKey = u"CLSID\\" + GuidString(CLSID_ActiveMovieCategories) + u"\\Instance";

// Registering, unregistering and reading all build their paths here, so they agree on where a
// category's filters are kept.
std::u16string instancesKey(REFCLSID category)
{
    return u"CLSID\\" + GuidString(category) + u"\\Instance";
}

// An open registry key, closed at the end of its scope.
class Key {
public:
    Key() = default;
    ~Key()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    // Two copies would close the same handle twice, so a Key can't be copied.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    // For a Key that holds nothing yet: neither open nor create closes a handle from an earlier
    // call, which is why the loops below make a new Key per turn.
    LSTATUS open(HKEY parent, const std::u16string& path)
    {
        return RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &m_key);
    }
    LSTATUS create(HKEY parent, const std::u16string& path) { return RegCreateKeyW(parent, path.c_str(), &m_key); }
    HKEY get() const { return m_key; }

    // The names of the sub-keys, in the registry's order.
    std::vector<std::u16string> subkeys() const
    {
        std::vector<std::u16string> names;
        WCHAR name[256];
        for (DWORD index = 0;; ++index) {
            // Goes in as the room in characters with the terminator, comes back as the name's
            // length without it, so it must be reset for each index. Key names have at most 255
            // characters.
            DWORD length = 256;
            // Any failure ends the list; the usual one is that `index` has passed the last
            // sub-key.
            if (RegEnumKeyExW(m_key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            names.emplace_back(name, length);
        }
        return names;
    }
    // Asks for the size first and then for the data. A missing value and an empty one both give an
    // empty vector.
    std::vector<BYTE> bytes(LPCWSTR name) const
    {
        DWORD size = 0;
        if (RegQueryValueExW(m_key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
            return {};
        std::vector<BYTE> data(size);
        if (RegQueryValueExW(m_key, name, nullptr, nullptr, data.data(), &size) != ERROR_SUCCESS)
            return {};
        return data;
    }
    // The size is in bytes: "AB" stored with its terminator is 6 bytes, so 3 characters, and 2
    // once the trailing zeros are dropped. A missing value reads as an empty string.
    std::u16string text(LPCWSTR name) const
    {
        const std::vector<BYTE> data = bytes(name);
        std::u16string found(data.size() / sizeof(WCHAR), u'\0');
        if (!found.empty()) // an empty value has no data to copy from
            std::memcpy(found.data(), data.data(), found.size() * sizeof(WCHAR));
        while (!found.empty() && found.back() == u'\0')
            found.pop_back();
        return found;
    }
    // Data that isn't exactly four bytes long, a missing value included, reads as 0.
    DWORD number(LPCWSTR name) const
    {
        const std::vector<BYTE> data = bytes(name);
        DWORD value = 0;
        if (data.size() == sizeof value)
            std::memcpy(&value, data.data(), sizeof value);
        return value;
    }

    // The size handed over is in bytes and includes the terminator: "Pin" is stored as (3 + 1) * 2
    // = 8 bytes.
    LSTATUS setText(LPCWSTR name, const std::u16string& text) const
    {
        return RegSetValueExW(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
    }
    LSTATUS setNumber(LPCWSTR name, DWORD value) const
    {
        return RegSetValueExW(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }

private:
    HKEY m_key = nullptr;
};

// Keeps the registry's error code inside the HRESULT: ERROR_ACCESS_DENIED, 5, becomes 0x80070005.
HRESULT fromRegistry(LSTATUS status)
{
    return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(status);
}

// The value of a pin's media type number `index`: "Type0", "Type1" ...
std::u16string typeName(UINT index)
{
    return u"Type" + ToUtf16(std::to_string(index));
}

// Writes the form that parseType reads back, with a single space between the two GUIDs.
std::u16string typeText(const std::pair<GUID, GUID>& type)
{
    return GuidString(type.first) + u' ' + GuidString(type.second);
}

// A GUID's text has no space in it, so the first space is the divider. Text without one, such as
// that of a missing value, gives false, which is how readFilter finds the end of a pin's types.
// `type` is only meaningful after true.
bool parseType(const std::u16string& text, std::pair<GUID, GUID>* type)
{
    const size_t space = text.find(u' ');
    return space != std::u16string::npos && SUCCEEDED(CLSIDFromString(text.substr(0, space).c_str(), &type->first)) &&
           SUCCEEDED(CLSIDFromString(text.substr(space + 1).c_str(), &type->second));
}

// Writes over whatever the pin's key already holds, then deletes surplus types upwards until one
// is missing. With two types now and four before, Type0 and Type1 are rewritten, Type2 and Type3
// deleted, and the failure on Type4 ends the loop.
HRESULT writePin(HKEY filter_key, int index, const REGFILTERPINS& pin)
{
    Key key;
    LSTATUS status = key.create(filter_key, u"Pin" + ToUtf16(std::to_string(index)));
    if (status != ERROR_SUCCESS)
        return fromRegistry(status);
    // All five writes are done while the list is built, before the first result is looked at; the
    // first failure among them is the one returned.
    for (LSTATUS step :
         {key.setText(u"Name", pin.strName ? pin.strName : u""), key.setNumber(u"Output", pin.bOutput != FALSE),
          key.setNumber(u"Rendered", pin.bRendered != FALSE), key.setNumber(u"Zero", pin.bZero != FALSE),
          key.setNumber(u"Many", pin.bMany != FALSE)}) {
        if (step != ERROR_SUCCESS)
            return fromRegistry(step);
    }
    for (UINT t = 0; t < pin.nMediaTypes; ++t) {
        const REGPINTYPES& type = pin.lpMediaType[t];
        // A type given without a major or minor GUID is stored as GUID_NULL, which typeMatches
        // takes as a wildcard.
        const LSTATUS status =
            key.setText(typeName(t).c_str(), typeText({type.clsMajorType ? *type.clsMajorType : GUID_NULL,
                                                       type.clsMinorType ? *type.clsMinorType : GUID_NULL}));
        if (status != ERROR_SUCCESS)
            return fromRegistry(status);
    }
    // Media types of an earlier registration beyond this one's.
    for (UINT t = pin.nMediaTypes; RegDeleteValueW(key.get(), typeName(t).c_str()) == ERROR_SUCCESS; ++t) {
    }
    return S_OK;
}

// Removes the pins of an earlier registration beyond the first `pins`.
HRESULT removePinsFrom(const Key& filter_key, ULONG pins)
{
    // The names are collected before anything is deleted, so deleting can't shift the indexes of a
    // running enumeration.
    for (const std::u16string& name : filter_key.subkeys()) {
        // What follows the three letters of "Pin"; the min keeps substr within names shorter than
        // that.
        const std::string number = ToUtf8(name.substr(std::min<size_t>(3, name.size())));
        // Compared as numbers, not as text: with `pins` at 3, "Pin2" stays and "Pin10" goes.
        // Sub-keys not named "Pin" plus digits are left alone.
        if (name.rfind(u"Pin", 0) != 0 || number.empty() ||
            number.find_first_not_of("0123456789") != std::string::npos || std::stoul(number) < pins)
            continue;
        const LSTATUS removed = RegDeleteTreeW(filter_key.get(), name.c_str());
        if (removed != ERROR_SUCCESS)
            return fromRegistry(removed);
    }
    return S_OK;
}

// The registration under `key`, or false when the key holds none.
bool readFilter(const Key& key, REFCLSID category, MapperFilter* filter)
{
    // The class id comes from the value, not from the key's name, and an entry without a readable
    // one is no registration.
    if (FAILED(CLSIDFromString(key.text(u"CLSID").c_str(), &filter->clsid)))
        return false;
    filter->category = category;
    filter->name = key.text(u"FriendlyName");
    filter->merit = key.number(u"Merit");
    // Pins are numbered from 0 without gaps, so the first number that can't be opened ends the
    // list. They are appended, so `filter` must arrive with no pins.
    for (int index = 0;; ++index) {
        Key pin_key;
        if (pin_key.open(key.get(), u"Pin" + ToUtf16(std::to_string(index))) != ERROR_SUCCESS)
            break;
        MapperFilter::Pin pin{pin_key.number(u"Output") != 0, pin_key.number(u"Rendered") != 0, {}};
        std::pair<GUID, GUID> type;
        for (UINT t = 0; parseType(pin_key.text(typeName(t).c_str()), &type); ++t)
            pin.types.push_back(type);
        filter->pins.push_back(std::move(pin));
    }
    return true;
}

// Major and subtype are judged separately, and GUID_NULL on either side matches: a pin registered
// as (video, GUID_NULL) accepts a request for video with any subtype.
bool typeMatches(const std::pair<GUID, GUID>& registered, const GUID& major, const GUID& sub)
{
    const bool major_ok = registered.first == GUID_NULL || major == GUID_NULL || registered.first == major;
    const bool sub_ok = registered.second == GUID_NULL || sub == GUID_NULL || registered.second == sub;
    return major_ok && sub_ok;
}

// `types` holds `type_count` pairs, so a count of 2 reads four GUIDs: major, sub, major, sub. One
// match between any asked and any registered type is enough. With no types asked the direction
// alone decides; with types asked, a pin that registered none doesn't match.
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

// Running out of memory gives a null pointer here, not an exception.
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

// Creating a key that exists opens it, so a second call for the same category updates its
// description and merit. After a failed step the later ones are skipped and that step's error is
// returned.
STDMETHODIMP CFilterMapper::CreateCategory(REFCLSID category, DWORD merit, LPCWSTR description)
{
    Key key;
    LSTATUS status = key.create(HKEY_CLASSES_ROOT, kCategoriesKey + u'\\' + GuidString(category));
    if (status == ERROR_SUCCESS)
        status = key.setText(u"CLSID", GuidString(category));
    if (status == ERROR_SUCCESS)
        status = key.setText(u"FriendlyName", description ? description : u"");
    if (status == ERROR_SUCCESS)
        status = key.setNumber(u"Merit", merit);
    return fromRegistry(status);
}

STDMETHODIMP CFilterMapper::RegisterFilter(REFCLSID clsid, LPCWSTR name, IUnknown** moniker, const CLSID* category,
                                           LPCOLESTR, const REGFILTER2* filter)
{
    // No moniker is made, so the caller's pointer is cleared even when the call fails.
    if (moniker)
        *moniker = nullptr;
    // Checked before the registry is touched, so a refused record changes nothing.
    if (!filter || filter->dwVersion != 1 || (filter->cPins != 0 && !filter->rgPins))
        return E_INVALIDARG;
    const CLSID& in_category = category ? *category : CLSID_LegacyAmFilterCategory;
    Key listed;
    // Registered finds other categories only through this list, so an unlisted one is added first.
    // One already listed keeps its own merit and description.
    if (listed.open(HKEY_CLASSES_ROOT, kCategoriesKey + u'\\' + GuidString(in_category)) != ERROR_SUCCESS) {
        const HRESULT hr = CreateCategory(in_category, MERIT_NORMAL, nullptr);
        if (FAILED(hr))
            return hr;
    }
    const std::u16string path = instancesKey(in_category) + u'\\' + GuidString(clsid);
    // Written over the earlier entry in place, so a program that looks for filters while another registers the
    // same one again (each start of the program does) never finds it missing; what the earlier entry had beyond
    // this one goes afterwards.
    Key key;
    LSTATUS status = key.create(HKEY_CLASSES_ROOT, path);
    if (status == ERROR_SUCCESS)
        status = key.setText(u"FriendlyName", name ? name : u"");
    if (status == ERROR_SUCCESS)
        status = key.setText(u"CLSID", GuidString(clsid));
    if (status == ERROR_SUCCESS)
        status = key.setNumber(u"Merit", filter->dwMerit);
    if (status != ERROR_SUCCESS)
        return fromRegistry(status);
    for (ULONG i = 0; i < filter->cPins; ++i) {
        const HRESULT hr = writePin(key.get(), static_cast<int>(i), filter->rgPins[i]);
        if (FAILED(hr))
            return hr;
    }
    return removePinsFrom(key, filter->cPins);
}

// Deletes the filter's key with its pins below it; the category stays listed. A filter that isn't
// registered gives the registry's error.
STDMETHODIMP CFilterMapper::UnregisterFilter(const CLSID* category, LPCOLESTR, REFCLSID clsid)
{
    const CLSID& in_category = category ? *category : CLSID_LegacyAmFilterCategory;
    const std::u16string path = instancesKey(in_category) + u'\\' + GuidString(clsid);
    return fromRegistry(RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str()));
}

std::vector<MapperFilter> CFilterMapper::Registered(DWORD merit_at_least)
{
    // The default category is searched even when it isn't listed; the test below keeps it from
    // being added twice.
    std::vector<CLSID> categories{CLSID_LegacyAmFilterCategory};
    Key listed;
    if (listed.open(HKEY_CLASSES_ROOT, kCategoriesKey) == ERROR_SUCCESS) {
        for (const std::u16string& name : listed.subkeys()) {
            CLSID category;
            if (SUCCEEDED(CLSIDFromString(name.c_str(), &category)) && category != CLSID_LegacyAmFilterCategory)
                categories.push_back(category);
        }
    }
    std::vector<MapperFilter> found;
    for (const CLSID& category : categories) {
        Key instances;
        if (instances.open(HKEY_CLASSES_ROOT, instancesKey(category)) != ERROR_SUCCESS)
            continue;
        for (const std::u16string& name : instances.subkeys()) {
            Key key;
            MapperFilter filter;
            if (key.open(instances.get(), name) == ERROR_SUCCESS && readFilter(key, category, &filter) &&
                filter.merit >= merit_at_least)
                found.push_back(std::move(filter));
        }
    }
    // Stable, so equal merits keep the order they were read in: merits 5, 9, 5 become 9, then the
    // first 5, then the second.
    std::stable_sort(found.begin(), found.end(),
                     [](const MapperFilter& a, const MapperFilter& b) { return a.merit > b.merit; });
    return found;
}

STDMETHODIMP CFilterMapper::EnumMatchingFilters(IEnumGUID** found, DWORD, BOOL, DWORD merit_at_least, BOOL input_needed,
                                                DWORD input_type_count, const GUID* input_types, const void*,
                                                const GUID* input_category, BOOL render_only, BOOL output_needed,
                                                DWORD output_type_count, const GUID* output_types, const void*,
                                                const GUID*)
{
    if (!found)
        return E_POINTER;
    std::vector<GUID> clsids;
    for (const MapperFilter& f : Registered(merit_at_least)) {
        // A null category or GUID_NULL means filters of every category.
        if (input_category && *input_category != GUID_NULL && f.category != *input_category)
            continue;
        // One and the same pin must have the direction, a matching type and, if asked, the
        // rendered flag.
        const auto has = [&](bool output, DWORD count, const GUID* types, bool rendered_only) {
            return std::any_of(f.pins.begin(), f.pins.end(), [&](const MapperFilter::Pin& pin) {
                return pinMatches(pin, output, count, types) && (!rendered_only || pin.rendered);
            });
        };
        // Types and `render_only` count only when an input pin is needed; otherwise filters
        // without inputs pass too. The ids keep Registered's merit order.
        if (input_needed && !has(false, input_type_count, input_types, render_only))
            continue;
        if (output_needed && !has(true, output_type_count, output_types, false))
            continue;
        clsids.push_back(f.clsid);
    }
    return CEnumGuids::Create(std::move(clsids), found);
}
