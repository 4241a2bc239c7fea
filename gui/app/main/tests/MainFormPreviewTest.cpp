// The main window's preview against a recording engine: the play state machine, the play bar's looks and
// showing, the controls a preview locks, and the still of the selected item.
#include "MainFormFixture.h"

#include <gui/app/dialogs/Background.h>
#include <gui/app/dialogs/tests/DialogTesting.h>
#include <gui/app/editors/EdtMusic.h>
#include <gui/widgets/TRzColorEdit.h>

#include <engine/Pictrelle.h>
#include <gui/app/base/PictrelleEvent.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/app/preview/PlayToolBar.h>
#include <gui/app/preview/PreviewEngine.h>
#include <gui/components/FSPhotoView.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomPanel.h>

#include <platform/testing/TempFolder.h>
#include <platform/vcl/TTimer.h>
#include <platform/win32/Input.h>
#include <platform/win32/MessageBox.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Text.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps each call the window makes of the engine's preview; PlayDisk answers what the test says.
class RecordingPreview : public PreviewEngine {
public:
    // Keeps the handle so that a test can compare it with the preview panel's. The answer is
    // always 1, so a start can fail here only through playDiskResult.
    int SetPlayWindowTo(HWND Window) override
    {
        calls.push_back("SetPlayWindowTo");
        window = Window;
        return 1;
    }
    int PlayDisk() override
    {
        calls.push_back("PlayDisk");
        return playDiskResult;
    }
    // Both arguments go into the recorded text, so comparing the call lists checks them as well:
    // type 0 with index 0 is kept as "GotoSlide(0, 0)".
    int GotoSlide(int Type, int Index) override
    {
        calls.push_back("GotoSlide(" + std::to_string(Type) + ", " + std::to_string(Index) + ")");
        return 1;
    }
    int Play() override
    {
        calls.push_back("Play");
        return 0;
    }
    int Pause() override
    {
        calls.push_back("Pause");
        return 0;
    }
    int Stop() override
    {
        calls.push_back("Stop");
        return 0;
    }

    // Calls in the order they came. The list grows until a test clears it, so a test clears it
    // before the next step to compare that step's calls alone.
    std::vector<std::string> calls;
    HWND window = nullptr;
    // With 1 the window goes on to GotoSlide and Play; with 0 it gives the start up with a message
    // box.
    int playDiskResult = 1;
};

using Calls = std::vector<std::string>;

// Sets the form on a disk with one empty album and puts a RecordingPreview in place of the engine.
// Tests drive the form with the play bar's messages, then read the calls from the recorder and the
// state from the form and PlayBarWindow. The handler set on PictrelleEvent1 stands for one that
// was there before a preview, so ownPlayEnds tells whether the preview has given it back.
class MainFormPreviewTest : public MainFormTest {
protected:
    // The base goes first because the rest writes into its form. The recorder is in place before a
    // test can send a play message, and FPlayBarAllowed is set to 1 because the bar would
    // otherwise be kept away.
    void SetUp() override
    {
        MainFormTest::SetUp();
        CurrentDisk = TDisk::CreateIn(folder.path());
        album = CurrentDisk->AddSlide();
        form->FCurrentAlbum = 0;
        form->FPlayBarAllowed = 1;
        engine = std::make_shared<RecordingPreview>();
        form->FPreviewEngine = engine;
        form->CreatePlayBarWindow();
        form->PictrelleEvent1->OnPlayEnd = [this](uint32_t) { ++ownPlayEnds; };
        // Takes the boxes noted up to here and drops them, so that a test's own count is of the
        // boxes it caused.
        TakeShownMessageBoxes();
    }
    // The bar is freed through the form, so this comes before the base's teardown. The disk is
    // released last, after the base has finished with the form that reads it.
    void TearDown() override
    {
        form->FreePlayBarWindow();
        MainFormTest::TearDown();
        CurrentDisk.reset();
    }
    // SendMessageW returns after the form has handled the message, so the checks that follow need
    // no pumping.
    void Send(UINT message) { SendMessageW(form->Handle(), message, 0, 0); }
    // The order is play, pause, stop; the look constants below are written in the same order.
    std::vector<uint8_t> Looks() const
    {
        return {PlayBarWindow->FPlayLook, PlayBarWindow->FPauseLook, PlayBarWindow->FStopLook};
    }
    // The controls a preview locks, enabled or not.
    std::vector<bool> Locked() const
    {
        // The list must stay as long as kUnlocked and kAllLocked, which hold five values. A
        // control added here needs the 5 there raised too, or each comparison fails on the length.
        return {form->RzPanel4->Enabled(), form->lvMotion->Enabled(), form->RzPanel5->Enabled(),
                form->btnFile->Enabled(), form->btnHelp->Enabled()};
    }
    // Meets both conditions of a play: an item in the album and a selected clip. Lengths count ten
    // million units a second, so 30,000,000 is 3 seconds.
    void AddPicture()
    {
        album->AddMedia(kMediaPicture)->SetLength(30'000'000);
        form->FSelectedClip = 0;
    }

