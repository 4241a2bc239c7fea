// Disc runs through the real authoring tools: the engine's streams become a DVD folder through spumux2 and
// DvdAuthor2, or a VCD or SVCD image through vcdximager, each checked with the programs that read them back.
#include <engine/output/tests/OutputRunFixture.h>
#include <engine/tests/DiscReadBack.h>

#include <engine/base/ProcessFacts.h>
#include <engine/base/TextFields.h>
#include <engine/output/BurnerTools.h>
#include <platform/testing/ScopedEnvironment.h>

#include <map>
#include <optional>
#include <regex>

namespace {

// The job whose CM_JOB_BEGIN makes `s_atAuthoring` run, and what it does: the test's hook into the run just
// before its authoring step.
std::string joined(const LogCapture& log)
{
    std::string text;
    for (const std::string& line : log.lines())
        text += line + "\n";
    return text;
}

// The names of the files below `folder`, relative to it, sorted; none when it does not exist.
std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
         entry != std::filesystem::recursive_directory_iterator(); ++entry)
        if (!entry->is_directory())
            names.push_back(std::filesystem::relative(entry->path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every file below `folder` with its size and a digest of its bytes: a disc as a user would find it.
std::map<std::string, std::string> contentsOf(const std::string& folder)
{
    std::map<std::string, std::string> contents;
    for (const std::string& name : filesIn(folder)) {
        const std::string bytes = ReadBytes(folder + "/" + name);
        contents[name] =
            std::to_string(bytes.size()) + " bytes, digest " + std::to_string(std::hash<std::string>{}(bytes));
    }
    return contents;
}

int s_authoringJob = -1;
std::function<void()> s_atAuthoring;

int hookedProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const int answer = recordingProc(message, wParam, lParam);
    if (message == CM_JOB_BEGIN && static_cast<int>(wParam) == s_authoringJob && s_atAuthoring)
        s_atAuthoring();
    return answer;
}

class DiscAuthoring : public OutputRun {
protected:
    void SetUp() override
    {
        OutputRun::SetUp();
        SetPictrelleMessageProc(hookedProc);
        CopyText(g_AppPath, ProgramFolder());
    }
    void TearDown() override
    {
        s_atAuthoring = nullptr;
        s_authoringJob = -1;
        m_path.reset();
        OutputRun::TearDown();
    }

    // A project of `kind` with two one-second albums and one menu whose two buttons play them.
    void makeDisc(int kind)
    {
        makeProject(kOutDvd, {{u"First", 10}, {u"Second", 10}});
        SettingRec& s = m_disk->m_Setting;
        s.m_OutFormat = kind;
        s.m_NoMenu = 0;
        if (kind != kOutDvd) {
            s.m_DefaultFormat = kind == kOutVcd ? 1 : 4;
            s.m_VideoFourCC = MakeFourCC('M', 'P', 'G', kind == kOutVcd ? '1' : '2');
        }
        AddTwoButtonMenu(*m_disk);
    }
    // What dvdunauthor reads back from the folder: its dvdauthor document.
    std::string readBack(const std::string& video_ts) const
    {
        return ReadDvdDocument(video_ts, m_folder.root() + "/readback");
    }
    // Points the engine at a copy of the program folder whose StarBurn tool is the scripted stand-in, with its
    // scripts for the drive list, the image and the burn, and waits for the drive list to arrive.
    void useBurnPeer(const std::string& drives, const std::string& image, const std::string& burn)
    {
        const std::filesystem::path app = m_folder.root() + "/app";
        std::filesystem::create_directories(app / "StarBurn");
        for (const auto& entry : std::filesystem::directory_iterator(ToUtf8(ProgramFolder()))) {
            const std::string name = entry.path().filename().string();
            if (name != "StarBurn" && name != "log")
                std::filesystem::create_symlink(entry.path(), app / name);
        }
        std::filesystem::create_symlink(TOVARI_BURN_PEER_FILE, app / "StarBurn" / "kx_burn");
        std::ofstream(app / "StarBurn" / "script-D") << drives;
        std::ofstream(app / "StarBurn" / "script-I") << image;
        std::ofstream(app / "StarBurn" / "script-B") << burn;
        CopyText(g_AppPath, ToUtf16(app.string()));
        ASSERT_TRUE(InitBurn());
        // The drive list arrives as sent messages, which a wait that services the queue delivers.
        while (!GetBurnDriveName(0)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
        }
    }
    // The job messages sent while job `job` ran.
    static std::vector<std::string> messagesOf(WPARAM job)
    {
        std::vector<std::string> texts;
        bool inside = false;
        for (const Received& r : s_received) {
            if (r.message == CM_JOB_BEGIN)
                inside = r.wParam == job;
            else if (r.message == CM_JOB_MESSAGE && inside)
                texts.push_back(r.text);
        }
        return texts;
    }
    // Puts `script` first on the PATH as `program`, for the rest of the test.
    void standIn(const std::string& program, const std::string& script)
    {
        const std::string bin = m_folder.root() + "/stand-ins";
        std::filesystem::remove_all(bin);
        std::filesystem::create_directories(bin);
        std::ofstream(bin + "/" + program) << "#!/bin/sh\n" << script << "\n";
        std::filesystem::permissions(bin + "/" + program, std::filesystem::perms::owner_all);
        m_path.emplace("PATH", bin + ":" + std::getenv("PATH"));
    }
    // Runs the project, cancelling it once `marker` exists (never when empty), until its completion's result.
    int runCancellingAt(const std::string& marker)
    {
        EXPECT_EQ(CreateDiskImage(), 1);
        bool cancelled = marker.empty();
        while (!completed() || g_JobState.m_bRunning.load()) {
            MSG message;
            if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            } else if (!cancelled && std::filesystem::exists(marker)) {
                CancelProgress();
                cancelled = true;
            } else {
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            }
        }
        const std::vector<Received> complete = of(CM_JOB_COMPLETE);
        return complete.empty() ? -1 : static_cast<int>(complete[0].lParam);
    }
    std::optional<ScopedEnvironment> m_path;
    int runToCompletion()
    {
        EXPECT_EQ(CreateDiskImage(), 1);
        pumpUntilComplete();
        const std::vector<Received> complete = of(CM_JOB_COMPLETE);
        return complete.empty() ? -1 : static_cast<int>(complete[0].lParam);
    }
};

