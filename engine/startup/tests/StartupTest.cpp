#include <engine/tests/EngineFolders.h>

#include <engine/base/EngineLog.h>
#include <engine/base/MainWindow.h>
#include <engine/startup/Startup.h>
#include <platform/base/Diagnostics.h>
#include <platform/win32/Display.h>
#include <platform/win32/Memory.h>
#include <platform/win32/MessageBox.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr ULONGLONG kMiB = 1024 * 1024;

// Whether `patterns` match lines of `lines` in this order (other lines may come between).
::testing::AssertionResult matchInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& patterns)
{
    size_t next = 0;
    for (const std::string& pattern : patterns) {
        const std::regex expression(pattern);
        while (next < lines.size() && !std::regex_match(lines[next], expression))
            ++next;
        if (next == lines.size()) {
            std::string all;
            for (const std::string& line : lines)
                all += "  " + line + "\n";
            return ::testing::AssertionFailure() << "no line matches /" << pattern << "/ in order in:\n" << all;
        }
        ++next;
    }
    return ::testing::AssertionSuccess();
}

bool hasLine(const std::vector<std::string>& lines, const std::string& prefix)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

void plentyOfMemory(MEMORYSTATUSEX& status)
{
    status.dwMemoryLoad = 25;
    status.ullTotalPhys = 8192 * kMiB;
    status.ullAvailPhys = 6144 * kMiB;
    status.ullTotalPageFile = 10240 * kMiB;
    status.ullAvailPageFile = 8192 * kMiB;
    status.ullTotalVirtual = 131072 * kMiB;
    status.ullAvailVirtual = 131000 * kMiB;
}

void smallMachine(MEMORYSTATUSEX& status)
{
    plentyOfMemory(status);
    status.ullTotalPhys = 190 * kMiB;
    status.ullAvailPhys = 100 * kMiB;
}

void littleFreeMemory(MEMORYSTATUSEX& status)
{
    plentyOfMemory(status);
    status.ullAvailPhys = 63 * kMiB + kMiB / 2;
}

// Starts the engine in the child and ends it with InitPictrelle's result.
[[noreturn]] void startAndExit(MemoryFigures figures = plentyOfMemory)
{
    SetMemoryFiguresForTesting(figures);
    std::_Exit(InitPictrelle());
}

} // namespace

// Each filter library registers itself in order; one that cannot be loaded stops start-up with its log line
// and leaves the ones after it unregistered. The library is spoilt rather than removed: a name missing from
// the program folder is looked for on the library path, where the build's real library is found.
TEST(Startup, RegistersTheFilterLibrariesInOrder)
{
    struct Case {
        const char* name;
        const char* missing;
        int result;
        std::vector<std::string> registered;
    };
    const Case cases[] = {
        {"all present",
         nullptr,
         1,
         {"Encoders/libEncodrift.so", "libSonorack.so", "libLinkvale.so", "libVettaline.so"}},
        {"Linkvale unloadable", "libLinkvale.so", 0, {"Encoders/libEncodrift.so", "libSonorack.so"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFolders folders;
        if (c.missing)
            std::ofstream(folders.program().root() + "/" + c.missing, std::ios::trunc) << "not a library";
        EXPECT_CHILD_EXIT(startAndExit(), c.result, "");
        std::vector<std::string> expected;
        for (const std::string& library : c.registered)
            expected.push_back(folders.program().root() + "/" + library + " DllRegisterServer");
        EXPECT_EQ(EngineFolders::linesOf(folders.program().root() + "/registered.txt"), expected);
        EXPECT_EQ(hasLine(folders.logLines(), "FAILED to RegisterFilter: Linkvale.dll"), c.missing != nullptr);
    }
}

// The effect previews' two catalogue pictures are loaded at start-up; either one missing or unreadable stops it
// with the status and the path.
TEST(Startup, DemoPicturesOfTheEffectPreviewsAreNeeded)
{
    for (const char* spoilt : {"begin.jpg", "end.jpg"}) {
        SCOPED_TRACE(spoilt);
        EngineFolders folders;
        const std::string file = folders.program().root() + "/" + EngineFolders::kDemoPictures + "/" + spoilt;
        std::ofstream(file, std::ios::trunc) << "not a picture";
        EXPECT_CHILD_EXIT(startAndExit(), 0, "");
        const std::vector<std::string> lines = folders.logLines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& line) {
                                    return line.rfind("Faild(", 0) == 0 &&
                                           line.find(") to load file:" + file) != std::string::npos;
                                }))
            << "no load failure logged for " << file;
    }
    // The designed effects' pictures are loaded only when they play.
    EngineFolders folders;
    std::filesystem::remove(folders.program().root() + "/" + EngineFolders::kDemoPictures + "/Motion.jpg");
    EXPECT_CHILD_EXIT(startAndExit(), 1, "");
}