    TempFolder folder;
    TSlide* album = nullptr;
    // The form holds the same object, so a test can change PlayDisk's answer or read the calls
    // while the form is using it.
    std::shared_ptr<RecordingPreview> engine;
    // Runs of the handler set in SetUp. It stays at 0 while the preview has its own handler in
    // place.
    int ownPlayEnds = 0;
};

// In the order of Looks: a stopped bar offers play alone, a playing one pause and stop, a paused
// one play and stop.
const std::vector<uint8_t> kStoppedLooks{kLookNormal, kLookDisabled, kLookDisabled};
const std::vector<uint8_t> kPlayingLooks{kLookDisabled, kLookNormal, kLookNormal};
const std::vector<uint8_t> kPausedLooks{kLookNormal, kLookDisabled, kLookNormal};
const std::vector<bool> kUnlocked(5, true);
const std::vector<bool> kAllLocked(5, false);

} // namespace

// FPlayState goes from 0 (playing) to 1 (paused), back to 0 and then to 2 (stopped). The controls
// stay locked from the first play on, and the hide timer runs until the stop.
TEST_F(MainFormPreviewTest, PlaysPausesResumesAndStops)
{
    AddPicture();
    Send(WM_PLAYBAR_PLAY);
    // The order counts: the window is set before PlayDisk, and the engine is sent to the selected
    // clip before it plays.
    EXPECT_EQ(engine->calls, (Calls{"SetPlayWindowTo", "PlayDisk", "GotoSlide(0, 0)", "Play"}));
    EXPECT_EQ(engine->window, form->pnlPreviewWnd->Handle());
    EXPECT_EQ(form->FPlayState, 0);
    EXPECT_EQ(Looks(), kPlayingLooks);
    EXPECT_EQ(Locked(), kAllLocked);
    EXPECT_TRUE(form->TmrPlayBarHide->Enabled());

    engine->calls.clear();
    Send(WM_PLAYBAR_PAUSE);
    EXPECT_EQ(engine->calls, Calls{"Pause"});
    EXPECT_EQ(form->FPlayState, 1);
    EXPECT_EQ(Looks(), kPausedLooks);

    engine->calls.clear();
    // The same message as the first play. State 1 makes the form take the short way, since
    // PlayDisk and GotoSlide would start from the clip again.
    Send(WM_PLAYBAR_PLAY);
    EXPECT_EQ(engine->calls, Calls{"Play"}) << "the engine goes on where it paused, without PlayDisk";
    EXPECT_EQ(form->FPlayState, 0);
    EXPECT_EQ(Looks(), kPlayingLooks);

    engine->calls.clear();
    Send(WM_PLAYBAR_STOP);
    EXPECT_EQ(engine->calls, Calls{"Stop"});
    EXPECT_EQ(form->FPlayState, 2);
    EXPECT_EQ(Looks(), kStoppedLooks);
    EXPECT_EQ(Locked(), kUnlocked);
    EXPECT_FALSE(form->TmrPlayBarHide->Enabled());
    // Ends the test here if the stop left no handler, because the next line calls it.
    ASSERT_TRUE(form->PictrelleEvent1->OnPlayEnd);
    form->PictrelleEvent1->OnPlayEnd(0);
    EXPECT_EQ(ownPlayEnds, 1) << "the end-of-play handler the window found is back";
}