// The DVD's menu buttons and title jumps, as dvdunauthor reads them back from the authored folder.
TEST_F(DiscAuthoring, DvdWithAMenuAuthorsAFolderThatReadsBackWithItsButtons)
{
    makeDisc(kOutDvd);
    LogCapture log;
    ASSERT_EQ(runToCompletion(), static_cast<int>(kResultMainOutput)) << joined(log);
    EXPECT_TRUE(log.has("DVD Author OK"));
    EXPECT_FALSE(mentions(log, "No button !!!."));
    // Progress of the authoring job reaches its end.
    EXPECT_EQ(s_progress, 100u);

    const std::string videoTs = out("VIDEO_TS");
    EXPECT_EQ(probe(videoTs + "/VTS_01_0.VOB", "s:0", "codec_name"), "dvd_subtitle");
    const std::string xml = readBack(videoTs);
    // One titleset of two titles; the menu's two buttons jump to them.
    EXPECT_NE(xml.find("<!-- Titleset 1/1 -->"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<titlemap titleset=\"1\" title=\"2\"/>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<button name=\"1\">"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<button name=\"2\">"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("<button name=\"3\">"), std::string::npos) << xml;
    EXPECT_TRUE(std::regex_search(xml, std::regex(R"(g0 = 0;\s*jump title 1;)"))) << xml;
    EXPECT_TRUE(std::regex_search(xml, std::regex(R"(g0 = 0;\s*jump title 2;)"))) << xml;
    // spumux shows a highlight only from an even line to an even line: it warns of any other button.
    EXPECT_FALSE(mentions(log, "Button y coordinates are odd")) << joined(log);
    // Every intermediate stream goes after a successful run, the menu's stream before its buttons too.
    EXPECT_EQ(filesIn(m_folder.root() + "/project/Temp"), std::vector<std::string>{});

    // A second run into the same folder replaces the first authoring instead of adding a titleset.
    s_received.clear();
    ASSERT_EQ(runToCompletion(), static_cast<int>(kResultMainOutput));
    EXPECT_FALSE(std::filesystem::exists(videoTs + "/VTS_02_0.IFO"));
    EXPECT_NE(readBack(videoTs).find("<!-- Titleset 1/1 -->"), std::string::npos);
}
// The cue lists the data track, then one MODE2/2352 track per menu and album, and names its bin without a
// folder. The album streams are the run's own, in its temporary folder: a file of the user's in the output folder
// under an album's name is neither written over nor deleted.
TEST_F(DiscAuthoring, VcdAndSvcdWithAMenuMakeACueAndBin)
{
    for (const int kind : {kOutVcd, kOutSvcd}) {
        SCOPED_TRACE(kind == kOutVcd ? "VCD" : "SVCD");
        TearDown();
        SetUp();
        makeDisc(kind);
        std::filesystem::create_directories(out(""));
        std::ofstream(out("First.MPG")) << "the user's own";
        LogCapture log;
        ASSERT_EQ(runToCompletion(), static_cast<int>(kResultMainOutput)) << joined(log);
        EXPECT_TRUE(log.has("Success create vcd imager xml ."));
        EXPECT_EQ(s_progress, 100u);
        const std::string cue = ReadBytes(out("show.cue"));
        EXPECT_NE(cue.find("FILE \"show.bin\" BINARY"), std::string::npos) << cue;
        EXPECT_EQ(cue.find("TRACK 05"), std::string::npos) << cue;
        for (const char* track :
             {"TRACK 01 MODE2/2352", "TRACK 02 MODE2/2352", "TRACK 03 MODE2/2352", "TRACK 04 MODE2/2352"})
            EXPECT_NE(cue.find(track), std::string::npos) << track << "\n" << cue;
        EXPECT_GT(std::filesystem::file_size(out("show.bin")), 0u);
        EXPECT_EQ(ReadBytes(out("First.MPG")), "the user's own");
        EXPECT_EQ(filesIn(out("")), (std::vector<std::string>{"First.MPG", "show.bin", "show.cue"}));
        EXPECT_EQ(filesIn(m_folder.root() + "/project/Temp"), std::vector<std::string>{});
    }
}

// A cancel that reaches the authoring tool ends it; the run completes with the cancel bit and no job failure.
TEST_F(DiscAuthoring, CancelDuringAuthoringEndsTheTool)
{
    makeDisc(kOutDvd);
    s_authoringJob = 4; // two albums, the blank stream, the menu, then the authoring
    s_atAuthoring = [] { CancelProgress(); };
    LogCapture log;
    const int result = runToCompletion();
    EXPECT_EQ(result & static_cast<int>(kResultCancelled), static_cast<int>(kResultCancelled));
    EXPECT_EQ(result & static_cast<int>(kResultMainOutput), 0);
    EXPECT_TRUE(of(CM_JOB_FAIL).empty());
    EXPECT_TRUE(log.has("dvdauthor stopped: the run was cancelled")) << joined(log);
    EXPECT_TRUE(mentions(log, "Exit CreateDvdImage [Canceled]"));
}

// A button whose rectangle leaves the menu's range ends the run at its menu, with its line.
TEST_F(DiscAuthoring, AButtonOutOfRangeFailsTheRunAtItsMenu)
{
    makeDisc(kOutDvd);
    m_disk->m_Menus->m_Menus->m_Items[0]->m_Buttons.m_Items[1]->m_X2 = 1.0f;
    LogCapture log;
    EXPECT_EQ(runToCompletion(), 0);
    EXPECT_TRUE(log.has("Button out of range: x1=360, y1=96, x2=720, y2=192, MPEG width=720, height=480"))
        << joined(log);
    EXPECT_TRUE(mentions(log, "FAILED on SlideSpuMux(t), FILE:"));
    EXPECT_FALSE(mentions(log, "Begin to create dvd author xml ..."));
}

// A stream dvdauthor cannot read fails the run with dvdauthor's own error line and the document in the log.
TEST_F(DiscAuthoring, AStreamTheToolRejectsFailsTheRunWithItsErrorAndTheDocument)
{
    makeDisc(kOutDvd);
    s_authoringJob = 4;
    s_atAuthoring = [this] {
        std::ofstream(m_folder.root() + "/project/Temp/slide1.mpg", std::ios::trunc) << "not a stream";
    };
    LogCapture log;
    EXPECT_EQ(runToCompletion(), 0);
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(), [](const std::string& line) {
        return line.rfind("ERR:", 0) == 0;
    })) << joined(log);
    EXPECT_TRUE(mentions(log, "DVD Author ERROR CODE ="));
    EXPECT_TRUE(mentions(log, "<dvdauthor dest=\""));
    EXPECT_TRUE(mentions(log, "FAILED on PictrelleDvdauthor(), FILE:"));
}

