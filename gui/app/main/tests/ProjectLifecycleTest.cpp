// The project's life through the main window: the working folder, the resume question, Save As, opening, the
// save questions of close, New and Open, and saves that fail.
#include "MainWindowFixture.h"

#include <engine/Pictrelle.h>
#include <gui/widgets/TRzLabel.h>
#include <platform/testing/FileSizeLimit.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TImage.h>
#include <resources/TextIds.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class ProjectLifecycle : public MainWindowFixture {
protected:
    // A first run that was killed: its working project holds an album named "Kept" and a file of its own.
    void leaveAbortedProject()
    {
        open();
        CurrentDisk->Slides(0)->SetName(u"Kept");
        m_window->AutoSave();
        std::ofstream(working() + "/Temp/picture.jpg") << "x";
        abandon();
    }
    // A project file written by the engine, with one album of that name or without an album.
    std::string writeProject(const std::string& name, const std::u16string& album = {})
    {
        const std::string folder = shows() + "/" + name;
        std::filesystem::create_directories(folder);
        const std::u16string tempPath = ProjectTempPath;
        const std::unique_ptr<TDisk> disk = TDisk::CreateIn(ToUtf16(folder));
        ProjectTempPath = tempPath;
        if (!album.empty())
            disk->AddSlide()->SetName(album);
        const std::string file = folder + "/" + name + ".pss";
        EXPECT_NE(SaveDiskToXmlFile(disk->Rec(), ToUtf16(file).c_str()), 0);
        return file;
    }
    // A project file whose one album holds `pictures` pictures of five seconds each, their sources and working
    // copies on disk.
    std::string writeAlbumProject(const std::string& name, int pictures)
    {
        const std::string folder = shows() + "/" + name;
        std::filesystem::create_directories(folder);
        const std::u16string tempPath = ProjectTempPath;
        const std::unique_ptr<TDisk> disk = TDisk::CreateIn(ToUtf16(folder));
        ProjectTempPath = tempPath;
        TSlide* album = disk->AddSlide();
        album->SetName(u"Beach");
        for (int i = 0; i < pictures; ++i) {
            TMedia* item = album->AddMedia(kMediaPicture);
            const std::string picture = "picture" + std::to_string(i) + ".jpg";
            item->SetFile(ToUtf16(picture));
            std::filesystem::create_directories(folder + "/Temp");
            std::ofstream(folder + "/Temp/" + picture) << "x";
            std::ofstream(folder + "/" + picture) << "x";
            item->PictureParameter()->SetOldFile(ToUtf16(folder + "/" + picture));
            item->SetLength(INT64(5) * 10'000'000);
        }
        const std::string file = folder + "/" + name + ".pss";
        EXPECT_NE(SaveDiskToXmlFile(disk->Rec(), ToUtf16(file).c_str()), 0);
        return file;
    }
    std::u16string title() const { return m_window->RzLabel2007->Caption(); }
    // Creates and shows the window as a start with these arguments does.
    void openWith(std::vector<std::string> arguments)
    {
        m_window = New<TLifeMain>(nullptr);
        m_window->FProgramArguments = std::move(arguments);
        m_window->Show();
        testkit::Pump();
    }
    // Makes every write into `folder` fail: a regular file stands where the folder must be.
    static void blockFolder(const std::string& folder)
    {
        std::filesystem::remove_all(folder);
        std::ofstream(folder) << "in the way";
    }
};

TEST_F(ProjectLifecycle, FirstShowingSavesTheNewProjectIntoTheWorkingFolder)
{
    open();
    EXPECT_TRUE(exists(workingFile()));
    EXPECT_TRUE(exists(working() + "/Temp"));
    EXPECT_EQ(firstAlbumName(workingFile()), u"Slideshow 1");
    EXPECT_EQ(ProjectFileName, "");
    EXPECT_EQ(ChangeMarker, -1);
    EXPECT_EQ(m_window->FProjectFolder, working());
}

TEST_F(ProjectLifecycle, AStartWithAProjectFileOpensItInsteadOfTheWorkingProject)
{
    const std::string file = writeProject("Trip", u"Beach");
    openWith({file});
    EXPECT_EQ(ProjectFileName, file);
    EXPECT_EQ(String(CurrentDisk->Slides(0)->Name()), u"Beach");
    EXPECT_FALSE(exists(working()));
    EXPECT_EQ(m_window->FProjectFolder, "");
    EXPECT_EQ(ChangeMarker, -1);
}

