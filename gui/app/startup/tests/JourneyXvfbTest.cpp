// A new user's whole road through build/bin/Tovari on a real display under a window manager, driven only by the X
// server's pointer and keys: a new project; eleven photos and a clip through the add dialog and a twelfth photo
// dropped from another program; a photo dragged to the front; the slide editor on the third photo (a caption, a
// crop to 16:9, Save And Exit); a three-dimensional transition into the fourth; the preview played and stopped;
// the music trimmed; the movie made from the output window (the project named on the way); Save; the close; and
// the program started again with the project file, a second start handing the file to it. A screenshot of each
// step goes to build/screenshots/journey/ (docs/user-guide.md shows them), and each step's answer time is logged
// as "journey step" lines for the benchmarks page.
#include "ProgramInput.h"
#include "ProgramRuns.h"

#include <gui/app/model/ProjectModel.h>

#include <chrono>
#include <cstdio>

using namespace program_runs;

namespace {

constexpr int64_t kSecond = 10'000'000;

// The slide editor: its size, the home page's Add Text and Crop Photo, the text page's text box and Add, the crop
// page's OK, the Back button, and the arrow of the Save button.
constexpr int kEditorWidth = 861;
constexpr int kEditorHeight = 618;
constexpr POINT kEditorAddTextPage{700, 198};
constexpr POINT kEditorCropPage{700, 138};
constexpr POINT kEditorTextBox{735, 156};
constexpr POINT kEditorAddText{665, 415};
// The crop frame's handle at the middle of its bottom edge, on the whole photo as the editor shows it.
constexpr POINT kEditorCropBottomHandle{310, 539};
// The editor shows the 640 x 480 photo 589 pixels wide: 55 pixels on the screen are 60 of the photo's rows.
constexpr int kCropDrag = 55;
constexpr POINT kEditorCropOk{690, 396};
constexpr POINT kEditorBack{654, 77};
constexpr POINT kEditorSaveArrow{87, 47};
// The transition window: its size, a point inside its list and its OK.
constexpr int kTransitionWidth = 532;
constexpr int kTransitionHeight = 451;
constexpr POINT kTransitionList{266, 155};
constexpr POINT kTransitionOk{483, 414};
// The play bar over the preview: its size, play and stop.
constexpr int kPlayBarWidth = 177;
constexpr int kPlayBarHeight = 66;
constexpr POINT kPlayBarPlay{35, 32};
constexpr POINT kPlayBarStop{141, 32};
// The music editor: its size, the start marker of its play line and OK.
constexpr int kMusicEditorWidth = 439;
constexpr int kMusicEditorHeight = 301;
constexpr POINT kMusicTrimStart{22, 141};
constexpr POINT kMusicOk{10 + 236 + 40, 34 + 218 + 14};
// The output window, its "open the folder" box and its start button; a message box's one OK.
constexpr int kMakerWidth = 530;
constexpr int kMakerHeight = 331;
constexpr POINT kMakerOpenFolderBox{36, 242};
constexpr POINT kMakerStart{442, 262};
constexpr POINT kOkOfOk{200, 145};

constexpr int kPhotoWidth = 640;
constexpr int kPhotoHeight = 480;
constexpr char kCaption[] = "Our Trip";
// The colours of the twelve photos, one each, so a frame tells which photo it shows.
constexpr const char* kColours[] = {"red",    "green",  "blue",  "yellow", "magenta", "cyan",
                                    "orange", "purple", "brown", "pink",   "navy",    "olive"};

std::string Shell(const std::string& command)
{
    std::string output = CommandOutput(command);
    while (!output.empty() && (output.back() == '\n' || output.back() == ','))
        output.pop_back();
    return output;
}

std::string PhotoName(int index)
{
    char name[24];
    std::snprintf(name, sizeof name, "p%02d.jpg", index + 1);
    return name;
}

// A grab of another helper, saved as journey/<name>.png, copied to build/screenshots/journey/ where the user guide
// finds it whether or not a window manager runs (the test kit puts a managed display's grabs under wm/).
void KeepShot(const std::string& name)
{
#ifdef TOVARI_SCREENSHOT_DIR
    if (testkit::UnderWindowManager()) {
        const fs::path folder = fs::path(TOVARI_SCREENSHOT_DIR) / "journey";
        fs::create_directories(folder);
        fs::copy_file(fs::path(TOVARI_SCREENSHOT_DIR) / "wm" / "journey" / (name + ".png"), folder / (name + ".png"),
                      fs::copy_options::overwrite_existing);
    }
#endif
}

// The screen now, as build/screenshots/journey/<name>.png.
testkit::ScreenGrab Shot(const std::string& name)
{
    testkit::ScreenGrab grab = testkit::GrabScreen("journey/" + name + ".png");
    KeepShot(name);
    return grab;
}

// How long a step took to answer, from the input that asked it to the answer seen (a window painted, a log line),
// written as lines "journey step <name> <ms>" on the test's output for docs/benchmarks.md. The waits look every
// 100 ms, so a figure is the answer's time plus up to that. Not a check: the figures depend on the machine.
class StepClock {
public:
    void start() { m_start = std::chrono::steady_clock::now(); }
    void answered(const std::string& step) const
    {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start).count();
        std::printf("journey step %s %lld\n", step.c_str(), static_cast<long long>(ms));
        std::fflush(stdout);
    }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

POINT Plus(POINT window, POINT offset)
{
    return {window.x + offset.x, window.y + offset.y};
}

POINT Origin(const std::string& window)
{
    const RECT place = ScreenRectOf(window);
    return {place.left, place.top};
}

void ClickAt(POINT point, int clicks = 1)
{
    CommandOutput("xdotool mousemove " + At(point) + " click --repeat " + std::to_string(clicks) + " --delay 80 1");
}

// The storyboard scrolled back to its first item with the wheel, as a user does after an import has scrolled it to
// the last.
void ScrollStoryboardToStart(const MainWindowPlaces& places)
{
    CommandOutput("xdotool mousemove " + At(places.storyboard(300, 60)) + " click --repeat 40 --delay 10 4");
    CommandOutput("sleep 0.3");
}

// Whether the window has gone within half a minute.
bool WaitUntilGone(const std::string& window)
{
    return Shell("timeout 30 sh -c 'while xdotool search --onlyvisible . 2>/dev/null | grep -qx " + window +
                 "; do sleep 0.1; done; echo gone'") == "gone";
}

// Where the item and its transition begin in the album: the items and transitions before it, one after another.
int64_t ItemStart(const TSlide* album, int index)
{
    int64_t at = 0;
    for (int i = 0; i < index; ++i)
        at += album->Medias(i)->Length() + album->Medias(i)->Transition()->Time();
    return at;
}

// The pixels of the picture that are neither near the colour given nor near black: a caption's letters on a photo
// of one colour shown with black bars.
int OtherPixels(const std::vector<uint32_t>& pixels, uint32_t colour)
{
    const auto near = [](uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 40)
                return false;
        return true;
    };
    int count = 0;
    for (uint32_t pixel : pixels)
        if (!near(pixel, colour) && !near(pixel, 0))
            ++count;
    return count;
}

