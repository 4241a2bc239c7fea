// What a printf-style format asks of its caller: the kinds of its arguments, in order, under the rules of the
// system's formatter (platform/win32/Format.h). Two formats that give the same list take the same arguments,
// so a language text may stand in for the caller's own format only when the lists agree.
#pragma once

#include <string>
#include <string_view>

// One letter per argument: 'i' int (also a '*' width or precision and a character), 'q' 64-bit integer, 'z'
// pointer-sized integer, 'f' double, 'F' long double, 'p' pointer, 'W' UTF-16 string, 'A' 8-bit string; '?' for a
// directive the formatter copies as text but whose intent is unclear, so it never matches anything but itself. `wide`
// tells whether the format is UTF-16 (there %s is UTF-16) or 8-bit.
std::string FormatArguments(std::u16string_view format, bool wide);
