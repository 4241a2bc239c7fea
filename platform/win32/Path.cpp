/*
 * Splits, joins, compares and cleans UTF-16 paths, and carries them to the file system. The
 * anonymous helpers hold the rules for separators, file names and extensions; the functions of
 * `path` build new strings from them, and the shell functions edit or point into the caller's
 * buffer. Text bound for stat goes through ToNative, which canonicalises first, then corrects the
 * case against the disk, then converts to UTF-8. Nothing is cached, so a lookup reflects the disk
 * at the time of the call.
 */
#include <platform/win32/Errors.h>
#include <platform/win32/Files.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace {

constexpr size_t kNone = std::u16string_view::npos;

bool IsSeparator(char16_t c)
{
    return c == u'/' || c == u'\\';
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// One unit against another, ignoring case (file names here are made of whole characters per unit).
bool SameLetter(char16_t a, char16_t b)
{
    // _wcsicmp needs terminated strings, so each unit gets its own terminator.
    const WCHAR first[2] = {a, 0};
    const WCHAR second[2] = {b, 0};
    return a == b || _wcsicmp(first, second) == 0;
}

// Works on copies because a view need not be terminated, and because folding the separators must
// not touch the caller's text.
int CompareFolded(std::u16string_view a, std::u16string_view b, bool separators_alike)
{
    std::u16string first(a);
    std::u16string second(b);
    if (separators_alike) {
        std::replace(first.begin(), first.end(), u'\\', u'/');
        std::replace(second.begin(), second.end(), u'\\', u'/');
    }
    return _wcsicmp(first.c_str(), second.c_str());
}

std::u16string_view StripTrailingSeparators(std::u16string_view path)
{
    // Stops at one character, so "///" becomes "/" and a non-empty path never becomes empty.
    // Callers rely on that when they call back() on the result.
    while (path.size() > 1 && IsSeparator(path.back()))
        path.remove_suffix(1);
    return path;
}

// Start of the last component, ignoring trailing separators (the Windows rule of PathFindFileName).
size_t FileNameStart(std::u16string_view path)
{
    size_t start = 0;
    // A start counts when the character after the separator or colon is not a separator, so
    // trailing ones stay in the name: "a\b\" gives 2, the position of "b\". A colon splits too:
    // "c:x" gives 2.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        if ((IsSeparator(path[i]) || path[i] == u':') && !IsSeparator(path[i + 1]))
            start = i + 1;
    }
    return start;
}

// The dot that starts the extension, or kNone. A separator or a blank after the dot means there is none.
size_t ExtensionStart(std::u16string_view path)
{
    size_t dot = kNone;
    for (size_t i = 0; i < path.size(); ++i) {
        if (IsSeparator(path[i]) || path[i] == u' ')
            dot = kNone;
        else if (path[i] == u'.')
            dot = i;
    }
    return dot;
}

bool Exists(const std::u16string& path)
{
    // lstat looks at the entry itself, so a symbolic link whose target is gone still counts as
    // existing.
    struct stat info {};
    return lstat(ToUtf8(path).c_str(), &info) == 0;
}

// The entry of `folder` whose name equals `name` case-insensitively, first in name order; empty when none.
std::u16string FindCaseInsensitive(const std::u16string& folder, std::u16string_view name)
{
    DIR* listing = opendir(ToUtf8(folder).c_str());
    if (!listing)
        return {};
    std::vector<std::u16string> matches;
    while (const dirent* entry = readdir(listing)) {
        std::u16string candidate = ToUtf16(entry->d_name);
        if (CompareFolded(candidate, name, false) == 0)
            matches.push_back(std::move(candidate));
    }
    closedir(listing);
    if (matches.empty())
        return {};
    // readdir promises no order. Taking the smallest name makes the choice repeatable when several
    // differ by case alone: of "Readme" and "README" the second wins, as 'E' sorts before 'e'.
    return *std::min_element(matches.begin(), matches.end());
}

// Copies `text` into a MAX_PATH buffer; false (buffer untouched) when it does not fit.
bool StoreInPathBuffer(LPWSTR buffer, std::u16string_view text)
{
    // A text of exactly MAX_PATH units is refused too, because the terminator needs a place.
    if (text.size() >= MAX_PATH)
        return false;
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return true;
}

// Turns a null pointer into an empty view, since a view cannot be built from null.
std::u16string_view View(LPCWSTR text)
{
    return text ? std::u16string_view(text) : std::u16string_view();
}

} // namespace

