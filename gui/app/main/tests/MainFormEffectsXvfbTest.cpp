// The transition window on a real display with the real engine and storyboard: a transition chosen by a double
// click reaches the clip, the storyboard's mark, the saved project and the movie the output driver makes from it.
// Screenshots go to build/screenshots/effects/ for a person to look at.
#include <gui/app/effects/tests/EffectsFixture.h>

#include <gui/app/base/IniFile.h>
#include <gui/app/base/PictrelleEvent.h>
#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/app/dialogs/SaveDlg.h>
#include <gui/app/effects/TransitionEdit.h>
#include <gui/app/main/MainForm.h>
#include <gui/app/storyboard/TVistrand.h>
#include <gui/components/FSPhotoView.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzSpinEdit.h>
#include <outside/vistrand/StoryboardColors.h>
#include <outside/vistrand/StoryboardLayout.h>
#include <outside/vistrand/Vistrand.h>
#include <platform/testing/CommandOutput.h>
#include <platform/vcl/TTimer.h>
#include <platform/win32/Input.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Window.h>

#include <cmath>
#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;

// Lengths and transition times here count in units of 100 ns, so a photo of 2 * kSecond has the
// length 20,000,000.
constexpr INT64 kSecond = 10'000'000;

// Packs a point the way mouse messages carry it, x in the low word and y in the high word: At(10,
// 3) is 0x0003000A. The WORD casts keep a negative x from spilling into y's half.
LPARAM At(int x, int y)
{
    return LPARAM(DWORD(WORD(x)) | DWORD(WORD(y)) << 16);
}

// The first transition of the catalogue whose engine type is `type`.
int FirstOfType(int type)
{
    // The search starts at id 1, which leaves 0 free to mean that no transition has the type.
    // Callers must check for that 0 before they use the id, since id - 1 serves as a list index.
    for (int id = 1; id < GetTransitionCount(); ++id) {
        if (GetTransitionType(UINT(id)) == type)
            return id;
    }
    return 0;
}

// The movie's frames as 8-bit grey pictures, one string of bytes each.
std::vector<std::string> GreyFrames(const std::string& movie, int width, int height)
{
    // Raw video on standard output has no headers or separators, so frames can be told apart by
    // size alone. The width and height passed in must be the movie's own; at 320 x 240 a frame is
    // 76,800 bytes.
    const std::string bytes = CommandOutput("ffmpeg -v error -i '" + movie + "' -f rawvideo -pix_fmt gray -");
    const size_t size = size_t(width) * size_t(height);
    std::vector<std::string> frames;
    // A trailing piece shorter than a frame is dropped, and empty output gives an empty vector.
    for (size_t at = 0; at + size <= bytes.size(); at += size)
        frames.push_back(bytes.substr(at, size));
    return frames;
}

// Averages the absolute grey difference per pixel, from 0 for equal frames up to 255. Bytes {10,
// 200} against {14, 190} give (4 + 10) / 2 = 7. The uint8_t casts matter where char is signed, as
// 200 would otherwise read as -56. The second frame must be at least as long as the first; two
// empty ones give 0.
double MeanDifference(const std::string& a, const std::string& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(int(uint8_t(a[i])) - int(uint8_t(b[i])));
    return a.empty() ? 0 : sum / double(a.size());
}

class TransitionWindowXvfb : public EffectsTest {
protected:
    TransitionWindowXvfb()
        : m_home("HOME", m_folder.root() + "/home"), m_config("XDG_CONFIG_HOME", m_folder.root() + "/home/.config")
    {
        fs::create_directories(m_folder.root() + "/home/Documents");
        fs::create_directories(m_folder.root() + "/Shows");
    }

