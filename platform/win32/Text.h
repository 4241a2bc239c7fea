// UTF-16 text: lengths, bounded copies, comparisons, conversions and number parsing.
//
// Text is UTF-16 (`WCHAR` = char16_t) everywhere inside the system; conversion to UTF-8 happens only at the
// operating-system boundary. Invalid sequences convert to U+FFFD. Numbers parse in the C locale.
//
// Comparisons order by Unicode code point (a pair counts as the character it encodes), not by a language's
// collation. The case-insensitive ones compare the lower-case forms of whole characters, beyond ASCII too
// ("Ä" equals "ä", "Ω" equals "ω"), the same way whatever locale the process has set. A NULL string sorts
// before every string, two NULLs are equal. All functions here are safe on any thread.
#pragma once

#include <platform/win32/Types.h>

#include <string>
#include <string_view>

// Both code pages are UTF-8 here: the "ANSI" code page of this system is UTF-8.
constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;

extern "C" {
// Units before the terminator; 0 for NULL.
TOVARI_EXPORT int lstrlenW(LPCWSTR text);

// Copies at most max_length - 1 units of `source` and always terminates `dest` (when max_length > 0). The copy
// never ends inside a surrogate pair: a pair that does not fit is left out whole. Returns dest; NULL when dest
// or source is NULL. With max_length <= 0 nothing is written.
TOVARI_EXPORT LPWSTR lstrcpynW(LPWSTR dest, LPCWSTR source, int max_length);

// -1, 0 or 1 as `a` orders before, equal to or after `b` (see the rules above).
TOVARI_EXPORT int lstrcmpW(LPCWSTR a, LPCWSTR b);
TOVARI_EXPORT int lstrcmpiW(LPCWSTR a, LPCWSTR b);
TOVARI_EXPORT int _wcsicmp(const WCHAR* a, const WCHAR* b);
// Compares at most `count` units of each string.
TOVARI_EXPORT int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count);

// Conversions between UTF-8 (both CP_ACP and CP_UTF8) and UTF-16, with the Windows buffer rules:
// - input_length -1 converts up to and including the terminator, so the result counts it; otherwise exactly
//   input_length units are converted and no terminator is added;
// - output_length 0 asks for the size only (output may be NULL) and returns the units needed;
// - an output that is too small returns 0 with ERROR_INSUFFICIENT_BUFFER (its contents are then unspecified);
// - another code page, a NULL input, input_length 0 or below -1 return 0 with ERROR_INVALID_PARAMETER.
// Flags are accepted and ignored: invalid input always becomes U+FFFD. WideCharToMultiByte never uses a
// default character; it sets *used_default_char (when given) to FALSE.
TOVARI_EXPORT int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR input, int input_length, LPWSTR output,
                                      int output_length);
TOVARI_EXPORT int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR input, int input_length, LPSTR output,
                                      int output_length, LPCSTR default_char, LPBOOL used_default_char);

// Number parsing with the C library's rules in the C locale, whatever locale the process has set: leading
// blanks are skipped, one sign is allowed, parsing stops at the first other character, text without digits
// gives 0. Decimal only (no "0x"). Integers saturate at their type's limits; _wtof accepts a fraction and an
// exponent ("-1.5e3") and gives +-HUGE_VAL beyond the double range. NULL gives 0.
TOVARI_EXPORT int _wtoi(const WCHAR* text);
TOVARI_EXPORT LONG _wtol(const WCHAR* text);
TOVARI_EXPORT INT64 _wtoi64(const WCHAR* text);
TOVARI_EXPORT double _wtof(const WCHAR* text);
}

// UTF-16 <-> UTF-8.
TOVARI_EXPORT std::string ToUtf8(std::u16string_view text);
TOVARI_EXPORT std::u16string ToUtf16(std::string_view text);

// The largest length <= max_units at which `text` can be cut without splitting a character: a surrogate pair
// in UTF-16, a multi-byte sequence in UTF-8. Returns text.size() when max_units reaches past the end.
TOVARI_EXPORT size_t CodePointCut(std::u16string_view text, size_t max_units);
TOVARI_EXPORT size_t CodePointCut(std::string_view text, size_t max_units);
