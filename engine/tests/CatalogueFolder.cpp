#include "CatalogueFolder.h"

#include <engine/EffectCatalogue.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const char* const kLibraries[] = { "libWipewerk.so", "libGlyphwash.so", "libTintmill.so" };

std::string programFolderVariable()
{
    const char* value = std::getenv("TOVARI_PROGRAM_DIR");
    return value ? value : "";
}

} // namespace

fs::path BuildProgramFolder()
{
    static const fs::path folder = programFolderVariable();
    return folder;
}

fs::path FakeLibraryFolder(const std::string& variant)
{
    return fs::path(TOVARI_EFFECT_FAKES_DIR) / variant;
}

fs::path FakeLibrary(const std::string& variant, const std::string& file_name)
{
    return FakeLibraryFolder(variant) / file_name;
}

CatalogueFolder::CatalogueFolder()
    : m_previous(programFolderVariable())
{
    BuildProgramFolder();
    for (const char* library : kLibraries)
        std::ofstream(path() / library) << "not a library";
    setenv("TOVARI_PROGRAM_DIR", path().c_str(), 1);
}

CatalogueFolder::~CatalogueFolder()
{
    UnInitEffect();
    setenv("TOVARI_PROGRAM_DIR", m_previous.c_str(), 1);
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