// An image its tool reports as failed and a burn whose tool ends without its end report fail their jobs without
// holding the run up: the run goes on and ends as a success with the authored DVD alone. Each failed job says why
// in its message: the tool's reason, or that the tool ended without saying. The StarBurn tool of a copy of the
// program folder is the scripted stand-in.
TEST_F(DiscAuthoring, AFailedImageAndABurnWithoutItsEndFailTheirJobsAndTheRunGoesOn)
{
    useBurnPeer("8 0\ndrive stdio:/discs/disc.img\n9 0\n",
                "8 2\n5 50\nreason Cannot make the image '/discs/show.iso': genisoimage: No space left on device\n"
                "4 2\n9 2\n",
                "8 3\n5 10\nexit 0\n");

    makeDisc(kOutDvd);
    m_disk->m_Setting.m_CreateImage = 1;
    m_disk->m_Setting.m_BurnToDisk = 1;
    m_disk->m_Setting.m_Burn = 0;
    m_disk->m_Setting.m_Burner = 0;
    LogCapture log;
    EXPECT_EQ(runToCompletion(), static_cast<int>(kResultMainOutput)) << joined(log);
    // Two albums, the blank stream, the menu and the authoring are jobs 0 to 4; then the image and the burn.
    const std::vector<Received> failed = of(CM_JOB_FAIL);
    ASSERT_EQ(failed.size(), 2u) << joined(log);
    EXPECT_EQ(failed[0].wParam, 5u);
    EXPECT_EQ(failed[1].wParam, 6u);
    EXPECT_EQ(failed[0].lParam, 0);
    EXPECT_EQ(failed[1].lParam, 0);
    EXPECT_EQ(of(CM_JOB_COMPLETE)[0].wParam, 1u | kResultImage | kResultBurnOrCopy);
    for (const char* line : {"Create ISO file Failed", "FAILED to Create Image !!!",
                             "The burner tool ended (exit code 0) without its end report", "FAILED to Wait Burn !!"})
        EXPECT_TRUE(log.has(line)) << line << "\n" << joined(log);
    EXPECT_TRUE(mentions(log, "Exit CreateDvdImage [Success]"));
    const std::vector<std::string> image = messagesOf(5);
    EXPECT_NE(std::find(image.begin(), image.end(),
                        "Cannot make the image '/discs/show.iso': genisoimage: No space left on device"),
              image.end())
        << joined(log);
    const std::vector<std::string> burn = messagesOf(6);
    EXPECT_NE(std::find(burn.begin(), burn.end(),
                        "Cannot tell whether the burner tool succeeded: it ended (exit code 0) without its end report"),
              burn.end())
        << joined(log);
    CloseBurnEvent();
}