    void SetUp() override
    {
        EffectsTest::SetUp();
        // A message box nobody expects fails the test and is answered with Cancel instead of
        // waiting for a user.
        SetGenerateMsgboxAnswerer([](const std::u16string& text, int) {
            ADD_FAILURE() << "unexpected message box: " << ToUtf8(text);
            return IDCANCEL;
        });
        // Stands in for the save dialog. With this name and folder the project is saved as
        // Shows/Trip/Trip.pss, the path the test opens again.
        SetSaveDlgAnswerer([this](std::u16string& name, std::u16string& folder) {
            name = u"Trip";
            folder = ToUtf16(m_folder.root() + "/Shows/");
            return true;
        });
        // The settings path is asked for after the constructor has redirected the environment. The
        // settings are made before the window and released after it, so they exist throughout its
        // life.
        IniSettings = std::make_unique<TMVQInifile>(IniFilePath());
        m_window = New<TfrmMain>(nullptr);
        m_window->Show();
        ASSERT_TRUE(testkit::WaitUntilShown(m_window->Handle()));
        testkit::Pump();
    }
    void TearDown() override
    {
        DirectShowStop();
        m_window->Free();
        IniSettings.reset();
        // The answerer captures this fixture, so it has to be removed before the fixture is
        // destroyed.
        SetSaveDlgAnswerer(nullptr);
        SetGenerateMsgboxAnswerer(nullptr);
        EffectsTest::TearDown();
    }

    TSlide* album() { return CurrentDisk->Slides(m_window->FCurrentAlbum); }
    // Two photos of the demo pictures, two seconds each, on the storyboard.
    void addPhotos()
    {
        const fs::path demo = EffectsEnvironment::Program() + "/Resource/EffectImage/DemoPic";
        for (const char* name : {"begin.jpg", "end.jpg"}) {
            // The item is given the bare file name and the copy lies in the project's temporary
            // folder, while SetOldFile records the full path of the source picture.
            fs::copy_file(demo / name, fs::path(ToUtf8(ProjectTempPath)) / name);
            TMedia* item = album()->AddMedia(kMediaPicture);
            item->SetFile(ToUtf16(name));
            item->SetCaption(ToUtf16(name));
            item->SetWidth(640);
            item->SetHeight(480);
            item->PictureParameter()->SetOldFile((demo / name).u16string());
            item->PictureParameter()->SetWidth(640);
            item->PictureParameter()->SetHeight(480);
            item->SetLength(2 * kSecond);
        }
        // The items went straight into the album, so the storyboard has to be rebuilt from it
        // before it has clips to click.
        m_window->RebuildStoryboard(m_window->FCurrentAlbum);
        testkit::Pump();
    }
    // The storyboard view's pixels inside clip `index`'s transition thumbnail.
    std::set<uint32_t> markColours(const testkit::ScreenGrab& grab, int index)
    {
        const storyboard::Box box = storyboard::transitionThumbnailBox(index, 0);
        POINT origin{box.x, box.y};
        // The box is in the view's client coordinates but the grab covers the screen, so its
        // corner is converted first.
        ClientToScreen(VistrandViewWindow(), &origin);
        std::set<uint32_t> colours;
        // Collects distinct colours, which makes the size of the set a test for a picture: a flat
        // fill gives 1, a photo many. The mask drops the top byte so that it cannot make equal
        // colours differ.
        for (int y = 0; y < box.height; ++y) {
            for (int x = 0; x < box.width; ++x)
                colours.insert(grab.at(origin.x + x, origin.y + y) & 0xFFFFFFu);
        }
        return colours;
    }
    // Pending messages are handled first so that the grab shows their painting. A failed assertion
    // leaves this helper alone; the calling test carries on with m_grab as it stands.
    void grab(const std::string& name)
    {
        testkit::Pump();
        fs::create_directories(TOVARI_SCREENSHOT_DIR "/effects");
        m_grab = testkit::GrabScreen("effects/" + name);
        ASSERT_GT(m_grab.width, 0);
    }
    // The movie the output driver makes of `project`: its grey frames at 320 x 240.
    std::vector<std::string> movieOf(const std::string& project)
    {
        const std::string output = m_folder.root() + "/home/Documents/iPodOutput";
        // Emptying the folder keeps the movie of an earlier call from being counted or read in
        // place of the new one.
        fs::remove_all(output);
        fs::create_directories(output);
        // The driver's messages and its exit code end up in one string, which is searched for
        // success and printed when a check fails.
        const std::string run = CommandOutput("'" + EffectsEnvironment::Program() + "/OutputDriver' --project '" +
                                              project + "' --overwrite 2>&1; echo \"exit $?\"");
        EXPECT_NE(run.find("exit 0"), std::string::npos) << run;
        std::vector<std::string> movies;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(output)) {
            if (entry.is_regular_file())
                movies.push_back(entry.path().string());
        }
        EXPECT_EQ(movies.size(), 1u) << run;
        return movies.empty() ? std::vector<std::string>{} : GreyFrames(movies.front(), 320, 240);
    }

    // Members are built in this order and destroyed in reverse: the folder must exist before the
    // two environment overrides take paths from it, and it outlives them.
    TempFolder m_folder;
    ScopedEnvironment m_home;
    ScopedEnvironment m_config;
    TfrmMain* m_window = nullptr;
    testkit::ScreenGrab m_grab;
};

} // namespace

