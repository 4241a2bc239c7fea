// The main window's refresh after a change, the slide editor's two messages and the application's exception
// event, over a project model of the test's own.
#include "MainFormFixture.h"

#include <gui/app/model/ProjectModel.h>
#include <gui/components/FSPhotoView.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzLabel.h>

#include <outside/tarnix/Tarnix.h>
#include <platform/testing/TempFolder.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps what the window asks of the storyboard.
class TStoryboardProbe : public TRecordingMain {
public:
    using TRecordingMain::TRecordingMain;
    // Notes the index and the item the window chose and draws nothing, so a test can see that the
    // index was turned into the right item.
    void RefreshClip(int Index, TMedia* Item) override { Refreshed.emplace_back(Index, Item); }
    void UpdateStoryboardPicture(int Index, const std::u16string& Path) override { Pictures.emplace_back(Index, Path); }
    std::vector<std::pair<int, TMedia*>> Refreshed;
    std::vector<std::pair<int, std::u16string>> Pictures;
};

// The form is a TStoryboardProbe on a disk with one empty album. A test fills the album, sets the
// form's fields, and then refreshes it by UpdateControls or by a message. The suite loads the hint
// texts once, and each test gets its own form and disk.
class MainFormRefreshTest : public MainFormTest {
protected:
    // Hides the base's static method of the same name, so it has to call it itself. English is
    // selected because the tests compare the length caption word for word.
    static void SetUpTestSuite()
    {
        MainFormTest::SetUpTestSuite();
        SelectHintLanguage(u"English");
        LoadHintFile(ProgramResource(kResLanguageFile).c_str(), kResLanguageRoot);
    }
    void SetUp() override
    {
        MainFormTest::SetUp();
        CurrentDisk = TDisk::CreateIn(folder.path());
        album = CurrentDisk->AddSlide();
        form->FCurrentAlbum = 0;
    }
    // The base's teardown runs while the disk still exists; the model is released after it.
    void TearDown() override
    {
        MainFormTest::TearDown();
        CurrentDisk.reset();
    }
    // form and probe point to one object. The second pointer keeps the probe's own type, through
    // which the tests reach the recorded lists.
    TRecordingMain* MakeForm() override
    {
        probe = New<TStoryboardProbe>(Application);
        return probe;
    }
    // An item of `type` lasting `seconds`.
    TMedia* Add(int type, int seconds)
    {
        TMedia* item = album->AddMedia(type);
        // Widened before the multiplication: at ten million units a second, a 32-bit int would
        // overflow from 215 seconds on.
        item->SetLength(INT64(seconds) * 10'000'000);
        return item;
    }

    TempFolder folder;
    TSlide* album = nullptr;
    TStoryboardProbe* probe = nullptr;
};

} // namespace

TEST_F(MainFormRefreshTest, AnEmptyAlbumShowsItsHintAndTheEmptyPreview)
{
    form->UpdateControls();
    EXPECT_TRUE(form->lblAddPhotovideo->Visible());
    EXPECT_TRUE(form->btnAddPhotoVideo->Visible());
    EXPECT_TRUE(form->ImgIPOD->Visible());
    EXPECT_EQ(form->lblTotalLength->Caption(), u"Total Length:00:00:00.00");
}

TEST_F(MainFormRefreshTest, AnAlbumWithItemsEnablesItsButtonsAndShowsItsLength)
{
    // Disabled by hand first, so that finding them enabled afterwards can come only from the
    // refresh.
    for (TRzBmpButton* button : {form->btnClipEdt1, form->btnClipEdt, form->btnL90, form->btnR90, form->DelClip})
        button->SetEnabled(false);
    Add(kMediaPicture, 3);
    Add(kMediaVideo, 62);
    form->UpdateControls();
    EXPECT_FALSE(form->lblAddPhotovideo->Visible());
    EXPECT_FALSE(form->btnAddPhotoVideo->Visible());
    EXPECT_FALSE(form->ImgIPOD->Visible());
    for (TRzBmpButton* button : {form->btnClipEdt1, form->btnClipEdt, form->btnL90, form->btnR90, form->DelClip})
        EXPECT_TRUE(button->Enabled()) << ToUtf8(button->Name());
    // The sum over the items: 3 + 62 = 65 seconds, shown as one minute and five seconds.
    EXPECT_EQ(form->lblTotalLength->Caption(), u"Total Length:00:01:05.00");
}