// A burn onto a drive the list does not have is refused before anything is encoded, naming the drives found.
TEST_F(DiscAuthoring, ABurnOntoADriveNotFoundIsRefusedBeforeTheEncoding)
{
    useBurnPeer("8 0\ndrive stdio:/discs/disc.img\n9 0\n", "", "");
    for (const int kind : {kOutDvd, kOutVcd}) {
        SCOPED_TRACE(kind == kOutDvd ? "DVD" : "VCD");
        if (kind != kOutDvd) {
            // The drive list stays: it is the engine's, not the run's.
            TearDown();
            SetUp();
        }
        makeDisc(kind);
        m_disk->m_Setting.m_BurnToDisk = 1;
        m_disk->m_Setting.m_Burn = 1;
        LogCapture log;
        EXPECT_EQ(runToCompletion(), 0);
        EXPECT_TRUE(of(CM_JOB_OK).empty());
        EXPECT_EQ(s_progress, 0u);
        const std::vector<std::string> messages = messagesOf(0);
        EXPECT_NE(std::find(messages.begin(), messages.end(),
                            "Cannot burn the disc onto drive '1': the project's Burn 1 names no drive; the drives "
                            "found are 0 'stdio:/discs/disc.img'"),
                  messages.end())
            << joined(log);
        EXPECT_FALSE(std::filesystem::exists(out("VIDEO_TS")));
    }
    CloseBurnEvent();
}

