// The main window's effect lists: the motion list, the motion commands on the album, the motion panel's slide
// and auto-close, and the transition window it owns.
#include "MainWindowFixture.h"

#include <gui/app/effects/TransitionEdit.h>
#include <gui/app/storyboard/TVistrand.h>
#include <gui/components/FSPhotoView.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzSpinEdit.h>
#include <platform/vcl/TTimer.h>
#include <platform/win32/Input.h>
#include <platform/win32/SystemMetrics.h>
#include <resources/TextIds.h>

namespace {

constexpr INT64 kSecond = 10'000'000;

class MainFormEffects : public MainWindowFixture {
protected:
    // Opens the window on an album of a picture, a clip, a colour item and a picture, each 3 s long.
    void openWithAlbum()
    {
        open();
        testkit::Pump();
        for (int type : {kMediaPicture, kMediaVideo, kMediaColor, kMediaPicture}) {
            TMedia* item = album()->MediaList()->Insert(album()->MediaCount(), type);
            item->SetLength(3 * kSecond);
        }
        m_window->RebuildStoryboard(m_window->FCurrentAlbum);
        ASSERT_EQ(m_window->tlSlideshow->GetVideoClipCount(), 4);
        ChangeMarker = -1;
    }
    TSlide* album() { return CurrentDisk->Slides(m_window->FCurrentAlbum); }
    INT64 storyboardLength(int index) { return m_window->tlSlideshow->GetVideoImageDuration(index); }
    TMedia* item(int index) { return album()->Medias(index); }
    // Runs the slide timer until it stops itself; the number of steps it took.
    int slide()
    {
        int steps = 0;
        while (m_window->Tmr->Enabled() && steps < 50) {
            m_window->TmrTimer(m_window->Tmr);
            ++steps;
        }
        return steps;
    }
};

} // namespace

TEST_F(MainFormEffects, TheMotionListShowsEveryMotionCaption)
{
    open();
    ASSERT_EQ(m_window->lvMotion->Items()->Count(), kMotionEntryCount);
    EXPECT_EQ(m_window->lvMotion->Items()->GetItem(0)->Caption(), text(kTextMotionZoomIn));
    EXPECT_EQ(m_window->lvMotion->Items()->GetItem(kMotionEntryCount - 1)->Caption(),
              text(kTextMotionZoomIn + kMotionEntryCount - 1));
    ASSERT_NE(m_window->FTransitionForm, nullptr);
    EXPECT_EQ(m_window->pnlMotionEffect->Width(), 23) << "closed when first shown";
}

// Apply gives the selected clip the motion; only a picture also takes the duration.
TEST_F(MainFormEffects, ApplyChangesTheSelectedClipOnly)
{
    openWithAlbum();
    m_window->seDuration->SetValue(5);
    m_window->lvMotion->SetItemIndex(6);
    struct Case {
        const char* name;
        int clip;
        INT64 length;
    };
    const Case cases[] = {{"clip", 1, 3 * kSecond}, {"picture", 3, 5 * kSecond}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChangeMarker = -1;
        m_window->FSelectedClip = c.clip;
        m_window->ApplyClick(m_window->Apply);
        EXPECT_EQ(item(c.clip)->Motion(), 7);
        EXPECT_EQ(item(c.clip)->Length(), c.length);
        EXPECT_EQ(storyboardLength(c.clip), c.length);
        EXPECT_NE(ChangeMarker, -1);
    }
    EXPECT_EQ(item(0)->Motion(), 0);
    EXPECT_EQ(item(0)->Length(), 3 * kSecond);
    EXPECT_EQ(item(2)->Motion(), 0);
}