// The transition numbers of a project file in the order written (its albums' items first), read from its UTF-16
// text.
std::vector<int> TransitionIds(const std::string& file_bytes)
{
    std::string text;
    for (char c : file_bytes)
        if (c != '\0')
            text += c;
    std::vector<int> ids;
    const std::string mark = "<Transition ID=\"";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
        ids.push_back(std::atoi(text.c_str() + at + mark.size()));
    return ids;
}

std::vector<std::string> ErrorLines(const std::string& log)
{
    std::vector<std::string> lines;
    std::istringstream stream(log);
    for (std::string line; std::getline(stream, line);)
        if (line.find("ERROR") != std::string::npos || line.find("EXCEPT") != std::string::npos)
            lines.push_back(line);
    return lines;
}

class Journey : public ProgramRuns {
protected:
    void SetUp() override
    {
        ProgramRuns::SetUp();
        fs::remove_all(fs::path(TOVARI_SCREENSHOT_DIR) / "journey");
        const fs::path folder = m_media.root();
        for (int i = 0; i < 12; ++i)
            ASSERT_TRUE(Ffmpeg("-f lavfi -i color=c=" + std::string(kColours[i]) + ":s=" + std::to_string(kPhotoWidth) +
                               "x" + std::to_string(kPhotoHeight) + " -frames:v 1 '" +
                               (folder / PhotoName(i)).string() + "'"))
                << PhotoName(i);
        // The clip's name sorts after the photos': the file dialog hands the chosen files over in the order typed or
        // in the folder's order, depending on whether it has listed the folder yet.
        ASSERT_TRUE(Ffmpeg("-f lavfi -i testsrc=s=320x240:r=25:d=2 -f lavfi -i sine=d=2 -shortest -pix_fmt yuv420p '" +
                           (folder / "trip.avi").string() + "'"));
        ASSERT_TRUE(Ffmpeg("-f lavfi -i sine=f=330:d=20 -ac 2 '" + (folder / "song.wav").string() + "'"));
    }
    void expectNoErrorInLog(const std::string& run) const
    {
        const std::vector<std::string> errors = ErrorLines(log());
        EXPECT_TRUE(errors.empty()) << run << ": " << errors.size()
                                    << " error lines, the first: " << (errors.empty() ? "" : errors.front());
    }