// The engine reports its end through EngineMessageProc, not through the bar. The first report
// meets the preview's handler, which stops the engine and gives back the earlier handler.
TEST_F(MainFormPreviewTest, TheEnginesEndOfPlayStopsThePreview)
{
    AddPicture();
    Send(WM_PLAYBAR_PLAY);
    engine->calls.clear();
    EngineMessageProc(CM_PLAY_END, 0, 0);
    EXPECT_EQ(engine->calls, Calls{"Stop"});
    EXPECT_EQ(form->FPlayState, 2);
    EXPECT_EQ(Looks(), kStoppedLooks);
    EXPECT_EQ(Locked(), kUnlocked);
    EXPECT_EQ(ownPlayEnds, 0) << "the preview's own handler took the end";
    // The same report once more: the earlier handler is back by now, so the count goes from 0 to
    // 1.
    EngineMessageProc(CM_PLAY_END, 0, 0);
    EXPECT_EQ(ownPlayEnds, 1);
}

TEST_F(MainFormPreviewTest, PlayWithoutAnAlbumOrASelectedClipDoesNothing)
{
    struct Case {
        const char* name;
        int album;
        int clip;
    };
    AddPicture();
    // Each case spoils one index and leaves the other at a valid 0, so both checks are shown on
    // their own. The album index 3 is outside because the disk has one album, at 0.
    const Case cases[] = {{"no selected clip", 0, -1}, {"no such album", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->FCurrentAlbum = c.album;
        form->FSelectedClip = c.clip;
        Send(WM_PLAYBAR_PLAY);
        EXPECT_TRUE(engine->calls.empty());
        EXPECT_EQ(form->FPlayState, 2);
        EXPECT_EQ(Looks(), kStoppedLooks) << "the bar keeps its looks";
        EXPECT_EQ(Locked(), kUnlocked);
    }
}

// PlayDisk fails after the window has been set and the end-of-play handler changed, so the failing
// way has to undo what a stop would: the handler, the looks, the locks and the timer.
TEST_F(MainFormPreviewTest, APreviewThatCannotStartStaysStopped)
{
    AddPicture();
    engine->playDiskResult = 0;
    // The answer has to be there before the message is sent, because the box opens inside the
    // send.
    SetMessageBoxAnswers("OK");
    Send(WM_PLAYBAR_PLAY);
    const std::vector<ShownMessageBox> boxes = TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Preview Failed!");
    EXPECT_EQ(engine->calls, (Calls{"SetPlayWindowTo", "PlayDisk"})) << "nothing to go to or play";
    EXPECT_EQ(form->FPlayState, 2);
    EXPECT_EQ(Looks(), kStoppedLooks);
    EXPECT_EQ(Locked(), kUnlocked);
    EXPECT_FALSE(form->TmrPlayBarHide->Enabled());
    form->PictrelleEvent1->OnPlayEnd(0);
    EXPECT_EQ(ownPlayEnds, 1) << "the saved end-of-play handler is back";

    engine->calls.clear();
    engine->playDiskResult = 1;
    Send(WM_PLAYBAR_PLAY);
    EXPECT_EQ(engine->calls, (Calls{"SetPlayWindowTo", "PlayDisk", "GotoSlide(0, 0)", "Play"}))
        << "the next play starts afresh";
}

// The bar's life in fake time: shown by the pointer, counted down second by second while playing,
// faded out, and shown again by the next move. The countdown goes 3, 2, 1 and then hands over from
// TmrPlayBarHide to TimerFade.
TEST_F(MainFormPreviewTest, ThePointerOverThePreviewBringsTheBarWhichFadesThreeSecondsLater)
{
    // Made before the timers start, so that they run on its time and the test needs no real
    // waiting.
    testkit::FakeClock clock;
    AddPicture();
    // Far from the bar, wherever the window stands.
    SetCursorPos(5000, 5000);
    form->ImgPreviewlbMouseMove(form->pnlPreviewWnd, {}, 10, 10);
    EXPECT_TRUE(PlayBarWindow->Visible());
    EXPECT_EQ(PlayBarWindow->FShown, 1);
    EXPECT_FALSE(form->TmrPlayBarHide->Enabled()) << "a stopped preview keeps its bar";

    Send(WM_PLAYBAR_PLAY);
    form->ImgPreviewBottomMouseEnter(form->pnlPreviewWnd);
    // A timer that fell due several times while the clock jumped fires once, as a window's timer does.
    clock.advance(1000);
    clock.advance(1000);
    // Two of the three seconds have passed, so one is left and the fade has not begun.
    EXPECT_EQ(form->FPlayBarCountdown, 1);
    EXPECT_FALSE(PlayBarWindow->TimerFade->Enabled());
    clock.advance(1000);
    EXPECT_FALSE(form->TmrPlayBarHide->Enabled());
    EXPECT_TRUE(PlayBarWindow->TimerFade->Enabled()) << "three seconds without the pointer over the bar";
    // Eleven steps of 50 ms, 550 ms in all. One jump of that length would fire the fade timer a
    // single time and leave the bar half faded.
    for (int step = 0; step < 11; ++step)
        clock.advance(50);
    EXPECT_FALSE(PlayBarWindow->Visible());

    form->ImgPreviewlbMouseMove(form->pnlPreviewWnd, {}, 20, 10);
    EXPECT_TRUE(PlayBarWindow->Visible()) << "the pointer moving over the preview brings it back";
    EXPECT_TRUE(form->TmrPlayBarHide->Enabled());

    form->FPlayBarAllowed = 0;
    // Hidden by hand, so that the next move would show it again if the flag were not looked at.
    PlayBarWindow->HideBar();
    form->ImgPreviewlbMouseMove(form->pnlPreviewWnd, {}, 30, 10);
    EXPECT_FALSE(PlayBarWindow->Visible()) << "not while another window keeps it away";
    // Allowing and showing are two messages. WM_PLAYBAR_ALLOW sets the flag back to 1, and
    // WM_PLAYBAR_SHOW then finds the bar allowed and an album with an item.
    Send(WM_PLAYBAR_ALLOW);
    EXPECT_EQ(form->FPlayBarAllowed, 1);
    Send(WM_PLAYBAR_SHOW);
    EXPECT_TRUE(PlayBarWindow->Visible());
}

TEST_F(MainFormPreviewTest, AfterACommandOnTheAlbumTheBarComesBackStopped)
{
    form->ShowPlayBarAgain();
    EXPECT_FALSE(PlayBarWindow->Visible()) << "not for an empty album";
    AddPicture();
    // Leaves looks that no stopped bar has, so the comparison below proves that showing the bar
    // again resets them.
    PlayBarWindow->SetPauseLook(kLookNormal);
    form->ShowPlayBarAgain();
    EXPECT_TRUE(PlayBarWindow->Visible());
    EXPECT_EQ(Looks(), kStoppedLooks);
}

// Tries both ways to the bar, the pointer and the message. FPlayBarAllowed is 1 from SetUp, so it
// is the empty album that keeps the bar away.
TEST_F(MainFormPreviewTest, AnEmptyAlbumBringsNoBar)
{
    form->ImgPreviewBottomMouseEnter(form->pnlPreviewWnd);
    Send(WM_PLAYBAR_SHOW);
    EXPECT_FALSE(PlayBarWindow->Visible());
}

// The panel is 327 by 240 and the picture 200 by 100, drawn unscaled in the middle. Its left edge
// is at (327 - 200) / 2 = 63 and its top at (240 - 100) / 2 = 70. So (163, 120) lies on the
// picture, while (62, 120) and (5, 5) show the background.
TEST_F(MainFormPreviewTest, TheStillShowsTheSelectedPictureOverTheBackgroundWhileStopped)
{
    StartGdiplusOnce();
    TGround* ground = album->Video()->AddGround();
    ground->SetGroundType(11);
    ground->Color()->m_Color1 = 0xFF00FF00;
    TMedia* item = album->AddMedia(kMediaPicture);
    const std::u16string red = WritePicture(folder, "red.png", 200, 100, 0xFFFF0000);
    std::filesystem::create_directories(ToUtf8(ProjectTempPath));
    // The item keeps a bare file name that is looked up in ProjectTempPath, so the picture has to
    // lie there.
    std::filesystem::copy_file(ToUtf8(red), ToUtf8(ProjectTempPath) + "/red.png");
    item->SetFile(u"red.png");
    form->FSelectedClip = 0;
    form->pnlPreviewWnd->SetBounds(0, 0, 327, 240);
    testkit::Pump();

    // Paints anew on each call, so a changed state or ground shows at once. The buffer holds the
    // whole window: the client offsets are added to x and y, and the stride counts pixels, not
    // bytes. The mask drops the alpha byte to leave plain RGB.
    const auto pixel = [&](int x, int y) {
        form->PaintPreviewStill(form->pnlPreviewWnd);
        WindowPixels pixels{};
        EXPECT_TRUE(GetWindowPixels(form->pnlPreviewWnd->Handle(), &pixels));
        return pixels.bits[pixels.stride * (pixels.client.top + y) + pixels.client.left + x] & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(5, 5), 0x00FF00u) << "the colour background";
    EXPECT_EQ(pixel(163, 120), 0xFF0000u) << "the picture, unscaled in the middle";
    EXPECT_EQ(pixel(62, 120), 0x00FF00u) << "left of the picture at 63";
    form->FPlayState = 1;
    EXPECT_EQ(pixel(163, 120), 0x00FF00u) << "paused: no still picture";
    form->FPlayState = 2;

    ground->SetGroundType(0);
    // A background picture that cannot be read leaves the panel black under the item's picture.
    EXPECT_EQ(pixel(5, 5), 0x000000u);
    EXPECT_EQ(pixel(163, 120), 0xFF0000u);
}

// An imported photo has no working copy until it is edited: the still shows the file it was imported from, and
// a clip shows its thumbnail, as the storyboard does.
TEST_F(MainFormPreviewTest, TheStillShowsAnImportedPhotoFromItsSourceAndAClipByItsThumbnail)
{
    StartGdiplusOnce();
    std::filesystem::create_directories(ToUtf8(ProjectTempPath));
    TMedia* photo = album->AddMedia(kMediaPicture);
    // No SetFile here: the source path is the one thing the still can find the photo by.
    photo->PictureParameter()->SetOldFile(WritePicture(folder, "blue.png", 200, 100, 0xFF0000FF));
    TMedia* clip = album->AddMedia(kMediaVideo);
    const std::u16string thumbnail = WritePicture(folder, "thumbnail.png", 128, 96, 0xFFFFFF00);
    std::filesystem::copy_file(ToUtf8(thumbnail), ToUtf8(ProjectTempPath) + "/thumbnail.png");
    clip->SetFile(u"thumbnail.png");
    form->pnlPreviewWnd->SetBounds(0, 0, 327, 240);
    testkit::Pump();

    struct Case {
        const char* name;
        int clip;
        unsigned centre;
    };
    constexpr Case kCases[] = {{"imported photo", 0, 0x0000FFu}, {"clip", 1, 0xFFFF00u}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        form->FSelectedClip = c.clip;
        form->PaintPreviewStill(form->pnlPreviewWnd);
        WindowPixels pixels{};
        ASSERT_TRUE(GetWindowPixels(form->pnlPreviewWnd->Handle(), &pixels));
        // Column 163 and row 120 are the middle of the 327 by 240 panel, so a centred picture
        // covers the point whatever its size.
        EXPECT_EQ(pixels.bits[pixels.stride * (pixels.client.top + 120) + pixels.client.left + 163] & 0xFFFFFF,
                  c.centre);
    }
}

// The colour changes its byte order on the way: a TColor holds blue in the high byte, so
// 0x00FF0000 is blue and arrives in the ground as the ARGB value 0xFF0000FF.
TEST_F(MainFormPreviewTest, TheBackgroundColourOfTheFirstAlbumMarksTheProjectChanged)
{
    ChangeMarker = -1;
    // Set up before the click, because the menu command returns only when its dialog has closed;
    // the lambda works the dialog in the meantime.
    dialog_testing::WhileShown act(dialog_testing::FormOnScreen<TFrmBackground>, [] {
        TFrmBackground* dialog = dialog_testing::FormOnScreen<TFrmBackground>();
        dialog->cmbBgColor->SetSelectedColor(static_cast<TColor>(0x00FF0000));
        dialog_testing::Click(dialog->btnOk);
    });
    form->miBackgroundcolorClick(nullptr);
    ASSERT_TRUE(act.ran());
    ASSERT_NE(album->Video()->Grounds(), nullptr) << "an album without a background gets one";
    TGround* ground = album->Video()->Grounds()->Items(0);
    EXPECT_EQ(ground->GroundType(), 11);
    EXPECT_EQ(ground->Color()->m_Color1, 0xFF0000FFu);
    EXPECT_EQ(ChangeMarker, kChangeMarkerBackground);
    // ChangeMarker is global, so it is put back for the tests that run after this one.
    ChangeMarker = -1;
}

// Freeing the bar directly has to clear the global PlayBarWindow. The calls after it must then
// accept a bar that is gone, and so must TearDown, which frees it once more.
TEST_F(MainFormPreviewTest, ABarFreedByTheApplicationFirstIsForgotten)
{
    ASSERT_NE(PlayBarWindow, nullptr);
    // At the end the application frees what it owns, last made first: the bar before the main window.
    PlayBarWindow->Free();
    EXPECT_EQ(PlayBarWindow, nullptr);
    form->FreePlayBarWindow();
    form->HidePlayBar();
    form->PostToPlayBar(WM_PLAYBAR_FOLLOW);
    SendMessageW(form->Handle(), WM_PLAYBAR_SHOW, 0, 0);
}

// The music editor a double click on the music lane opens is modal and takes the middle of the window, where the
// bar floats over the preview: the bar keeps away while it is open, as it does for the editor's button, and comes
// back stopped after.
TEST_F(MainFormPreviewTest, TheBarKeepsAwayFromTheMusicEditorOpenedByADoubleClick)
{
    AddPicture();
    TTrack* track = album->Mpeg()->AddTrack();
    TMusic* music = track->AddMusic();
    music->SetFile(ToUtf16(folder.root() + "/song.wav"));
    music->SetLength(30'000'000);
    music->SetTimeStop(30'000'000);
    form->ShowPlayBarAgain();
    // The bar has to be up before the editor opens, or finding it hidden later would prove
    // nothing.
    ASSERT_TRUE(PlayBarWindow->Visible());
    // Starts as true, so a lambda that never looked cannot pass for a hidden bar.
    bool barShown = true;
    dialog_testing::WhileShown act(dialog_testing::FormOnScreen<TFrmEdtMusic>, [&barShown] {
        barShown = PlayBarWindow->Visible();
        // Closes the modal editor; tlSlideshowMusicDBClk does not return before that.
        dialog_testing::Click(dialog_testing::FormOnScreen<TFrmEdtMusic>()->btnCancel);
    });
    form->tlSlideshowMusicDBClk(nullptr, 0, 0);
    ASSERT_TRUE(act.ran());
    EXPECT_FALSE(barShown) << "the bar over the music editor";
    EXPECT_TRUE(PlayBarWindow->Visible()) << "the bar comes back once the editor has closed";
}
