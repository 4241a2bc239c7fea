/*
 * Reads and changes settings files in the INI layout through the Windows profile functions.
 * Nothing is kept between calls: each call that needs the file loads it through ReadBounded, which
 * limits size and line length, and Read decodes the bytes into lines. Lookups find the section
 * first and then compare keys within its span, ignoring case. A change edits the line list, and
 * Write encodes it into a working file that is renamed over the target. The functions that list
 * names or entries share CopyList for their zero-separated output.
 */
#include <platform/win32/PrivateProfile.h>

#include <platform/win32/Errors.h>
#include <platform/win32/FdGuardInternal.h>
#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file as lines, with what it takes to write it back as it was.
struct ProfileFile {
    // Held without their line ends; Write adds them again.
    std::vector<std::u16string> lines;
    bool utf16 = false;
    bool utf8_mark = false;
    // The default stands for a new file and for a text without any line break.
    std::string line_end = "\r\n";
    bool final_line_end = true;
};

bool SameName(std::u16string_view a, std::u16string_view b)
{
    // The copies supply the terminators that _wcsicmp needs and a view may lack.
    return _wcsicmp(std::u16string(a).c_str(), std::u16string(b).c_str()) == 0;
}

// "[name]" (blanks allowed round it): the name; otherwise none.
std::optional<std::u16string> SectionName(const std::u16string& line)
{
    const std::u16string trimmed = path::Trim(line);
    if (trimmed.size() < 2 || trimmed.front() != u'[')
        return std::nullopt;
    // The first ']' closes the name and anything after it is ignored: "[ a ] ; x" gives "a". "[]"
    // is a header with an empty name.
    const size_t end = trimmed.find(u']');
    if (end == std::u16string::npos)
        return std::nullopt;
    return path::Trim(std::u16string_view(trimmed).substr(1, end - 1));
}

// Blank lines count as comments, so callers skip both with one test.
bool IsComment(const std::u16string& line)
{
    const std::u16string trimmed = path::Trim(line);
    return trimmed.empty() || trimmed.front() == u';' || trimmed.front() == u'#';
}

// A "key=value" line: its key.
std::optional<std::u16string> KeyOf(const std::u16string& line)
{
    if (IsComment(line))
        return std::nullopt;
    // A line without '=' is a key as a whole, and ValueOf gives it an empty value. A section
    // header would pass as a key too, so callers hand over just the lines inside a section's span.
    const size_t equals = line.find(u'=');
    if (equals == std::u16string::npos)
        return path::Trim(line);
    return path::Trim(std::u16string_view(line).substr(0, equals));
}

std::u16string ValueOf(const std::u16string& line)
{
    const size_t equals = line.find(u'=');
    if (equals == std::u16string::npos)
        return u"";
    // The first '=' splits the line, so "a=b=c" has the value "b=c". One matching pair of quotes
    // is removed after the trim, which is how a value keeps outer blanks: `" x "` gives ` x `. The
    // size test keeps a lone quote as it is.
    std::u16string value = path::Trim(std::u16string_view(line).substr(equals + 1));
    if (value.size() >= 2 &&
        ((value.front() == u'"' && value.back() == u'"') || (value.front() == u'\'' && value.back() == u'\'')))
        value = value.substr(1, value.size() - 2);
    return value;
}

// What a reader keeps of a file: no more than kProfileBytes, no line longer than kLineBytes (UTF-8 lines; a
// UTF-16 file past the bound is not read). A settings file is read before any window shows: a huge one, or a
// FIFO nobody writes, would hold the program before it starts.
constexpr size_t kProfileBytes = size_t{1} << 20;
// Also the size of the blocks ReadBounded reads. The limit does not count the line feed.
constexpr size_t kLineBytes = size_t{64} << 10;

struct BoundedBytes {
    std::string bytes;
    std::vector<std::string> notes; // what was left out, and why
};

