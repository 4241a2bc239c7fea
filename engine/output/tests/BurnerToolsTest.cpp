// The burner tools' side of the engine, with a stand-in tool (engine_burn_peer) that sends the reports a test
// scripts: the drive table, the Nero version, the log lines and answers of each report, the command lines, and
// the wait for an image or burn with its outcome.
#include <engine/tests/LogCapture.h>

#include <engine/base/JobFailure.h>
#include <engine/base/JobState.h>
#include <engine/base/MainWindow.h>
#include <engine/base/ProcessFacts.h>
#include <engine/base/TextFields.h>
#include <engine/output/BurnerTools.h>
#include <engine/startup/MainWindowProc.h>
#include <platform/testing/PeerProcess.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Format.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Text.h>
#include <platform/win32/Threads.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Forwarded {
    UINT message;
    WPARAM wParam;
};
std::vector<Forwarded> s_forwarded;

int recordingProc(UINT message, WPARAM wParam, LPARAM)
{
    s_forwarded.push_back({message, wParam});
    return message == CM_ERASE_DISC ? 7 : 1;
}

// A program folder holding links to the stand-in under the three tools' names; g_AppPath points at it while a test
// runs.
class BurnerTools : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_DisplayWidth = 1024;
        g_DisplayHeight = 768;
        ASSERT_TRUE(g_hwndMain || InitInstance());
    }
    void SetUp() override
    {
        lstrcpynW(m_savedAppPath, g_AppPath, MAX_PATH);
        CopyText(g_AppPath, ToUtf16(m_folder.root()));
        for (const char* tool : {"StarBurn/kx_burn", "Nero/kxnero", "FoxBurner/KX_Burner"}) {
            const fs::path file = fs::path(m_folder.root()) / tool;
            fs::create_directories(file.parent_path());
            fs::create_symlink(TOVARI_BURN_PEER_FILE, file);
        }
        s_forwarded.clear();
        g_JobState.m_bCancel = 0;
        SetPictrelleMessageProc(recordingProc);
        // The event, and a drive list and Nero version that no script has reported yet.
        LogCapture quiet;
        ASSERT_TRUE(InitBurn());
        m_window = std::to_string(static_cast<int>(reinterpret_cast<intptr_t>(g_hwndMain)));
        // The tools the first ask starts ("V" and "D", without scripts) end before the test's own.
        AskBurnerToolsOnce();
        waitForRuns("Nero", 1);
        waitForRuns("StarBurn", 1);
    }
    void TearDown() override
    {
        SetPictrelleMessageProc(nullptr);
        g_JobState.m_bCancel = 0;
        CloseBurnEvent();
        lstrcpynW(g_AppPath, m_savedAppPath, MAX_PATH);
    }

    fs::path tool(const char* folder) const { return fs::path(m_folder.root()) / folder; }
    void script(const char* folder, char command, const std::string& text) const
    {
        std::ofstream(tool(folder) / (std::string("script-") + command)) << text;
    }
    // The answers each run of the folder's tool noted, one line per run.
    std::vector<std::string> answers(const char* folder) const { return lines(tool(folder) / "answers"); }
    std::vector<std::string> arguments(const char* folder) const { return lines(tool(folder) / "arguments"); }
    static std::vector<std::string> lines(const fs::path& file)
    {
        std::vector<std::string> result;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            result.push_back(line);
        return result;
    }

    // Runs the StarBurn stand-in with the command "R" and `text` as its script, delivering its reports until
    // it ends; the answers it was given.
    std::string report(const std::string& text)
    {
        script("StarBurn", 'R', text);
        const size_t runs = answers("StarBurn").size();
        RunDelivering(ToUtf16("\"" + (tool("StarBurn") / "kx_burn").string() + "\" " + m_window + " R"));
        const std::vector<std::string> all = answers("StarBurn");
        return all.size() > runs ? all.back() : "(no answers)";
    }
    // Runs `work` on another thread, as the output run waits, while this thread delivers the tools' reports.
    static BOOL whilePumping(const std::function<BOOL()>& work)
    {
        BOOL result = FALSE;
        bool done = false;
        const DWORD pumpThread = GetCurrentThreadId();
        std::thread worker([&] {
            result = work();
            done = true;
            PostThreadMessageW(pumpThread, WM_NULL, 0, 0);
        });
        MSG msg;
        while (!done && GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
        worker.join();
        return result;
    }
    static void pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    // Delivers reports until the folder's tool has noted `runs` runs.
    void waitForRuns(const char* folder, size_t runs) const
    {
        while (answers(folder).size() < runs) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            pump();
        }
    }
    std::vector<std::u16string> drives() const
    {
        std::vector<std::u16string> names;
        for (int i = 0; const WCHAR* name = GetBurnDriveName(i); ++i)
            names.emplace_back(name);
        return names;
    }

    TempFolder m_folder;
    WCHAR m_savedAppPath[MAX_PATH] = {};
    std::string m_window;
};

