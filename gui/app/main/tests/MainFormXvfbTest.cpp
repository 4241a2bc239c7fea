// The main window on a real display, grabbed for a person to look at (build/screenshots/mainform/).
#include "MainFormFixture.h"

#include <gui/components/FSPhotoView.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomPanel.h>

#include <filesystem>

namespace {

void Grab(TfrmMain* form, const std::string& name)
{
    UpdateWindow(form->Handle());
    testkit::Pump();
    const testkit::ScreenGrab grab = testkit::GrabScreen("mainform/" + name);
    EXPECT_GT(grab.width, 0) << name;
}

} // namespace

TEST_F(MainFormTest, ShowsTheStoryboardAndTheThumbnailViews)
{
    std::filesystem::create_directories(TOVARI_SCREENSHOT_DIR "/mainform");
    // As the first showing leaves it: the motion panel closed to its strip.
    form->pnlMotionEffect->SetWidth(23);
    form->SetBounds(0, 0, 800, 600);
    form->Show();
    ASSERT_TRUE(testkit::WaitUntilShown(form->Handle()));
    Grab(form, "storyboard.png");
    // The smallest window the labels are laid out for.
    form->SetBounds(0, 0, 400, 300);
    Grab(form, "storyboard-400x300.png");
    form->SetBounds(0, 0, 800, 600);

    form->pnlMotionEffect->SetWidth(263);
    form->btnAutoHide->SetVisible(true);
    Grab(form, "motion-panel-open.png");

    form->pnlMotionEffect->SetWidth(23);
    form->pnlThumbnail->SetVisible(false);
    form->pnlBottom->SetVisible(false);
    form->pnlIconList->SetVisible(true);
    Grab(form, "thumbnails.png");
    // An empty album shows its hint instead of the list.
    form->lvIconList->SetVisible(false);
    Grab(form, "thumbnails-empty.png");
}