// A yes to resume keeps the aborted work even when a project file is opened first: the file is opened without
// deleting the working folder, and the resumed project then opens over it, unsaved.
TEST_F(ProjectLifecycle, AStartWithAProjectFileAfterAnAbortAnsweredYes)
{
    leaveAbortedProject();
    const std::string file = writeProject("Trip", u"Beach");
    answer({IDYES});
    openWith({file});
    EXPECT_FALSE(logged("Failed to load old project."));
    EXPECT_EQ(String(CurrentDisk->Slides(0)->Name()), u"Kept");
    EXPECT_TRUE(exists(working() + "/Temp/picture.jpg"));
    EXPECT_TRUE(exists(file));
    EXPECT_EQ(ProjectFileName, "");
    EXPECT_EQ(ChangeMarker, kChangeMarkerResumed);
}

TEST_F(ProjectLifecycle, SaveAsMovesTheNewProjectIntoANamedFolder)
{
    open();
    answerName("Trip", shows());
    m_window->miSaveasClick(nullptr);

    const std::string trip = shows() + "/Trip";
    EXPECT_TRUE(exists(trip + "/Trip.pss"));
    EXPECT_TRUE(exists(trip + "/OutPut"));
    EXPECT_FALSE(exists(trip + "/Project.pss"));
    EXPECT_EQ(firstAlbumName(trip + "/Trip.pss"), u"Trip");
    EXPECT_EQ(String(CurrentDisk->Slides(0)->Name()), u"Trip");
    EXPECT_FALSE(exists(working()));
    EXPECT_EQ(ProjectFileName, trip + "/Trip.pss");
    EXPECT_EQ(m_window->FProjectFolder, "");
    EXPECT_EQ(ProjectTempPath, ToUtf16(trip + "/Temp/"));
}

TEST_F(ProjectLifecycle, AStartAfterAnAbortAsksToResume)
{
    leaveAbortedProject();

    answer({IDYES});
    open();
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_EQ(questions()[0].text, text(kTextRestoreAbortedProject));
    EXPECT_TRUE(logged(" Info:\tFind abort project."));
    EXPECT_EQ(String(CurrentDisk->Slides(0)->Name()), u"Kept");
    EXPECT_EQ(ChangeMarker, kChangeMarkerResumed);
    EXPECT_EQ(ProjectFileName, "");
    EXPECT_TRUE(exists(working() + "/Temp/picture.jpg"));
}

TEST_F(ProjectLifecycle, NoToTheResumeQuestionEmptiesTheWorkingFolder)
{
    leaveAbortedProject();

    answer({IDNO});
    open();
    EXPECT_TRUE(logged(" Info:\tDelete abort project"));
    EXPECT_FALSE(exists(working() + "/Temp/picture.jpg"));
    EXPECT_EQ(firstAlbumName(workingFile()), u"Slideshow 1");
    EXPECT_EQ(ChangeMarker, -1);
}

