// Settings files of sections and "key=value" lines, read and written through the private-profile functions:
// a write changes only its own line and keeps every other line and comment. Any thread, one object at a time.
#pragma once

#include <platform/vcl/TStrings.h>

class TOVARI_EXPORT TIniFile : public TObject {
public:
    explicit TIniFile(String file_name) : m_fileName(std::move(file_name)) {}
    const String& FileName() const { return m_fileName; }

    String ReadString(const String& section, const String& ident, const String& fallback) const;
    // EIniFileException ("Unable to write to <file>") when the file cannot be written.
    void WriteString(const String& section, const String& ident, const String& value);
    // The value as a decimal or '$' hex number; `fallback` when missing or not a number.
    int ReadInteger(const String& section, const String& ident, int fallback) const;
    void WriteInteger(const String& section, const String& ident, int value);
    // As ReadInteger, for 64-bit numbers.
    int64_t ReadInt64(const String& section, const String& ident, int64_t fallback) const;
    bool ReadBool(const String& section, const String& ident, bool fallback) const;
    void WriteBool(const String& section, const String& ident, bool value);
    // The section's keys, the file's sections, or the section's "key=value" lines, replacing what `strings` held.
    void ReadSection(const String& section, TStrings* strings) const;
    void ReadSections(TStrings* strings) const;
    void ReadSectionValues(const String& section, TStrings* strings) const;
    bool SectionExists(const String& section) const;
    bool ValueExists(const String& section, const String& ident) const;
    void EraseSection(const String& section);
    void DeleteKey(const String& section, const String& ident);
    // Writes are on disk when they return: nothing is pending.
    void UpdateFile() {}

private:
    void write(LPCWSTR section, LPCWSTR ident, LPCWSTR value);
    String m_fileName;
};
