// The clip and music commands of the main window over a project model of the test's own: deleting, rotating,
// sorting, and the music of the album's first track, each on the model and on the view that is showing.
#include "StoryboardWindowFixture.h"

#include <gui/app/dialogs/tests/DialogTesting.h>
#include <gui/app/slideeditor/PictureEditer.h>

#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <platform/vcl/TPopupMenu.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

// Calls the main window's click and menu handlers directly and checks that the album and the view
// on show still agree afterwards. A test fills the album first, with AddPictures or AddMusic, and
// only then draws it through RebuildStoryboard or ShowThumbnails. It then sets FSelectedClip or
// FSelectedMusic by hand, since the commands take their target from there, and calls the handler.
// Results are read back from the album, from the thumbnail view or from the storyboard library's
// own getters, so a change that reaches only one side fails.
class ClipCommandsTest : public StoryboardWindowTest {
protected:
    // One letter makes one picture, so order() can be compared with a plain string. The lengths
    // count up from 1 with each call and stick to their letters: "dbeac" gives d 1, b 2, e 3, a 4
    // and c 5 seconds, which lets durations() show that a length moved with its item.
    void AddPictures(const std::u16string& names)
    {
        int seconds = 1;
        for (char16_t name : names)
            AddItem(kMediaPicture, std::u16string(1, name), seconds++);
    }
    // Call this after the items are added. Some tests call it again with the thumbnails already
    // showing, so they rely on the click to refill the view from the album each time.
    void ShowThumbnails()
    {
        form->btnIconViewClick(nullptr);
        testkit::Pump();
    }
    // Creates the track on first use, so even a look through this changes the album. The music
    // menu test depends on no track existing until its first AddMusic.
    TTrack* Track() { return album->Mpeg()->TrackCount() > 0 ? album->Mpeg()->Tracks(0) : album->Mpeg()->AddTrack(); }
    // A music item of `seconds` after the ones before it, with fades of `fade` seconds at both ends.
    TMusic* AddMusic(const std::u16string& file, int seconds, int fade)
    {
        TTrack* track = Track();
        // Read before the new item is added, while the last item is still the one to follow. Items
        // of 10 and 6 seconds therefore lie at 0 to 10 and 10 to 16.
        const INT64 start = track->MusicCount() > 0 ? track->Musics(track->MusicCount() - 1)->TimeStop() : 0;
        TMusic* music = track->AddMusic();
        music->SetFile(file);
        music->SetLength(INT64(seconds) * kSecond);
        music->SetTimeStart(start);
        music->SetTimeStop(start + INT64(seconds) * kSecond);
        // Fade times count from the item's own start, not the track's: 10 seconds with a fade of 3
        // gives 0 to 3 and 7 to 10. The tests find them by position, 0 for the fade in and 1 for
        // the fade out, so keep this order. A fade of 0 still adds both effects.
        TVolEffect* in = music->AddVolEffect();
        in->SetStop(INT64(fade) * kSecond);
        TVolEffect* out = music->AddVolEffect();
        out->SetStart(INT64(seconds - fade) * kSecond);
        out->SetStop(INT64(seconds) * kSecond);
        return music;
    }
};