namespace path {

std::u16string Trim(std::u16string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return std::u16string(text);
}

std::u16string WithTrailingSeparator(std::u16string_view path)
{
    if (path.empty())
        return {};
    std::u16string result(StripTrailingSeparators(path));
    // Here the last character is a separator only when the whole path was separators; adding
    // another would double the root.
    if (!IsSeparator(result.back()))
        result += u'/';
    return result;
}

std::u16string WithoutTrailingSeparator(std::u16string_view path)
{
    const std::u16string_view stripped = StripTrailingSeparators(path);
    // A lone backslash is the root as well and comes back as "/".
    if (stripped.size() == 1 && IsSeparator(stripped.front()))
        return u"/";
    return std::u16string(stripped);
}

std::u16string Canonical(std::u16string_view path)
{
    if (path.empty())
        return {};
    const bool absolute = IsSeparator(path.front());
    const bool trailing = path.size() > 1 && IsSeparator(path.back());
    // These are views into `path`, so no text is copied until the parts are joined.
    std::vector<std::u16string_view> parts;
    size_t start = 0;
    // The bound is inclusive: after a final separator one more, empty part is looked at and
    // dropped. `start` then passes the size and the loop ends.
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        const std::u16string_view part = path.substr(start, end - start);
        // ".." removes the last real component. With none left, a relative path keeps it and an
        // absolute one drops it: "a/../../b" pushes "a", pops it, pushes "..", then "b", giving
        // "../b".
        if (part == u"..") {
            if (!parts.empty() && parts.back() != u"..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        } else if (!part.empty() && part != u".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::u16string result = absolute ? u"/" : u"";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            result += u'/';
        result += parts[i];
    }
    // Comes before the trailing separator is restored, so "a/../" gives "." and not "./".
    if (result.empty())
        return u".";
    // The root already ends in '/', so "//" stays "/".
    if (trailing && result.back() != u'/')
        result += u'/';
    return result;
}

std::u16string Join(std::u16string_view folder, std::u16string_view name)
{
    // With an empty folder `name` is taken whole, leading separators included, so an absolute name
    // stays absolute.
    std::u16string result(folder.empty() ? name : StripTrailingSeparators(folder));
    if (!folder.empty() && !name.empty()) {
        // Under a folder an absolute-looking name is made relative: "/a" with "/b" gives "/a/b".
        while (!name.empty() && IsSeparator(name.front()))
            name.remove_prefix(1);
        if (!IsSeparator(result.back()))
            result += u'/';
        result += name;
    }
    std::replace(result.begin(), result.end(), u'\\', u'/');
    return result;
}

// Unlike FileNameStart, this ignores trailing separators and does not split at a colon. The root
// has no name and gives an empty text.
std::u16string FileName(std::u16string_view path)
{
    const std::u16string_view stripped = StripTrailingSeparators(path);
    if (stripped.size() == 1 && IsSeparator(stripped.front()))
        return {};
    size_t start = stripped.size();
    while (start > 0 && !IsSeparator(stripped[start - 1]))
        --start;
    return std::u16string(stripped.substr(start));
}

// For "a/b.jpg" `end` stops at 2, just after the separator, and "a/" loses its separator to give
// "a". The folder of "/" is "/" again, so a loop that climbs with this function must also stop
// when the result no longer changes.
std::u16string Folder(std::u16string_view path)
{
    const std::u16string_view stripped = StripTrailingSeparators(path);
    size_t end = stripped.size();
    while (end > 0 && !IsSeparator(stripped[end - 1]))
        --end;
    if (end == 0)
        return {};
    return WithoutTrailingSeparator(stripped.substr(0, end));
}

std::u16string Extension(std::u16string_view path)
{
    const size_t dot = ExtensionStart(path);
    return dot == kNone ? std::u16string() : std::u16string(path.substr(dot));
}

std::u16string ExtensionWithoutDot(std::u16string_view path)
{
    const size_t dot = ExtensionStart(path);
    return dot == kNone ? std::u16string() : std::u16string(path.substr(dot + 1));
}

std::u16string ReplaceExtension(std::u16string_view path, std::u16string_view extension)
{
    const size_t dot = ExtensionStart(path);
    // Without an extension `dot` is kNone and substr takes the whole path, so the new extension is
    // simply added: "a/b" with "jpg" gives "a/b.jpg".
    std::u16string result(path.substr(0, dot));
    if (!extension.empty() && extension.front() != u'.')
        result += u'.';
    result += extension;
    return result;
}

int Compare(std::u16string_view a, std::u16string_view b)
{
    return CompareFolded(StripTrailingSeparators(a), StripTrailingSeparators(b), true);
}

bool Equal(std::u16string_view a, std::u16string_view b)
{
    return Compare(a, b) == 0;
}

bool MatchesPattern(std::u16string_view name, std::u16string_view pattern)
{
    // Iterative wildcard match: on a mismatch, let the last '*' swallow one more character.
    size_t n = 0, p = 0, star = kNone, star_n = 0;
    // `star` is the last '*' seen and `star_n` the position in the name where the text after it is
    // being tried. For "abab" against "*ab", the first "ab" matches but leaves name over; the
    // retries from 1 and then 2 follow, and the one from 2 reaches the end. Earlier stars need no
    // second try, so there is no deep backtracking.
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            star_n = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || SameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (star != kNone) {
            p = star + 1;
            n = ++star_n;
        } else {
            return false;
        }
    }
    // The name is used up; stars left in the pattern match nothing and may be skipped.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    // Otherwise a final ".*" is cut off and the rest tried again: "readme" fails against "read*.*"
    // but matches "read*". Each retry is two characters shorter, so the recursion ends.
    if (p == pattern.size())
        return true;
    // "name.*" also matches a name without any extension, as "*.*" matches every name.
    return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*" &&
           MatchesPattern(name, pattern.substr(0, pattern.size() - 2));
}

std::u16string ResolveCase(std::u16string_view path)
{
    const std::u16string input(path);
    const std::u16string canonical = Canonical(path);
    // A path that is spelt correctly costs one lstat and no folder listing.
    if (canonical.empty() || Exists(canonical))
        return input;
    const std::u16string program = WithoutTrailingSeparator(Canonical(ProgramFolder()));
    const std::u16string prefix = WithTrailingSeparator(program);
    // The comparison with the prefix is exact, case included, and the program folder itself is too
    // short to pass. The prefix ends in '/', so a sibling whose name merely begins like the
    // program folder does not match.
    if (canonical.size() <= prefix.size() || canonical.compare(0, prefix.size(), prefix) != 0)
        return input;

    std::u16string resolved = program;
    std::u16string_view rest = std::u16string_view(canonical).substr(prefix.size());
    while (!rest.empty()) {
        const size_t slash = rest.find(u'/');
        const std::u16string_view component = rest.substr(0, slash);
        rest = slash == kNone ? std::u16string_view() : rest.substr(slash + 1);
        if (component.empty())
            continue;
        // The walk goes down from the program folder, so `resolved` is a real spelling at each
        // step and can be listed when the next component is missing.
        std::u16string next = Join(resolved, component);
        if (!Exists(next)) {
            const std::u16string found = FindCaseInsensitive(resolved, component);
            // Gives back the caller's text and not the half-corrected path, so a file about to be
            // created keeps its requested name.
            if (found.empty())
                return input;
            next = Join(resolved, found);
        }
        resolved = std::move(next);
    }
    // Splitting at '/' loses the trailing separator, so it is put back here.
    if (canonical.back() == u'/')
        resolved += u'/';
    return resolved;
}

// Canonical runs first because ResolveCase may return its argument unchanged; backslashes are then
// already '/' in that case too.
std::string ToNative(std::u16string_view path)
{
    return ToUtf8(ResolveCase(Canonical(path)));
}

} // namespace path

