// The engine library as its callers load it: every function they bind by name is exported.
#include <outside/kxlog/KxLog.h>
#include <platform/win32/Modules.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

TEST(EngineExports, TheLibraryExportsWhatItsCallersBindByName)
{
    const HMODULE engine = LoadLibraryW(u"Pictrelle.dll");
    ASSERT_NE(engine, nullptr) << LastModuleError();
    const char* const kExports[] = {
        // start-up, log and messages
        "InitPictrelle", "UnInitPictrelle", "GetGlobalParam", "GetDllVersion", "SetMainWnd", "LogMessage",
        "LogMessageV", "PRINTF", "SetPictrelleMessageProc",
        // project records, file and checks
        "SetDisk", "SetTempPath", "GetDllObjectSizes", "LoadDiskFromXmlFile", "GetProjectReadRefusal",
        "GetCurrentVersion", "SaveDiskToXmlFile", "CheckSetting", "CheckDisk", "CheckMpeg", "CheckVideo", "CheckAudio",
        "CheckText", "CheckFrameInfo", "CheckButtons", "CheckVolEffectList", "CheckVolEffect", "CheckColor",
        "CheckFont", "EscapeXml",
        // music preview
        "AudioPlayerBeginMedia", "AudioPlayerBeginMpeg",
        // the iPod, access rights and shutdown
        "iPodIsReady", "AddAccessRights", "SetRegPermission", "MySystemShutdown", "CanShutDown"};
    for (const char* name : kExports) {
        SCOPED_TRACE(name);
        EXPECT_NE(GetProcAddress(engine, name), nullptr) << LastModuleError();
    }
    // PRINTF reached through the engine is the log library's own, so every module writes into the one log.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(engine, "PRINTF")), reinterpret_cast<void*>(&PRINTF));
    FreeLibrary(engine);
}

// Every function the export headers declare is bound from the built library by its name, so a declaration
// without a definition, or one left out of the export list, fails here rather than in the GUI's loader. The
// public header itself only gathers the layers' export headers: a declaration written into it would be a face
// of the engine that no layer owns.
TEST(EngineExports, EveryFunctionOfThePublicHeaderIsBound)
{
    const std::filesystem::path public_header = TOVARI_PUBLIC_HEADER;
    const std::filesystem::path source_root = public_header.parent_path().parent_path();
    const std::regex gathered(R"(#include <(engine/\w+/\w+Exports\.h)>)");
    std::vector<std::filesystem::path> export_headers;
    {
        std::ifstream header(public_header);
        ASSERT_TRUE(header) << public_header;
        std::string line;
        for (int line_number = 1; std::getline(header, line); ++line_number) {
            std::smatch match;
            if (std::regex_match(line, match, gathered))
                export_headers.push_back(source_root / match[1].str());
            else if (!line.empty() && line.rfind("//", 0) != 0 && line != "#pragma once")
                ADD_FAILURE() << public_header << ":" << line_number << ": more than an export header: " << line;
        }
    }
    EXPECT_FALSE(export_headers.empty()) << public_header;

    const std::regex declaration(R"(TOVARI_EXPORT[^;(]*?\b(\w+)\s*\()");
    std::vector<std::string> names;
    for (const std::filesystem::path& path : export_headers) {
        std::ifstream header(path);
        ASSERT_TRUE(header) << path;
        const std::string text((std::istreambuf_iterator<char>(header)), std::istreambuf_iterator<char>());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), declaration); it != std::sregex_iterator(); ++it)
            names.push_back((*it)[1]);
    }
    // The headers have every part's exports: start-up, project, effects, previews, players and the output run.
    for (const char* part : {"InitPictrelle", "LoadDiskFromXmlFile", "GetTransitionCount", "PlayTransition",
                             "BeginVideoPlayer", "CreateDiskImage", "SaveCurrentFrame"})
        EXPECT_NE(std::find(names.begin(), names.end(), part), names.end()) << part;

    const HMODULE engine = LoadLibraryW(u"Pictrelle.dll");
    ASSERT_NE(engine, nullptr) << LastModuleError();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_NE(GetProcAddress(engine, name.c_str()), nullptr) << LastModuleError();
    }
    FreeLibrary(engine);
}