TEST_F(ClipCommandsTest, DeletingInTheThumbnailViewSelectsTheItemBefore)
{
    struct Case {
        const char* name;
        int selected;
        const char* left;
        int selection;
    };
    // The expected selection is the index before the deleted one, held at 0: 3 gives 2, 5 gives 4,
    // and 0 stays 0.
    const Case cases[] = {
        {"index 3 of six", 3, "abcef", 2},
        {"the first", 0, "bcdef", 0},
        {"the last", 5, "abcde", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one window and one album, so the letters left by the case before have to
        // go first.
        album->ClearMedia();
        AddPictures(u"abcdef");
        ShowThumbnails();
        form->lvIconList->ClearSelection();
        form->lvIconList->Items()->Item(c.selected)->SetSelected(true);
        form->FSelectedClip = c.selected;
        form->DelClipClick(form->DelClip);
        EXPECT_EQ(ToUtf8(order()), c.left);
        EXPECT_EQ(ToUtf8(photoOrder()), c.left);
        EXPECT_EQ(form->FSelectedClip, c.selection);
        EXPECT_EQ(form->lvIconList->ItemIndex(), c.selection);
    }

    // The only item deleted leaves an empty album with the default thumbnail name.
    album->ClearMedia();
    AddPictures(u"a");
    // A name other than the default, so that Album.jpg below can only come from the deletion.
    album->SetThumbnail(u"{A}.jpg");
    ShowThumbnails();
    form->lvIconList->Items()->Item(0)->SetSelected(true);
    form->FSelectedClip = 0;
    form->DelClipClick(form->DelClip);
    EXPECT_EQ(album->MediaCount(), 0);
    EXPECT_EQ(ToUtf8(album->ThumbnailPath()), ToUtf8(ProjectTempPath + u"Album.jpg"));
}

TEST_F(ClipCommandsTest, TheStoryboardsClipMenuDeletesTheClickedClipOrAll)
{
    AddPictures(u"abc");
    form->RebuildStoryboard(0);
    form->FSelectedClip = 1;
    form->miDelClipClick(form->miDelClip);
    EXPECT_EQ(ToUtf8(order()), "ac");
    // The clip of 2 seconds is gone and the other two keep their own lengths.
    EXPECT_EQ(durations(), (std::vector<INT64>{1, 3}));
    EXPECT_EQ(form->FSelectedClip, 0);
    EXPECT_EQ(selection(), std::vector<int>{0});

    // With the thumbnail view showing the storyboard's menu deletes nothing.
    form->FViewMode = 1;
    // Only the field was changed, the window itself has not switched views. It goes back to 0
    // below so that deleting all runs in storyboard mode again.
    form->miDelClipClick(form->miDelClip);
    EXPECT_EQ(ToUtf8(order()), "ac");
    form->FViewMode = 0;

    form->miDeleteAllClipClick(form->miDeleteAllClip);
    EXPECT_EQ(album->MediaCount(), 0);
    EXPECT_EQ(GetVideoClipCount(), 0);
    EXPECT_EQ(ToUtf8(album->ThumbnailPath()), ToUtf8(ProjectTempPath + u"Album.jpg"));
}

TEST_F(ClipCommandsTest, FourQuarterTurnsBringAPictureBackIntoOneWorkingFile)
{
    // GDI+ has to be running before WritePicture can encode the source file.
    StartGdiplusOnce();
    const std::u16string source = WritePicture(folder, "source.png", 40, 30, 0xFF2080C0);
    TMedia* picture = AddItem(kMediaPicture, u"p");
    picture->PictureParameter()->SetOldFile(source);
    form->RebuildStoryboard(0);
    form->FSelectedClip = 0;

    form->btnRotateRightClick(form->btnRotateRight);
    const std::u16string file = picture->File();
    ASSERT_FALSE(file.empty()) << "a picture without a working copy gets one";
    EXPECT_TRUE(std::filesystem::exists(ToUtf8(ProjectTempPath + file)));
    EXPECT_EQ(picture->PictureParameter()->Rotation(), 90);
    EXPECT_EQ(picture->Width(), 30);
    EXPECT_EQ(picture->Height(), 40);
    // Turns two to four go through 180 and 270 and come back to 0, not 360, with the sides at 40 x
    // 30 again.
    for (int turn = 2; turn <= 4; ++turn) {
        SCOPED_TRACE(turn);
        form->btnRotateRightClick(form->btnRotateRight);
        EXPECT_EQ(picture->File(), file) << "the working copy is rewritten in place";
    }
    EXPECT_EQ(picture->PictureParameter()->Rotation(), 0);
    EXPECT_EQ(picture->Width(), 40);
    form->btnRotateLeftClick(form->btnRotateLeft);
    // A left turn from 0 wraps to 270 instead of going to -90. It is an odd number of quarter
    // turns, so the height is the source's width of 40.
    EXPECT_EQ(picture->PictureParameter()->Rotation(), 270);
    EXPECT_EQ(picture->Height(), 40);
}

TEST_F(ClipCommandsTest, RotatingASelectionTurnsOnlyItsPictures)
{
    StartGdiplusOnce();
    const std::u16string source = WritePicture(folder, "source.png", 40, 30, 0xFF2080C0);
    // The clip stands between the two pictures, so the command has to step over it and carry on,
    // not stop there.
    for (int i = 0; i < 3; ++i)
        AddItem(i == 1 ? kMediaVideo : kMediaPicture, u"x")->SetFile(u"");
    album->Medias(0)->PictureParameter()->SetOldFile(source);
    album->Medias(2)->PictureParameter()->SetOldFile(source);
    ShowThumbnails();
    for (int i = 0; i < 3; ++i)
        form->lvIconList->Items()->Item(i)->SetSelected(true);
    form->btnL90Click(form->btnL90);
    EXPECT_EQ(album->Medias(0)->PictureParameter()->Rotation(), 270);
    EXPECT_EQ(album->Medias(2)->PictureParameter()->Rotation(), 270);
    EXPECT_EQ(album->Medias(1)->File(), u"") << "the clip is left as it was";
    // The view's item must name the picture's working file after the turn, or the view and the
    // album would refer to different files.
    EXPECT_EQ(ToUtf8(form->lvIconList->Items()->GetItem(2)->FileName), ToUtf8(album->Medias(2)->TempFilePath()));

    // No item: only the log hears of it.
    form->RotatePicture(90, nullptr);
}

TEST_F(ClipCommandsTest, SortingRebuildsTheViewThatIsShowingInTheNewOrder)
{
    AddPictures(u"dbeac");
    form->RebuildStoryboard(0);
    // One handler serves several sort commands, and the menu item passed as sender picks the
    // order: miFileName here, miRandomize below.
    form->mitakeDateClick(form->miFileName);
    EXPECT_EQ(ToUtf8(order()), "abcde");
    // The lengths given to d, b, e, a and c were 1 to 5, so in the order a, b, c, d, e they read
    // 4, 2, 5, 1, 3.
    EXPECT_EQ(durations(), (std::vector<INT64>{4, 2, 5, 1, 3}));

    // A shuffle keeps the items and shows them in their new order.
    for (int i = 0; i < 20; ++i)
        AddItem(kMediaPicture, u"n", 10 + i);
    ShowThumbnails();
    form->mitakeDateClick(form->miRandomize);
    EXPECT_EQ(ToUtf8(photoOrder()), ToUtf8(order()));
    // The shuffled order cannot be predicted, so a sorted copy is compared instead: this proves
    // that no item was lost or doubled, not that the order changed.
    std::u16string items = order();
    std::sort(items.begin(), items.end());
    EXPECT_EQ(ToUtf8(items), "abcde" + std::string(20, 'n'));
}

TEST_F(ClipCommandsTest, MovingMusicSwapsPlacesAndKeepsLengthsAndFades)
{
    AddPictures(u"a");
    TMusic* first = AddMusic(u"/m/one.mp3", 10, 3);
    TMusic* second = AddMusic(u"/m/two.mp3", 6, 2);
    form->RebuildStoryboard(0);
    form->FSelectedMusic = 0;
    form->miMoveDownClick(form->miMoveDown);
    TTrack* track = Track();
    ASSERT_EQ(track->Musics(0), second);
    // The places are worked out anew from the lengths: the item of 6 seconds now fills 0 to 6 and
    // the item of 10 follows at 6 to 16.
    EXPECT_EQ(second->TimeStart(), 0);
    EXPECT_EQ(second->TimeStop(), 6 * kSecond);
    EXPECT_EQ(first->TimeStart(), 6 * kSecond);
    EXPECT_EQ(first->TimeStop(), 16 * kSecond);
    // The fades keep their numbers although the item moved, because they are relative to its
    // start.
    EXPECT_EQ(first->VolEffects(0)->Stop(), 3 * kSecond);
    EXPECT_EQ(first->VolEffects(1)->Start(), 7 * kSecond);
    EXPECT_EQ(first->VolEffects(1)->Stop(), 10 * kSecond);
    EXPECT_EQ(second->VolEffects(1)->Start(), 4 * kSecond);
    EXPECT_EQ(AudioTrackGetMusicStartTime(0, 0), 0);
    // The trim stop is measured inside the item, so it equals the length wherever the item lies on
    // the lane.
    EXPECT_EQ(AudioTrackGetMusicTrimStop(0, 0), 6 * kSecond) << "the lane shows the new order";
    EXPECT_EQ(AudioTrackGetMusicStartTime(1, 0), 6 * kSecond);

    // Up from the first place does nothing; up from the second moves back.
    form->FSelectedMusic = 0;
    form->miMoveUpClick(form->miMoveUp);
    EXPECT_EQ(track->Musics(0), second);
    form->FSelectedMusic = 1;
    form->miMoveUpClick(form->miMoveUp);
    EXPECT_EQ(track->Musics(0), first);
    EXPECT_EQ(first->TimeStart(), 0);
    EXPECT_EQ(second->TimeStart(), 10 * kSecond);
}

TEST_F(ClipCommandsTest, DeletingMusicLaysTheTrackEndToEnd)
{
    AddPictures(u"a");
    AddMusic(u"/m/one.mp3", 10, 0);
    AddMusic(u"/m/two.mp3", 6, 0);
    TMusic* third = AddMusic(u"/m/three.mp3", 4, 0);
    form->RebuildStoryboard(0);
    form->FSelectedMusic = 1;
    form->miDeleteClick(form->miDelete);
    EXPECT_EQ(Track()->MusicCount(), 2);
    // The three items started at 0, 10 and 16. With the middle one gone, the third closes the gap
    // and starts at 10.
    EXPECT_EQ(third->TimeStart(), 10 * kSecond);
    EXPECT_EQ(form->FSelectedMusic, 1) << "the last item";
    EXPECT_TRUE(form->btnEdtMusic->Enabled());
    EXPECT_EQ(AudioTrackGetMusicTrimStop(1, 0), 4 * kSecond) << "the lane lost the same item";

    // Two items are left, so deleting the first twice empties the track. The selection then
    // becomes -1, for none, and the music controls go off.
    for (int k = 0; k < 2; ++k) {
        form->FSelectedMusic = 0;
        form->miDeleteClick(form->miDelete);
    }
    EXPECT_EQ(form->FSelectedMusic, -1);
    EXPECT_FALSE(form->btnEdtMusic->Enabled());
    EXPECT_FALSE(form->cbLoopAudio->Enabled());
}

TEST_F(ClipCommandsTest, AClipsOwnMusicIsDetachedAndTheLoopOptionFollowsTheBox)
{
    TMedia* picture = AddItem(kMediaPicture, u"a", 3);
    TMusic* own = picture->AddMusic();
    own->SetTimeStart(0);
    // The music outlasts the picture's 3 seconds on purpose: a storyboard duration still taken
    // from the music would read 9 after the detaching.
    own->SetTimeStop(9 * kSecond);
    form->RebuildStoryboard(0);
    form->FSelectedClip = 0;
    form->miDeleteMusicClick(form->miDeleteMusic);
    EXPECT_EQ(picture->Music(), nullptr);
    EXPECT_EQ(GetVideoImageDuration(0), 3 * kSecond);

    // The box is set before its handler is called, because the handler copies the box's state to
    // the album's option.
    form->cbLoopAudio->SetChecked(true);
    form->cbLoopAudioClick(form->cbLoopAudio);
    EXPECT_EQ(album->Option()->LoopAudio(), 1);
    EXPECT_EQ(album->Option()->Rec()->m_CutAudio, 1);
    form->cbLoopAudio->SetChecked(false);
    form->cbLoopAudioClick(form->cbLoopAudio);
    EXPECT_EQ(album->Option()->LoopAudio(), 0);
    EXPECT_EQ(album->Option()->Rec()->m_CutAudio, 0);
}

TEST_F(ClipCommandsTest, TheThumbnailMenuOffersAddWithoutAnItemAndEditWithOne)
{
    AddPictures(u"ab");
    ShowThumbnails();
    form->lvIconList->SetItemIndex(-1);
    form->pmIconListPopup(form->pmIconList);
    EXPECT_TRUE(form->miAddMedia1->Visible());
    EXPECT_FALSE(form->miEditClip1->Visible());
    EXPECT_FALSE(form->miDeleteClip1->Visible());
    // The same menu is opened a second time, so its popup handler has to hide entries as well as
    // show them.
    form->lvIconList->SetItemIndex(1);
    form->pmIconListPopup(form->pmIconList);
    EXPECT_FALSE(form->miAddMedia1->Visible());
    EXPECT_TRUE(form->miEditClip1->Visible());
    EXPECT_TRUE(form->miDeleteClip1->Visible());
}

TEST_F(ClipCommandsTest, EditingDoesNothingOnAnEmptyAlbumAndOpensTheSlideEditorOnTheChosenPicture)
{
    form->btnEditClipsClick(form->btnClipEdt);
    EXPECT_EQ(ChangeMarker, -1);
    // A picture whose file is there: the command checks the project's files first.
    AddPictures(u"ab");
    for (int i = 0; i < 2; ++i) {
        const std::string name = std::string(1, "ab"[i]) + ".jpg";
        album->Medias(i)->PictureParameter()->SetOldFile(temp(name));
        album->Medias(i)->SetFile(ToUtf16(name));
    }
    form->FSelectedClip = 1;
    int shownClip = -1;
    // Has to be in place before the click, because it acts on the editor while that call is
    // running. The clip index is read before Close, while the editor still stands.
    dialog_testing::WhileShown closing([] { return static_cast<TCustomForm*>(frmPictureEditer); },
                                       [&shownClip] {
                                           shownClip = frmPictureEditer->ClipIndex();
                                           frmPictureEditer->Close();
                                       });
    form->btnEditClipsClick(form->btnClipEdt);
    EXPECT_TRUE(closing.ran()) << "a picture opens the slide editor";
    EXPECT_EQ(shownClip, 1) << "on the chosen clip of the current album";
    EXPECT_NE(ChangeMarker, -1) << "an edit marks the project changed";
    ChangeMarker = -1;
}

TEST_F(ClipCommandsTest, TheMusicMenuOffersWhatTheClickedItemAllows)
{
    AddPictures(u"a");
    form->RebuildStoryboard(0);
    testkit::ScriptedDesktop desktop;
    // Reads the latest menu the desktop was asked to show, so a popup must have been opened first.
    // Disabled entries get " (off)" so that one list checks both caption and state.
    const auto shown = [&] {
        std::vector<std::string> captions;
        for (const PopupMenuItem& item : desktop.menuRequests().back().items)
            captions.push_back(ToUtf8(item.caption) + (item.enabled ? "" : " (off)"));
        return captions;
    };
    switchToTimeline();
    // No music track yet: only "Add Music".
    desktop.answerMenu(0);
    form->tlSlideshowMusicRBtnClk(form->tlSlideshow, 65535, TPoint(10, 10), 0);
    EXPECT_EQ(shown(), std::vector<std::string>{"Add Music"});

    AddMusic(u"/m/one.mp3", 10, 0);
    AddMusic(u"/m/two.mp3", 6, 0);
    struct Case {
        int index;
        std::vector<std::string> expected;
    };
    // With two items, the first cannot move up and the last cannot move down. The index 65535
    // matches no item, so every command is off.
    const Case cases[] = {
        {0, {"Insert Music", "-", "Edit", "Delete", "-", "Move Up (off)", "Move Down"}},
        {1, {"Insert Music", "-", "Edit", "Delete", "-", "Move Up", "Move Down (off)"}},
        {65535, {"Insert Music (off)", "-", "Edit (off)", "Delete (off)", "-", "Move Up (off)", "Move Down (off)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        desktop.answerMenu(0);
        form->tlSlideshowMusicRBtnClk(form->tlSlideshow, c.index, TPoint(10, 10), 0);
        EXPECT_EQ(shown(), c.expected);
        // The clicked index is stored as it came, 65535 included; the selection handler below is
        // given -1 for no item instead.
        EXPECT_EQ(form->FSelectedMusic, c.index);
    }

    // A click on an item selects it and enables its buttons; a click on the empty lane selects none.
    form->tlSlideshowMusicSelected(form->tlSlideshow, 1, 0);
    EXPECT_TRUE(form->btnEdtMusic->Enabled());
    EXPECT_TRUE(form->cbLoopAudio->Enabled());
    form->tlSlideshowMusicSelected(form->tlSlideshow, -1, 0);
    EXPECT_FALSE(form->btnEdtMusic->Enabled());
    EXPECT_FALSE(form->cbLoopAudio->Enabled());
}

TEST_F(ClipCommandsTest, TheRotateButtonsOfTheThumbnailViewFollowTheSelection)
{
    AddItem(kMediaPicture, u"p");
    AddItem(kMediaVideo, u"v");
    ShowThumbnails();
    TFSPhotoView* view = form->lvIconList;
    struct Case {
        const char* name;
        std::vector<int> selected;
        bool enabled;
    };
    // One picture in the selection is enough to enable the buttons. In the mixed case the item
    // passed to the handler is the clip, so the handler must look at the whole selection and not
    // just at that item.
    const Case cases[] = {
        {"a picture", {0}, true},
        {"a clip", {1}, false},
        {"a picture and a clip", {0, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->ClearSelection();
        for (int index : c.selected)
            view->Items()->Item(index)->SetSelected(true);
        form->lvIconListSelectItem(view, view->Items()->Item(c.selected.back()), true);
        EXPECT_EQ(form->FSelectedClip, c.selected.back());
        EXPECT_EQ(form->btnL90->Enabled(), c.enabled);
        EXPECT_EQ(form->btnR90->Enabled(), c.enabled);
    }
    // The thumbnail view takes the window's area under the top row.
    EXPECT_EQ(form->pnlIconList->Left(), 11);
    // Taken from the button's own place and height, so the check still holds if the top row moves.
    EXPECT_EQ(form->pnlIconList->Top(), form->btnSlideshows->Top() + form->btnSlideshows->Height() + 4);
    EXPECT_EQ(form->pnlIconList->Width(), form->Width() - 20);
}

} // namespace