TEST_F(TransitionWindowXvfb, ADoubleClickedTransitionReachesTheClipTheMarkTheFileAndTheMovie)
{
    addPhotos();
    const int slide = FirstOfType(2);
    const int fade = FirstOfType(1);
    ASSERT_GT(slide, 0);
    ASSERT_GT(fade, 0);

    // A click on the first clip's transition mark opens the window above the pointer.
    const storyboard::Box mark = storyboard::transitionMarkBox(0, 0);
    const LPARAM on_mark = At(mark.x + mark.width / 2, mark.y + mark.height / 2);
    SendMessageW(VistrandViewWindow(), WM_LBUTTONDOWN, MK_LBUTTON, on_mark);
    SendMessageW(VistrandViewWindow(), WM_LBUTTONUP, 0, on_mark);
    TfrmTransitionEdit* window = m_window->FTransitionForm;
    ASSERT_TRUE(testkit::WaitUntilShown(window->Handle()));
    EXPECT_EQ(window->FIndex, 0);
    grab("storyboard-before.png");
    const std::set<uint32_t> empty_mark = markColours(m_grab, 0);
    EXPECT_EQ(empty_mark, std::set<uint32_t>{storyboard::kPictureWell & 0xFFFFFFu}) << "no thumbnail yet";

    // Set before the double click, which applies this duration together with the chosen
    // transition.
    window->seDuration->SetValue(1);
    TFSPhotoView* list = window->FsTransEffect;
    // List entries count from 0 and transition ids from 1, hence slide - 1. The entry is scrolled
    // into view so that the clicks land on it.
    list->Items()->GetItem(slide - 1)->MakeVisible(false);
    testkit::Pump();
    grab("transition-window.png");
    RECT cell{};
    // LVM_GETITEMRECT reads the wanted part from the left field, then overwrites the structure
    // with that part's rectangle.
    cell.left = LVIR_ICON;
    ASSERT_TRUE(SendMessageW(list->Handle(), LVM_GETITEMRECT, WPARAM(slide - 1), LPARAM(&cell)));
    const LPARAM on_cell = At((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    // Windows reports a double click as down, up, double click, up, and the same sequence is sent
    // here.
    SendMessageW(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, on_cell);
    SendMessageW(list->Handle(), WM_LBUTTONUP, 0, on_cell);
    SendMessageW(list->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, on_cell);
    SendMessageW(list->Handle(), WM_LBUTTONUP, 0, on_cell);
    testkit::Pump();

    TTransition* transition = album()->Medias(0)->Transition();
    EXPECT_EQ(transition->ID(), slide);
    EXPECT_EQ(transition->Time(), 1 * kSecond);
    EXPECT_FALSE(window->Visible()) << "OK by the double click hides the window";
    EXPECT_EQ(GetVideoTransitionDuration(0), 1 * kSecond);
    // The mark shows the thumbnail once the storyboard's loader has it.
    for (int tries = 0; tries < 100; ++tries) {
        // Each try handles pending messages before grabbing, which gives the loader its chance to
        // deliver. The last grab stays in m_grab for the check after the loop.
        grab("storyboard-after.png");
        if (markColours(m_grab, 0).size() > 8)
            break;
    }
    EXPECT_GT(markColours(m_grab, 0).size(), 8u) << "the mark shows a picture";

    // Save and open again: the transition stays.
    m_window->miSaveasClick(nullptr);
    const std::string project = m_folder.root() + "/Shows/Trip/Trip.pss";
    ASSERT_TRUE(fs::exists(project));
    ASSERT_TRUE(m_window->OpenProject(project, false));
    // Read through album() again, not through the earlier pointer, so that the check sees what was
    // loaded from the file.
    EXPECT_EQ(album()->Medias(0)->Transition()->ID(), slide);

    // The movie draws that transition: against the same album with a cross-fade, the frames differ only while
    // the transition runs.
    const std::vector<std::string> chosen = movieOf(project);
    // Just the id changes; the one-second duration stays, so the two movies should match in length
    // and can be compared frame by frame.
    album()->Medias(0)->Transition()->SetID(fade);
    m_window->miSaveClick(nullptr);
    const std::vector<std::string> faded = movieOf(project);
    ASSERT_FALSE(chosen.empty());
    ASSERT_EQ(chosen.size(), faded.size());
    double most = 0;
    for (size_t i = 0; i < chosen.size(); ++i)
        most = std::max(most, MeanDifference(chosen[i], faded[i]));
    // The first and last frames lie outside the transition. The limit of one grey level leaves
    // room for small encoding differences.
    EXPECT_LT(MeanDifference(chosen.front(), faded.front()), 1.0);
    EXPECT_LT(MeanDifference(chosen.back(), faded.back()), 1.0);
    EXPECT_GT(most, 8.0) << "halfway through, the slide is no cross-fade";
}

// The motion panel opened on a real display: its list drawn, and a selected motion played in its preview, which
// holds the engine event component's end slot only while it plays.
TEST_F(TransitionWindowXvfb, TheMotionPanelPreviewsTheSelectedMotion)
{
    addPhotos();
    m_window->TickPanel3Click(m_window->TickPanel3);
    while (m_window->Tmr->Enabled())
        m_window->TmrTimer(m_window->Tmr);
    ASSERT_EQ(m_window->pnlMotionEffect->Width(), 263);
    int ends = 0;
    // Installed before any preview, so that the preview has a handler to put back and the counter
    // shows who received each end event.
    m_window->PictrelleEvent1->OnPlayEnd = [&](uint32_t) { ++ends; };

    EXPECT_FALSE(m_window->PreviewMotion(400)) << "no such motion";
    m_window->PictrelleEvent1->Dispatch(CM_PLAY_END, 0, 0);
    EXPECT_EQ(ends, 1) << "a refused preview puts the handler back at once";

    // Selecting an entry is enough to start its preview, which takes over the end handler until
    // its own end arrives; the count therefore stays at 1 through the next dispatch.
    m_window->lvMotion->SetItemIndex(2);
    ASSERT_TRUE(m_window->FMotionPreviewing);
    grab("motion-panel.png");
    m_window->PictrelleEvent1->Dispatch(CM_PLAY_END, 0, 0);
    EXPECT_FALSE(m_window->FMotionPreviewing);
    EXPECT_EQ(ends, 1) << "the preview's own end stops it";
    m_window->PictrelleEvent1->Dispatch(CM_PLAY_END, 0, 0);
    EXPECT_EQ(ends, 2);
}
