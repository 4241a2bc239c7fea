#include "CatalogueFolder.h"

#include <engine/effects/EffectCatalogue.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

const char* const kLibraries[] = {"libWipewerk.so", "libGlyphwash.so", "libTintmill.so"};

std::string programFolderVariable()
{
    const char* value = std::getenv("TOVARI_PROGRAM_DIR");
    return value ? value : "";
}

// Taken before any test points the variable at a folder of its own.
const fs::path s_buildProgramFolder = programFolderVariable();

} // namespace

fs::path BuildProgramFolder()
{
    return s_buildProgramFolder;
}

fs::path FakeLibraryFolder(const std::string& variant)
{
    return fs::path(TOVARI_EFFECT_FAKES_DIR) / variant;
}

fs::path FakeLibrary(const std::string& variant, const std::string& file_name)
{
    return FakeLibraryFolder(variant) / file_name;
}

CatalogueFolder::CatalogueFolder() : m_programFolder("TOVARI_PROGRAM_DIR", m_folder.root())
{
    for (const char* library : kLibraries)
        m_folder.write(library, "not a library");
    // The real effect libraries find the libraries they link beside themselves ($ORIGIN), as in the program
    // folder; the ones the test has not loaded already (the Direct3D layer) must be there too.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(s_buildProgramFolder, error)) {
        const fs::path name = entry.path().filename();
        if (name.extension() == ".so" && !fs::exists(path() / name))
            fs::create_symlink(entry.path(), path() / name);
    }
}

CatalogueFolder::~CatalogueFolder()
{
    UnInitEffect();
}

void CatalogueFolder::add(const fs::path& library, const std::string& file_name)
{
    ASSERT_TRUE(fs::exists(library)) << library;
    fs::remove(path() / file_name);
    fs::create_symlink(library, path() / file_name);
}

void CatalogueFolder::addLibrariesFrom(const fs::path& folder)
{
    for (const char* library : kLibraries)
        add(folder / library, library);
}

std::u16string NameText(const char16_t* name)
{
    return name ? std::u16string(name) : std::u16string(u"(null)");
}
