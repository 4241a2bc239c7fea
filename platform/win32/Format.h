// The one printf-style formatter of the system, with the Windows rules, for UTF-16 and 8-bit formats.
//
// Strings and characters:
//   in a UTF-16 format  %s %ls %ws %c %lc take UTF-16 (const WCHAR*, WCHAR); %hs %S %hc %C take 8-bit UTF-8;
//   in an 8-bit format  %s %hs %c %hc take 8-bit UTF-8; %ls %ws %S %lc %C take UTF-16 (written as UTF-8).
//   A NULL string prints "(null)". A precision limits how many units of the argument are read, in the
//   argument's own units, and the argument need not be terminated within them: "%4.4hs" prints exactly the
//   4 bytes of a FourCC. A precision never splits a character.
// Numbers: %d %i %u %o %x %X with flags - + space # 0, width and precision (both may be *; a negative * width
//   left-justifies). Length: hh h (char, short), l (32-bit, as LONG and DWORD), ll I64 (64-bit), I32, I z t j
//   (pointer-sized). %f %F %e %E %g %G %a %A take a double (L: long double) and always use the C locale: '.'
//   is the decimal point whatever locale the process has set. %p prints the pointer as 16 upper-case hex
//   digits. %% prints '%'.
// A directive the formatter does not know (including %n, which is never honoured) is copied to the output as
//   written, so a faulty format still shows its text.
// Widths count units of the output.
//
// Do not add __attribute__((format)) to these declarations: gcc would read %s and %I64d with the C rules.
// All functions are safe on any thread.
#pragma once

#include <platform/win32/Types.h>

#include <cstdarg>
#include <string>

extern "C" {
// Bounded like the Windows C runtime:
// - output of length < count: written with its terminator; returns the length;
// - output of length == count: written without a terminator; returns count;
// - longer output: fills `count` units without a terminator and returns -1. The cut never splits a
//   character (a surrogate pair, a UTF-8 sequence); units left over after such a cut are set to 0.
// buffer NULL with count 0 returns the length the output needs. A NULL format, or a NULL buffer with a
// non-zero count, returns -1.
TOVARI_EXPORT int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...);
TOVARI_EXPORT int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args);
TOVARI_EXPORT int _snprintf(char* buffer, size_t count, const char* format, ...);
TOVARI_EXPORT int _vsnprintf(char* buffer, size_t count, const char* format, va_list args);
}

// The whole output as a string; a NULL format gives an empty string.
TOVARI_EXPORT std::u16string FormatW(const WCHAR* format, ...);
TOVARI_EXPORT std::u16string VFormatW(const WCHAR* format, va_list args);
TOVARI_EXPORT std::string FormatA(const char* format, ...);
TOVARI_EXPORT std::string VFormatA(const char* format, va_list args);