    // A new project filled: eleven photos and the clip through the add dialog, a twelfth photo dropped from
    // another program at the start, the music through its dialog, the second photo dragged to the front.
    void fillTheStoryboard(const ProgramRun& run, const std::string& window, const MainWindowPlaces& places)
    {
        const fs::path folder = m_media.root();
        // A new project.
        m_clock.start();
        run.chooseFromFileMenu(window, kFileNew);
        m_clock.answered("file-menu-new");
        CommandOutput("sleep 0.5");
        Shot("02-new-project");

        // Eleven photos and the clip through the add dialog.
        std::vector<std::string> names;
        for (int i = 0; i < 11; ++i)
            names.push_back(PhotoName(i));
        names.push_back("trip.avi");
        ProgramRun::click(window, kAddMedia.x, kAddMedia.y);
        ChooseInOpenDialog(run, "none", folder, names, "journey/03-add-dialog.png");
        KeepShot("03-add-dialog");
        ASSERT_TRUE(waitForLog("Get Video Information " + (folder / "trip.avi").string() + " : OK"));
        CommandOutput("sleep 1");
        Shot("04-added");

        // The twelfth photo dragged from another program onto the storyboard's start.
        ScrollStoryboardToStart(places);
        {
            FileDragSource source({folder / PhotoName(11)}, false);
            DragOnScreen(FileDragSource::grip(), places.gap(0), "journey/05-dropping.png");
            KeepShot("05-dropping");
            ASSERT_TRUE(waitForLog("Dropped 1 files at 0"));
            CommandOutput("sleep 1.5");
        }
        Shot("06-dropped");

        // The music through its dialog.
        ProgramRun::click(window, kAddMusic.x, kAddMusic.y);
        ChooseInOpenDialog(run, "none", folder, {"song.wav"}, "journey/07-music-dialog.png");
        KeepShot("07-music-dialog");
        ASSERT_TRUE(waitForLog("opened '" + (folder / "song.wav").string() + "'"));
        CommandOutput("sleep 1");
        // The music lies along the album's start, which the import scrolled out of sight.
        ScrollStoryboardToStart(places);
        Shot("08-music-added");

        // The second photo dragged to the front.
        DragOnScreen(places.clip(1), places.gap(0), "journey/09-reordering.png");
        KeepShot("09-reordering");
        CommandOutput("sleep 0.5");
        Shot("10-reordered");
    }
    // The slide editor on the third photo: a caption, a crop to 16:9, Save And Exit.
    void editTheThirdPhoto(const ProgramRun& run, const MainWindowPlaces& places)
    {
        m_clock.start();
        ClickAt(places.clip(2), 2);
        const std::string editor = run.waitForWindowSized(kEditorWidth, kEditorHeight);
        ASSERT_FALSE(editor.empty()) << "the slide editor opens";
        GrabWhenPainted(editor, "journey/11-slide-editor.png");
        m_clock.answered("slide-editor");
        KeepShot("11-slide-editor");
        const POINT at = Origin(editor);
        ClickAt(Plus(at, kEditorAddTextPage));
        CommandOutput("sleep 0.3");
        ClickAt(Plus(at, kEditorAddText));
        CommandOutput("sleep 0.3");
        ClickAt(Plus(at, kEditorTextBox));
        CommandOutput("xdotool key --clearmodifiers ctrl+a BackSpace type --delay 20 '" + std::string(kCaption) + "'");
        CommandOutput("sleep 0.5");
        Shot("12-caption");
        ClickAt(Plus(at, kEditorBack));
        CommandOutput("sleep 0.3");
        ClickAt(Plus(at, kEditorCropPage));
        CommandOutput("sleep 0.3");
        // 640 x 480 less its 120 lowest rows is 640 x 360: 16:9, with the caption at the top kept. (The frame is
        // dragged: rows typed into the page's Bottom box do not stay.)
        const POINT bottom = Plus(at, kEditorCropBottomHandle);
        DragOnScreen(bottom, {bottom.x, bottom.y - 2 * kCropDrag});
        CommandOutput("sleep 0.5");
        Shot("13-crop");
        ClickAt(Plus(at, kEditorCropOk));
        CommandOutput("sleep 0.5");
        Shot("14-edited");
        ClickAt(Plus(at, kEditorSaveArrow));
        CommandOutput("sleep 0.5");
        Shot("15-save-and-exit");
        CommandOutput("xdotool key Down Down Return");
        ASSERT_TRUE(WaitUntilGone(editor)) << "Save And Exit closes the editor";
        CommandOutput("sleep 1");
        Shot("16-edited-on-storyboard");
    }
    // A three-dimensional transition into the fourth photo, the preview played and stopped, the music trimmed.
    void chooseAndPlay(const ProgramRun& run, const MainWindowPlaces& places)
    {
        // A three-dimensional transition into the fourth photo: the list's last entry.
        ScrollStoryboardToStart(places);
        m_clock.start();
        const storyboard::Box mark = storyboard::transitionMarkBox(3, 0);
        ClickAt(places.storyboard(mark.x + mark.width / 2, mark.y + mark.height / 2));
        const std::string transitions = run.waitForWindowSized(kTransitionWidth, kTransitionHeight);
        ASSERT_FALSE(transitions.empty()) << "the transition window opens";
        GrabWhenPainted(transitions, "journey/17-transitions.png");
        m_clock.answered("transition-window");
        const POINT list = Plus(Origin(transitions), kTransitionList);
        ClickAt(list);
        CommandOutput("xdotool key End");
        CommandOutput("sleep 0.5");
        Shot("17-transitions");
        ClickAt(Plus(Origin(transitions), kTransitionOk));
        ASSERT_TRUE(WaitUntilGone(transitions));

        // The preview for three seconds, from the play bar over it.
        ClickAt(places.clip(0));
        CommandOutput("sleep 0.3");
        const POINT preview = places.inWindow({11 + 350, 70 + 150});
        CommandOutput("xdotool mousemove " + At(preview) + " sleep 0.3 mousemove " + At({preview.x, preview.y + 120}) +
                      " sleep 0.3 mousemove " + At({preview.x + 5, preview.y + 125}));
        const std::string bar = run.waitForWindowSized(kPlayBarWidth, kPlayBarHeight, 10);
        ASSERT_FALSE(bar.empty()) << "the play bar shows over the preview";
        ClickAt(Plus(Origin(bar), kPlayBarPlay));
        CommandOutput("sleep 3");
        Shot("18-playing");
        ClickAt(Plus(Origin(bar), kPlayBarStop));
        CommandOutput("sleep 0.5");

        // The music's start trimmed in the music editor.
        // The storyboard's client area is its 177 rows less the scroll bar's 16.
        const POINT music = places.storyboard(storyboard::kLaneLeft + 40, 161 - storyboard::kMusicLaneHeight / 2);
        ClickAt(music, 2);
        const std::string musicEditor = run.waitForWindowSized(kMusicEditorWidth, kMusicEditorHeight);
        ASSERT_FALSE(musicEditor.empty()) << "the music editor opens";
        GrabWhenPainted(musicEditor, "journey/19-music-editor.png");
        const POINT trim = Plus(Origin(musicEditor), kMusicTrimStart);
        DragOnScreen(trim, {trim.x + 100, trim.y});
        CommandOutput("sleep 0.3");
        Shot("19-music-editor");
        ClickAt(Plus(Origin(musicEditor), kMusicOk));
        ASSERT_TRUE(WaitUntilGone(musicEditor));
    }
    // The movie from the output window of the main window at `main`; the unnamed project is named "Trip" on the
    // way.
    void makeTheMovie(const ProgramRun& run, const MainWindowPlaces& places, const RECT& main)
    {
        // The output button keeps to the preview's right and bottom: 66 pixels from the window's right, 34 above the
        // storyboard's bar.
        const POINT output{main.right - 66, main.top + places.barTop() - 34};
        ClickAt(output);
        const std::string question = run.waitForWindowSized(kMessageBoxWidth, kMessageBoxHeight);
        ASSERT_FALSE(question.empty()) << "the output asks to save the unnamed project";
        Shot("20-save-question");
        ProgramRun::click(question, kYesOfYesNo.x, kYesOfYesNo.y);
        run.nameProject("Trip", "journey/21-name-project.png");
        KeepShot("21-name-project");
        const std::string maker = run.waitForWindowSized(kMakerWidth, kMakerHeight);
        ASSERT_FALSE(maker.empty()) << "the output window opens";
        GrabWhenPainted(maker, "journey/22-output.png");
        ProgramRun::click(maker, kMakerOpenFolderBox.x, kMakerOpenFolderBox.y);
        Shot("22-output");
        m_clock.start();
        ProgramRun::click(maker, kMakerStart.x, kMakerStart.y);
        ASSERT_TRUE(waitForLog("Now to CreateDvdImage"));
        m_clock.answered("output-progress");
        Shot("23-making");
        const std::string done = run.waitForWindowSized(kMessageBoxWidth, kMessageBoxHeight, 240);
        ASSERT_FALSE(done.empty()) << "the run's outcome is told";
        Shot("24-made");
        EXPECT_NE(log().find("Exit CreateDvdImage [Success]"), std::string::npos);
        ProgramRun::click(done, kOkOfOk.x, kOkOfOk.y);
        EXPECT_TRUE(WaitUntilGone(maker));
    }
    // What the saved project holds (`saved`, its bytes) and the movie made of it.
    void expectProjectAndMovie(const fs::path& project, const std::string& saved)
    {
        // What the project holds.
        const std::unique_ptr<TDisk> disk = LoadDisk(project.string());
        ASSERT_NE(disk, nullptr);
        const TSlide* album = disk->Slides(0);
        ASSERT_EQ(album->MediaCount(), 13);
        std::vector<std::u16string> captions;
        for (int i = 0; i < album->MediaCount(); ++i)
            captions.push_back(album->Medias(i)->Caption());
        EXPECT_EQ(captions[0], u"p01.jpg") << "the second photo went to the front, before the dropped one";
        EXPECT_EQ(captions[1], u"p12.jpg");
        EXPECT_EQ(captions[12], u"trip.avi");
        // The list's last entry, "3D Cell Fly In", is transition 129 of the catalogue (its numbers are kept in project
        // files). The file is read as written: a reader without the engine's catalogue takes every number for none.
        EXPECT_EQ(TransitionIds(saved).at(3), 129) << "the fourth item's transition";
        ASSERT_GT(album->Mpeg()->TrackCount(), 0);
        ASSERT_EQ(album->Mpeg()->Tracks(0)->MusicCount(), 1);
        EXPECT_GT(album->Mpeg()->Tracks(0)->Musics(0)->MediaStart(), 0) << "the music's start was trimmed";

        // The movie: the project's codec, size and rate, a frame per 1/30 s of the album, and sound.
        fs::path movie;
        for (const auto& found : fs::recursive_directory_iterator(m_user.root()))
            if (found.path().extension() == ".MP4" || found.path().extension() == ".mp4")
                movie = found.path();
        ASSERT_FALSE(movie.empty()) << "a movie was made";
        EXPECT_EQ(
            Shell("ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,width,height,r_frame_rate "
                  "-of csv=p=0 '" +
                  movie.string() + "'"),
            "mpeg4,320,240,30/1");
        int64_t length = 0;
        for (int i = 0; i < album->MediaCount(); ++i)
            length += album->Medias(i)->Length() + album->Medias(i)->Transition()->Time();
        const int64_t frames = std::atoll(
            Shell(
                "ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 '" +
                movie.string() + "'")
                .c_str());
        EXPECT_LE(std::llabs(frames - length * 30 / kSecond), 1) << frames << " frames for " << length << " units";
        EXPECT_EQ(Shell("ffprobe -v error -select_streams a:0 -show_entries stream=codec_name -of csv=p=0 '" +
                        movie.string() + "'"),
                  "aac");

        expectCaptionInFrame(project, album);
    }
    // The third photo's frame shows its caption, cropped to 16:9.
    void expectCaptionInFrame(const fs::path& project, const TSlide* album)
    {
        // The middle of the item with its transition: inside the photo's own time whether its transition leads in or
        // out.
        const int64_t middle =
            ItemStart(album, 2) + (album->Medias(2)->Length() + album->Medias(2)->Transition()->Time()) / 2;
        const fs::path frames_folder = fs::path(m_media.root()) / "frames";
        const int64_t frame = middle * 30 / kSecond;
        const std::string render =
            CommandOutput("'" + (m_bin / "FrameRender").string() + "' --project '" + project.string() + "' --frames " +
                          std::to_string(frame) + " --out '" + frames_folder.string() + "' 2>&1; echo exit=$?");
        ASSERT_NE(render.find("exit=0"), std::string::npos) << render;
        char frame_name[32];
        std::snprintf(frame_name, sizeof frame_name, "frame_%05lld.png", static_cast<long long>(frame));
        const fs::path frame_file = frames_folder / frame_name;
        ASSERT_TRUE(fs::exists(frame_file)) << render;
        fs::copy_file(frame_file, fs::path(TOVARI_SCREENSHOT_DIR) / "journey" / "28-frame-of-photo-3.png",
                      fs::copy_options::overwrite_existing);
        const std::string colours =
            Shell("ffmpeg -v error -i '" + frame_file.string() + "' -f rawvideo -pix_fmt bgr0 - | od -An -v -tx4 -w4");
        std::vector<uint32_t> pixels;
        std::istringstream words(colours);
        for (std::string word; words >> word;)
            pixels.push_back(uint32_t(std::stoul(word, nullptr, 16)) & 0xFFFFFF);
        ASSERT_FALSE(pixels.empty());
        // The third item's photo has one colour, as FFmpeg names it; the frame's own colour is read where no caption
        // is.
        EXPECT_GT(OtherPixels(pixels, pixels[pixels.size() / 2 + 160]), 100)
            << "the caption's letters in " << frame_file;
        // Cropped to 16:9, the photo fills 320 x 180 of the 320 x 240 frame: bars of about 30 rows above and below.
        ASSERT_EQ(pixels.size(), 320u * 240u);
        int bar_rows = 0;
        const auto dark = [](uint32_t pixel) {
            return std::max({pixel & 0xFF, (pixel >> 8) & 0xFF, (pixel >> 16) & 0xFF}) < 0x20;
        };
        while (bar_rows < 120 && dark(pixels[size_t(bar_rows) * 320 + 160]))
            ++bar_rows;
        EXPECT_NEAR(bar_rows, 30, 6) << "the black rows above the cropped photo in " << frame_file;
    }
    // Started again with the project file; a second start hands the file to the first and ends; saved again, the
    // project is the one saved before (`saved`).
    void reopenAndHandOver(const fs::path& project, const std::string& saved, const RECT& main)
    {
        ProgramRun again(m_bin, u"\"" + ToUtf16(project.string()) + u"\"");
        const std::string reopened = again.waitForWindow();
        ASSERT_FALSE(reopened.empty()) << "the project opens";
        GrabWhenPainted(reopened, "journey/26-reopened.png");
        CommandOutput("sleep 1");
        Shot("26-reopened");
        waitForEngineIdle();
        {
            ProgramRun second(m_bin, u"\"" + ToUtf16(project.string()) + u"\"");
            EXPECT_EQ(second.waitForExit(), std::optional<DWORD>(0)) << "the second start ends once it has handed over";
        }
        EXPECT_EQ(
            count(waitForLogCount("Open Project -->" + project.string(), 2), "Open Project -->" + project.string()), 2u)
            << "the running copy opens the handed file";
        CommandOutput("sleep 1");
        Shot("27-handed-over");
        again.chooseFromFileMenu(reopened, kFileSave);
        CommandOutput("sleep 1");
        EXPECT_EQ(ReadFile(project), saved) << "the reopened project, saved again, is the saved one";
        ClickAt({main.right - 22, main.top + 17});
        expectCleanEnd(again);
        expectNoErrorInLog("the second run");
    }