bool HasUtf16Mark(std::string_view bytes)
{
    // char may be signed, and then 0xFF would read as -1 and never compare equal without the
    // casts.
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xFE;
}

// Appends a finished line to what is kept; false when the bound is reached, said in the notes.
bool KeepLine(BoundedBytes& kept, std::string_view line, bool line_end, const std::string& name)
{
    // The line feed is counted as well, so the kept text cannot pass the limit. A line is kept
    // whole or not at all; after a refusal the caller stops reading.
    if (kept.bytes.size() + line.size() + (line_end ? 1 : 0) > kProfileBytes) {
        kept.notes.push_back("'" + name + "' is longer than " + std::to_string(kProfileBytes) +
                             " bytes: the rest of it is ignored");
        return false;
    }
    kept.bytes.append(line);
    if (line_end)
        kept.bytes.push_back('\n');
    return true;
}

// Reads block by block, with `line` carrying an unfinished line from one block to the next. A file
// that cannot be examined, such as a missing one, gives empty bytes and no note, which callers
// treat as an empty file.
BoundedBytes ReadBounded(const std::string& name)
{
    BoundedBytes kept;
    struct stat info {};
    if (stat(name.c_str(), &info) != 0)
        return kept;
    // Checked before the file is opened, because opening a FIFO for reading waits until somebody
    // writes to it.
    if (!S_ISREG(info.st_mode)) {
        kept.notes.push_back("'" + name + "' is not a regular file: it is not read");
        return kept;
    }
    std::ifstream in(name, std::ios::binary);
    std::string line;
    bool skipping = false;
    size_t number = 1;
    std::vector<char> buffer(kLineBytes);
    // The last block is usually short: read then reports failure although gcount bytes did arrive,
    // so the count has to be tested too.
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        std::string_view chunk(buffer.data(), static_cast<size_t>(in.gcount()));
        // UTF-16 cannot be split at line feed bytes, since 0x0A may be half of another unit
        // (U+010A is stored as 0A 01). Such a file is therefore taken whole or refused by its
        // size.
        if (kept.bytes.empty() && number == 1 && line.empty() && HasUtf16Mark(chunk)) {
            if (static_cast<uint64_t>(info.st_size) > kProfileBytes) {
                kept.notes.push_back("'" + name + "' is longer than " + std::to_string(kProfileBytes) +
                                     " bytes: it is not read");
                return kept;
            }
            kept.bytes.assign(chunk);
            // The block already read goes in first; the iterators continue from where the stream
            // stands.
            kept.bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            return kept;
        }
        while (!chunk.empty()) {
            const size_t end = chunk.find('\n');
            const std::string_view piece = chunk.substr(0, end);
            // Tested before appending, so `line` never grows past the limit. In a first line of
            // 70000 bytes, the first block of 65536 just fits; the 4464 bytes of the second would
            // not, so the line is dropped and the rest skipped up to its line feed.
            if (!skipping && line.size() + piece.size() > kLineBytes) {
                skipping = true;
                line.clear();
            } else if (!skipping) {
                line.append(piece);
            }
            // No line feed in what remains: the line goes on in the next block, with `line` and
            // `skipping` holding its state.
            if (end == std::string_view::npos)
                break;
            if (skipping)
                kept.notes.push_back("line " + std::to_string(number) + " of '" + name + "' is longer than " +
                                     std::to_string(kLineBytes) + " bytes: it is ignored");
            else if (!KeepLine(kept, line, true, name))
                return kept;
            // The state is reset at each line feed. `number` also counts lines that were left out,
            // so the notes give positions in the file itself.
            skipping = false;
            line.clear();
            ++number;
            chunk.remove_prefix(end + 1);
        }
    }
    // The file ended without a line feed. The last line is kept without one, which is how Read
    // learns that the final line end was absent.
    if (skipping)
        kept.notes.push_back("line " + std::to_string(number) + " of '" + name + "' is longer than " +
                             std::to_string(kLineBytes) + " bytes: it is ignored");
    else if (!line.empty())
        KeepLine(kept, line, false, name);
    return kept;
}

