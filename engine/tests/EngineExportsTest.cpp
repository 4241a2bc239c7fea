// The engine library as its callers load it: every function they bind by name is exported.
#include <outside/kxlog/KxLog.h>
#include <platform/win32/Modules.h>

#include <gtest/gtest.h>

TEST(EngineExports, TheLibraryExportsWhatItsCallersBindByName)
{
    const HMODULE engine = LoadLibraryW(u"Pictrelle.dll");
    ASSERT_NE(engine, nullptr) << LastModuleError();
    const char* const kExports[] = {
        // start-up, log and messages
        "InitPictrelle", "UnInitPictrelle", "GetGlobalParam", "GetDllVersion", "SetMainWnd", "LogMessage",
        "LogMessageV", "PRINTF", "SetPictrelleMessageProc",
        // project records, file and checks
        "SetDisk", "SetTempPath", "GetDllObjectSizes", "LoadDiskFromXmlFile", "GetCurrentVersion",
        "SaveDiskToXmlFile", "CheckSetting", "CheckDisk", "CheckMpeg", "CheckVideo", "CheckAudio", "CheckText",
        "CheckFrameInfo", "CheckButtons", "CheckVolEffectList", "CheckVolEffect", "CheckColor", "CheckFont",
        "EscapeXml",
        // music preview
        "AudioPlayerBeginMedia", "AudioPlayerBeginMpeg"};
    for (const char* name : kExports) {
        SCOPED_TRACE(name);
        EXPECT_NE(GetProcAddress(engine, name), nullptr) << LastModuleError();
    }
    // PRINTF reached through the engine is the log library's own, so every module writes into the one log.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(engine, "PRINTF")), reinterpret_cast<void*>(&PRINTF));
    FreeLibrary(engine);
}