TEST(Startup, DllVersionAndTheFrameTimeBaseOfStartUp)
{
    EXPECT_EQ(GetDllVersion(), 0x01010002u);
    EXPECT_EQ(GetDllVersion(), 16842754u);
    int marker = 0;
    EXPECT_EQ(SetMainWnd(&marker), &marker);
    EXPECT_EQ(GetGlobalParam(), &g_para);
}

// Ten earlier logs, or a few with gaps: each present log moves up one number, the oldest goes, and the new
// Log_0.log starts with the header.
TEST(Startup, RotatesTheLogsAndWritesTheHeader)
{
    struct Case {
        const char* name;
        std::vector<int> present;
    };
    const Case cases[] = {{"all ten", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {"with gaps", {0, 3, 8}}, {"none", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFolders folders;
        for (const int number : c.present)
            folders.program().write("log/Log_" + std::to_string(number) + ".log", "old " + std::to_string(number));
        EXPECT_CHILD_EXIT(startAndExit(), 1, "");

        const std::string log = folders.program().root() + "/log/";
        for (int number = 1; number <= 9; ++number) {
            SCOPED_TRACE(number);
            const bool moved = std::find(c.present.begin(), c.present.end(), number - 1) != c.present.end();
            EXPECT_EQ(std::filesystem::exists(log + "Log_" + std::to_string(number) + ".log"), moved);
            if (moved) {
                EXPECT_EQ(EngineFolders::contentOf(log + "Log_" + std::to_string(number) + ".log"),
                          "old " + std::to_string(number - 1));
            }
        }
        const std::string day = R"(\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4})";
        EXPECT_TRUE(matchInOrder(folders.logLines(),
                                 {R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})",
                                  "/.+",
                                  "/.+",
                                  "User privileges: (Administrative|Power User|User|Guest)",
                                  "=======================",
                                  R"(OS version:[0-9a-f]+\.\d+ 2 \(Linux .+\))",
                                  R"(Program version:\{.*\}\r)",
                                  R"(\t\t\t\tDll version:\{1\.1\.0\.2\}\(release\) for Linux \[)" + day + R"(\])",
                                  R"(Set local code page\[\.65001\] : .+ )",
                                  "CPU INFO:",
                                  "==========0==========",
                                  "Identifier = .+",
                                  "ProcessorNameString = .*",
                                  "VendorIdentifier = .+",
                                  "SSE2 \\.\\.\\. YES",
                                  "",
                                  "CPU TYPE:AMD64",
                                  "AllocationGranularity=65536",
                                  R"(NumberOfProcessors=[1-9]\d*)",
                                  R"(ActiveProcessorMask=[0-9a-f]+)",
                                  "Appliation path: " + folders.program().root(),
                                  "MemoryStatus:",
                                  "25 percent of memory is in use.",
                                  "8192M bytes total of physical memory.",
                                  "6144M bytes free of physical memory.",
                                  "10240M bytes total of paging file.",
                                  "8192M bytes free of paging file.",
                                  "131072M bytes total of virtual memory.",
                                  "131000M bytes free  of virtual memory.",
                                  "stand-in probe: all good"}));
        // Every user may read and search the log folder, never write into it.
        EXPECT_EQ(unsigned(std::filesystem::status(log).permissions()) & 07, 05u);
        const std::vector<std::string> lines = folders.logLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            "Access for Everyone to " + folders.program().root() +
                                "/log kept to read and search: other users must not write there"),
                  lines.end());
    }
}

TEST(Startup, ASecondStartReturnsOneAtOnceAlsoAfterAFailedFirst)
{
    EngineFolders folders;
    SetMessageBoxAnswers("NO");
    EXPECT_CHILD_EXIT(
        {
            SetMemoryFiguresForTesting(smallMachine);
            const int first = InitPictrelle();
            const int second = InitPictrelle();
            std::_Exit(first * 10 + second);
        },
        1, "Warnning");
    SetMessageBoxAnswers("");
    const std::vector<std::string> lines = folders.logLines();
    EXPECT_TRUE(matchInOrder(lines, {"Too less memory, Can't RUN OK. ",
                                     R"(FAILED on InitPictrelleHint\(\), FILE:.+Startup\.cpp, LINE:\d+)"}));
    // The second call did nothing: no second header.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "CPU INFO:"), 1);
}

