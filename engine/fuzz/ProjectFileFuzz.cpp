// Feeds arbitrary bytes to LoadDiskFromXmlFile as a project file.
//
// Loading creates and moves folders that the file names. The fuzzer therefore runs inside a root of its own
// (scripts/fuzz-project-file chroots into a scratch folder); within it, every top-level entry a run creates is
// removed after the run, and the entries that were there at start are never touched.
#include <engine/project/CurrentProject.h>
#include <engine/project/ProjectFile.h>

#include <outside/kxlog/KxLog.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

std::set<fs::path> s_keep;

void removeNewEntries()
{
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator("/", ignored)) {
        if (!s_keep.count(entry.path()))
            fs::remove_all(entry.path(), ignored);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetKxLogSink([](std::string_view) {});
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator("/", ignored))
        s_keep.insert(entry.path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fs::create_directories("/project");
    std::ofstream("/project/p.xml", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    LoadDiskFromXmlFile(u"/project/p.xml");
    ReleaseCurrentProject();
    removeNewEntries();
    return 0;
}