// Without an entry, a selected clip or an item there, Apply changes nothing.
TEST_F(MainFormEffects, ApplyNeedsAnEntryAndASelectedClip)
{
    openWithAlbum();
    struct Case {
        const char* name;
        int entry;
        int clip;
    };
    const Case cases[] = {{"no entry", -1, 0}, {"no clip", 2, -1}, {"clip beyond the album", 2, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_window->lvMotion->SetItemIndex(c.entry);
        m_window->FSelectedClip = c.clip;
        m_window->ApplyClick(m_window->Apply);
        for (int i = 0; i < album()->MediaCount(); ++i)
            EXPECT_EQ(item(i)->Motion(), 0) << i;
        EXPECT_EQ(ChangeMarker, -1);
    }
}

TEST_F(MainFormEffects, TheAlbumCommandsChangeEveryItemTheyConcern)
{
    openWithAlbum();
    m_window->seDuration->SetValue(6);
    m_window->lvMotion->SetItemIndex(2);
    m_window->miApplyAllMotionTypeClick(nullptr);
    m_window->ApplyDurationtoAllClipsClick(nullptr);
    for (int i = 0; i < album()->MediaCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(item(i)->Motion(), 3);
        const INT64 length = item(i)->MediaType() == kMediaVideo ? 3 * kSecond : 6 * kSecond;
        EXPECT_EQ(item(i)->Length(), length);
        EXPECT_EQ(storyboardLength(i), length);
    }

    m_window->miRandomizeMotionClick(nullptr);
    for (int i = 0; i < album()->MediaCount(); ++i) {
        EXPECT_GE(item(i)->Motion(), 1);
        EXPECT_LE(item(i)->Motion(), 21);
    }

    ChangeMarker = -1;
    m_window->FSelectedClip = 1;
    m_window->miDeleteMotionClick(nullptr);
    EXPECT_EQ(item(1)->Motion(), 0);
    EXPECT_NE(item(0)->Motion(), 0);
    EXPECT_NE(ChangeMarker, -1);

    ChangeMarker = -1;
    m_window->miDeleteAllMotionClick(nullptr);
    for (int i = 0; i < album()->MediaCount(); ++i)
        EXPECT_EQ(item(i)->Motion(), 0) << i;
    EXPECT_NE(ChangeMarker, -1);
}

TEST_F(MainFormEffects, RandomizeSelectsTheMotionItGivesTheClip)
{
    openWithAlbum();
    m_window->FSelectedClip = 2;
    for (int round = 0; round < 30; ++round) {
        m_window->BtnRandomizeClick(m_window->BtnRandomize);
        const int motion = item(2)->Motion();
        ASSERT_GE(motion, 1);
        ASSERT_LE(motion, 21);
        EXPECT_EQ(m_window->lvMotion->ItemIndex(), motion - 1);
    }
    EXPECT_NE(ChangeMarker, -1);
}

// The panel opens from 23 to 263 in six steps and closes back in six; it stays open while the pointer is on it
// and closes by itself once the pointer has left it, unless pegged.
TEST_F(MainFormEffects, TheMotionPanelSlidesAndClosesByItself)
{
    open();
    ASSERT_EQ(m_window->pnlMotionEffect->Width(), 23);
    m_window->TickPanel3Click(m_window->TickPanel3);
    EXPECT_TRUE(m_window->btnMotion->Down());
    EXPECT_TRUE(m_window->btnAutoHide->Visible());
    EXPECT_EQ(slide(), 6);
    EXPECT_EQ(m_window->pnlMotionEffect->Width(), 263);
    ASSERT_TRUE(m_window->TmrClose->Enabled());

    RECT panel{};
    GetWindowRect(m_window->pnlMotionEffect->Handle(), &panel);
    SetCursorPos(panel.left + 5, panel.top + 5);
    for (int second = 0; second < 6; ++second)
        m_window->TmrCloseTimer(m_window->TmrClose);
    EXPECT_EQ(m_window->btnMotion->Tag(), 0) << "open while the pointer is on it";

    // The tick that last saw the pointer counted down from 4 already: three more close the panel.
    SetCursorPos(panel.left - 40, panel.top + 5);
    for (int second = 0; second < 2; ++second)
        m_window->TmrCloseTimer(m_window->TmrClose);
    EXPECT_EQ(m_window->btnMotion->Tag(), 0);
    m_window->TmrCloseTimer(m_window->TmrClose);
    EXPECT_EQ(m_window->btnMotion->Tag(), 1);
    EXPECT_FALSE(m_window->btnMotion->Down());
    EXPECT_FALSE(m_window->TmrClose->Enabled());
    EXPECT_EQ(slide(), 6);
    EXPECT_EQ(m_window->pnlMotionEffect->Width(), 23);

    // Pegged, the open panel stays.
    m_window->btnAutoHideClick(nullptr);
    m_window->btnMotionClick(m_window->btnMotion);
    slide();
    EXPECT_FALSE(m_window->TmrClose->Enabled());
    m_window->TmrCloseTimer(m_window->TmrClose);
    EXPECT_EQ(m_window->btnMotion->Tag(), 0);
    EXPECT_EQ(m_window->pnlMotionEffect->Width(), 263);
}

// The transition window's commands on every clip reach the project's changed state through the main window.
TEST_F(MainFormEffects, TheTransitionWindowsCommandsMarkTheProjectChanged)
{
    openWithAlbum();
    TfrmTransitionEdit* window = m_window->FTransitionForm;
    ASSERT_NE(window, nullptr);
    window->LoadItem(album(), 0);
    window->cmbDirection->SetItemIndex(3);
    window->miApplyAllDirectionClick(nullptr);
    for (int i = 0; i < album()->MediaCount(); ++i)
        EXPECT_EQ(item(i)->Transition()->Rotation(), 3) << i;
    EXPECT_NE(ChangeMarker, -1);
}

// The transition window opens on the clip, centred above the pointer and kept on the screen.
TEST_F(MainFormEffects, TheTransitionWindowOpensAboveThePointer)
{
    openWithAlbum();
    TfrmTransitionEdit* window = m_window->FTransitionForm;
    const int width = window->Width();
    const int height = window->Height();
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    struct Case {
        const char* name;
        POINT pointer;
        int left;
        int top;
    };
    const Case cases[] = {
        {"room all round", {400, 560}, 400 - width / 2, 560 - height - 25},
        {"near the top left", {10, 10}, 0, 0},
        {"near the right edge", {screen - 5, 560}, screen - width, 560 - height - 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCursorPos(c.pointer.x, c.pointer.y);
        m_window->ShowTransitionWindow(2);
        EXPECT_TRUE(window->Visible());
        EXPECT_EQ(window->Left(), c.left);
        EXPECT_EQ(window->Top(), c.top);
        EXPECT_EQ(window->FMedia, item(2));
        EXPECT_EQ(window->FIndex, 2);
        window->Hide();
    }
}

// An empty album, and a selected clip the album does not hold: every motion command finds nothing to change and
// the window stays whole.
TEST_F(MainFormEffects, TheMotionCommandsOnAnEmptyAlbumChangeNothing)
{
    open();
    ASSERT_EQ(album()->MediaCount(), 0);
    m_window->lvMotion->SetItemIndex(4);
    m_window->FSelectedClip = 0;
    ChangeMarker = -1;
    m_window->ApplyClick(m_window->Apply);
    m_window->BtnRandomizeClick(m_window->BtnRandomize);
    m_window->miDeleteMotionClick(nullptr);
    EXPECT_EQ(ChangeMarker, -1);
    m_window->miApplyAllMotionTypeClick(nullptr);
    m_window->miRandomizeMotionClick(nullptr);
    m_window->ApplyDurationtoAllClipsClick(nullptr);
    m_window->miDeleteAllMotionClick(nullptr);
    EXPECT_EQ(album()->MediaCount(), 0);
    EXPECT_EQ(m_window->lvMotion->Items()->Count(), kMotionEntryCount);
}