TEST(Startup, MemoryChecksAskOrWarn)
{
    struct Case {
        const char* name;
        MemoryFigures figures;
        const char* answers;
        int result;
        const char* logLine;
        const char* box;
    };
    const Case cases[] = {
        {"small machine, No", smallMachine, "NO", 0, "Too less memory, Can't RUN OK. ", "Warnning.*200 MB"},
        {"small machine, Yes", smallMachine, "YES", 1, "Too less memory, Can't RUN OK. ", "Warnning.*200 MB"},
        {"little free memory", littleFreeMemory, "", 1, "Too less memory, Can't RUN OK. quit some application",
         "Warnning.*Close some other programs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFolders folders;
        SetMessageBoxAnswers(c.answers);
        EXPECT_CHILD_EXIT(startAndExit(c.figures), c.result, c.box);
        SetMessageBoxAnswers("");
        EXPECT_TRUE(hasLine(folders.logLines(), c.logLine));
    }
}

TEST(Startup, UnreadableLanguageFileEndsTheProcess)
{
    for (const char* content : {"", "<pictrelle><language>"}) {
        SCOPED_TRACE(content);
        EngineFolders folders;
        folders.program().write("pictrelle.xml", content);
        EXPECT_CHILD_EXIT(startAndExit(), 255, "Failed to load '.*/pictrelle\\.xml' ! \r\n or invalid format \\.");
        EXPECT_FALSE(std::filesystem::exists(folders.program().root() + "/log"));
    }
}

// Tests run as root, for whom no folder is read-only: a file named "log" stands in the log folder's way.
TEST(Startup, LogThatCannotBeCreatedAnywhereFailsStartUp)
{
    EngineFolders folders;
    folders.program().write("log", "in the way");
    folders.user().write("log", "in the way");
    EXPECT_CHILD_EXIT(startAndExit(), 0,
                      "Create log file Failed ! \n you can't run this program on readonly disk \\.\nThe log files "
                      "location in :.*/log/Log_0\\.log");
}

TEST(Startup, LogGoesToTheUserFolderWhenTheProgramFolderRefusesIt)
{
    EngineFolders folders;
    folders.program().write("log", "in the way");
    EXPECT_CHILD_EXIT(startAndExit(), 1, "");
    EXPECT_TRUE(hasLine(EngineFolders::linesOf(folders.user().root() + "/log/Log_0.log"), "CPU INFO:"));
}

// The probe runs while the steps after its start go on, and its outcome is taken at the end of start-up. A step
// that fails in between ends start-up with its own result, without the question, after the probe has ended: the
// probe writes its line into the block only when it is done, so the line in the log shows it was waited for.
TEST(Startup, ProbeOutcomes)
{
    struct Case {
        const char* name;
        int probeExit; // -1: no probe program
        const char* spoiltDemoPicture;
        const char* answers;
        int result;
        const char* logLine;
        const char* box;
    };
    const Case cases[] = {
        {"probe fails, No", 1, nullptr, "NO", 255, "probe said no", "picture rendering failed"},
        {"probe fails, Yes", 1, nullptr, "YES", 1, "probe said no", "picture rendering failed"},
        {"probe cannot start", -1, nullptr, "", 1, "FAILED(2) to CreateProcess:\"", ""},
        {"probe fails, a later step fails", 1, "end.jpg", "NO", 0, "probe said no", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFolders folders;
        if (c.probeExit < 0)
            folders.removeProbe();
        else
            folders.setProbe(c.probeExit, "probe said no");
        if (c.spoiltDemoPicture)
            std::ofstream(folders.program().root() + "/" + EngineFolders::kDemoPictures + "/" + c.spoiltDemoPicture,
                          std::ios::trunc)
                << "not a picture";
        SetMessageBoxAnswers(c.answers);
        EXPECT_CHILD_EXIT(startAndExit(), c.result, c.box);
        SetMessageBoxAnswers("");
        EXPECT_TRUE(hasLine(folders.logLines(), c.logLine));
    }
}

namespace {

DEVMODEW s_mode;

void startWithDisplay(DWORD width, DWORD height, DWORD bits)
{
    s_mode = DEVMODEW{};
    s_mode.dmPelsWidth = width;
    s_mode.dmPelsHeight = height;
    s_mode.dmBitsPerPel = bits;
    DisplaySource source;
    source.current = [](DEVMODEW& mode) {
        mode = s_mode;
        return true;
    };
    source.change = [](const DEVMODEW& mode, DWORD flags) {
        PRINTF("change asked: %d*%d*%d flags 0x%x", static_cast<int>(mode.dmPelsWidth),
               static_cast<int>(mode.dmPelsHeight), static_cast<int>(mode.dmBitsPerPel), static_cast<unsigned>(flags));
        return DISP_CHANGE_SUCCESSFUL;
    };
    SetDisplaySource(width ? source : DisplaySource{});
    SetMemoryFiguresForTesting(plentyOfMemory);
    const int result = InitPictrelle();
    RECT rect{};
    GetClientRect(g_hwndMain, &rect);
    PRINTF("window %d*%d", static_cast<int>(rect.right), static_cast<int>(rect.bottom));
    std::_Exit(result);
}

} // namespace

// The display mode is never changed on Linux, but a mode that the engine finds unsuitable is asked to change,
// and the hidden window takes the display's size, at least 800 x 600.
TEST(Startup, DisplayModeDecidesTheHiddenWindowSize)
{
    struct Case {
        const char* name;
        DWORD width, height, bits;
        std::vector<std::string> lines;
        bool changeAsked;
    };
    // clang-format off
    const Case cases[] = {
        {"16-bit 1024x768", 1024, 768, 16, {R"(Current display mode : 1024\*768\*16)", R"(change asked: 1024\*768\*32 flags 0x20)", R"(window 1024\*768)"}, true},
        {"32-bit 640x480", 640, 480, 32, {R"(Current display mode : 640\*480\*32)", R"(change asked: 640\*480\*32 flags 0x20)", R"(window 800\*600)"}, true},
        {"32-bit 1920x1080", 1920, 1080, 32, {R"(Current display mode : 1920\*1080\*32)", R"(window 1920\*1080)"}, false},
        {"no display", 0, 0, 0, {"Don't know the display mode: LAST ERROR = 50", R"(window 1024\*768)"}, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFolders folders;
        EXPECT_CHILD_EXIT(startWithDisplay(c.width, c.height, c.bits), 1, "");
        const std::vector<std::string> lines = folders.logLines();
        EXPECT_TRUE(matchInOrder(lines, c.lines));
        EXPECT_EQ(hasLine(lines, "change asked"), c.changeAsked);
    }
}

// From start-up to shut-down the house diagnostics are lines of the engine's log with their module and level,
// debug lines included; after shut-down they go back to standard error.
TEST(Startup, HouseDiagnosticsGoToTheLogWhileTheEngineRuns)
{
    EngineFolders folders;
    EXPECT_CHILD_EXIT(
        {
            SetMemoryFiguresForTesting(plentyOfMemory);
            const int result = InitPictrelle();
            Diagnose(DiagnosticLevel::Warning, "vcl", "no bitmap resource '%s'", "MISSING");
            Diagnose(DiagnosticLevel::Debug, "win32", "trace");
            UnInitPictrelle();
            Diagnose(DiagnosticLevel::Error, "com", "after shut-down");
            std::_Exit(result);
        },
        1, "com: error: after shut-down");
    const std::vector<std::string> lines = folders.logLines();
    EXPECT_TRUE(hasLine(lines, "vcl: warning: no bitmap resource 'MISSING'"));
    EXPECT_TRUE(hasLine(lines, "win32: debug: trace"));
    EXPECT_FALSE(hasLine(lines, "com: error: after shut-down"));
}

TEST(Startup, ShutDownClosesTheLog)
{
    EngineFolders folders;
    EXPECT_CHILD_EXIT(
        {
            SetMemoryFiguresForTesting(plentyOfMemory);
            const int result = InitPictrelle();
            UnInitPictrelle();
            PRINTF("after shut-down");
            std::_Exit(result);
        },
        1, "after shut-down");
    EXPECT_FALSE(hasLine(folders.logLines(), "after shut-down"));
    EXPECT_TRUE(hasLine(folders.logLines(), "MemoryStatus:"));
}
