// A user fills a project in build/bin/Tovari on a real display, with real input through the X server: photos, a
// clip and music through the file dialog, two more photos after them, the last photo dragged to the front, one
// photo turned; then Save As, close, open again, and the movie of the saved project. Screenshots go to
// build/screenshots/fill-*.png. And photos dragged onto the storyboard from another program (drop-*.png).
#include "ProgramInput.h"
#include "ProgramRuns.h"

#include <gui/app/model/ProjectModel.h>
#include <outside/vistrand/StoryboardLayout.h>

using namespace program_runs;

namespace {

constexpr int64_t kSecond = 10'000'000;

// The missing media dialog and its Ok.
constexpr int kMissingDialogWidth = 577;
constexpr int kMissingDialogHeight = 415;
constexpr POINT kMissingOk{425, 384};

// A photo of one colour with a darker band, so a turn shows.
bool WritePhoto(const fs::path& file, const std::string& colour)
{
    return Ffmpeg("-f lavfi -i color=c=" + colour +
                  ":s=640x480 -vf drawbox=y=0:w=640:h=120:c=black:t=fill -frames:v 1 '" + file.string() + "'");
}

// Saves the project of the main window with File > Save As under `name` (into `project`), then closes the
// program: Save As copies the project, so the window still holds changes and the close asks; Yes saves them into
// the file. Screenshots go to <prefix>-save-as.png and <prefix>-closing.png.
void SaveAsAndClose(const ProgramRun& run, const std::string& window, const std::string& name, const fs::path& project,
                    const std::string& prefix)
{
    run.chooseFromFileMenu(window, kFileSaveAs);
    run.nameProject(name, prefix + "-save-as.png");
    for (int pass = 0; pass < 300 && !fs::exists(project); ++pass)
        CommandOutput("sleep 0.1");
    ASSERT_TRUE(fs::exists(project)) << project;
    run.terminate();
    const std::string question = run.waitForWindowSized(kMessageBoxWidth, kMessageBoxHeight);
    ASSERT_FALSE(question.empty()) << "the close asks to save";
    testkit::GrabScreen(prefix + "-closing.png");
    ProgramRun::click(question, kYesOfYesNoCancel.x, kYesOfYesNoCancel.y);
    EXPECT_EQ(run.waitForExit(), std::optional<DWORD>(0));
}

std::vector<std::u16string> Captions(const TSlide* album)
{
    std::vector<std::u16string> captions;
    for (int i = 0; i < album->MediaCount(); ++i)
        captions.push_back(album->Medias(i)->Caption());
    return captions;
}

int FirstTrackMusic(const TDisk& disk)
{
    const TSlide* album = disk.Slides(0);
    return album->Mpeg()->TrackCount() > 0 ? album->Mpeg()->Tracks(0)->MusicCount() : 0;
}

double MovieSeconds(const fs::path& movie)
{
    return std::atof(
        CommandOutput("ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 '" + movie.string() + "'")
            .c_str());
}

// The output driver makes the saved project's movie, as long as its album: every imported item leads in with a
// transition of 2 s (none is "None"), the first one too, from black.
void ExpectMovieOfAlbum(const fs::path& program, const fs::path& project, const fs::path& outputs)
{
    const std::unique_ptr<TDisk> saved = LoadDisk(project.string());
    ASSERT_NE(saved, nullptr);
    const TSlide* album = saved->Slides(0);
    std::vector<fs::path> earlier;
    for (const auto& entry : fs::recursive_directory_iterator(outputs))
        if (entry.path().extension() == ".MP4")
            earlier.push_back(entry.path());
    for (const fs::path& movie : earlier)
        fs::remove(movie);
    const std::string report =
        CommandOutput("'" + (program / "OutputDriver").string() + "' --project '" + project.string() + "' 2>&1");
    fs::path movie;
    for (const auto& entry : fs::recursive_directory_iterator(outputs)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (extension == ".mp4" || extension == ".mpg" || extension == ".m2v" || extension == ".avi")
            movie = entry.path();
    }
    ASSERT_FALSE(movie.empty()) << report;
    int64_t items = 0;
    for (int i = 0; i < album->MediaCount(); ++i)
        items += album->Medias(i)->Length();
    const double expected = double(items + album->MediaCount() * 2 * kSecond) / double(kSecond);
    EXPECT_NEAR(MovieSeconds(movie), expected, 0.5) << report;
}

TEST_F(ProgramRuns, AUserFillsArrangesSavesAndReopensAProject)
{
    TempFolder media;
    const fs::path folder = media.root();
    for (const auto& [name, colour] :
         {std::pair{"a.jpg", "red"}, {"b.jpg", "green"}, {"c.jpg", "blue"}, {"d.jpg", "yellow"}, {"e.jpg", "white"}})
        ASSERT_TRUE(WritePhoto(folder / name, colour)) << name;
    ASSERT_TRUE(Ffmpeg("-f lavfi -i testsrc=s=320x240:r=25:d=2 -f lavfi -i sine=d=2 -shortest -pix_fmt yuv420p '" +
                       (folder / "clip.avi").string() + "'"));
    ASSERT_TRUE(Ffmpeg("-f lavfi -i sine=f=330:d=8 '" + (folder / "song.wav").string() + "'"));

    ProgramRun run(m_bin);
    const std::string window = run.waitForWindow();
    ASSERT_FALSE(window.empty()) << "the main window shows";
    waitForEngineIdle();
    const MainWindowPlaces places(ScreenRectOf(window));

    ProgramRun::click(window, kAddMedia.x, kAddMedia.y);
    ChooseInOpenDialog(run, "none", folder, {"a.jpg", "b.jpg", "c.jpg", "clip.avi"}, "fill-add-dialog.png");
    ASSERT_TRUE(waitForLog("Get Video Information " + (folder / "clip.avi").string() + " : OK"));
    ProgramRun::click(window, kAddMusic.x, kAddMusic.y);
    ChooseInOpenDialog(run, "none", folder, {"song.wav"}, "fill-music-dialog.png");
    ASSERT_TRUE(waitForLog("opened '" + (folder / "song.wav").string() + "'"));
    CommandOutput("sleep 0.5");
    testkit::GrabScreen("fill-added.png");

    // Two more photos, added after the clip.
    ProgramRun::click(window, kAddMedia.x, kAddMedia.y);
    ChooseInOpenDialog(run, "none", folder, {"d.jpg", "e.jpg"}, "fill-add-more-dialog.png");
    CommandOutput("sleep 1.5");
    testkit::GrabScreen("fill-added-more.png");

    // The last photo to the front, then the first one turned to the left.
    DragOnScreen(places.clip(5), places.gap(0), "fill-dragging.png");
    CommandOutput("sleep 0.5");
    const POINT first = places.clip(0);
    CommandOutput("xdotool mousemove " + At(first) + " click 1");
    CommandOutput("sleep 0.3");
    const POINT rotate = places.rotateLeft();
    CommandOutput("xdotool mousemove " + At(rotate) + " click 1");
    CommandOutput("sleep 0.5");
    testkit::GrabScreen("fill-arranged.png");

    const fs::path project = fs::path(m_user.root()) / "Documents" / "Trip" / "Trip.pss";
    ASSERT_NO_FATAL_FAILURE(SaveAsAndClose(run, window, "Trip", project, "fill"));

    {
        const std::unique_ptr<TDisk> saved = LoadDisk(project.string());
        ASSERT_NE(saved, nullptr);
        ASSERT_EQ(saved->SlideCount(), 1);
        const TSlide* album = saved->Slides(0);
        EXPECT_EQ(Captions(album),
                  (std::vector<std::u16string>{u"e.jpg", u"a.jpg", u"b.jpg", u"c.jpg", u"clip.avi", u"d.jpg"}));
        ASSERT_EQ(album->MediaCount(), 6);
        EXPECT_EQ(album->Medias(0)->PictureParameter()->Rotation(), 270) << "the first photo was turned left";
        EXPECT_EQ(album->Medias(4)->Length(), 3 * kSecond);
        ASSERT_GT(album->Mpeg()->TrackCount(), 0);
        EXPECT_EQ(album->Mpeg()->Tracks(0)->MusicCount(), 1);
    }

    // Open again: the same album, every item with its picture, and no file reported missing.
    ProgramRun again(m_bin, u"\"" + ToUtf16(project.string()) + u"\"");
    const std::string reopened = again.waitForWindow();
    CommandOutput("sleep 1.5");
    testkit::GrabScreen("fill-reopened.png");
    ASSERT_FALSE(reopened.empty()) << "the project opens";
    again.terminate();
    EXPECT_EQ(again.waitForExit(), std::optional<DWORD>(0));

    ExpectMovieOfAlbum(m_bin, project, m_user.root());

    // A photo and the music gone behind the saved project, opened again with File > Open: the dialog lists both,
    // Ok takes the photo out and unlinks the music, the storyboard shows what is left, and the project, saved,
    // still makes a movie. (A project named on the command line opens without the check.)
    fs::remove(folder / "a.jpg");
    fs::remove(folder / "song.wav");
    ProgramRun third(m_bin);
    const std::string before = third.waitForWindow();
    ASSERT_FALSE(before.empty());
    waitForEngineIdle();
    third.chooseFromFileMenu(before, kFileOpen);
    const std::string open = third.waitForWindowNamed("Open");
    ASSERT_FALSE(open.empty()) << "the open dialog shows";
    CommandOutput("xdotool windowfocus --sync " + open);
    CommandOutput("xdotool type --delay 5 '" + project.string() + "'");
    CommandOutput("xdotool key Return");
    const std::string lost = third.waitForWindowSized(kMissingDialogWidth, kMissingDialogHeight);
    CommandOutput("sleep 0.5");
    testkit::GrabScreen("fill-missing-dialog.png");
    ASSERT_FALSE(lost.empty()) << "the missing media dialog shows";
    ProgramRun::click(lost, kMissingOk.x, kMissingOk.y);
    const std::string repaired = third.waitForWindow();
    ASSERT_FALSE(repaired.empty());
    CommandOutput("sleep 1.5");
    testkit::GrabScreen("fill-repaired.png");
    third.chooseFromFileMenu(repaired, kFileSave);
    CommandOutput("sleep 1");
    third.terminate();
    EXPECT_EQ(third.waitForExit(), std::optional<DWORD>(0));
    {
        const std::unique_ptr<TDisk> kept = LoadDisk(project.string());
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(Captions(kept->Slides(0)),
                  (std::vector<std::u16string>{u"e.jpg", u"b.jpg", u"c.jpg", u"clip.avi", u"d.jpg"}));
        EXPECT_EQ(FirstTrackMusic(*kept), 0);
    }
    ExpectMovieOfAlbum(m_bin, project, m_user.root());
}

// Files dragged from another program land on the storyboard where they are dropped, in the order dragged: two
// photos onto the empty storyboard, then two more between them from a source that is gone once it has dropped.
TEST_F(ProgramRuns, FilesDraggedFromAnotherProgramLandWhereDropped)
{
    TempFolder media;
    const fs::path folder = media.root();
    for (const auto& [name, colour] :
         {std::pair{"a.jpg", "red"}, {"b.jpg", "green"}, {"c.jpg", "blue"}, {"d.jpg", "yellow"}})
        ASSERT_TRUE(WritePhoto(folder / name, colour)) << name;

    ProgramRun run(m_bin);
    const std::string window = run.waitForWindow();
    ASSERT_FALSE(window.empty()) << "the main window shows";
    waitForEngineIdle();
    const MainWindowPlaces places(ScreenRectOf(window));

    {
        FileDragSource source({folder / "a.jpg", folder / "b.jpg"}, false);
        DragOnScreen(FileDragSource::grip(), places.gap(0), "drop-dragging.png");
        CommandOutput("sleep 1.5");
    }
    testkit::GrabScreen("drop-first.png");
    {
        FileDragSource source({folder / "c.jpg", folder / "d.jpg"}, true);
        DragOnScreen(FileDragSource::grip(), places.gap(1), "drop-dragging-between.png");
        CommandOutput("sleep 1.5");
    }
    testkit::GrabScreen("drop-between.png");

    const fs::path project = fs::path(m_user.root()) / "Documents" / "Dropped" / "Dropped.pss";
    ASSERT_NO_FATAL_FAILURE(SaveAsAndClose(run, window, "Dropped", project, "drop"));

    const std::unique_ptr<TDisk> saved = LoadDisk(project.string());
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->SlideCount(), 1);
    EXPECT_EQ(Captions(saved->Slides(0)), (std::vector<std::u16string>{u"a.jpg", u"c.jpg", u"d.jpg", u"b.jpg"}));
}

} // namespace
