// Project trees made at test time, a temporary folder, and a record comparison.
#pragma once

#include <engine/ProjectRecordOps.h>

#include <filesystem>
#include <string>

// A fresh empty folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // A path inside the folder, as UTF-16.
    std::u16string file(const std::string& name) const;

private:
    std::filesystem::path m_path;
};

// A DVD project with one menu and one album of `media_count` items of every kind, names and captions holding
// "& < > \" '", line breaks, tabs, characters outside the BMP and a 511-character caption; every list kind
// and every number format is used; the transitions are the transition library's. Every file it names is made
// under `root`. The caller frees it with FreeRec.
DiskRec* MakeRichProject(int media_count, const std::u16string& root);

// Expects every saved field of the two trees to be equal (floats within 1e-6); computed fields are not
// compared.
void ExpectSameProject(const DiskRec& expected, const DiskRec& actual);

// Bytes of a file.
std::string ReadBytes(const std::filesystem::path& file);
// UTF-16 text as the little-endian bytes a project file holds.
std::string Utf16Bytes(std::u16string_view text);