TEST_F(MainFormRefreshTest, RotationIsForASelectedPicture)
{
    Add(kMediaPicture, 3);
    Add(kMediaVideo, 3);
    struct Case {
        const char* name;
        int selected;
        bool before;
        bool after;
    };
    // In the first three rows the buttons start in the state opposite to the expected one, so the
    // refresh has to change them. Index 7 lies beyond the two items and is tried from both states,
    // because there the buttons must stay as they were.
    const Case cases[] = {
        {"none selected", -1, true, false},
        {"a picture", 0, false, true},
        {"a clip", 1, true, false},
        {"an index without an item leaves them", 7, true, true},
        {"an index without an item leaves them", 7, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->btnRotateLeft->SetEnabled(c.before);
        form->btnRotateRight->SetEnabled(c.before);
        form->FSelectedClip = c.selected;
        form->UpdateControls();
        EXPECT_EQ(form->btnRotateLeft->Enabled(), c.after);
        EXPECT_EQ(form->btnRotateRight->Enabled(), c.after);
    }
}

TEST_F(MainFormRefreshTest, TheMusicButtonsNeedASelectedMusicItem)
{
    // Both -1 and 65535, which is -1 cut to 16 bits, mean that no music is selected. The check
    // looks at the number alone: 3 enables the buttons although the album has no music.
    for (const auto& [selected, enabled] :
         {std::pair{-1, false}, std::pair{65535, false}, std::pair{0, true}, std::pair{3, true}}) {
        SCOPED_TRACE(selected);
        form->FSelectedMusic = selected;
        form->UpdateControls();
        EXPECT_EQ(form->btnEdtMusic->Enabled(), enabled);
        EXPECT_EQ(form->cbLoopAudio->Enabled(), enabled);
    }
}

TEST_F(MainFormRefreshTest, TheThumbnailViewShowsOnlyWithItems)
{
    form->FViewMode = 1;
    form->lvIconList->SetVisible(true);
    form->UpdateControls();
    EXPECT_FALSE(form->lvIconList->Visible());
    Add(kMediaPicture, 3);
    form->UpdateControls();
    EXPECT_TRUE(form->lvIconList->Visible());
}

// An empty album would show the label, as the first test has it. It is hidden by hand here, so
// staying hidden proves that the refresh turned back early, first for the index -1 and then for a
// missing disk.
TEST_F(MainFormRefreshTest, WithoutACurrentAlbumNothingChanges)
{
    form->FCurrentAlbum = -1;
    form->lblAddPhotovideo->SetVisible(false);
    form->UpdateControls();
    EXPECT_FALSE(form->lblAddPhotovideo->Visible());
    CurrentDisk.reset();
    form->FCurrentAlbum = 0;
    form->UpdateControls();
    EXPECT_FALSE(form->lblAddPhotovideo->Visible());
}

TEST_F(MainFormRefreshTest, TheRefreshMessageRefreshes)
{
    Add(kMediaPicture, 3);
    SendMessageW(form->Handle(), WM_UPDATECONTROLS, 0, 0);
    EXPECT_FALSE(form->lblAddPhotovideo->Visible());
}

TEST_F(MainFormRefreshTest, AClipIsRefreshedOnlyForAnIndexInsideTheAlbum)
{
    Add(kMediaPicture, 3);
    TMedia* last = Add(kMediaPicture, 3);
    // The album has two items, so 2 is the first index outside. WPARAM is unsigned, which makes -1
    // its largest value; it must be refused and not wrap round to an item.
    for (const WPARAM index : {WPARAM(-1), WPARAM(2), WPARAM(100)})
        SendMessageW(form->Handle(), CM_CLIPREFRESH, index, 0);
    EXPECT_TRUE(probe->Refreshed.empty());
    SendMessageW(form->Handle(), CM_CLIPREFRESH, 1, 0);
    EXPECT_EQ(probe->Refreshed, (std::vector<std::pair<int, TMedia*>>{{1, last}}));
}

// The message carries the path as a pointer in WPARAM and the clip's index in LPARAM. The pointer
// stays valid because SendMessageW waits for the handler; a posted message could outlive the
// string. The view gets the full path, while the item keeps the bare file name.
TEST_F(MainFormRefreshTest, AClipsNewPictureReachesTheViewShowingAndTheItemKeepsItsName)
{
    Add(kMediaPicture, 3);
    TMedia* second = Add(kMediaPicture, 3);
    const std::u16string path = folder.path() + u"/edited.jpg";

    SendMessageW(form->Handle(), CM_CLIPPICTURE, reinterpret_cast<WPARAM>(path.c_str()), 1);
    EXPECT_EQ(probe->Pictures, (std::vector<std::pair<int, std::u16string>>{{1, path}}));
    EXPECT_EQ(second->File(), u"edited.jpg");

    // Mode 1 is the thumbnail view. It needs its own two rows, since the picture goes to the row
    // with the clip's index, here 1.
    form->FViewMode = 1;
    form->lvIconList->Items()->Add(u"first", u"a.jpg");
    form->lvIconList->Items()->Add(u"second", u"b.jpg");
    const std::u16string other = folder.path() + u"/again.jpg";
    SendMessageW(form->Handle(), CM_CLIPPICTURE, reinterpret_cast<WPARAM>(other.c_str()), 1);
    EXPECT_EQ(form->lvIconList->Items()->GetItem(1)->FileName, other);
    EXPECT_EQ(second->File(), u"again.jpg");
    EXPECT_EQ(probe->Pictures.size(), 1u) << "the storyboard is not showing";
}

// An index outside the album or a missing path names nothing to change.
TEST_F(MainFormRefreshTest, AClipPictureForNoItemChangesNothing)
{
    TMedia* item = Add(kMediaPicture, 3);
    item->SetFile(u"kept.jpg");
    const std::u16string path = folder.path() + u"/edited.jpg";
    SendMessageW(form->Handle(), CM_CLIPPICTURE, reinterpret_cast<WPARAM>(path.c_str()), 1);
    SendMessageW(form->Handle(), CM_CLIPPICTURE, reinterpret_cast<WPARAM>(path.c_str()), LPARAM(-1));
    // Index 0 does exist here, so it is the missing path alone that stops this one.
    SendMessageW(form->Handle(), CM_CLIPPICTURE, 0, 0);
    EXPECT_TRUE(probe->Pictures.empty());
    EXPECT_EQ(item->File(), u"kept.jpg");
}