ProfileFile Read(LPCWSTR file)
{
    ProfileFile profile;
    const std::string bytes = ReadBounded(ToUtf8(file)).bytes;
    std::u16string text;
    if (HasUtf16Mark(bytes)) {
        profile.utf16 = true;
        // Starts after the two bytes of the mark and joins pairs with the low byte first: 41 00
        // gives U+0041. An odd byte at the end is ignored.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    } else {
        std::string_view body = bytes;
        // The mark has to go before the text is split; Trim would not remove it, and a header on
        // the first line would not be recognised.
        if (body.size() >= 3 && body.substr(0, 3) == "\xEF\xBB\xBF") {
            profile.utf8_mark = true;
            body.remove_prefix(3);
        }
        text = ToUtf16(body);
    }
    // One style serves the whole file when it is written: a single "\r\n" anywhere selects that,
    // and "\n" is chosen when the breaks are all bare.
    if (text.find(u"\r\n") == std::u16string::npos && text.find(u'\n') != std::u16string::npos)
        profile.line_end = "\n";
    // An empty text counts as ended, so a file that starts empty is written with a final line end.
    profile.final_line_end = text.empty() || text.back() == u'\n';
    size_t start = 0;
    // "a\nb\n" gives two lines: after "b", `start` equals the size, so the final line end adds no
    // empty third line.
    while (start < text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos)
            end = text.size();
        std::u16string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r')
            line.pop_back();
        profile.lines.push_back(std::move(line));
        start = end + 1;
    }
    return profile;
}