// An image file in a folder that does not exist yet is made there, as the output folder is: the DVD's image by
// the real StarBurn tool, the VCD's cue and bin by vcdximager.
TEST_F(DiscAuthoring, AnImageInAFolderNotMadeYetIsMadeThere)
{
    ASSERT_TRUE(InitBurn());
    for (const int kind : {kOutDvd, kOutVcd}) {
        SCOPED_TRACE(kind == kOutDvd ? "DVD" : "VCD");
        if (kind != kOutDvd) {
            TearDown();
            SetUp();
        }
        makeDisc(kind);
        const std::string base = m_folder.root() + "/images/" + (kind == kOutDvd ? "dvd" : "vcd") + "/show";
        m_disk->m_Setting.m_CreateImage = kind == kOutDvd ? 1 : 0;
        CopyText(m_disk->m_Setting.m_ImageFile, ToUtf16(base));
        LogCapture log;
        const int result = runToCompletion();
        EXPECT_EQ(result, static_cast<int>(kResultMainOutput | (kind == kOutDvd ? kResultImage : 0))) << joined(log);
        EXPECT_TRUE(of(CM_JOB_FAIL).empty()) << joined(log);
        EXPECT_TRUE(std::filesystem::exists(base + (kind == kOutDvd ? ".iso" : ".cue"))) << joined(log);
    }
    CloseBurnEvent();
}

// A disc's name with separators names its image inside the output folder, as an album's name does its movie; a
// relative ImageFile is taken from the project's folder, and one starting with '-' reaches its tool as a file.
TEST_F(DiscAuthoring, AnImageStaysWhereTheProjectPutsIt)
{
    ASSERT_TRUE(InitBurn());
    const std::string project = m_folder.root() + "/project/";
    const std::string above = std::filesystem::path(m_folder.root()).parent_path().string() + "/";
    const struct {
        const char* what;
        int kind;
        const char* name;
        const char* imageFile;
        std::string made;
        std::string notMade;
    } cases[] = {
        {"DVD named ../../X", kOutDvd, "../../X", "", out(".._.._X.iso"), above + "X.iso"},
        {"VCD named ../../X", kOutVcd, "../../X", "", out(".._.._X.cue"), above + "X.cue"},
        {"relative ImageFile", kOutDvd, "show", "images/show", project + "images/show.iso", "images/show.iso"},
        {"ImageFile -x", kOutVcd, "show", "-x", project + "-x.cue", "-x.cue"},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        makeDisc(c.kind);
        m_disk->m_Setting.m_CreateImage = c.kind == kOutDvd ? 1 : 0;
        CopyText(m_disk->m_Setting.m_Name, ToUtf16(c.name));
        CopyText(m_disk->m_Setting.m_ImageFile, ToUtf16(c.imageFile));
        LogCapture log;
        const int result = runToCompletion();
        EXPECT_EQ(result, static_cast<int>(kResultMainOutput | (c.kind == kOutDvd ? kResultImage : 0))) << joined(log);
        EXPECT_TRUE(std::filesystem::exists(c.made)) << joined(log);
        EXPECT_FALSE(std::filesystem::exists(c.notMade));
    }
    CloseBurnEvent();
}

