/*
 * Reads and writes settings through the Windows private-profile functions, going to the file on
 * each call and keeping no values in memory. Typed reads and writes convert to and from text
 * around ReadString and WriteString. Listings come back as one string with embedded nulls, which
 * SplitList breaks up. Writes and deletions share write(), which turns a failure into an
 * exception.
 */
#include <platform/vcl/TIniFile.h>

#include <platform/vcl/Exception.h>
#include <platform/vcl/SysUtils.h>
#include <platform/win32/PrivateProfile.h>

#include <vector>

namespace {

// The whole answer of a private-profile read, growing the buffer while the answer fills it.
String ReadProfile(LPCWSTR section, LPCWSTR key, LPCWSTR fallback, const String& file, bool list)
{
    std::vector<WCHAR> buffer(2048);
    for (;;) {
        const DWORD copied =
            GetPrivateProfileStringW(section, key, fallback, buffer.data(), DWORD(buffer.size()), file.c_str());
        // A cut-off answer reports the buffer size less one, or less two for a list, which ends in
        // two nulls. With 2048 characters, 2047 (or 2046 for a list) therefore means trying again
        // with 4096; an answer that just fits is merely read twice.
        if (copied < buffer.size() - (list ? 2 : 1))
            return String(buffer.data(), copied);
        buffer.resize(buffer.size() * 2);
    }
}

void SplitList(const String& list, TStrings* strings)
{
    strings->BeginUpdate();
    strings->Clear();
    size_t start = 0;
    while (start < list.size()) {
        const size_t end = list.find(u'\0', start);
        // Without a further null, the count runs past the end and substr takes the rest, so a last
        // name lacking a terminator is still added.
        strings->Add(list.substr(start, end - start));
        if (end == String::npos)
            break;
        start = end + 1;
    }
    strings->EndUpdate();
}

} // namespace

String TIniFile::ReadString(const String& section, const String& ident, const String& fallback) const
{
    return ReadProfile(section.c_str(), ident.c_str(), fallback.c_str(), m_fileName, false);
}

void TIniFile::write(LPCWSTR section, LPCWSTR ident, LPCWSTR value)
{
    if (!WritePrivateProfileStringW(section, ident, value, m_fileName.c_str()))
        throw EIniFileException(u"Unable to write to " + m_fileName);
}

void TIniFile::WriteString(const String& section, const String& ident, const String& value)
{
    write(section.c_str(), ident.c_str(), value.c_str());
}

int TIniFile::ReadInteger(const String& section, const String& ident, int fallback) const
{
    const String text = ReadString(section, ident, u"");
    return StrToIntDef(text, fallback);
}

int64_t TIniFile::ReadInt64(const String& section, const String& ident, int64_t fallback) const
{
    return StrToInt64Def(ReadString(section, ident, u""), fallback);
}

void TIniFile::WriteInteger(const String& section, const String& ident, int value)
{
    WriteString(section, ident, IntToStr(value));
}

bool TIniFile::ReadBool(const String& section, const String& ident, bool fallback) const
{
    // The fallback travels as 1 or 0, and any nonzero number reads as true, so a stored 2 does
    // too.
    return ReadInteger(section, ident, fallback ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const String& section, const String& ident, bool value)
{
    WriteString(section, ident, value ? u"1" : u"0");
}

void TIniFile::ReadSection(const String& section, TStrings* strings) const
{
    // A null key asks for the names of the section's keys instead of a value.
    SplitList(ReadProfile(section.c_str(), nullptr, u"", m_fileName, true), strings);
}

void TIniFile::ReadSections(TStrings* strings) const
{
    // A null section asks for the names of the file's sections.
    SplitList(ReadProfile(nullptr, nullptr, u"", m_fileName, true), strings);
}

void TIniFile::ReadSectionValues(const String& section, TStrings* strings) const
{
    // The names go into a list of their own, since `strings` receives the finished name=value
    // lines. Each value costs another read of the file.
    TStringList keys;
    ReadSection(section, &keys);
    strings->BeginUpdate();
    strings->Clear();
    for (int i = 0; i < keys.Count(); ++i)
        strings->Add(keys[i] + u"=" + ReadString(section, keys[i], u""));
    strings->EndUpdate();
}

bool TIniFile::SectionExists(const String& section) const
{
    TStringList keys;
    ReadSection(section, &keys);
    // A section counts only by its keys, so a bare header without keys is reported as absent.
    return keys.Count() > 0;
}

bool TIniFile::ValueExists(const String& section, const String& ident) const
{
    TStringList keys;
    ReadSection(section, &keys);
    // Looks for the name rather than the value, so a key with an empty value still exists.
    return keys.IndexOf(ident) >= 0;
}

void TIniFile::EraseSection(const String& section)
{
    // A null key removes the whole section, its keys included.
    write(section.c_str(), nullptr, nullptr);
}

void TIniFile::DeleteKey(const String& section, const String& ident)
{
    // A null value removes the key, whereas an empty string would keep it with nothing after the
    // equals sign.
    write(section.c_str(), ident.c_str(), nullptr);
}