// The target is replaced by a rename at the very end, so a failure on the way leaves the old file
// in place. Each failing path sets the last error.
bool Write(LPCWSTR file, const ProfileFile& profile)
{
    std::u16string text;
    const std::u16string end = ToUtf16(profile.line_end);
    for (size_t i = 0; i < profile.lines.size(); ++i) {
        text += profile.lines[i];
        // Line ends go between lines; the last line gets one just when `final_line_end` says so.
        if (i + 1 < profile.lines.size() || profile.final_line_end)
            text += end;
    }
    std::string bytes;
    if (profile.utf16) {
        bytes = "\xFF\xFE";
        for (char16_t unit : text) {
            // Low byte first, the order in which Read joins them.
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
    } else {
        bytes = (profile.utf8_mark ? std::string("\xEF\xBB\xBF") : std::string()) + ToUtf8(text);
    }
    const std::string target = ToUtf8(file);
    const std::string temporary = target + ".part" + std::to_string(getpid());
    // Whatever holds the working name already (a write cut short, or a link planted to get another file
    // overwritten) is removed, never written through; the file is then made new, so a link planted again in
    // between makes the write fail instead of being followed.
    if (unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        SetLastError(Win32ErrorFromErrno(errno));
        return false;
    }
    {
        win32::FdGuard out(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (out.get() < 0) {
            SetLastError(Win32ErrorFromErrno(errno));
            return false;
        }
        size_t written = 0;
        while (written < bytes.size()) {
            // write may take fewer bytes than offered, so the loop goes on from `written`. An
            // interrupted call is simply repeated.
            const ssize_t step = ::write(out.get(), bytes.data() + written, bytes.size() - written);
            if (step < 0 && errno == EINTR)
                continue;
            // A step of zero would repeat for ever, so it is reported as a full disk. The error is
            // recorded before remove, which may change errno.
            if (step <= 0) {
                SetLastError(Win32ErrorFromErrno(step < 0 ? errno : ENOSPC));
                std::remove(temporary.c_str());
                return false;
            }
            written += static_cast<size_t>(step);
        }
        // Closing can bring up a write error that came late. It is done before the rename, so that
        // such a file does not replace the target.
        if (const int error = out.closeNow(); error != 0) {
            SetLastError(Win32ErrorFromErrno(error));
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        SetLastError(Win32ErrorFromErrno(errno));
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// The lines of a section: [first, end), first pointing at the header; none when missing.
struct SectionSpan {
    size_t header;
    size_t end;
};
std::optional<SectionSpan> FindSection(const ProfileFile& profile, std::u16string_view section)
{
    // The first section with the name wins; a later one with the same name is not looked at.
    for (size_t i = 0; i < profile.lines.size(); ++i) {
        const auto name = SectionName(profile.lines[i]);
        if (!name || !SameName(*name, section))
            continue;
        // Runs to the next header or the end of the file, so comments and blank lines before the
        // next header belong to this section. For "[a]", "x=1", "", "[b]" the span of "a" is 0 to
        // 3.
        size_t end = i + 1;
        while (end < profile.lines.size() && !SectionName(profile.lines[end]))
            ++end;
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

// Copies a 0-separated list into the buffer (the list's own 0s and a final one), cut as Windows cuts.
DWORD CopyList(const std::vector<std::u16string>& items, LPWSTR buffer, DWORD size)
{
    // A cut list ends in two zeros, which need at least two units.
    if (size < 2) {
        if (size == 1)
            buffer[0] = 0;
        return 0;
    }
    DWORD at = 0;
    for (const std::u16string& item : items) {
        for (char16_t c : item) {
            // Keeps two units free for the closing zeros. With size 6 and the items "ab" and "cd",
            // a, b, 0 and c are stored; at 'd' `at` is 4, so two zeros go to 4 and 5 and the
            // result is 4.
            if (at + 2 >= size) {
                buffer[at] = 0;
                buffer[at + 1] = 0;
                return size - 2;
            }
            buffer[at++] = c;
        }
        if (at + 2 >= size) {
            buffer[at] = 0;
            buffer[at + 1] = 0;
            return size - 2;
        }
        buffer[at++] = 0;
    }
    // The separator after the last item and this zero form the double end. The count returned
    // includes the separators but not this one; an empty list gives a single zero and returns 0.
    buffer[at] = 0;
    return at;
}

} // namespace

// Has three uses: a null section lists the section names, a null key lists the keys of one
// section, and otherwise one value is fetched. The default matters in the last use alone.
DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR default_value, LPWSTR buffer, DWORD size,
                               LPCWSTR file)
{
    if (!buffer || !size || !file) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const ProfileFile profile = Read(file);
    if (!section) {
        std::vector<std::u16string> names;
        for (const std::u16string& line : profile.lines) {
            if (const auto name = SectionName(line))
                names.push_back(*name);
        }
        return CopyList(names, buffer, size);
    }
    const std::optional<SectionSpan> span = FindSection(profile, section);
    if (!key) {
        std::vector<std::u16string> keys;
        // A missing section gives an empty list: `span` is tested before it is read.
        for (size_t i = span ? span->header + 1 : 0; span && i < span->end; ++i) {
            if (const auto name = KeyOf(profile.lines[i]))
                keys.push_back(*name);
        }
        return CopyList(keys, buffer, size);
    }
    std::optional<std::u16string> value;
    // Stops at the first key that matches. A key with an empty value counts as found, so the
    // default does not replace it.
    for (size_t i = span ? span->header + 1 : 0; span && i < span->end && !value; ++i) {
        if (const auto name = KeyOf(profile.lines[i]); name && SameName(*name, key))
            value = ValueOf(profile.lines[i]);
    }
    if (!value) {
        // The default loses its trailing blanks.
        std::u16string fallback = default_value ? std::u16string(default_value) : std::u16string();
        while (!fallback.empty() && (fallback.back() == u' ' || fallback.back() == u'\t'))
            fallback.pop_back();
        value = fallback;
        // Lets a caller tell the default from a stored value with the same text; a found value
        // leaves the last error as it was.
        SetLastError(ERROR_FILE_NOT_FOUND);
    }
    // `size` is at least 1 here, so the subtraction cannot wrap. A value that is too long is cut
    // and returns size - 1.
    const size_t copied = std::min<size_t>(value->size(), size - 1);
    std::copy_n(value->data(), copied, buffer);
    buffer[copied] = 0;
    return static_cast<DWORD>(copied);
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT default_value, LPCWSTR file)
{
    WCHAR text[64] = {};
    // Passed as the default, this control character shows that the key was missing, which an empty
    // text or a "0" could not.
    const WCHAR marker[] = u"\x01";
    GetPrivateProfileStringW(section, key, marker, text, 64, file);
    if (std::u16string_view(text) == u"\x01")
        return static_cast<UINT>(default_value);
    // A negative number comes back as its unsigned pattern, "-1" as 4294967295; callers that
    // expect a sign cast it back.
    return static_cast<UINT>(_wtoi(text));
}

// A null key removes the whole section and a null value removes one key; otherwise the value is
// replaced or added.
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file)
{
    if (!section || !file) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ProfileFile profile = Read(file);
    const std::optional<SectionSpan> span = FindSection(profile, section);
    if (!key) {
        // The span takes the header, the entries and also the comments and blank lines up to the
        // next header.
        if (span)
            profile.lines.erase(profile.lines.begin() + static_cast<ptrdiff_t>(span->header),
                                profile.lines.begin() + static_cast<ptrdiff_t>(span->end));
        return Write(file, profile) ? TRUE : FALSE;
    }
    // The value is stored as given, without added quotes, so a later read trims its outer blanks
    // and one matching pair of quotes.
    const std::u16string line = std::u16string(key) + u"=" + (value ? value : u"");
    if (!span) {
        // There is nothing to remove, which counts as success, and the file is not touched.
        if (!value)
            return TRUE;
        profile.lines.push_back(u"[" + std::u16string(section) + u"]");
        profile.lines.push_back(line);
        profile.final_line_end = true;
        return Write(file, profile) ? TRUE : FALSE;
    }
    // Starts at the header, so in a section without entries the new key lands right below it.
    size_t last_entry = span->header;
    for (size_t i = span->header + 1; i < span->end; ++i) {
        const auto name = KeyOf(profile.lines[i]);
        if (name && SameName(*name, key)) {
            if (value)
                profile.lines[i] = line;
            else
                profile.lines.erase(profile.lines.begin() + static_cast<ptrdiff_t>(i));
            // Returns at once: the span is out of date after an erase, and a later duplicate of
            // the key is left alone.
            return Write(file, profile) ? TRUE : FALSE;
        }
        // Comments and blank lines have no key and do not move the mark. For "[a]", "x=1", "",
        // "[b]" it ends at 1, and the new line goes in at 2.
        if (name)
            last_entry = i;
    }
    if (!value)
        return TRUE;
    // A new key goes after the section's last entry, before the blank lines that part it from the next.
    profile.lines.insert(profile.lines.begin() + static_cast<ptrdiff_t>(last_entry + 1), line);
    return Write(file, profile) ? TRUE : FALSE;
}

DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR file)
{
    if (!section || !buffer || !size || !file) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const ProfileFile profile = Read(file);
    std::vector<std::u16string> entries;
    if (const std::optional<SectionSpan> span = FindSection(profile, section)) {
        for (size_t i = span->header + 1; i < span->end; ++i) {
            // Whole "key=value" lines are returned, trimmed at both ends, with the quotes round a
            // value still there.
            if (!IsComment(profile.lines[i]))
                entries.push_back(path::Trim(profile.lines[i]));
        }
    }
    return CopyList(entries, buffer, size);
}

// Reads the file anew for the notes alone, since Read keeps the bytes and drops them. An empty
// result means that nothing was left out, or that the file could not be examined.
std::vector<std::string> ProfileReadNotes(LPCWSTR file)
{
    return ReadBounded(ToUtf8(file)).notes;
}
