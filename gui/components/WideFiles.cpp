/*
 * Wraps the Win32 file calls for names held as UTF-16 strings and adds path and zero-terminated
 * string helpers. The functions share no state, so they can be called in any order. Failures come
 * back as plain values such as false, 0 or null, or as the value the system call itself returned,
 * never as an exception of their own. The size and lock checks open the file and close it again
 * before returning, while WideCreateFile and WideFindFirstFile hand their handle to the caller,
 * who must close it.
 */
#include "WideFiles.h"

#include <platform/win32/Handles.h>
#include <platform/win32/Time.h>

#include <algorithm>

namespace {

// FILETIME counts 100 ns from 1 January 1601; a date-time counts days from 30 December 1899.
constexpr double kDaysFrom1601To1899 = 109205.0;
// A day is 86,400 seconds of 10,000,000 units each.
constexpr double kFileTimeUnitsPerDay = 864000000000.0;

} // namespace

DWORD WideGetFileAttributes(const std::u16string& name)
{
    return GetFileAttributesW(name.c_str());
}

bool WideFileExists(const std::u16string& name)
{
    // INVALID_FILE_ATTRIBUTES has every bit set, so any attribute bit tested without this
    // comparison would seem present on a missing name.
    const DWORD attributes = WideGetFileAttributes(name);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int64_t WideFileSize(const std::u16string& name)
{
    // Sharing only reads makes the open fail while another handle has write access, so 0 can also
    // mean a file being written.
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    LARGE_INTEGER size{};
    const bool known = GetFileSizeEx(file, &size);
    CloseHandle(file);
    return known ? size.QuadPart : 0;
}

bool WideFileModifiedTime(const std::u16string& name, double& modified)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    FILETIME local{};
    if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local))
        return false;
    // The halves are joined in 64 bits because the high one must be shifted past bit 31. For
    // example, 109206.5 days' worth of units gives 1.5, noon on 31 December 1899.
    const uint64_t units = (static_cast<uint64_t>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
    modified = static_cast<double>(units) / kFileTimeUnitsPerDay - kDaysFrom1601To1899;
    return true;
}

bool WideFileIsLocked(const std::u16string& name)
{
    // all_of is true for an empty range, so an empty name counts as blank too.
    const bool blank = std::all_of(name.begin(), name.end(), [](char16_t c) { return c <= u' '; });
    if (blank)
        return false;
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return true;
    CloseHandle(file);
    return false;
}

std::u16string WideExtractFileName(std::u16string_view path)
{
    const size_t separator = path.rfind(u'/');
    return std::u16string(separator == std::u16string_view::npos ? path : path.substr(separator + 1));
}

int WideLastDelimiter(std::u16string_view delimiters, std::u16string_view text)
{
    // For "a.b/c" with delimiters "./" the last match is at index 3, so the result is 4.
    const size_t found = text.find_last_of(delimiters);
    return found == std::u16string_view::npos ? 0 : static_cast<int>(found) + 1;
}

HANDLE WideCreateFile(const std::u16string& name, DWORD access, DWORD share_mode, LPSECURITY_ATTRIBUTES security,
                      DWORD disposition, DWORD flags, HANDLE template_file)
{
    return CreateFileW(name.c_str(), access, share_mode, security, disposition, flags, template_file);
}

HANDLE WideFindFirstFile(const std::u16string& pattern, WIN32_FIND_DATAW& found)
{
    return FindFirstFileW(pattern.c_str(), &found);
}

const WCHAR* WideStrScan(const WCHAR* text, WCHAR character)
{
    for (;; ++text) {
        // The match is tested before the terminator; the other way round, a search for 0 would
        // return null.
        if (*text == character)
            return text;
        if (*text == 0)
            return nullptr;
    }
}

WCHAR* WideStrLCopy(WCHAR* destination, const WCHAR* source, size_t max_count)
{
    size_t count = 0;
    // The limit is tested first, so `source` needs no terminator within its first max_count
    // characters.
    for (; count < max_count && source[count] != 0; ++count)
        destination[count] = source[count];
    destination[count] = 0;
    return destination;
}

WCHAR* WideStrLCopy(WCHAR* destination, std::u16string_view source, size_t max_count)
{
    // Only the view's length and the limit stop this copy; a zero inside the view is copied like
    // any other character.
    const size_t count = std::min(max_count, source.size());
    std::copy_n(source.data(), count, destination);
    destination[count] = 0;
    return destination;
}

WCHAR* WideStrCopy(WCHAR* destination, const WCHAR* source)
{
    // Nothing limits the length, so `destination` must have room for all of `source` and its
    // terminator.
    size_t count = 0;
    for (; source[count] != 0; ++count)
        destination[count] = source[count];
    destination[count] = 0;
    return destination;
}