TEST_F(ProjectLifecycle, TheCloseQuestion)
{
    struct Case {
        const char* name;
        bool changed;
        bool named;
        std::vector<int> answers;
        bool nameDialogCancelled;
        bool closes;
        bool workingKept;
    };
    const Case cases[] = {
        {"unchanged: no question, the working folder goes", false, false, {}, false, true, false},
        {"changed, No: the working folder goes", true, false, {IDNO}, false, true, false},
        {"changed, Cancel: stays open", true, false, {IDCANCEL}, false, false, true},
        {"changed, Yes, name dialog cancelled: stays open", true, false, {IDYES}, true, false, true},
        {"changed with a file, Yes: the file is written", true, true, {IDYES}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        open();
        std::string file;
        if (c.named) {
            answerName("Named", shows());
            m_window->miSaveasClick(nullptr);
            file = shows() + "/Named/Named.pss";
            std::filesystem::remove(file);
        }
        if (c.changed)
            ChangeMarker = 7;
        answer(c.answers);
        if (c.nameDialogCancelled)
            cancelName();
        EXPECT_EQ(closeQuery(), c.closes);
        EXPECT_EQ(exists(working()), c.workingKept);
        if (c.named) {
            EXPECT_TRUE(exists(file));
            EXPECT_EQ(ChangeMarker, -1);
        }
        if (!c.answers.empty()) {
            EXPECT_EQ(questions().back().text,
                      c.named ? text(kTextSaveChangedProject) : u"Do you want to save the project?");
        }
    }
}

TEST_F(ProjectLifecycle, AFailedSaveIsReportedAndKeepsTheProjectChanged)
{
    open();
    answerName("Named", shows());
    m_window->miSaveasClick(nullptr);
    const std::string named = shows() + "/Named";
    blockFolder(named);

    // Save.
    ChangeMarker = 7;
    answer({IDOK});
    m_window->miSaveClick(nullptr);
    EXPECT_NE(questions().back().text.find(ToUtf16(named + "/Named.pss")), std::u16string::npos);
    EXPECT_EQ(ChangeMarker, 7);

    // The output window's save request.
    answer({IDOK});
    EXPECT_EQ(SendMessageW(m_window->Handle(), WM_SAVEPROJECT, 0, 0), 0);
    EXPECT_EQ(ChangeMarker, 7);

    // Yes to the close question keeps the window open.
    answer({IDYES, IDOK});
    EXPECT_FALSE(closeQuery());
    EXPECT_EQ(ChangeMarker, 7);
}

TEST_F(ProjectLifecycle, SaveProjectToAFolderThatCannotBeMadeFails)
{
    open();
    blockFolder(shows() + "/Blocked");
    ChangeMarker = 7;
    answer({IDOK});
    EXPECT_FALSE(m_window->SaveProjectTo(shows() + "/Blocked"));
    EXPECT_TRUE(logged(" ERROR!!!\tfailed to save XML file to disk!"));
    EXPECT_EQ(ChangeMarker, 7);
    EXPECT_EQ(ProjectFileName, "");
}

TEST_F(ProjectLifecycle, ASaveAsThatCannotWriteKeepsTheWorkingProject)
{
    struct Case {
        const char* name;
        void (*block)(const std::string& trip);
    };
    const Case cases[] = {
        {"the project folder is a file", [](const std::string& trip) { blockFolder(trip); }},
        {"the project file is a folder",
         [](const std::string& trip) { std::filesystem::create_directories(trip + "/Trip.pss"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        open();
        const std::string trip = shows() + "/Trip";
        c.block(trip);
        answer({IDOK});
        EXPECT_EQ(m_window->SaveAsCopy(working(), trip), 0);
        EXPECT_TRUE(exists(workingFile()));
        EXPECT_EQ(m_window->FProjectFolder, working());
        EXPECT_EQ(ProjectFileName, "");
        EXPECT_EQ(String(CurrentDisk->Slides(0)->Name()), u"Slideshow 1");
        EXPECT_EQ(ProjectTempPath, ToUtf16(working() + "/Temp/"));
    }
}

TEST_F(ProjectLifecycle, NamesThatLeaveTheirFolderAreRefused)
{
    for (const char* name : {"a/b", ".", "..", "   ", "Trip@Home", "A&B"}) {
        SCOPED_TRACE(name);
        reset();
        open();
        answerName(name, shows());
        answer({IDOK});
        m_window->miSaveasClick(nullptr);
        EXPECT_EQ(questions().back().text, text(kTextNameWithForbiddenCharacters));
        EXPECT_TRUE(exists(workingFile()));
        EXPECT_TRUE(std::filesystem::is_empty(shows()));
    }
}

TEST_F(ProjectLifecycle, ASaveAsIntoTheProjectsOwnFolderIsRefused)
{
    open();
    // Into the working folder itself and below it.
    for (const std::string& folder : {working() + "/..", working()}) {
        SCOPED_TRACE(folder);
        answerName("Project", folder);
        answer({IDOK});
        m_window->miSaveasClick(nullptr);
        EXPECT_TRUE(exists(workingFile()));
        EXPECT_EQ(m_window->FProjectFolder, working());
    }
    // Below a named project's folder.
    answerName("Trip", shows());
    m_window->miSaveasClick(nullptr);
    answerName("Inner", shows() + "/Trip");
    answer({IDOK});
    m_window->miSaveasClick(nullptr);
    EXPECT_FALSE(exists(shows() + "/Trip/Inner"));
    EXPECT_TRUE(exists(shows() + "/Trip/Trip.pss"));
    EXPECT_EQ(ProjectFileName, shows() + "/Trip/Trip.pss");
}

TEST_F(ProjectLifecycle, OpeningAProjectWithoutAnAlbumMakesItTheOpenProject)
{
    open();
    answerName("Old", shows());
    m_window->miSaveasClick(nullptr);
    const std::string empty = writeProject("Empty");

    testkit::ScriptedDesktop desktop;
    desktop.answerFile({ToUtf16(empty)});
    m_window->Open1Click(nullptr);

    EXPECT_EQ(ProjectFileName, empty);
    ASSERT_EQ(CurrentDisk->SlideCount(), 1);
    EXPECT_EQ(ChangeMarker, -1);
    // A Save now writes the opened project, never the previous one.
    m_window->miSaveClick(nullptr);
    EXPECT_EQ(firstAlbumName(empty), u"Slideshow 1");
    EXPECT_EQ(firstAlbumName(shows() + "/Old/Old.pss"), u"Old");
}

TEST_F(ProjectLifecycle, CancellingTheNameDialogAfterYesCancelsNewAndOpen)
{
    struct Case {
        const char* name;
        void (TfrmMain::*command)(TObject*);
    };
    for (const Case& c : {Case{"New", &TfrmMain::miNewClick}, Case{"Open", &TfrmMain::Open1Click}}) {
        SCOPED_TRACE(c.name);
        reset();
        open();
        CurrentDisk->Slides(0)->SetName(u"Unsaved");
        ChangeMarker = 7;
        const TDisk* project = CurrentDisk.get();
        answer({IDYES});
        cancelName();
        (m_window->*c.command)(nullptr);
        EXPECT_EQ(CurrentDisk.get(), project);
        EXPECT_EQ(String(CurrentDisk->Slides(0)->Name()), u"Unsaved");
        EXPECT_EQ(ChangeMarker, 7);
        EXPECT_TRUE(exists(workingFile()));
    }
}

TEST_F(ProjectLifecycle, NewAsksBeforeReplacingAChangedProject)
{
    open();
    ChangeMarker = 7;
    // No: the working project goes and a new one with its first album takes its place.
    answer({IDNO});
    m_window->miNewClick(nullptr);
    EXPECT_EQ(questions().back().text, u"Do you want to save the project?");
    EXPECT_EQ(CurrentDisk->SlideCount(), 1);
    EXPECT_EQ(String(CurrentDisk->Slides(0)->Name()), u"Slideshow 1");
    EXPECT_EQ(ChangeMarker, -1);
    EXPECT_TRUE(exists(working()));
    EXPECT_FALSE(exists(workingFile()));

    // Unchanged, with this run's own automatic save in the working folder: nothing is left to resume, so nothing
    // is asked and the new project starts from an empty working folder.
    m_window->AutoSave();
    const size_t asked = questions().size();
    m_window->miNewClick(nullptr);
    EXPECT_EQ(questions().size(), asked);
    EXPECT_TRUE(exists(working()));
    EXPECT_FALSE(exists(workingFile()));
}

// The resume question belongs to a start after a run that did not close, never to New or Open in a normal run,
// whose working folder holds the run's own automatic save.
TEST_F(ProjectLifecycle, NewAndOpenInANormalRunDoNotOfferToResume)
{
    struct Case {
        const char* name;
        void (TfrmMain::*command)(TObject*);
        bool changed;
    };
    const Case cases[] = {
        {"New, unchanged", &TfrmMain::miNewClick, false},
        {"New, changed, No", &TfrmMain::miNewClick, true},
        {"Open, changed, No", &TfrmMain::Open1Click, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        open();
        ASSERT_TRUE(exists(workingFile()));
        if (c.changed) {
            ChangeMarker = 7;
            answer({IDNO});
        }
        testkit::ScriptedDesktop desktop;
        if (c.command == &TfrmMain::Open1Click)
            desktop.answerFile({});
        (m_window->*c.command)(nullptr);
        EXPECT_EQ(questions().size(), c.changed ? 1u : 0u);
        EXPECT_FALSE(logged(" Info:\tFind abort project."));
        EXPECT_EQ(m_window->FResumeProject, 0);
        EXPECT_EQ(String(CurrentDisk->Slides(0)->Name()), u"Slideshow 1");
        EXPECT_EQ(ChangeMarker, -1);
    }
}

TEST_F(ProjectLifecycle, OpeningTheWorkingProjectFileKeepsTheWorkingFolder)
{
    open();
    testkit::ScriptedDesktop desktop;
    desktop.answerFile({ToUtf16(workingFile())});
    m_window->Open1Click(nullptr);
    EXPECT_TRUE(logged(" Info:\tOpen Project -->" + workingFile()));
    EXPECT_TRUE(exists(workingFile()));
    EXPECT_TRUE(exists(working() + "/Temp"));
    EXPECT_EQ(ProjectFileName, workingFile());
    EXPECT_EQ(m_window->FProjectFolder, working());
}

TEST_F(ProjectLifecycle, OpeningANamedProjectRemovesTheWorkingFolder)
{
    open();
    answerName("Trip", shows());
    m_window->miSaveasClick(nullptr);
    m_window->miNewClick(nullptr);
    ASSERT_TRUE(exists(working()));

    testkit::ScriptedDesktop desktop;
    desktop.answerFile({ToUtf16(shows() + "/Trip/Trip.pss")});
    m_window->Open1Click(nullptr);
    EXPECT_EQ(ProjectFileName, shows() + "/Trip/Trip.pss");
    EXPECT_EQ(String(CurrentDisk->Slides(0)->Name()), u"Trip");
    EXPECT_FALSE(exists(working()));
    EXPECT_EQ(m_window->FProjectFolder, "");
    EXPECT_EQ(ChangeMarker, -1);
}

TEST_F(ProjectLifecycle, AProjectThatCannotBeReadIsReportedAndTheOpenProjectStays)
{
    open();
    const TDisk* project = CurrentDisk.get();
    const std::u16string broken = folder().write("broken.pss", "not a project");
    testkit::ScriptedDesktop desktop;
    desktop.answerFile({broken});
    answer({IDOK});
    m_window->Open1Click(nullptr);
    EXPECT_TRUE(logged(" ERROR!!!\tFailed to load old project."));
    EXPECT_NE(questions().back().text.find(broken), std::u16string::npos);
    EXPECT_EQ(CurrentDisk.get(), project);
    EXPECT_TRUE(exists(workingFile()));
}

// The messages of a project that cannot be opened or saved name the file as they did and add why.
TEST_F(ProjectLifecycle, OpenAndSaveFailuresSayWhy)
{
    open();
    const std::u16string broken = folder().write("broken.pss", "not a project");
    testkit::ScriptedDesktop desktop;
    desktop.answerFile({broken});
    answer({IDOK});
    m_window->Open1Click(nullptr);
    EXPECT_EQ(questions().back().text, u"The project \"" + broken +
                                           u"\" could not be opened. It cannot be read as a project: No document "
                                           u"element found (offset 13).");

    answerName("Trip", shows());
    m_window->miSaveasClick(nullptr);
    const std::u16string file = ToUtf16(shows() + "/Trip/Trip.pss");
    ASSERT_EQ(ProjectFileName, ToUtf8(file));
    ChangeMarker = 7;
    answer({IDOK});
    {
        // A disk with room for a few bytes only: the project's file is larger.
        const ScopedFileSizeLimit full_disk(64);
        m_window->miSaveClick(nullptr);
    }
    EXPECT_EQ(questions().back().text, u"The project could not be saved to \"" + file + u"\". The disk is full.");
    EXPECT_EQ(ChangeMarker, 7);
}

// A project beyond a fixed list (40 albums) is refused saying why, rather than opened cut and saved back cut.
TEST_F(ProjectLifecycle, AProjectBeyondAFixedListIsRefusedSayingWhy)
{
    open();
    const TDisk* project = CurrentDisk.get();
    std::string albums;
    for (int i = 0; i < 40; ++i)
        albums += "<Slide Name=\"a" + std::to_string(i) + "\"><MPEG></MPEG></Slide>";
    const std::string text = "<PHOTOVIDEO vision=\"3\"><Slides>" + albums + "</Slides></PHOTOVIDEO>";
    const std::u16string large = folder().write("large.pss", text);
    testkit::ScriptedDesktop desktop;
    desktop.answerFile({large});
    answer({IDOK});
    m_window->Open1Click(nullptr);
    const std::u16string said = questions().back().text;
    EXPECT_NE(said.find(large), std::u16string::npos) << ToUtf8(said);
    EXPECT_NE(said.find(u"The project has 40 albums; at most 32 can be made"), std::u16string::npos) << ToUtf8(said);
    EXPECT_EQ(CurrentDisk.get(), project);
    std::ifstream kept(ToUtf8(large), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text);
}

TEST_F(ProjectLifecycle, TheSaveRequestOfTheOutputWindow)
{
    open();
    ChangeMarker = 7;
    cancelName();
    EXPECT_EQ(SendMessageW(m_window->Handle(), WM_SAVEPROJECT, 0, 0), 0);
    EXPECT_EQ(ChangeMarker, 7);

    answerName("Trip", shows());
    EXPECT_EQ(SendMessageW(m_window->Handle(), WM_SAVEPROJECT, 0, 0), 1);
    EXPECT_EQ(ChangeMarker, -1);
    EXPECT_TRUE(exists(shows() + "/Trip/Trip.pss"));
}

TEST_F(ProjectLifecycle, NewProjectsGetTheDefaultOutputSettings)
{
    open();
    const SettingRec& setting = CurrentDisk->Rec()->m_Setting;
    EXPECT_EQ(setting.m_OutFormat, 5);
    EXPECT_EQ(setting.m_NoMenu, -1);
    EXPECT_EQ(setting.m_NoLoop, -1);
    EXPECT_EQ(setting.m_RandTranstion, -1);
    EXPECT_EQ(setting.m_RandMotion, 0);
    EXPECT_EQ(setting.m_Quality, 2);
    EXPECT_EQ(setting.m_IsCBR, -1);
    EXPECT_EQ(setting.m_AudioIsCBR, -1);
    EXPECT_EQ(setting.m_FrameRateA, 30);
    EXPECT_EQ(setting.m_FrameRateB, 1);
    EXPECT_EQ(setting.m_Width, 320);
    EXPECT_EQ(setting.m_Height, 240);
    EXPECT_EQ(setting.m_DefaultAudioSamples, 44100);
    EXPECT_EQ(setting.m_VideoFourCC, 0x44495658u); // "XVID"
    EXPECT_EQ(setting.m_AudioFourCC, 0x20434141u); // "AAC "
    EXPECT_EQ(setting.m_CreateImage, -1);
    EXPECT_EQ(std::u16string(setting.m_OutPath), ToUtf16(folder().root() + "/home/Documents/iPodOutput"));
    EXPECT_TRUE(exists(folder().root() + "/home/Documents/iPodOutput"));
}

// The engine checks the project it is handed: a new project reaches it with its output settings already made, so
// the check finds a movie size and writes no error, at the start and at File > New.
TEST_F(ProjectLifecycle, ANewProjectReachesTheEngineWithItsSettings)
{
    open();
    m_window->miNewClick(nullptr);
    for (const std::string& line : log())
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

TEST_F(ProjectLifecycle, TheThirtyThirdAlbumIsRefused)
{
    open();
    while (CurrentDisk->SlideCount() < 32)
        m_window->btnNewSlideshowClick(nullptr);
    EXPECT_EQ(String(CurrentDisk->Slides(31)->Name()), u"Slideshow 32");
    answer({IDOK});
    m_window->btnNewSlideshowClick(nullptr);
    EXPECT_EQ(questions().back().text, text(kTextTooManySlideshows));
    EXPECT_EQ(CurrentDisk->SlideCount(), 32);
}

// The title names the project that is open: a file only once its open succeeded, and none for a project that
// has no file (a new or a resumed one), whichever way the open came.
TEST_F(ProjectLifecycle, TheTitleNamesTheOpenProject)
{
    const std::u16string product = text(kTextProductTitle);
    const std::u16string broken = folder().write("broken.pss", "not a project");

    // A failed open at the start leaves the new empty project, and its title, in place.
    answer({IDOK});
    openWith({ToUtf8(broken)});
    EXPECT_EQ(title(), product);

    // A failed open from the dialog, and one handed over, leave the open project named.
    const std::string trip = writeProject("Trip", u"Beach");
    testkit::ScriptedDesktop desktop;
    desktop.answerFile({ToUtf16(trip)});
    m_window->Open1Click(nullptr);
    EXPECT_EQ(title(), product + u"   " + ToUtf16(trip));
    desktop.answerFile({broken});
    answer({IDOK});
    m_window->Open1Click(nullptr);
    EXPECT_EQ(title(), product + u"   " + ToUtf16(trip));
    std::string bytes = ToUtf8(broken);
    COPYDATASTRUCT record{0, DWORD(bytes.size()), bytes.data()};
    answer({IDOK});
    SendMessageW(m_window->Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
    testkit::Pump();
    EXPECT_EQ(title(), product + u"   " + ToUtf16(trip));
    EXPECT_EQ(ProjectFileName, trip);

    // A resumed project has no file: the working folder is not shown.
    reset();
    leaveAbortedProject();
    answer({IDYES});
    open();
    EXPECT_EQ(title(), product);
}

// Every open refreshes the window: the album's length and, for an album with pictures, no empty-album picture.
TEST_F(ProjectLifecycle, TheWindowShowsTheOpenedAlbum)
{
    const std::u16string empty_length = text(kTextMainTotalLength) + u":00:00:00.00";
    auto expectAlbumShown = [this, &empty_length] {
        ASSERT_EQ(CurrentDisk->Slides(0)->MediaCount(), 8);
        EXPECT_EQ(m_window->lblTotalLength->Caption().rfind(text(kTextMainTotalLength) + u":", 0), 0u)
            << ToUtf8(m_window->lblTotalLength->Caption());
        EXPECT_NE(m_window->lblTotalLength->Caption(), empty_length);
        EXPECT_FALSE(m_window->ImgIPOD->Visible());
    };
    const std::string trip = writeAlbumProject("Trip", 8);
    {
        SCOPED_TRACE("the command line");
        openWith({trip});
        expectAlbumShown();
    }
    {
        SCOPED_TRACE("the dialog");
        m_window->miNewClick(nullptr);
        testkit::Pump();
        EXPECT_EQ(m_window->lblTotalLength->Caption(), empty_length);
        EXPECT_TRUE(m_window->ImgIPOD->Visible());
        testkit::ScriptedDesktop desktop;
        desktop.answerFile({ToUtf16(trip)});
        m_window->Open1Click(nullptr);
        testkit::Pump();
        expectAlbumShown();
    }
    {
        SCOPED_TRACE("a hand-over");
        m_window->miNewClick(nullptr);
        testkit::Pump();
        std::string bytes = trip;
        COPYDATASTRUCT record{0, DWORD(bytes.size()), bytes.data()};
        SendMessageW(m_window->Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
        testkit::Pump();
        expectAlbumShown();
    }
    {
        SCOPED_TRACE("a resumed project");
        reset();
        const std::string resumed = writeAlbumProject("Trip", 8);
        std::filesystem::create_directories(working());
        std::filesystem::copy_file(resumed, workingFile());
        // The working folder keeps the working copies of its project, as an aborted run leaves them.
        std::filesystem::copy(std::filesystem::path(resumed).parent_path() / "Temp", working() + "/Temp");
        answer({IDYES});
        open();
        expectAlbumShown();
    }
}

// A file manager hands a project over whenever the user opens one, also while a modal window of the program (an
// editor, the output window, a question) works on the open project: the open waits until that window has gone,
// and then happens.
TEST_F(ProjectLifecycle, AHandOverWaitsForTheModalWindowToClose)
{
    const std::string trip = writeAlbumProject("Trip", 2);
    const std::string beach = writeAlbumProject("Beach", 3);
    openWith({trip});
    ASSERT_EQ(ProjectFileName, trip);

    auto* editor = New<TForm>(Application);
    editor->OnShow = [&](TObject*) {
        std::string bytes = beach;
        COPYDATASTRUCT record{0, DWORD(bytes.size()), bytes.data()};
        EXPECT_EQ(SendMessageW(m_window->Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record)), 1)
            << "the hand-over is taken";
        testkit::Pump();
        EXPECT_EQ(ProjectFileName, trip) << "the project the modal window works on stays open under it";
        EXPECT_EQ(CurrentDisk->Slides(0)->MediaCount(), 2);
        editor->SetModalResult(mrOk);
    };
    editor->ShowModal();
    editor->Free();
    testkit::Pump();
    EXPECT_EQ(ProjectFileName, beach) << "the handed-over project opens once the modal window has gone";
    EXPECT_EQ(CurrentDisk->Slides(0)->MediaCount(), 3);
}

// A saved project names its own folder, so a later open finds nothing to warn about; each way of saving gives
// the project its output folder.
TEST_F(ProjectLifecycle, ASavedProjectNamesItsOwnFolder)
{
    enum class Save { SaveAsFromWorkingFolder, IntoAFolder, SaveAsOfAProjectMadeElsewhere };
    const std::pair<const char*, Save> cases[] = {
        {"Save As from the working folder", Save::SaveAsFromWorkingFolder},
        {"a save into a folder", Save::IntoAFolder},
        {"Save As of a project made elsewhere, without an output folder", Save::SaveAsOfAProjectMadeElsewhere},
    };
    for (const auto& [name, save] : cases) {
        SCOPED_TRACE(name);
        reset();
        open();
        const std::string saved = shows() + "/Trip";
        if (save == Save::IntoAFolder) {
            EXPECT_TRUE(m_window->SaveProjectTo(saved));
        } else {
            if (save == Save::SaveAsOfAProjectMadeElsewhere) {
                const std::string made = writeProject("Made", u"Beach");
                abandon();
                std::filesystem::remove_all(working());
                openWith({made});
                ASSERT_FALSE(exists(shows() + "/Made/OutPut"));
            }
            answerName("Trip", shows());
            m_window->miSaveasClick(nullptr);
        }
        EXPECT_TRUE(std::filesystem::is_directory(saved + "/OutPut"));
        const std::string file = saved + "/Trip.pss";
        std::ifstream stream(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        std::u16string stored(bytes.size() / 2, u'\0');
        std::memcpy(stored.data(), bytes.data(), stored.size() * 2);
        EXPECT_NE(stored.find(u"<ProjectPath>" + ToUtf16(saved) + u"/</ProjectPath>"), std::u16string::npos);

        m_window->miNewClick(nullptr);
        const size_t before = log().size();
        testkit::ScriptedDesktop desktop;
        desktop.answerFile({ToUtf16(file)});
        m_window->Open1Click(nullptr);
        ASSERT_EQ(ProjectFileName, file);
        // The reader warns when the folder the file names is not the one it lies in.
        for (size_t i = before; i < log().size(); ++i) {
            const std::string& line = log()[i];
            EXPECT_FALSE(line.find("WARN: ") != std::string::npos && line.find(saved) != std::string::npos) << line;
        }
    }
}

// A project named relative to the folder the window was started from is kept by its full path: a later save goes
// to the file that was opened and names the project's folder in full, so the file finds its folder whoever opens
// it later and from wherever.
TEST_F(ProjectLifecycle, ARelativeProjectPathIsSavedInFull)
{
    enum class Save { AfterTheFolderChanged, AsIntoARelativeFolder };
    const std::pair<const char*, Save> cases[] = {
        {"a save after the folder changed", Save::AfterTheFolderChanged},
        {"Save As into a relative folder", Save::AsIntoARelativeFolder},
    };
    const std::filesystem::path started_in = std::filesystem::current_path();
    for (const auto& [name, save] : cases) {
        SCOPED_TRACE(name);
        reset();
        std::filesystem::remove_all(shows());
        writeProject("Trip", u"Beach");
        std::filesystem::current_path(shows());
        openWith({"Trip/Trip.pss"});
        ASSERT_EQ(String(CurrentDisk->Slides(0)->Name()), u"Beach");
        std::string saved = shows() + "/Trip";
        if (save == Save::AfterTheFolderChanged) {
            std::filesystem::current_path(started_in);
            CurrentDisk->Slides(0)->SetName(u"Harbour");
            ChangeMarker = 7;
            m_window->miSaveClick(nullptr);
            EXPECT_EQ(ChangeMarker, -1);
        } else {
            std::filesystem::create_directories(shows() + "/Saved");
            answerName("Copy", "Saved");
            m_window->miSaveasClick(nullptr);
            std::filesystem::current_path(started_in);
            saved = shows() + "/Saved/Copy";
        }
        const std::string file = saved + "/" + std::filesystem::path(saved).filename().string() + ".pss";
        std::ifstream stream(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        std::u16string stored(bytes.size() / 2, u'\0');
        std::memcpy(stored.data(), bytes.data(), stored.size() * 2);
        EXPECT_NE(stored.find(u"<ProjectPath>" + ToUtf16(saved) + u"/</ProjectPath>"), std::u16string::npos)
            << file << ": " << ToUtf8(stored);
        EXPECT_EQ(ProjectFileName, file);
    }
}

// A new user's desktop may have no documents folder yet; the default output folder comes all the same.
TEST_F(ProjectLifecycle, TheDefaultOutputFolderIsMadeWithItsParents)
{
    std::filesystem::remove_all(folder().root() + "/home/Documents");
    open();
    EXPECT_TRUE(std::filesystem::is_directory(folder().root() + "/home/Documents/iPodOutput"));
    EXPECT_EQ(std::u16string(CurrentDisk->Rec()->m_Setting.m_OutPath),
              ToUtf16(folder().root() + "/home/Documents/iPodOutput"));
}

// A start with a project file that is not there says so, as the Open command does, and keeps the new project.
TEST_F(ProjectLifecycle, AStartWithAMissingProjectFileSaysSo)
{
    const std::string missing = shows() + "/Gone/Gone.pss";
    answer({IDOK});
    openWith({missing});
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_NE(questions()[0].text.find(ToUtf16(missing)), std::u16string::npos);
    EXPECT_EQ(ProjectFileName, "");
    EXPECT_EQ(String(CurrentDisk->Slides(0)->Name()), u"Slideshow 1");
}

// The Open dialog offers the project files first and the same projects in XML (the demo's) after them, each
// filter named once.
TEST_F(ProjectLifecycle, TheOpenDialogOffersProjectFilesThenXmlProjects)
{
    open();
    testkit::ScriptedDesktop desktop;
    desktop.answerFile({});
    m_window->Open1Click(nullptr);
    ASSERT_EQ(desktop.fileRequests().size(), 1u);
    const std::vector<std::pair<std::u16string, std::u16string>> expected = {
        {u"Tovari file (*.pss)", u"*.pss"}, {u"Tovari project in XML (*.xml)", u"*.xml"}};
    EXPECT_EQ(desktop.fileRequests()[0].filters, expected);
}

} // namespace
