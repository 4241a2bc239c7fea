// The one path helper of the system, and the shell path functions the callers use, built over it.
//
// Paths are UTF-16. Our separator is '/'; a backslash in a path that comes from the callers' own texts
// ("%ls\\name", "Encoders\\Encodrift.dll", names stored in projects) is a separator too. Functions of
// namespace `path` are pure text operations, except ResolveCase, which looks at the disk. None of them
// sets the last error. All may be called on any thread.
#pragma once

#include <platform/win32/Types.h>

#include <string>
#include <string_view>

namespace path {

// Without leading and trailing blanks (space, tab, CR, LF).
TOVARI_EXPORT std::u16string Trim(std::u16string_view text);

// With exactly one trailing '/' (an empty path stays empty).
TOVARI_EXPORT std::u16string WithTrailingSeparator(std::u16string_view path);
// Without trailing separators; the root "/" stays "/".
TOVARI_EXPORT std::u16string WithoutTrailingSeparator(std::u16string_view path);

// Backslashes become '/', repeated separators collapse, "." goes and ".." removes the component before it.
// Nothing climbs above the root ("/.." is "/"); a relative path keeps the ".." it cannot resolve
// ("../a" stays). A trailing separator is kept; a relative path that resolves to nothing is ".".
TOVARI_EXPORT std::u16string Canonical(std::u16string_view path);

// `folder` + '/' + `name`, with backslashes in both written as '/' and without doubled separators.
// An empty folder gives `name`, an empty name gives `folder`.
TOVARI_EXPORT std::u16string Join(std::u16string_view folder, std::u16string_view name);

// The last component ("a/b.jpg" -> "b.jpg"; a trailing separator is ignored: "a/b/" -> "b"); splits on
// '/' and '\\'.
TOVARI_EXPORT std::u16string FileName(std::u16string_view path);
// Everything before the last component, without a trailing separator: "a/b.jpg" -> "a", "/b" -> "/",
// "b" -> "".
TOVARI_EXPORT std::u16string Folder(std::u16string_view path);

// The extension of the last component from its last dot: "a/b.tar.gz" -> ".gz", "a.b/c" -> "".
TOVARI_EXPORT std::u16string Extension(std::u16string_view path);
// The same without the dot: "b.JPG" -> "JPG".
TOVARI_EXPORT std::u16string ExtensionWithoutDot(std::u16string_view path);
// `path` with its extension replaced by `extension` (given with or without the dot; empty removes it).
TOVARI_EXPORT std::u16string ReplaceExtension(std::u16string_view path, std::u16string_view extension);

// Case-insensitive comparison of two paths, '\\' and '/' alike, trailing separators ignored; the texts
// are not canonicalised. Negative, zero or positive like wcsicmp.
TOVARI_EXPORT int Compare(std::u16string_view a, std::u16string_view b);
TOVARI_EXPORT bool Equal(std::u16string_view a, std::u16string_view b);

// Whether a file name matches a pattern of the folder listings: '*' any run of characters, '?' one,
// letters compared case-insensitively; a pattern ending in ".*" also matches names without a dot, so
// "*.*" matches every name.
TOVARI_EXPORT bool MatchesPattern(std::u16string_view name, std::u16string_view pattern);

// Resource names in the program folder are spelt in more than one way by the callers. When `path` lies
// under the program folder and does not exist, each missing component is looked up case-insensitively
// (the exact name first, then the first case-insensitive match in name order) and the real path is
// returned. Any other path, and a path for which some component has no match, comes back unchanged.
TOVARI_EXPORT std::u16string ResolveCase(std::u16string_view path);

// The name the operating system gets for a caller's path: canonical, case-resolved, in UTF-8.
TOVARI_EXPORT std::string ToNative(std::u16string_view path);

} // namespace path

// The shell path functions. Buffers are the callers', MAX_PATH code units unless a size is given; every
// function that writes keeps the result NUL-terminated and leaves the buffer unchanged when it fails.
extern "C" {
// TRUE when the file or folder exists (last error 2 or 3 when not).
TOVARI_EXPORT BOOL PathFileExistsW(LPCWSTR path);
// FILE_ATTRIBUTE_DIRECTORY when `path` is a folder, else FALSE.
TOVARI_EXPORT BOOL PathIsDirectoryW(LPCWSTR path);
// Adds '/' unless the path already ends with a separator. Returns the terminating NUL, or NULL when the
// result would not fit in MAX_PATH.
TOVARI_EXPORT LPWSTR PathAddBackslashW(LPWSTR path);
// Removes one trailing separator (not from the root "/"). Returns the position of the terminating NUL.
TOVARI_EXPORT LPWSTR PathRemoveBackslashW(LPWSTR path);
// The file name part inside `path` (a trailing separator stays part of it, as "b\\" in "a\\b\\").
TOVARI_EXPORT LPWSTR PathFindFileNameW(LPCWSTR path);
// The last dot of the file name part, or the terminating NUL when it has none.
TOVARI_EXPORT LPWSTR PathFindExtensionW(LPCWSTR path);
// Cuts the last component and its separator ("/a/b" -> "/a", "/a" -> "/"); TRUE when something was cut.
TOVARI_EXPORT BOOL PathRemoveFileSpecW(LPWSTR path);
// Cuts the extension of the file name part.
TOVARI_EXPORT void PathRemoveExtensionW(LPWSTR path);
// path = Canonical(path + '/' + more), leading separators of `more` ignored. FALSE when it would not fit.
TOVARI_EXPORT BOOL PathAppendW(LPWSTR path, LPCWSTR more);
// destination = Canonical(folder + '/' + file), or Canonical(file) when `file` is absolute. Returns
// `destination`, or NULL (destination emptied) when both are NULL or the result would not fit.
TOVARI_EXPORT LPWSTR PathCombineW(LPWSTR destination, LPCWSTR folder, LPCWSTR file);
// Removes every leading and trailing character found in `trim_characters`. TRUE when any was removed.
TOVARI_EXPORT BOOL StrTrimW(LPWSTR text, LPCWSTR trim_characters);
}
