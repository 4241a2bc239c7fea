// A program folder of its own for catalogue tests: the effect libraries it holds and an empty registry.
#pragma once

#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>

#include <filesystem>
#include <string>

// While it lives, the program folder (so the libraries the engine loads and the machine registry hive) is a
// fresh temporary folder. Each of the three effect libraries starts out as a file no loader accepts: the
// loader would otherwise find the build's own copies through the library path, and a library that cannot be
// loaded is a missing one to the engine. UnInitEffect runs when it goes.
class CatalogueFolder {
public:
    CatalogueFolder();
    ~CatalogueFolder();
    CatalogueFolder(const CatalogueFolder&) = delete;
    CatalogueFolder& operator=(const CatalogueFolder&) = delete;

    // Puts `library` into the folder as `file_name` ("libWipewerk.so").
    void add(const std::filesystem::path& library, const std::string& file_name);
    // Puts the three effect libraries of `folder` into the folder.
    void addLibrariesFrom(const std::filesystem::path& folder);

    std::filesystem::path path() const { return m_folder.root(); }

private:
    TempFolder m_folder;
    ScopedEnvironment m_programFolder;
};

// The build's program folder, where the real libraries are.
std::filesystem::path BuildProgramFolder();
// The folder of a variant of stand-in libraries of the test tree ("no-rows", "odd-rows"), and one of them by
// file name ("libWipewerk.so").
std::filesystem::path FakeLibraryFolder(const std::string& variant);
std::filesystem::path FakeLibrary(const std::string& variant, const std::string& file_name);
// A name the catalogue returned, "(null)" for none.
std::u16string NameText(const char16_t* name);
