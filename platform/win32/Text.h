// UTF-16 text: lengths, bounded copies, comparisons, conversions and number parsing.
//
// Text is UTF-16 (`WCHAR` = char16_t) everywhere inside the system; conversion to UTF-8 happens only at the
// operating-system boundary. Invalid sequences convert to U+FFFD. Numbers parse in the C locale.
#pragma once

#include <platform/win32/Types.h>

#include <string>
#include <string_view>

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;

extern "C" {
TOVARI_EXPORT int lstrlenW(LPCWSTR text);
}

// UTF-16 <-> UTF-8.
TOVARI_EXPORT std::string ToUtf8(std::u16string_view text);
TOVARI_EXPORT std::u16string ToUtf16(std::string_view text);
