// File functions over UTF-16 names, and the start-up facts the photo view reads. Any thread.
#pragma once

#include <platform/win32/Files.h>

#include <cstdint>
#include <string>
#include <string_view>

// Names are UTF-16 here, and the system is of the current kind: both facts are fixed.
inline constexpr bool IsUnicodePlatform = true;
inline constexpr bool IsXPOrLater = true;

// The attribute set, or INVALID_FILE_ATTRIBUTES when it cannot be read.
TOVARI_EXPORT DWORD WideGetFileAttributes(const std::u16string& name);
// True for an existing name that is not a folder.
TOVARI_EXPORT bool WideFileExists(const std::u16string& name);
// The size in bytes; 0 when the file is missing or cannot be opened for reading.
TOVARI_EXPORT int64_t WideFileSize(const std::u16string& name);
// The last-write time in local time as a date-time (days since 30 December 1899, the fraction the time of
// day); false for a missing name or a folder.
TOVARI_EXPORT bool WideFileModifiedTime(const std::u16string& name, double& modified);
// False for a name that is empty once blanks and control characters are trimmed; otherwise true when the file
// cannot be opened for reading with read sharing (missing, denied or held by a writer).
TOVARI_EXPORT bool WideFileIsLocked(const std::u16string& name);
// The part after the last "/" (the whole path when there is none); ":" and "\" are legal in names here.
TOVARI_EXPORT std::u16string WideExtractFileName(std::u16string_view path);
// The 1-based index of the last character of `text` found in `delimiters`; 0 when none is.
TOVARI_EXPORT int WideLastDelimiter(std::u16string_view delimiters, std::u16string_view text);
TOVARI_EXPORT HANDLE WideCreateFile(const std::u16string& name, DWORD access, DWORD share_mode,
                                    LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                    HANDLE template_file);
TOVARI_EXPORT HANDLE WideFindFirstFile(const std::u16string& pattern, WIN32_FIND_DATAW& found);
// The first `character` in the zero-terminated `text` (searching for 0 finds the terminator); null when absent.
TOVARI_EXPORT const WCHAR* WideStrScan(const WCHAR* text, WCHAR character);
// Copies at most `max_count` characters of `source`, stopping at its terminator, and always terminates
// `destination` (which holds max_count + 1 characters); returns `destination`.
TOVARI_EXPORT WCHAR* WideStrLCopy(WCHAR* destination, const WCHAR* source, size_t max_count);
TOVARI_EXPORT WCHAR* WideStrLCopy(WCHAR* destination, std::u16string_view source, size_t max_count);
// Copies the whole of `source` with its terminator.
TOVARI_EXPORT WCHAR* WideStrCopy(WCHAR* destination, const WCHAR* source);
