// GUIDs: class, interface and media-type identifiers, and their text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#pragma once

#include <platform/win32/Types.h>

#include <cstring>
#include <string>

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
static_assert(sizeof(GUID) == 16);

typedef GUID IID;
typedef GUID CLSID;
typedef GUID* LPGUID;
typedef IID* LPIID;
typedef CLSID* LPCLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
typedef WCHAR OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;

inline bool operator==(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}
inline bool operator!=(const GUID& a, const GUID& b)
{
    return !(a == b);
}
inline BOOL IsEqualGUID(REFGUID a, REFGUID b)
{
    return a == b;
}
inline BOOL IsEqualIID(REFIID a, REFIID b)
{
    return a == b;
}
inline BOOL IsEqualCLSID(REFCLSID a, REFCLSID b)
{
    return a == b;
}

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr CLSID CLSID_NULL = GUID_NULL;
inline constexpr IID IID_NULL = GUID_NULL;

constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);
constexpr int CHARS_IN_GUID = 39;

extern "C" {
// Writes the braced upper-case text form and its terminating zero into `text`; returns the characters
// written including the zero (39), or 0 when `capacity` is below 39 (nothing written then).
TOVARI_EXPORT int StringFromGUID2(REFGUID guid, LPOLESTR text, int capacity);
// Parses the braced form (either case). CO_E_CLASSSTRING for anything else; *clsid is then GUID_NULL.
TOVARI_EXPORT HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
TOVARI_EXPORT HRESULT IIDFromString(LPCOLESTR text, LPIID iid);
// A fresh random (version 4) GUID from the system's random source; E_INVALIDARG for a null pointer, E_FAIL
// when the random source cannot be read. Any thread.
TOVARI_EXPORT HRESULT CoCreateGuid(GUID* guid);
}

// The braced upper-case text form, for building registry paths and messages.
TOVARI_EXPORT std::u16string GuidString(REFGUID guid);
