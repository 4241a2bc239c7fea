// Inside the kernel layer only: the locale object that keeps text and number handling independent of the
// locale the process has set, and the cut of a text read with a limit.
#pragma once

#include <locale.h>

#include <string_view>

namespace win32 {

// C.UTF-8, made once and never freed: C rules for numbers ('.' as decimal point, no grouping) and Unicode
// character classes and case mappings. Falls back to the plain C locale where C.UTF-8 is missing.
locale_t ClassicLocale();

// The length of a prefix that was read with a limit from a possibly longer text, without a character cut
// off at its end: a trailing high surrogate, or an incomplete UTF-8 sequence, is dropped. Unlike
// CodePointCut this never looks past the prefix, so it is safe on text that is not terminated there.
size_t CompleteCodePoints(std::u16string_view prefix);
size_t CompleteCodePoints(std::string_view prefix);

} // namespace win32
