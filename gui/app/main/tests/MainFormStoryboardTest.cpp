// The main window's storyboard and album views over a project model of the test's own, with the real storyboard
// library: the views rebuilt from the model, the events of either view written back into it, and the clip and
// music commands.
#include "StoryboardWindowFixture.h"

#include <gui/app/model/ProjectModel.h>
#include <gui/app/storyboard/TVistrand.h>
#include <gui/widgets/TRzCustomPanel.h>

#include <outside/vistrand/Vistrand.h>
#include <platform/testing/TempFolder.h>

#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <platform/vcl/TPopupMenu.h>

#include <filesystem>
#include <string>

namespace {

TEST_F(MainFormTest, TheStoryboardFillsTheStoryboardAreaUnderItsBar)
{
    ASSERT_NE(form->tlSlideshow, nullptr);
    EXPECT_EQ(form->tlSlideshow->Parent(), form->pnlBottom);
    EXPECT_EQ(form->tlSlideshow->Top(), 28);
    EXPECT_EQ(form->tlSlideshow->Height(), 177);
    EXPECT_EQ(form->tlSlideshow->Width(), form->pnlBottom->Width());
    form->Show();
    testkit::Pump();
    // Looked up after the form is shown, because the library makes its view together with the
    // control's window.
    const HWND view = VistrandViewWindow();
    ASSERT_NE(view, nullptr) << "the view is made with the control's window";
    EXPECT_EQ(GetParent(view), form->tlSlideshow->Handle());
    RECT rect{};
    GetClientRect(view, &rect);
    EXPECT_EQ(rect.right, form->tlSlideshow->Width());
    EXPECT_EQ(rect.bottom, form->tlSlideshow->Height());
}

// The order of choice is the working copy, then for a picture its source, then the missing-file
// picture. A clip or a colour item has no source to fall back on, so without its own file it goes
// straight to the last.
TEST_F(StoryboardWindowTest, AnItemIsShownByItsWorkingCopyItsSourceOrTheMissingFilePicture)
{
    const std::u16string missing = ProgramResource(kResMissingPicture);
    const std::u16string source = folder.write("source.jpg", "x");
    temp("copy.jpg");
    struct Case {
        const char* name;
        int type;
        const char16_t* file;
        std::u16string oldFile;
        std::u16string expected;
    };
    const Case cases[] = {
        {"a picture with its copy", kMediaPicture, u"copy.jpg", source, ProjectTempPath + u"copy.jpg"},
        {"a picture whose copy is gone", kMediaPicture, u"gone.jpg", source, source},
        {"a picture without a copy", kMediaPicture, u"", source, source},
        {"a picture whose source is gone too", kMediaPicture, u"gone.jpg", folder.path() + u"/gone.jpg", missing},
        {"a clip whose thumbnail is gone", kMediaVideo, u"gone.jpg", {}, missing},
        {"a clip with its thumbnail", kMediaVideo, u"copy.jpg", {}, ProjectTempPath + u"copy.jpg"},
        {"a colour item", kMediaColor, u"copy.jpg", {}, ProjectTempPath + u"copy.jpg"},
        {"a colour item without a picture", kMediaColor, u"", {}, missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMedia* item = AddItem(c.type, u"item");
        item->SetFile(c.file);
        // An item may have no picture parameters. The rows for clips and colour items leave
        // oldFile empty, so nothing is lost by skipping them.
        if (item->PictureParameter())
            item->PictureParameter()->SetOldFile(c.oldFile);
        EXPECT_EQ(ToUtf8(TfrmMain::ItemPicturePath(item)), ToUtf8(c.expected));
    }
    EXPECT_EQ(TfrmMain::ItemPicturePath(nullptr), missing);
}

// Pictures "a", "b", ... lasting 1, 2, ... seconds, so the storyboard's order shows in its durations.
void AddPictures(StoryboardWindowTest& test, const std::u16string& names)
{
    int seconds = 1;
    for (char16_t name : names)
        test.AddItem(kMediaPicture, std::u16string(1, name), seconds++);
}

// Puts an item on the album's first track, which is made on the first call, so later items share
// the lane. The fades count from the item's own start: 20 seconds with a fade-out of 3 gives 17 to
// 20. Effect 0 is the fade-in and effect 1 the fade-out, an order the trimming test relies on.
TMusic* AddMusic(TSlide* album, INT64 start, INT64 length, INT64 fade_in, INT64 fade_out)
{
    TTrack* track = album->Mpeg()->TrackCount() > 0 ? album->Mpeg()->Tracks(0) : album->Mpeg()->AddTrack();
    TMusic* music = track->AddMusic();
    music->SetFile(u"/music/song.mp3");
    music->SetLength(length);
    music->SetTimeStart(start);
    music->SetTimeStop(start + length);
    TVolEffect* in = music->AddVolEffect();
    in->SetStart(0);
    in->SetStop(fade_in);
    TVolEffect* out = music->AddVolEffect();
    out->SetStart(length - fade_out);
    out->SetStop(length);
    return music;
}

// The second music item plays from 20 to 26 seconds, a span of 6, and starts 2 seconds into its
// file. Its trim stop is therefore 2 + 6 = 8 in file time, not 26. The selection is set to 7
// beforehand to show that a rebuild brings it back into the album of three.
TEST_F(StoryboardWindowTest, ARebuildShowsTheAlbumItsMarksAndItsMusic)
{
    TMedia* picture = AddItem(kMediaPicture, u"picture", 1);
    picture->Transition()->SetTime(kSecond);
    TMedia* clip = AddItem(kMediaVideo, u"clip", 2);
    clip->VideoParameter()->SetFile(u"/clips/a.avi");
    TMedia* moving = AddItem(kMediaPicture, u"moving", 3);
    moving->SetMotion(5);
    moving->Transition()->SetTime(3 * kSecond);
    AddMusic(album, 0, 20 * kSecond, 3 * kSecond, 3 * kSecond);
    TMusic* second = AddMusic(album, 20 * kSecond, 8 * kSecond, 0, 0);
    second->SetMediaStart(2 * kSecond);
    second->SetTimeStop(26 * kSecond);
    album->Option()->SetLoopAudio(1);
    form->FSelectedClip = 7;

    form->RebuildStoryboard(0);
    EXPECT_EQ(durations(), (std::vector<INT64>{1, 2, 3}));
    EXPECT_EQ(GetVideoTransitionDuration(0), kSecond);
    EXPECT_EQ(GetVideoTransitionDuration(2), 3 * kSecond);
    EXPECT_EQ(AudioTrackGetMusicStartTime(1, 0), 20 * kSecond);
    EXPECT_EQ(AudioTrackGetMusicTrimStart(1, 0), 2 * kSecond);
    EXPECT_EQ(AudioTrackGetMusicTrimStop(1, 0), 8 * kSecond) << "the span after the trim start";
    EXPECT_EQ(form->FMusicShown, 1);
    EXPECT_EQ(form->FSelectedClip, 0) << "a selection beyond the album falls back to the first clip";
    EXPECT_EQ(selection(), std::vector<int>{0});
    EXPECT_TRUE(form->cbLoopAudio->Checked());

    // A second rebuild replaces what the first one showed.
    album->DeleteMedia(0);
    // A view that only added clips would now show five; the two left prove that it was emptied
    // first.
    form->RebuildStoryboard(0);
    EXPECT_EQ(durations(), (std::vector<INT64>{2, 3}));
}

TEST_F(StoryboardWindowTest, AClickOnAClipSelectsItInTheModelAndTheView)
{
    AddPictures(*this, u"abcd");
    form->RebuildStoryboard(0);
    clickClip(2);
    EXPECT_EQ(form->FSelectedClip, 2);
    EXPECT_EQ(selection(), std::vector<int>{2});
    EXPECT_TRUE(form->Apply->Enabled());
    EXPECT_EQ(form->FPlayBarAllowed, 1);
}

TEST_F(StoryboardWindowTest, ClipsDraggedInTheStoryboardMoveTheAlbumTheSameWay)
{
    AddPictures(*this, u"abcde");
    form->RebuildStoryboard(0);
    // The clips lie in one row, so the same height serves every press and drop in this test.
    const int y = middleY(storyboard::pictureBox(0, 0));

    // One clip dropped on its own place changes nothing.
    clickClip(1);
    drag(middleX(storyboard::pictureBox(1, 0)), y, storyboard::storyboardGapX(1, 0) + 2, y);
    EXPECT_EQ(ToUtf8(order()), "abcde");

    // Clips 2 and 3 are c and d. Dropped in the gap before b they go in together and keep their
    // order: abcde becomes acdbe. The selection follows the first of them to index 1.
    clickClip(2);
    clickClip(3, MK_CONTROL);
    drag(middleX(storyboard::pictureBox(3, 0)), y, storyboard::storyboardGapX(1, 0), y);
    EXPECT_EQ(ToUtf8(order()), "acdbe");
    EXPECT_EQ(durations(), (std::vector<INT64>{1, 3, 4, 2, 5})) << "the view in the album's order";
    EXPECT_EQ(form->FSelectedClip, 1);

    // Index 4 still holds e after the first move. The gap at 0 lies before the first clip, so
    // acdbe becomes eacdb.
    clickClip(4);
    drag(middleX(storyboard::pictureBox(4, 0)), y, storyboard::storyboardGapX(0, 0), y);
    EXPECT_EQ(ToUtf8(order()), "eacdb");
    EXPECT_EQ(durations(), (std::vector<INT64>{5, 1, 3, 4, 2}));
}

// A picture and an animated picture may last as long as the user likes, but a plain clip is bound
// to its file's length. For a refused time the form has to correct the view too, so the loop
// checks the model and the view against the same value.
TEST_F(StoryboardWindowTest, AStretchedPictureTakesItsTimeWhileAPlainClipSnapsBack)
{
    AddItem(kMediaPicture, u"picture", 3);
    AddItem(kMediaVideo, u"clip", 2)->VideoParameter()->SetFile(u"/clips/walk.avi");
    // The ending is in capitals on purpose: the clip must count as an animated picture whatever
    // the case of its extension.
    AddItem(kMediaVideo, u"animation", 2)->VideoParameter()->SetFile(u"/clips/spin.GIF");
    form->RebuildStoryboard(0);
    switchToTimeline();
    const int pps = storyboard::kZoomSteps[storyboard::kDefaultZoomStep];
    const int y = storyboard::kClipLaneTop + 10;
    // Drags the picture's right edge from 3 to 7 seconds. timeToX turns times into columns at the
    // default zoom with no scrolling.
    drag(storyboard::timeToX(3 * kSecond, pps, 0), y, storyboard::timeToX(7 * kSecond, pps, 0), y);
    EXPECT_EQ(album->Medias(0)->Length(), 7 * kSecond);
    EXPECT_EQ(GetVideoImageDuration(0), 7 * kSecond);

    // The view lets only editable clips be stretched; a report of a new time for a plain clip is undone, a
    // report of 1 unit or less too.
    struct Case {
        const char* name;
        int index;
        INT64 reported;
        INT64 expected;
    };
    const Case cases[] = {
        {"plain clip", 1, 9 * kSecond, 2 * kSecond},
        {"animated picture", 2, 5 * kSecond, 5 * kSecond},
        {"a picture stretched to nothing", 0, 1, 7 * kSecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->FSelectedClip = c.index;
        // The message names the kind of change and the clip, not the time, so the new time has to
        // be in the view before it is sent.
        SetVideoImageDuration(c.index, c.reported);
        SendMessageW(form->tlSlideshow->Handle(), VM_CLIPCHANGED, kClipChangedImageTime, c.index);
        EXPECT_EQ(album->Medias(c.index)->Length(), c.expected);
        EXPECT_EQ(GetVideoImageDuration(c.index), c.expected);
    }
}

TEST_F(StoryboardWindowTest, ShorteningAPictureBelowItsMusicAsksFirst)
{
    TMedia* picture = AddItem(kMediaPicture, u"picture", 8);
    TMusic* own = picture->AddMusic();
    own->SetTimeStart(0);
    own->SetTimeStop(8 * kSecond);
    form->RebuildStoryboard(0);
    std::vector<std::u16string> asked;
    int answer = IDNO;
    // The lambda holds asked and answer by reference. Changing answer later changes the reply, and
    // the answerer has to be removed before these locals go.
    SetGenerateMsgboxAnswerer([&](const std::u16string& text, int) {
        asked.push_back(text);
        return answer;
    });
    form->FSelectedClip = 0;
    SetVideoImageDuration(0, 4 * kSecond);
    SendMessageW(form->tlSlideshow->Handle(), VM_CLIPCHANGED, kClipChangedImageTime, 0);
    EXPECT_EQ(picture->Length(), 8 * kSecond) << "No keeps the picture's time";
    EXPECT_EQ(GetVideoImageDuration(0), 8 * kSecond);
    answer = IDYES;
    // Reported again because No has put the view back to 8 seconds. Yes lets the picture shrink to
    // 4, below the 8 seconds of its music.
    SetVideoImageDuration(0, 4 * kSecond);
    SendMessageW(form->tlSlideshow->Handle(), VM_CLIPCHANGED, kClipChangedImageTime, 0);
    EXPECT_EQ(picture->Length(), 4 * kSecond);
    SetGenerateMsgboxAnswerer(nullptr);
    EXPECT_EQ(asked.size(), 2u);
}

// A trim keeps the fade-in at the start and moves the fade-out to end with the music: cut from 20
// to 10 seconds, it runs from 7 to 10. Music too short for both fades loses them.
TEST_F(StoryboardWindowTest, TrimmedMusicGetsItsFadesPlacedAgain)
{
    AddPictures(*this, u"a");
    TMusic* music = AddMusic(album, 0, 20 * kSecond, 3 * kSecond, 3 * kSecond);
    form->RebuildStoryboard(0);
    switchToTimeline();
    const int pps = storyboard::kZoomSteps[storyboard::kDefaultZoomStep];
    drag(storyboard::timeToX(20 * kSecond, pps, 0), laneY(), storyboard::timeToX(10 * kSecond, pps, 0), laneY());
    ASSERT_EQ(music->TimeStop(), 10 * kSecond) << "the trim reached the model";
    EXPECT_EQ(music->VolEffects(0)->Start(), 0);
    EXPECT_EQ(music->VolEffects(0)->Stop(), 3 * kSecond);
    EXPECT_EQ(music->VolEffects(1)->Start(), 7 * kSecond);
    EXPECT_EQ(music->VolEffects(1)->Stop(), 10 * kSecond);

    struct Case {
        const char* name;
        INT64 fade_in;
        INT64 trim_stop;
        INT64 in_stop, out_start, out_stop;
    };
    // Six seconds is the edge: two fades of 3 would just fill it, and both are still dropped. In
    // the last row the missing fade-in stays at 0, while the fade-out is placed from 12 - 3 = 9 to
    // 12.
    const Case cases[] = {
        {"ten seconds", 3 * kSecond, 10 * kSecond, 3 * kSecond, 7 * kSecond, 10 * kSecond},
        {"five seconds loses both", 3 * kSecond, 5 * kSecond, 0, 0, 0},
        {"six seconds loses both", 3 * kSecond, 6 * kSecond, 0, 0, 0},
        {"a fade of no length stays so", 0, 12 * kSecond, 0, 9 * kSecond, 12 * kSecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old item goes first, so that the new one is again at index 0, the one the trim call
        // and the message name.
        album->Mpeg()->Tracks(0)->DeleteMusic(0);
        music = AddMusic(album, 0, 20 * kSecond, c.fade_in, 3 * kSecond);
        form->RebuildStoryboard(0);
        AudioTrackSetMusicTrimStop(c.trim_stop, 0, 0);
        SendMessageW(form->tlSlideshow->Handle(), VM_MUSICCHANGED, kMusicChangedTrimStop, 0);
        EXPECT_EQ(music->TimeStop(), c.trim_stop);
        EXPECT_EQ(music->VolEffects(0)->Stop(), c.in_stop);
        EXPECT_EQ(music->VolEffects(1)->Start(), c.out_start);
        EXPECT_EQ(music->VolEffects(1)->Stop(), c.out_stop);
    }

    // While the lane is refilled the model hears nothing of it.
    form->FMusicShown = 0;
    AudioTrackSetMusicStartTime(4 * kSecond, 0, 0);
    SendMessageW(form->tlSlideshow->Handle(), VM_MUSICCHANGED, kMusicChangedStartTime, 0);
    EXPECT_EQ(music->TimeStart(), 0);
    // With the flag set, the same message that was ignored above now reaches the model. The view
    // still holds the 4 seconds, so nothing has to be moved again.
    form->FMusicShown = 1;
    SendMessageW(form->tlSlideshow->Handle(), VM_MUSICCHANGED, kMusicChangedStartTime, 0);
    EXPECT_EQ(music->TimeStart(), 4 * kSecond);
    // The loop's last case left the item at 0 to 12 seconds, so a start of 4 gives 4 + 12 = 16.
    EXPECT_EQ(music->TimeStop(), 16 * kSecond) << "a move keeps the duration";
}

// A rebuild lets waiting messages through, so the view can be switched in the middle of it. It has
// to notice the switch and stop, or it would go on adding clips to a storyboard just emptied.
TEST_F(StoryboardWindowTest, SwitchingToThumbnailsDuringARebuildEndsIt)
{
    for (int i = 0; i < 40; ++i)
        AddItem(kMediaPicture, u"p", 1);
    // The user's click on the thumbnail view's button waits in the queue; the rebuild delivers it.
    const HWND button = form->btnIconView->Handle();
    // Posted, not sent: the press and the release wait in the queue until the rebuild is under
    // way. Sent messages would switch the view before it began.
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
    PostMessageW(button, WM_LBUTTONUP, 0, at(5, 5));
    form->RebuildStoryboard(0);
    EXPECT_EQ(form->FViewMode, 1);
    EXPECT_EQ(form->FStoryboardLive, 0);
    EXPECT_EQ(GetVideoClipCount(), 0) << "the rebuild stopped after the switch emptied the storyboard";
    EXPECT_EQ(form->lvIconList->Items()->Count(), 40);
    EXPECT_FALSE(form->pnlBottom->Visible());

    // Going back must fill the storyboard from the model and empty the thumbnail list; the model
    // kept its 40 items throughout.
    form->btnStoryBoardViewClick(nullptr);
    EXPECT_EQ(GetVideoClipCount(), 40);
    EXPECT_EQ(form->lvIconList->Items()->Count(), 0);
    EXPECT_TRUE(form->pnlBottom->Visible());
}

TEST_F(StoryboardWindowTest, TheDeleteKeyRemovesTheSelectedClipsAndMovesTheSelection)
{
    struct Case {
        const char* name;
        std::vector<int> selected;
        const char* left;
        int selection;
    };
    // The new selection is the clip selected last, less one and not below 0: 4 gives 3, 2 gives 1,
    // and 1 with 3 gives 2. Deleting clip 0 leaves 0, which is now b.
    const Case cases[] = {
        {"the only selected clip at 0", {0}, "bcde", 0},
        {"the last of five", {4}, "abcd", 3},
        {"one in the middle", {2}, "abde", 1},
        {"two together, the later one selected last", {1, 3}, "ace", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one album, so it is emptied and filled again to start each from abcde.
        album->ClearMedia();
        AddPictures(*this, u"abcde");
        form->RebuildStoryboard(0);
        clickClip(c.selected.front());
        // The first click selects one clip alone; the Ctrl key then adds the others without
        // dropping it.
        for (size_t k = 1; k < c.selected.size(); ++k)
            clickClip(c.selected[k], MK_CONTROL);
        // Sent to the library's view, so the key takes the whole way: from the view to the form,
        // into the album and back to the view.
        SendMessageW(view(), WM_KEYDOWN, VK_DELETE, 0);
        EXPECT_EQ(ToUtf8(order()), c.left);
        EXPECT_EQ(GetVideoClipCount(), album->MediaCount());
        EXPECT_EQ(form->FSelectedClip, c.selection);
        EXPECT_EQ(selection(), std::vector<int>{c.selection});
    }
}

TEST_F(StoryboardWindowTest, TheClipMenuOffersWhatTheClickedPlaceAllows)
{
    AddPictures(*this, u"ab");
    // Gives b a motion but no music, so in the timeline its menu has Delete Motion enabled and
    // Delete Music off.
    album->Medias(1)->SetMotion(3);
    form->RebuildStoryboard(0);
    testkit::ScriptedDesktop desktop;
    // Reads the latest menu, so it may be called only after one has been shown. A disabled item
    // gets " (off)", which lets one list check both the captions and their state.
    auto shown = [&] {
        std::vector<std::string> captions;
        for (const PopupMenuItem& item : desktop.menuRequests().back().items)
            captions.push_back(ToUtf8(item.caption) + (item.enabled ? "" : " (off)"));
        return captions;
    };
    // The choice is set before the click because the menu opens inside the send; 0 stands for
    // closing it without a command.
    desktop.answerMenu(0);
    // The two clips end before column 700, so this is an empty place: the menu offers to add a
    // clip and has nothing to delete.
    SendMessageW(view(), WM_RBUTTONDOWN, MK_RBUTTON, at(700, 100));
    EXPECT_EQ(shown(), (std::vector<std::string>{"Add Media Clip", "-", "Background color", "-"}));

    desktop.answerMenu(0);
    const storyboard::Box picture = storyboard::pictureBox(1, 0);
    SendMessageW(view(), WM_RBUTTONDOWN, MK_RBUTTON, at(middleX(picture), middleY(picture)));
    EXPECT_EQ(shown(), (std::vector<std::string>{"-", "Insert Media Clip", "Background color", "-", "Delete Clip", "-",
                                                 "Delete All Clip"}));
    // The right click selects the clip under it as well, so the menu's commands work on the clip
    // the user pointed at.
    EXPECT_EQ(form->FSelectedClip, 1);

    // In the timeline the motion and music commands join, enabled by what the clip has.
    switchToTimeline();
    desktop.answerMenu(0);
    const int pps = storyboard::kZoomSteps[storyboard::kDefaultZoomStep];
    // The clip a takes the first second and b the next two, so 1.5 seconds falls inside b.
    SendMessageW(view(), WM_RBUTTONDOWN, MK_RBUTTON,
                 at(storyboard::timeToX(kSecond + kSecond / 2, pps, 0), storyboard::kClipLaneTop + 10));
    EXPECT_EQ(shown(), (std::vector<std::string>{"-", "Insert Media Clip", "Background color", "-", "Delete Clip",
                                                 "Delete Motion", "Delete Music (off)", "-", "Delete All Clip",
                                                 "Delete All Motion"}));
}

} // namespace