// A program that ends with 0 without making what it was asked for, or making it elsewhere, first on the PATH in
// place of the real one: the job that ran it fails, saying which program left what missing, and nothing of the
// disc passes for done. dvdauthor, spumux and vcdxbuild fail the run; the image's failure, as any image's, fails
// only its job.
TEST_F(DiscAuthoring, AProgramThatEndsWellWithoutItsOutputFailsItsJob)
{
    const std::string realDvdauthor = CommandOutput("command -v dvdauthor | tr -d '\\n'");
    ASSERT_FALSE(realDvdauthor.empty());
    const struct {
        const char* name;
        int kind;
        const char* program;
        std::string script;
        WPARAM job; // two albums, the blank stream (a DVD's), the menu, the authoring or VCD image, the DVD's image
        std::string reason;
        bool earlier_image = false;
    } cases[] = {
        {"dvdauthor writes nothing", kOutDvd, "dvdauthor", "exit 0", 4,
         "Cannot author the DVD with dvdauthor in '@/out': it ended without an error, but it holds no VIDEO_TS "
         "folder"},
        // The real dvdauthor, told to write into the folder above the one the engine gave it.
        {"dvdauthor writes above its folder", kOutDvd, "dvdauthor",
         "sed 's|dest=\"\\([^\"]*\\)\"|dest=\"\\1/..\"|' \"$2\" > \"$2.moved\" && exec '" + realDvdauthor +
             "' -x \"$2.moved\"",
         4,
         "Cannot author the DVD with dvdauthor in '@/out': it ended without an error, but it holds no VIDEO_TS "
         "folder"},
        {"spumux writes nothing", kOutDvd, "spumux", "cat > /dev/null; exit 0", 3,
         "Cannot add the menu's buttons with spumux to '@/project/Temp/menu1.mpg': it ended without an error, but "
         "the stream is empty"},
        {"vcdxbuild writes nothing", kOutVcd, "vcdxbuild", "exit 0", 3,
         "Cannot make the video CD image with vcdxbuild at '@/out/show': it ended without an error, but show.cue "
         "is missing"},
        {"genisoimage writes nothing", kOutDvd, "genisoimage", "exit 0", 5,
         "Cannot make the disc image with genisoimage '@/out/show.iso': it ended without an error, but the image "
         "is missing"},
        // An image of an earlier run lies under the name: it is kept, and does not pass for the new one.
        {"genisoimage writes nothing over an earlier image", kOutDvd, "genisoimage", "exit 0", 5,
         "Cannot make the disc image with genisoimage '@/out/show.iso': it ended without an error, but the image "
         "is the earlier one, unchanged",
         true},
    };
    ASSERT_TRUE(InitBurn());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The cases share the test's folder: each starts without what an earlier one wrote.
        for (const char* made : {"out", "VIDEO_TS", "stand-ins"})
            std::filesystem::remove_all(m_folder.root() + "/" + made);
        const std::string bin = m_folder.root() + "/stand-ins";
        std::filesystem::create_directories(bin);
        const std::string program = bin + "/" + c.program;
        std::ofstream(program) << "#!/bin/sh\n" << c.script << "\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        ScopedEnvironment path("PATH", bin + ":" + std::getenv("PATH"));
        makeDisc(c.kind);
        const bool image = std::string(c.program) == "genisoimage";
        m_disk->m_Setting.m_CreateImage = image ? 1 : 0;
        // Large enough to pass for an image of this disc by its size.
        const std::string earlier = out("show.iso");
        if (c.earlier_image) {
            std::filesystem::create_directories(std::filesystem::path(earlier).parent_path());
            std::ofstream(earlier) << "earlier";
            std::filesystem::resize_file(earlier, 64 << 20);
        }
        LogCapture log;
        const int result = runToCompletion();
        if (c.earlier_image) {
            EXPECT_EQ(std::filesystem::exists(earlier) ? std::filesystem::file_size(earlier) : 0, 64u << 20)
                << "the earlier image is the user's until a new one replaces it";
        }
        EXPECT_EQ(result & static_cast<int>(image ? kResultImage : kResultMainOutput), 0) << joined(log);
        const std::vector<Received> failed = of(CM_JOB_FAIL);
        EXPECT_EQ(failed.size(), 1u) << joined(log);
        EXPECT_EQ(failed.empty() ? WPARAM(-1) : failed[0].wParam, c.job);
        for (const Received& r : of(CM_JOB_OK))
            EXPECT_LT(r.wParam, c.job) << joined(log);
        std::string reason = c.reason;
        reason.replace(reason.find('@'), 1, m_folder.root());
        const std::vector<std::string> messages = messagesOf(c.job);
        EXPECT_NE(std::find(messages.begin(), messages.end(), reason), messages.end()) << joined(log);
    }
    CloseBurnEvent();
}