// The engine's start-up starts no burner tool: the first need of the drives or of Nero's version asks both,
// once; a later start of the engine asks again.
TEST_F(BurnerTools, ToolsAreAskedOnceWhenFirstNeeded)
{
    const struct {
        const char* name;
        std::function<void()> need;
    } needs[] = {
        {"the drive names", [] { GetBurnDriveName(0); }},
        {"Nero's validity", [] { NeroIsVaild(); }},
        {"a disc run's wait for the drives", [] { WaitForBurnDrives(); }},
    };
    for (const auto& need : needs) {
        SCOPED_TRACE(need.name);
        const size_t nero = answers("Nero").size();
        const size_t starburn = answers("StarBurn").size();
        ASSERT_TRUE(InitBurn());
        pump();
        EXPECT_EQ(answers("Nero").size(), nero) << "InitBurn starts nothing";
        EXPECT_EQ(answers("StarBurn").size(), starburn);
        need.need();
        GetBurnDriveName(1);
        NeroIsVaild();
        waitForRuns("Nero", nero + 1);
        waitForRuns("StarBurn", starburn + 1);
        EXPECT_EQ(arguments("Nero").back(), m_window + "|V");
        EXPECT_EQ(arguments("StarBurn").back(), m_window + "|D");
        pump();
        EXPECT_EQ(answers("Nero").size(), nero + 1) << "asked once";
        EXPECT_EQ(answers("StarBurn").size(), starburn + 1);
        CloseBurnEvent();
    }
}

// Start-up's two drive lists may overlap and repeat the drives: each drive is listed once, a new list replaces
// the old one, the table keeps the first four, and a name keeps its length (a pseudo-drive under a home folder);
// a name too long for any command is left out by name, never cut into another drive's.
TEST_F(BurnerTools, DriveListKeepsEachDriveOnceAndAtMostFour)
{
    EXPECT_EQ(report("8 0\ndrive /dev/sr0\n8 0\ndrive /dev/sr1\ndrive /dev/sr0\ndrive /dev/sr1\n9 0\n9 0\n"),
              "1 1 1 1 1 1 1 1");
    EXPECT_EQ(drives(), (std::vector<std::u16string>{u"/dev/sr1", u"/dev/sr0"}));
    EXPECT_EQ(GetBurnDriveName(-1), nullptr);
    EXPECT_EQ(GetBurnDriveName(2), nullptr);

    const std::string longName = "stdio:/home/someone/Videos/discs/" + std::string(40, 'x') + ".img";
    const std::string tooLong = "stdio:/" + std::string(300, 'y');
    LogCapture log;
    report("8 0\ndrive " + longName + "\ndrive " + tooLong +
           "\ndrive b\ndrive c\ndrive d\ndrive e\ndrive f\nbytes 2 0\n9 0\n");
    EXPECT_EQ(drives(), (std::vector<std::u16string>{ToUtf16(longName), u"b", u"c", u"d"}));
    EXPECT_TRUE(log.has("Drive name longer than 259 characters left out: " + tooLong));
    EXPECT_EQ(GetBurnDriveName(4), nullptr);
    EXPECT_EQ(GetBurnDriveName(-1), nullptr);
}

TEST_F(BurnerTools, NeroIsValidFromVersionSixOn)
{
    EXPECT_EQ(NeroIsVaild(), 0);
    LogCapture log;
    report("3 100 1 2 3 4 5 9 0 0\n9 100\n");
    EXPECT_EQ(NeroIsVaild(), 0);
    EXPECT_TRUE(log.has("Application version: 1.2.3.4, Nero version: 5.9.0.0"));
    EXPECT_TRUE(log.has("End Get NERO Version"));
    report("3 100 1 2 3 4 6 0 1 2\n");
    EXPECT_EQ(NeroIsVaild(), 1);
    // A version report one value short is ignored.
    log.clear();
    EXPECT_EQ(report("3 100 1 2 3 4 5 0 0\n"), "1");
    EXPECT_EQ(NeroIsVaild(), 1);
    EXPECT_TRUE(log.lines().empty());
    report("3 100 0 0 0 0 5 5 0 0\n");
    EXPECT_EQ(NeroIsVaild(), 0);
}

