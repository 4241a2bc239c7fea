// The program on a real display: the splash as the start-up shows it, and short runs of build/bin/Tovari as a
// user starts it (its own program folder, no override), driven from outside with xdotool and signals. The runs
// put back what they write into the program folder (settings file, working project, machine registry) and
// keep the user's registry in a folder of the test. Screenshots go to build/screenshots/startup-*.png.
#include "ProgramRuns.h"

namespace {

using namespace program_runs;
namespace fs = std::filesystem;

TEST(TovariXvfb, SplashShowsItsPictureAndVersion)
{
    testkit::EnsureGuiApplication();
    GDIPOBJ::StartGdiplus();
    GDIPOBJ::RegisterGPGraphics();
    SelectHintLanguage(u"English");
    // Set before the form is created, since the form chooses its picture and notice while it is
    // being built.
    LanguageLoaded = LoadHintFile(ProgramResource(kResLanguageFile).c_str(), kResLanguageRoot) != 0;
    ASSERT_TRUE(LanguageLoaded);

    TFrmStartUp* splash = New<TFrmStartUp>(nullptr);
    // The form itself leaves the caption without a version, so the test fills it in.
    splash->lblVersion->SetCaption(SplashVersionCaption(true, ToUtf16(GetHintString(2631)), u"1.0.0"));
    splash->Show();
    splash->Repaint();
    ASSERT_TRUE(testkit::WaitUntilShown(splash->Handle()));
    EXPECT_EQ(splash->imgStart->Picture()->Width(), 455) << "the English picture fills the window";
    const testkit::ScreenGrab grab = testkit::GrabScreen("startup-splash.png");
    // The points are spread over the 455 by 263 window: near the corners, in the exact middle
    // (227, 131) and in between.
    testkit::ExpectShownAsDrawn(grab, splash->Handle(), {{5, 5}, {227, 131}, {330, 140}, {120, 230}, {450, 258}});
    splash->Free();
    // The flag is global, so it is cleared for the tests that follow in this process.
    LanguageLoaded = 0;
}

TEST_F(ProgramRuns, MainWindowComesAndTheDesktopCloses)
{
    ProgramRun first(m_bin);
    const std::string window = first.waitForWindow();
    ASSERT_FALSE(window.empty()) << "the main window shows";
    waitForEngineIdle();
    GrabWhenPainted(window, "startup-main-window.png");
    first.terminate();
    expectCleanEnd(first);
    // Counted after the process has ended, so the log covers the whole run, its closing included.
    EXPECT_EQ(count(log(), "Start GetBurner"), 0u)
        << "a run that never burns never starts the burner tools, least of all before the window shows";
}

TEST_F(ProgramRuns, SecondStartHandsItsProjectToTheRunningCopy)
{
    ProgramRun first(m_bin);
    const std::string window = first.waitForWindow();
    ASSERT_FALSE(window.empty());
    EXPECT_NE(FindWindowW(u"TFrmMain", nullptr), nullptr)
        << "the main window's class, looked up as a second start does";
    const fs::path project = fs::path(m_user.root()) / "Trip" / "Trip.pss";
    fs::create_directories(project.parent_path());
    auto disk = std::make_unique<DiskRec>();
    ASSERT_NE(SaveDiskToXmlFile(disk.get(), ToUtf16(project.string()).c_str()), 0);

    // The quotes keep the path one argument even if the folder's name holds blanks.
    ProgramRun second(m_bin, u"\"" + ToUtf16(project.string()) + u"\"");
    // Comparing with a filled optional keeps a run that gave no exit code from passing as code 0.
    EXPECT_EQ(second.waitForExit(), std::optional<DWORD>(0)) << "the second start ends once it has handed over";
    // The running copy opens the project in its own time, possibly after the second start has
    // ended, so the log is waited for rather than read once.
    EXPECT_TRUE(waitForLog("Open Project -->" + project.string())) << "the running copy opens the project";
    testkit::GrabScreen("startup-handed-over.png");
}

// Leaves a working project behind as a crash would, then starts the program again and answers Yes to the
// resume question. The resumed run, or null when no question came or no main window after it.
std::unique_ptr<ProgramRun> ResumeAfterACrash(const fs::path& bin, const std::function<void()>& waitForEngineIdle)
{
    {
        ProgramRun crashed(bin);
        EXPECT_FALSE(crashed.waitForWindow().empty());
        waitForEngineIdle();
        // A kill gives the program no chance to ask or tidy up, which is what leaves the working
        // project behind. The wait matters: while the process lives it holds the named mutex, and
        // the next start would take itself for a second copy.
        crashed.kill();
        crashed.waitForExit();
    }
    auto run = std::make_unique<ProgramRun>(bin);
    const std::string question = run->waitForWindowSized(kMessageBoxWidth, kMessageBoxHeight);
    EXPECT_FALSE(question.empty()) << "the working project left behind is offered";
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
    // above and null tells the caller to stop.
    if (question.empty())
        return nullptr;
    testkit::GrabScreen("startup-resume-question.png");
    ProgramRun::click(question, kYesOfYesNo.x, kYesOfYesNo.y);
    if (run->waitForWindow().empty())
        return nullptr;
    return run;
}

// Covers the answer No at the close: the program ends without a project dialog and the working
// folder is removed.
TEST_F(ProgramRuns, StartAfterACrashOffersToResumeAndClosingAsksToSave)
{
    const std::unique_ptr<ProgramRun> resumed = ResumeAfterACrash(m_bin, [this] { waitForEngineIdle(); });
    ASSERT_TRUE(resumed);
    ProgramRun& run = *resumed;
    GrabWhenPainted(run.waitForWindow(), "startup-resumed.png");

    waitForEngineIdle();
    run.terminate();
    const std::string save = run.waitForWindowSized(kMessageBoxWidth, kMessageBoxHeight);
    ASSERT_FALSE(save.empty()) << "the resumed project counts as changed";
    testkit::GrabScreen("startup-save-question.png");
    // This box has three buttons where the resume question has two, so No has a click position of
    // its own although both boxes are found by the same size.
    ProgramRun::click(save, kNoOfYesNoCancel.x, kNoOfYesNoCancel.y);
    expectCleanEnd(run);
    EXPECT_FALSE(fs::exists(m_bin / "Temp" / "Project")) << "nothing was kept";
}

// Covers the answer Yes at the close. The end of the program waits on two windows in turn, the
// save question and then the project dialog, and each must be answered before the next step can
// come.
TEST_F(ProgramRuns, SavingAtTheCloseNamesTheProjectInTheProjectDialog)
{
    const std::unique_ptr<ProgramRun> resumed = ResumeAfterACrash(m_bin, [this] { waitForEngineIdle(); });
    ASSERT_TRUE(resumed);
    ProgramRun& run = *resumed;
    waitForEngineIdle();
    run.terminate();
    const std::string save = run.waitForWindowSized(kMessageBoxWidth, kMessageBoxHeight);
    ASSERT_FALSE(save.empty());
    ProgramRun::click(save, kYesOfYesNoCancel.x, kYesOfYesNoCancel.y);

    const std::string dialog = run.waitForWindowSized(kProjectDialogWidth, kProjectDialogHeight);
    ASSERT_FALSE(dialog.empty()) << "an unnamed project is named in the project dialog";
    // The one name serves for both folder and file: "Trip" becomes Documents/Trip/Trip.pss, with
    // OutPut beside it.
    ProgramRun::typeInto(dialog, kProjectNameBox, "Trip");
    testkit::GrabScreen("startup-project-dialog.png");
    ProgramRun::click(dialog, kProjectOk.x, kProjectOk.y);

    // The files are checked only after the process has ended, when saving must be finished.
    expectCleanEnd(run);
    const fs::path projects = fs::path(m_user.root()) / "Documents";
    EXPECT_TRUE(fs::exists(projects / "Trip" / "Trip.pss"));
    EXPECT_TRUE(fs::is_directory(projects / "Trip" / "OutPut"));
    EXPECT_FALSE(fs::exists(m_bin / "Temp" / "Project")) << "the working folder goes once the project has its own";
}

TEST_F(ProgramRuns, NewAndSaveAsNameTheProjectInTheProjectDialog)
{
    const std::unique_ptr<ProgramRun> resumed = ResumeAfterACrash(m_bin, [this] { waitForEngineIdle(); });
    ASSERT_TRUE(resumed);
    ProgramRun& run = *resumed;
    const std::string window = run.waitForWindow();
    waitForEngineIdle();
    const fs::path projects = fs::path(m_user.root()) / "Documents";

    // New asks to save the changed project first; Yes names it.
    run.chooseFromFileMenu(window, kFileNew);
    const std::string question = run.waitForWindowSized(kMessageBoxWidth, kMessageBoxHeight);
    ASSERT_FALSE(question.empty()) << "New asks to save the changed project";
    ProgramRun::click(question, kYesOfYesNo.x, kYesOfYesNo.y);
    run.nameProject("Trip", "startup-project-dialog-new.png");
    // The spelling is the program's own log text and has to match it exactly. Waiting here lets
    // the first save finish before the menu is used again.
    EXPECT_TRUE(waitForLog("SaveAs :The Temp Prject -->"));

    run.chooseFromFileMenu(window, kFileSaveAs);
    run.nameProject("Holiday", "startup-project-dialog-save-as.png");
    // The wait ends at the second entry; the count then also fails if the project was saved more
    // than twice.
    EXPECT_EQ(count(waitForLogCount("SaveAs :The Temp Prject -->", 2), "SaveAs :The Temp Prject -->"), 2u);
    EXPECT_TRUE(fs::exists(projects / "Trip" / "Trip.pss"));
    EXPECT_TRUE(fs::is_directory(projects / "Trip" / "OutPut"));
    EXPECT_TRUE(fs::exists(projects / "Holiday" / "Holiday.pss"));

    // The project has just been saved under its new name, so the close asks nothing and no click
    // is needed.
    run.terminate();
    expectCleanEnd(run);
}

// The colours the screen shows inside the rectangle.
std::set<uint32_t> ColoursIn(const testkit::ScreenGrab& grab, const RECT& place)
{
    std::set<uint32_t> colours;
    // Both loops are cut to the screen, because a window may reach past its edge and the grab has
    // no pixels there. A rectangle wholly outside gives an empty set.
    for (int y = std::max(0, int(place.top)); y < std::min(grab.height, int(place.bottom)); ++y) {
        for (int x = std::max(0, int(place.left)); x < std::min(grab.width, int(place.right)); ++x)
            colours.insert(grab.at(x, y) & 0xFFFFFF);
    }
    return colours;
}

// The window comes to be drawn on the screen (more than one colour inside it) within five seconds of showing; the
// last grab is kept as `screenshot`.
void ExpectDrawnOnScreen(const std::string& window, const std::string& screenshot)
{
    // A failed ASSERT leaves this helper only; the calling test carries on with its next step.
    ASSERT_FALSE(window.empty()) << screenshot << ": the window shows";
    const RECT place = ScreenRectOf(window);
    ASSERT_GT(place.right - place.left, 0) << screenshot;
    size_t colours = 0;
    // Stops at the first grab with two colours. The first pass does not sleep, so 50 passes pause
    // 49 times, 4.9 seconds, plus the time the grabs take.
    for (int pass = 0; pass < 50 && colours < 2; ++pass) {
        if (pass > 0)
            CommandOutput("sleep 0.1");
        colours = ColoursIn(testkit::GrabScreen(screenshot), place).size();
    }
    EXPECT_GT(colours, 1u) << screenshot << ": all one colour";
}

TEST_F(ProgramRuns, FileOpenItsFileNotFoundBoxAndTheFolderPickerAreDrawn)
{
    ProgramRun run(m_bin);
    const std::string window = run.waitForWindow();
    ASSERT_FALSE(window.empty()) << "the main window shows";
    waitForEngineIdle();

    run.chooseFromFileMenu(window, kFileOpen);
    const std::string open = run.waitForWindowNamed("Open");
    ExpectDrawnOnScreen(open, "startup-open-dialog.png");
    // No window is named, so the keys go to whichever has the keyboard, here the open dialog.
    CommandOutput("xdotool type --delay 5 not-there.pss");
    CommandOutput("xdotool key Return");
    // The box bears the same title as the dialog behind it, so the dialog is passed along to be
    // left out of the search.
    const std::string missing = run.waitForWindowNamed("Open", open);
    ExpectDrawnOnScreen(missing, "startup-open-file-not-found.png");
    // Without a window manager nobody gives the dialog the keyboard back once the box is gone.
    CommandOutput("xdotool key Escape");
    CommandOutput("xdotool windowfocus " + open + " key Escape");

    run.chooseFromFileMenu(window, kFileSaveAs);
    const std::string dialog = run.waitForWindowSized(kProjectDialogWidth, kProjectDialogHeight);
    ASSERT_FALSE(dialog.empty()) << "the project dialog shows";
    ProgramRun::click(dialog, kProjectFolderButton.x, kProjectFolderButton.y);
    const std::string picker = run.waitForWindowNamed("Choose the folder for the project");
    ExpectDrawnOnScreen(picker, "startup-folder-picker.png");
    CommandOutput("xdotool windowfocus " + picker + " key Escape");
    // Cancelling leaves the project unnamed and unsaved. It is also unchanged in this fresh run,
    // so the close below meets no save question.
    ProgramRun::click(dialog, kProjectCancel.x, kProjectCancel.y);

    run.terminate();
    expectCleanEnd(run);
}
} // namespace