// A VCD or SVCD carries the project's volume label, as vcd-info reads it back from the cue and bin.
TEST_F(DiscAuthoring, AVideoCdCarriesTheProjectsVolumeLabel)
{
    makeDisc(kOutSvcd);
    CopyText(m_disk->m_Setting.m_Volume, u"Alps & sea 2026");
    LogCapture log;
    ASSERT_EQ(runToCompletion(), static_cast<int>(kResultMainOutput)) << joined(log);
    const std::string info = CommandOutput("vcd-info --no-banner --cue-file '" + out("show.cue") + "' 2>&1");
    EXPECT_NE(info.find("volume id: `Alps & sea 2026'"), std::string::npos) << info;
}

// A disc authored before stays the user's, byte for byte, while its next run's tool fails or is cancelled halfway
// through writing: the tool writes beside it, and nothing it cut ever lies under a final name.
TEST_F(DiscAuthoring, AFailedOrCancelledReRunLeavesTheEarlierDiscAsItWas)
{
    // Each writes a cut part of the disc where it was asked to, then fails, or waits to be cancelled.
    const std::string dvdPart =
        "dest=$(sed -n 's/.*dest=\"\\([^\"]*\\)\".*/\\1/p' \"$2\"); mkdir -p \"$dest/VIDEO_TS\"; "
        "printf cut > \"$dest/VIDEO_TS/VTS_01_1.VOB\"; printf cut > \"$dest/VIDEO_TS/VIDEO_TS.IFO\"";
    const std::string vcdPart = "printf cut > \"${3#--bin-file=}\"; printf 'FILE cut' > \"${2#--cue-file=}\"";
    const struct {
        const char* name;
        int kind;
        const char* program;
        std::string part;
        bool cancel;
    } cases[] = {
        {"dvdauthor fails", kOutDvd, "dvdauthor", dvdPart, false},
        {"dvdauthor is cancelled", kOutDvd, "dvdauthor", dvdPart, true},
        {"vcdxbuild fails", kOutVcd, "vcdxbuild", vcdPart, false},
        {"vcdxbuild is cancelled", kOutVcd, "vcdxbuild", vcdPart, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::filesystem::remove_all(out(""));
        makeDisc(c.kind);
        ASSERT_EQ(runToCompletion(), static_cast<int>(kResultMainOutput));
        const std::map<std::string, std::string> earlier = contentsOf(out(""));
        ASSERT_FALSE(earlier.empty());

        const std::string marker = m_folder.root() + "/part-written";
        std::filesystem::remove(marker);
        standIn(c.program, c.part + (c.cancel ? "; touch '" + marker + "'; exec sleep 600" : "; exit 1"));
        s_received.clear();
        LogCapture log;
        const int result = runCancellingAt(c.cancel ? marker : "");
        EXPECT_EQ(result & static_cast<int>(kResultMainOutput), 0) << joined(log);
        EXPECT_EQ(result & static_cast<int>(kResultCancelled), c.cancel ? static_cast<int>(kResultCancelled) : 0);
        EXPECT_EQ(contentsOf(out("")), earlier) << joined(log);
    }
}

// A DVD's image made before stays as it was while the next run's image fails or is cancelled halfway through its
// writing: nothing cut is ever left under the image's name.
TEST_F(DiscAuthoring, AFailedOrCancelledImageLeavesTheEarlierImageAsItWas)
{
    ASSERT_TRUE(InitBurn());
    // Writes a cut image where it was asked to (the file after -o), then fails, or waits to be cancelled.
    const std::string part = "while [ $# -gt 0 ]; do if [ \"$1\" = -o ]; then printf cut > \"$2\"; fi; shift; done";
    const std::string images = m_folder.root() + "/images";
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "genisoimage is cancelled" : "genisoimage fails");
        if (cancel) {
            TearDown();
            SetUp();
        }
        std::filesystem::remove_all(images);
        makeDisc(kOutDvd);
        m_disk->m_Setting.m_CreateImage = 1;
        CopyText(m_disk->m_Setting.m_ImageFile, ToUtf16(images + "/show"));
        s_received.clear();
        ASSERT_EQ(runToCompletion(), static_cast<int>(kResultMainOutput | kResultImage));
        const std::map<std::string, std::string> earlier = contentsOf(images);
        ASSERT_EQ(earlier.size(), 1u);

        const std::string marker = m_folder.root() + "/part-written";
        std::filesystem::remove(marker);
        standIn("genisoimage", part + (cancel ? "; touch '" + marker + "'; exec sleep 600" : "; exit 1"));
        s_received.clear();
        LogCapture log;
        const int result = runCancellingAt(cancel ? marker : "");
        EXPECT_EQ(result & static_cast<int>(kResultImage), 0) << joined(log);
        EXPECT_EQ(contentsOf(images), earlier) << joined(log);
    }
    CloseBurnEvent();
}