// Each report's log line and answer; percents and erase reports go on to the GUI. Texts are text, never
// formats, and are read within the record; records too short for their kind are answered 1 and ignored.
TEST_F(BurnerTools, ReportsAreLoggedAndAnswered)
{
    const struct {
        const char* name;
        const char* script;
        const char* answers;
        std::vector<std::string> lines;
    } kCases[] = {
        {"text", "text xorriso: %s%n 100%\n", "1", {"xorriso: %s%n 100%"}},
        {"text without its NUL", "rawtext Beginning to blank\n", "1", {"Beginning to blank"}},
        {"empty text", "bytes 1 3\n", "1", {}},
        {"starts",
         "8 0\n8 1\n8 2\n8 3\n8 7\n",
         "1 1 1 1 1",
         {"Start GetBurner", "Start GetBurnerDiscInfo", "Start Create ISO", "Start Burn DVD/VCD/SVCD"}},
        {"successes",
         "3 0\n3 1\n3 2\n3 3\n",
         "1 1 1 1",
         {"GetBurner Success", "GetBurnerDiscInfo Success", "Create ISO Success", "Burn DVD/VCD/SVCD Success"}},
        {"failures",
         "4 0\n4 1\n4 2\n4 3\n4 100\n",
         "1 1 1 1 1",
         {"GetBurner Failed", "GetBurnerDiscInfo Failed", "Create ISO file Failed", "Burn DVD/VCD/SVCD Failed"}},
        {"ends", "9 0\n9 1\n9 100\n", "1 1 1", {"End GetBurner", "End GetBurnerDiscInfo", "End Get NERO Version"}},
        {"erase", "6\n7\n", "7 7", {"Start Erase", "End Erase"}},
        {"percent", "5 42\n", "1", {}},
        {"unknown kind", "12 1\n", "1", {}},
        {"short records",
         "bytes 3 3\nbytes 4 0\nbytes 5 2\nbytes 8 1\nbytes 9 3\nbytes 2 0\nbytes 1 0\n",
         "1 1 1 1 1 1 1",
         {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        s_forwarded.clear();
        EXPECT_EQ(report(c.script), c.answers);
        EXPECT_EQ(log.lines(), c.lines);
        if (std::string(c.name) == "short records") {
            EXPECT_TRUE(s_forwarded.empty());
        }
    }
    s_forwarded.clear();
    report("5 42\n5 -3\n6\n7\n");
    ASSERT_EQ(s_forwarded.size(), 4u);
    EXPECT_EQ(s_forwarded[0].message, CM_SET_PROGRESS);
    EXPECT_EQ(s_forwarded[0].wParam, 42u);
    EXPECT_EQ(s_forwarded[1].wParam, 0u);
    EXPECT_EQ(s_forwarded[2].message, CM_ERASE_DISC);
    EXPECT_EQ(s_forwarded[2].wParam, 1u);
    EXPECT_EQ(s_forwarded[3].message, CM_ERASE_DISC);
    EXPECT_EQ(s_forwarded[3].wParam, 0u);
}

// The wait for an image ends with its end report, and its outcome is the tool's; the end reports of the other
// operations leave it waiting, and a tool that ends without its end report ends the wait as a failure.
TEST_F(BurnerTools, WaitEndsWithTheEndReportOrTheToolsEnd)
{
    const struct {
        const char* name;
        const char* script;
        BOOL waited;
        BOOL succeeded;
    } kCases[] = {
        {"success", "8 2\n5 50\n3 2\n9 2\n", TRUE, TRUE},
        {"failure, then the end", "8 2\n4 2\n9 2\n", TRUE, FALSE},
        {"success of another operation", "8 2\n3 3\n9 2\n", TRUE, FALSE},
        {"end of a burn", "3 2\n9 3\n", TRUE, TRUE},
        {"drive list, disc information and version ends", "9 0\n9 1\n9 100\n", FALSE, FALSE},
        {"ends after its start", "8 2\nexit 0\n", FALSE, FALSE},
        {"crashes", "8 2\n3 2\nexit 139\n", FALSE, TRUE},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        script("StarBurn", 'I', c.script);
        LogCapture log;
        ASSERT_TRUE(CreateIsoImage(u"/discs/show/", u"/discs/show.iso", u"SHOW"));
        EXPECT_EQ(whilePumping(WaitBurn), c.waited);
        EXPECT_EQ(BurnOperationSucceeded(), c.succeeded);
        EXPECT_EQ(log.count("The burner tool ended (exit code 0) without its end report") +
                      log.count("The burner tool ended (exit code 139) without its end report"),
                  c.waited ? 0u : 1u);
    }
}

// While the run is cancelled every report releases the wait and is answered 0, so the tool stops.
TEST_F(BurnerTools, CancelAnswersZeroAndReleasesTheWait)
{
    script("StarBurn", 'B', "8 3\n5 10\n5 20\n");
    report("8 0\ndrive stdio:/discs/disc.img\n9 0\n");
    ASSERT_TRUE(BurnDisc(0, u"/discs/show", 0, u"SHOW"));
    g_JobState.m_bCancel = 1;
    EXPECT_TRUE(whilePumping(WaitBurn));
    waitForRuns("StarBurn", 3);
    EXPECT_EQ(answers("StarBurn").back(), "0 0 0");
    EXPECT_TRUE(s_forwarded.empty());
}

// Each command line names the tool in the program folder, the window and the command, and is logged; folders
// lose their final separator.
TEST_F(BurnerTools, CommandLinesNameTheToolWindowAndCommand)
{
    report("8 0\ndrive stdio:/discs/disc.img\n9 0\n");
    script("StarBurn", 'I', "9 2\n");
    script("StarBurn", 'B', "9 3\n");
    script("Nero", 'B', "9 3\n");
    script("FoxBurner", 'B', "9 3\n");
    const std::string app = m_folder.root();
    const struct {
        const char* name;
        std::function<BOOL()> start;
        const char* folder;
        std::string command;
        bool waited; // an image or burn, which the run waits for
    } kCases[] = {
        {"image", [] { return CreateIsoImage(u"/discs/show/", u"/discs/show.iso", u"SHOW"); }, "StarBurn/kx_burn",
         "I \"/discs/show.iso\" \"/discs/show\" \"SHOW\"", true},
        {"burn", [] { return BurnDisc(0, u"/discs/show/", 0, u"SHOW"); }, "StarBurn/kx_burn",
         "B \"stdio:/discs/disc.img\" \"/discs/show\" \"SHOW\"", true},
        {"burn with Nero", [] { return BurnDisc(0, u"/discs/show", 1, u"My show"); }, "Nero/kxnero",
         "B \"stdio:/discs/disc.img\" \"/discs/show\" \"My show\"", true},
        {"VCD burn", [] { return BurnVcdDisc(0, u"/discs/show.cue"); }, "FoxBurner/KX_Burner",
         "B \"stdio:/discs/disc.img\" \"/discs/show.cue\"", true},
        {"disc information", [] { return static_cast<BOOL>(GetDiskInfo(0)); }, "StarBurn/kx_burn",
         "C \"stdio:/discs/disc.img\"", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const size_t runs = answers("StarBurn").size();
        ASSERT_TRUE(c.start());
        if (c.waited)
            EXPECT_TRUE(whilePumping(WaitBurn));
        else
            waitForRuns("StarBurn", runs + 1);
        EXPECT_TRUE(log.has("Command:\"" + app + "/" + c.folder + ".exe\" " + m_window + " " + c.command))
            << (log.lines().empty() ? "" : log.lines()[0]);
    }
    EXPECT_EQ(arguments("Nero").back(), m_window + "|B|stdio:/discs/disc.img|/discs/show|My show");
    EXPECT_EQ(arguments("FoxBurner").back(), m_window + "|B|stdio:/discs/disc.img|/discs/show.cue");
    EXPECT_EQ(arguments("StarBurn").back(), m_window + "|C|stdio:/discs/disc.img");

    // Nothing starts for a drive outside the list, a burner without a tool, or a tool that is missing.
    LogCapture log;
    EXPECT_FALSE(BurnDisc(1, u"/discs/show", 0, u"SHOW"));
    EXPECT_FALSE(BurnDisc(-1, u"/discs/show", 0, u"SHOW"));
    EXPECT_FALSE(BurnVcdDisc(1, u"/discs/show.cue"));
    EXPECT_EQ(GetDiskInfo(1), 0);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(BurnDisc(0, u"/discs/show", 2, u"SHOW"));
    EXPECT_TRUE(log.has("No burner tool for Burner 2"));
    fs::remove(tool("FoxBurner") / "KX_Burner");
    EXPECT_FALSE(BurnVcdDisc(0, u"/discs/show.cue"));
    EXPECT_TRUE(log.has("FAILED[2] to CreateProcess !!!"));
}

// A failed image or burn says why: the tool's reason report is logged and becomes the job's failure, and so does
// the engine's own reason when the tool cannot start or cannot be given the drive.
TEST_F(BurnerTools, FailuresNoteTheirReasonForTheJob)
{
    report("8 0\ndrive /dev/sr0\ndrive stdio:/discs/disc.img\n9 0\n");
    script("StarBurn", 'I',
           "8 2\ntext xorriso : FAILURE : Cannot acquire drive\nreason Cannot make the image "
           "'/discs/show.iso': genisoimage: No such file or directory\n4 2\n9 2\n");
    const struct {
        const char* name;
        std::function<BOOL()> start;
        BOOL started;
        std::string reason;
    } kCases[] = {
        {"the tool's reason", [] { return CreateIsoImage(u"/discs/show", u"/discs/show.iso", u"SHOW"); }, TRUE,
         "Cannot make the image '/discs/show.iso': genisoimage: No such file or directory"},
        {"a drive past the list", [] { return BurnDisc(2, u"/discs/show", 0, u"SHOW"); }, FALSE,
         "Cannot burn the disc: the project's Burn 2 names no drive; the drives found are 0 '/dev/sr0', 1 "
         "'stdio:/discs/disc.img'"},
        {"a VCD drive past the list", [] { return BurnVcdDisc(-1, u"/discs/show.cue"); }, FALSE,
         "Cannot burn the disc: the project's Burn -1 names no drive; the drives found are 0 '/dev/sr0', 1 "
         "'stdio:/discs/disc.img'"},
        {"no burner tool", [] { return BurnDisc(0, u"/discs/show", 2, u"SHOW"); }, FALSE,
         "Cannot burn the disc: there is no burner tool for Burner 2 (0 is the built-in tool, 1 Nero's)"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ClearJobFailure();
        LogCapture log;
        EXPECT_EQ(c.start(), c.started);
        if (c.started) {
            EXPECT_TRUE(whilePumping(WaitBurn));
            EXPECT_FALSE(BurnOperationSucceeded());
            EXPECT_TRUE(log.has(c.reason));
        }
        EXPECT_EQ(TakeJobFailure(), c.reason);
    }

    ClearJobFailure();
    fs::remove(tool("StarBurn") / "kx_burn");
    LogCapture log;
    EXPECT_FALSE(CreateIsoImage(u"/discs/show", u"/discs/show.iso", u"SHOW"));
    EXPECT_TRUE(log.has("FAILED[2] to CreateProcess !!!"));
    EXPECT_EQ(TakeJobFailure(), "Cannot start the burner tool '" + m_folder.root() + "/StarBurn/kx_burn.exe': error 2");
}

// The run checks its drive once the drive list asked for has arrived: the wait ends with the listing tool, and the
// problem names the drives found, or says none was.
TEST_F(BurnerTools, DriveProblemNamesTheDrivesFound)
{
    report("8 0\n9 0\n");
    EXPECT_EQ(BurnDriveProblem(0), "no drive was found: the burner tool lists none, and TOVARI_BURN_DRIVES names none");
    script("StarBurn", 'D', "8 0\ndrive /dev/sr0\ndrive stdio:/discs/disc.img\n3 0\n9 0\n");
    QueryBurnDrives();
    EXPECT_FALSE(whilePumping([] {
        WaitForBurnDrives();
        return FALSE;
    }));
    EXPECT_EQ(BurnDriveProblem(1), "");
    EXPECT_EQ(BurnDriveProblem(2),
              "the project's Burn 2 names no drive; the drives found are 0 '/dev/sr0', 1 'stdio:/discs/disc.img'");
    // Once waited for, the list is not waited for again.
    WaitForBurnDrives();
}

TEST_F(BurnerTools, ToolLabels)
{
    EXPECT_EQ(std::u16string(GetBurnToolLabel(kBurnToolStarBurn)), u"Built-in");
    EXPECT_EQ(std::u16string(GetBurnToolLabel(kBurnToolNero)), u"NERO");
    EXPECT_EQ(std::u16string(GetBurnToolLabel(kBurnToolFox)), u"FOX");
    EXPECT_EQ(std::u16string(GetBurnToolLabel(3)), u"???");
    EXPECT_EQ(std::u16string(GetBurnToolLabel(-1)), u"???");
}

} // namespace
