/*
 * Converts GUIDs to and from their braced text form and makes random ones. Parsing, formatting and
 * generating all pass through an array of 16 bytes in text order, which toTextOrder and
 * fromTextOrder build with shifts, so the result does not depend on the machine's byte order. No
 * state is kept between calls.
 */
#include <platform/com/Guid.h>

#include <cerrno>

#include <sys/random.h>

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

// Returns -1 for a character that is not a hex digit, including the terminating zero, which is how
// the parser stops at a short string.
int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// The 16 bytes in text order: Data1..Data3 read as big-endian numbers, then Data4 as it is stored.
void toTextOrder(const GUID& guid, uint8_t bytes[16])
{
    // The shifts are 24, 16, 8 and 0, so 0x12345678 becomes 12 34 56 78.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(guid.Data1 >> (24 - 8 * i));
    bytes[4] = static_cast<uint8_t>(guid.Data2 >> 8);
    bytes[5] = static_cast<uint8_t>(guid.Data2);
    bytes[6] = static_cast<uint8_t>(guid.Data3 >> 8);
    bytes[7] = static_cast<uint8_t>(guid.Data3);
    std::memcpy(bytes + 8, guid.Data4, 8);
}

GUID fromTextOrder(const uint8_t bytes[16])
{
    GUID guid{};
    for (int i = 0; i < 4; ++i)
        guid.Data1 = (guid.Data1 << 8) | bytes[i];
    guid.Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
    guid.Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
    std::memcpy(guid.Data4, bytes + 8, 8);
    return guid;
}

// Positions of the dashes in "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
bool isDashPosition(int index)
{
    // The opening brace is index 0 and eight digits fill 1 to 8, so the first dash is at 9; four
    // digits later comes 14.
    return index == 9 || index == 14 || index == 19 || index == 24;
}

} // namespace

extern "C" int StringFromGUID2(REFGUID guid, LPOLESTR text, int capacity)
{
    if (!text || capacity < CHARS_IN_GUID)
        return 0;
    uint8_t bytes[16];
    toTextOrder(guid, bytes);
    int out = 0;
    int byte_index = 0;
    text[out++] = u'{';
    // Covers positions 1 to 36: 4 dashes and 32 digits, which uses exactly 16 bytes.
    while (out < CHARS_IN_GUID - 2) {
        if (isDashPosition(out)) {
            text[out++] = u'-';
            continue;
        }
        text[out++] = kHexDigits[bytes[byte_index] >> 4];
        text[out++] = kHexDigits[bytes[byte_index] & 0xF];
        ++byte_index;
    }
    text[out++] = u'}';
    text[out++] = 0;
    return out;
}

extern "C" HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid)
{
    if (!clsid)
        return E_INVALIDARG;
    *clsid = GUID_NULL;
    if (!text || text[0] != u'{')
        return CO_E_CLASSSTRING;
    uint8_t bytes[16];
    int byte_index = 0;
    int index = 1;
    while (index < CHARS_IN_GUID - 2) {
        if (isDashPosition(index)) {
            if (text[index] != u'-')
                return CO_E_CLASSSTRING;
            ++index;
            continue;
        }
        const int high = hexValue(text[index]);
        // The second character is read only after a valid first one, so a string ending in
        // mid-pair is not read past its zero.
        const int low = high < 0 ? -1 : hexValue(text[index + 1]);
        if (low < 0)
            return CO_E_CLASSSTRING;
        bytes[byte_index++] = static_cast<uint8_t>(high << 4 | low);
        index += 2;
    }
    // The zero is checked only once the brace matches; it rejects text that continues after the
    // brace.
    if (text[index] != u'}' || text[index + 1] != 0)
        return CO_E_CLASSSTRING;
    *clsid = fromTextOrder(bytes);
    return S_OK;
}

extern "C" HRESULT IIDFromString(LPCOLESTR text, LPIID iid)
{
    return CLSIDFromString(text, iid);
}

std::u16string GuidString(REFGUID guid)
{
    OLECHAR text[CHARS_IN_GUID];
    StringFromGUID2(guid, text, CHARS_IN_GUID);
    // Leaves out the terminating zero, giving 38 characters.
    return std::u16string(text, CHARS_IN_GUID - 1);
}

extern "C" HRESULT CoCreateGuid(GUID* guid)
{
    if (!guid)
        return E_INVALIDARG;
    uint8_t bytes[16];
    size_t filled = 0;
    while (filled < sizeof bytes) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // requests the rest.
        const ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got <= 0) {
            if (got < 0 && errno == EINTR)
                continue;
            return E_FAIL;
        }
        filled += static_cast<size_t>(got);
    }
    // Version 4, variant 1: the two fields that mark a GUID as random.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    // 0xFF becomes 0xBF here; the fourth text group therefore begins with 8, 9, A or B.
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    *guid = fromTextOrder(bytes);
    return S_OK;
}