BOOL PathFileExistsW(LPCWSTR path)
{
    if (!path || !*path) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    const std::string native = path::ToNative(path);
    struct stat info {};
    // stat follows links, unlike the lstat of Exists: a link with a missing target is found by
    // ResolveCase but reported as missing here.
    if (stat(native.c_str(), &info) != 0) {
        SetLastErrorFromErrno(errno, native.c_str());
        return FALSE;
    }
    return TRUE;
}

BOOL PathIsDirectoryW(LPCWSTR path)
{
    if (!path || !*path)
        return FALSE;
    struct stat info {};
    if (stat(path::ToNative(path).c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return FALSE;
    // The result is the attribute bit, not TRUE, so callers must test it against zero.
    return static_cast<BOOL>(FILE_ATTRIBUTE_DIRECTORY);
}

LPWSTR PathAddBackslashW(LPWSTR path)
{
    if (!path)
        return nullptr;
    size_t length = std::u16string_view(path).size();
    if (length > 0 && !IsSeparator(path[length - 1])) {
        // The result needs `length` + 1 units and a terminator, so the longest text that can still
        // grow has MAX_PATH - 2 units. An empty text does not get here: a separator would turn it
        // into the root.
        if (length + 1 >= MAX_PATH)
            return nullptr;
        path[length++] = u'/';
        path[length] = 0;
    }
    return path + length;
}

LPWSTR PathRemoveBackslashW(LPWSTR path)
{
    if (!path)
        return nullptr;
    size_t length = std::u16string_view(path).size();
    if (length > 1 && IsSeparator(path[length - 1])) {
        path[--length] = 0;
        return path + length;
    }
    return path + length;
}

LPWSTR PathFindFileNameW(LPCWSTR path)
{
    if (!path)
        return nullptr;
    // The pointer leads into the caller's own text and lives as long as that does; the const is
    // cast away to give the Windows signature.
    return const_cast<LPWSTR>(path + FileNameStart(path));
}

LPWSTR PathFindExtensionW(LPCWSTR path)
{
    if (!path)
        return nullptr;
    const std::u16string_view text(path);
    const size_t dot = ExtensionStart(text);
    return const_cast<LPWSTR>(path + (dot == kNone ? text.size() : dot));
}

BOOL PathRemoveFileSpecW(LPWSTR path)
{
    if (!path || !*path)
        return FALSE;
    const std::u16string_view text(path);
    size_t separator = kNone;
    // The last separator decides even when it ends the text: "/a/b/" loses just that separator and
    // becomes "/a/b".
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsSeparator(text[i]))
            separator = i;
    }
    // A bare name is all last component, so the text becomes empty and that counts as a cut.
    if (separator == kNone) {
        path[0] = 0;
        return TRUE;
    }
    if (separator == 0) {
        // The root keeps its separator: "/a" -> "/", and "/" itself has nothing to remove.
        if (text.size() == 1)
            return FALSE;
        path[1] = 0;
        return TRUE;
    }
    path[separator] = 0;
    return TRUE;
}