// The DVD step replaces only the disc it makes: the files of another disc beside it stay, named in the log, and a
// VIDEO_TS that is a link is refused by name, the folder it points at untouched.
TEST_F(DiscAuthoring, AnotherDiscsFilesAndALinkedVideoTsAreLeftAlone)
{
    const std::string elsewhere = m_folder.root() + "/elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_directories(out("VIDEO_TS"));
    for (const std::string& folder : {elsewhere, out("VIDEO_TS")})
        for (const char* name : {"VTS_02_0.IFO", "VTS_02_1.VOB", "VIDEO_TS.BUP"})
            std::ofstream(folder + "/" + name) << "another disc's " << name;
    makeDisc(kOutDvd);
    LogCapture log;
    ASSERT_EQ(runToCompletion(), static_cast<int>(kResultMainOutput)) << joined(log);
    for (const char* name : {"VTS_02_0.IFO", "VTS_02_1.VOB"})
        EXPECT_EQ(ReadBytes(out("VIDEO_TS/") + name), std::string("another disc's ") + name);
    EXPECT_TRUE(mentions(log, "holds files of another disc, kept as they were: ")) << joined(log);
    EXPECT_TRUE(mentions(log, "VTS_02_0.IFO")) << joined(log);

    std::filesystem::remove_all(out("VIDEO_TS"));
    std::filesystem::create_directory_symlink(elsewhere, out("VIDEO_TS"));
    const std::map<std::string, std::string> planted = contentsOf(elsewhere);
    s_received.clear();
    EXPECT_EQ(runToCompletion() & static_cast<int>(kResultMainOutput), 0) << joined(log);
    EXPECT_EQ(contentsOf(elsewhere), planted);
    EXPECT_TRUE(std::filesystem::is_symlink(out("VIDEO_TS")));
    const std::vector<std::string> messages = messagesOf(4); // two albums, the blank stream, the menu, the authoring
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const std::string& text) {
        return text.find("VIDEO_TS is a symbolic link; the disc is not written through it") != std::string::npos;
    })) << joined(log);
}

} // namespace
