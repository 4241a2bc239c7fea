// Private-profile (".ini") files: sections of key=value lines. One implementation for the VCL's TIniFile and
// the menu designer's templates: a write changes only the line it concerns and keeps every other line,
// comment, blank line and the order as written (and the file's line ends and encoding, UTF-8 or UTF-16 with a
// byte-order mark). Section and key names compare without regard to case; values lose their surrounding blanks
// and one pair of surrounding quotes. A file is rewritten whole through a temporary beside it, so a reader never
// sees half of it. Any thread; concurrent writers of one file are not serialised.
#pragma once

#include <platform/win32/Types.h>

#include <string>
#include <vector>

extern "C" {
// The value, or `default_value` (NULL: "") when the file, section or key is missing. A NULL section lists the
// section names, a NULL key the section's keys, each ended by a 0 and the list by a second 0. Returns the
// characters copied without the last 0: size - 1 when the value was cut (size - 2 for a cut list).
// 0 with ERROR_INVALID_PARAMETER for a NULL buffer or a zero size.
TOVARI_EXPORT DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR default_value, LPWSTR buffer,
                                             DWORD size, LPCWSTR file);
// The value's leading decimal number (with a sign), 0 for a value that does not start with one, `default_value`
// when the key is missing.
TOVARI_EXPORT UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT default_value, LPCWSTR file);
// Sets the key (adding the section and the key at the section's end when missing); a NULL value removes the
// key, a NULL key the whole section. FALSE with the file error when the file cannot be written.
TOVARI_EXPORT BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file);
// The section's "key=value" lines (comments and blank lines left out), each ended by a 0 and the list by a
// second 0; the return as GetPrivateProfileStringW's for lists.
TOVARI_EXPORT DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR file);
}

// What every read of the file leaves out, one line each: a file that is not a regular one (a FIFO would block the
// reader) is not read; past 1 MB the rest is ignored, as is a line longer than 64 KB.
TOVARI_EXPORT std::vector<std::string> ProfileReadNotes(LPCWSTR file);