    TempFolder m_media;
    StepClock m_clock;
};

TEST_F(Journey, ANewUserMakesATripMovieFromPhotosToPlayer)
{
    m_clock.start();
    ProgramRun run(m_bin);
    const std::string window = run.waitForWindow();
    ASSERT_FALSE(window.empty()) << "the main window shows";
    GrabWhenPainted(window, "journey/01-start.png");
    m_clock.answered("start");
    KeepShot("01-start");
    waitForEngineIdle();
    const MainWindowPlaces places(ScreenRectOf(window));

    const RECT main = ScreenRectOf(window);
    const fs::path project = fs::path(m_user.root()) / "Documents" / "Trip" / "Trip.pss";
    ASSERT_NO_FATAL_FAILURE(fillTheStoryboard(run, window, places));
    ASSERT_NO_FATAL_FAILURE(editTheThirdPhoto(run, places));
    ASSERT_NO_FATAL_FAILURE(chooseAndPlay(run, places));
    ASSERT_NO_FATAL_FAILURE(makeTheMovie(run, places, main));

    // Save, and close.
    run.chooseFromFileMenu(window, kFileSave);
    CommandOutput("sleep 1");
    ASSERT_TRUE(fs::exists(project)) << project;
    const std::string saved = ReadFile(project);
    // The close button keeps to the window's right edge.
    ClickAt({main.right - 22, main.top + 17});
    CommandOutput("sleep 0.5");
    Shot("25-closed");
    expectCleanEnd(run);
    expectNoErrorInLog("the first run");

    ASSERT_NO_FATAL_FAILURE(expectProjectAndMovie(project, saved));
    reopenAndHandOver(project, saved, main);
}

} // namespace
