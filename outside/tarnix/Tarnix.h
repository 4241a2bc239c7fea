// Tarnix: the program's texts by number, read from the language file.
//
// The language file is UTF-8 XML:
//   <pictrelle>
//     <language name="English">
//       <s id="101">text</s>
//       ...
//     </language>
//     <language name="...">...</language>
//   </pictrelle>
// The root element's name is the caller's to check. One language is loaded: the one selected by name, or the
// first of the file when there is no such language. Texts are kept as written (surrounding blanks included),
// entities and CDATA decoded.
//
// Calling order: SelectHintLanguage, LoadHintFile, then lookups from any thread. Texts stay valid and
// unchanged for the rest of the run, also across a second LoadHintFile (which adds its texts and replaces
// those of the same numbers).
#pragma once

#include <platform/win32/Types.h>

// Numbers 0 to kHintSlots - 1 have a slot in g_hints; larger numbers are reached through the lookups only.
constexpr int kHintSlots = 4096;

extern "C" {
// Selects the language that the next LoadHintFile takes ("English", "Chinese", "ChineseBIG"); NULL or empty
// selects the first language of the file. Returns nonzero; the callers ignore it.
TOVARI_EXPORT int SelectHintLanguage(const WCHAR* name);
// Reads the language file at `path` (found case-insensitively in the program folder) whose root element is
// `root`. Nonzero when the texts were loaded; 0, with the reason on standard error, for a missing or
// malformed file, another root element, or a file without any language or text. A failed load keeps what an
// earlier load gave.
TOVARI_EXPORT int LoadHintFile(const WCHAR* path, const WCHAR* root);
// The text of `id` as 8-bit (UTF-8) text; "" for an unknown id and before any load, never NULL.
TOVARI_EXPORT const char* GetHintString(int id);
// The same as UTF-16.
TOVARI_EXPORT const WCHAR* GetHintStringW(int id);
// A text the caller uses as a printf format (platform/win32/Format.h), with `fallback` its own built-in
// English format. The text of `id` when its directives take the same arguments in the same order as
// `fallback`'s; otherwise `fallback`, and the first time for each id a warning on standard error. The language
// file is replaceable input: a stray "%s" or a missing "%d" in it must not reach the formatter. `fallback` is
// the caller's and must outlive the use of the result.
TOVARI_EXPORT const WCHAR* GetHintFormatW(int id, const WCHAR* fallback);
// The same for 8-bit formats (where %s is an 8-bit string).
TOVARI_EXPORT const char* GetHintFormat(int id, const char* fallback);
// The UTF-16 texts by number: u"" for numbers without a text, never NULL.
TOVARI_EXPORT extern const WCHAR* g_hints[kHintSlots];
}