void PathRemoveExtensionW(LPWSTR path)
{
    // Without an extension the pointer is at the terminator, and writing 0 there changes nothing.
    // It is null just for a null path.
    if (LPWSTR extension = PathFindExtensionW(path))
        *extension = 0;
}

BOOL PathAppendW(LPWSTR path, LPCWSTR more)
{
    if (!path || !more)
        return FALSE;
    // The new path is complete in its own string before the buffer is written, so `path` can be
    // source and target at once.
    return StoreInPathBuffer(path, path::Canonical(path::Join(path, more))) ? TRUE : FALSE;
}

LPWSTR PathCombineW(LPWSTR destination, LPCWSTR folder, LPCWSTR file)
{
    if (!destination)
        return nullptr;
    if (!folder && !file) {
        destination[0] = 0;
        return nullptr;
    }
    const std::u16string_view file_text = View(file);
    // An absolute `file` replaces the folder; this has to be tested before Join, which would drop
    // its leading separators.
    const bool absolute = !file_text.empty() && IsSeparator(file_text.front());
    const std::u16string combined =
        path::Canonical(absolute ? std::u16string(file_text) : path::Join(View(folder), file_text));
    // `combined` owns its text, so `destination` may be the same buffer as `folder` or `file`.
    if (!StoreInPathBuffer(destination, combined)) {
        destination[0] = 0;
        return nullptr;
    }
    return destination;
}

BOOL StrTrimW(LPWSTR text, LPCWSTR trim_characters)
{
    if (!text || !trim_characters)
        return FALSE;
    const std::u16string_view set(trim_characters);
    const std::u16string_view original(text);
    const size_t first = original.find_first_not_of(set);
    // Every character is to be trimmed, or there are none; TRUE is returned just in the first
    // case.
    if (first == kNone) {
        text[0] = 0;
        return original.empty() ? FALSE : TRUE;
    }
    const size_t last = original.find_last_not_of(set);
    // For "  ab " trimmed of blanks, `first` is 2 and `last` is 3, so the length is 2. A length
    // equal to the original means both ends were clear already.
    const size_t length = last - first + 1;
    if (length == original.size())
        return FALSE;
    // The two ranges can overlap, which memmove allows. The terminator is written afterwards, at
    // the new end.
    std::memmove(text, text + first, length * sizeof(WCHAR));
    text[length] = 0;
    return TRUE;
}
