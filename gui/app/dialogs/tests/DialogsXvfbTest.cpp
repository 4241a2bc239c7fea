// The dialogs on a real X display: the window shows as drawn, its rounded corners let the screen through.
// Kept as build/screenshots/dialogs-*.png for a person to look at.
#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/app/dialogs/SaveDlg.h>

#include "DialogTesting.h"

#include <gui/widgets/TRzBmpButton.h>

#include <gtest/gtest.h>

using namespace dialog_testing;

namespace {

// The grab and the checks run inside the box's modal loop, the only time the box is on the screen.
// The click at the end lets ShowGenerateMsgbox return.
TEST(DialogsOnScreen, TheMessageBoxShowsWithRoundedCorners)
{
    StartProgramLook();
    WhileShown acting(
        [] { return FrmGenerateMsgbox; },
        [] {
            TFrmGenerateMsgbox* box = FrmGenerateMsgbox;
            ASSERT_TRUE(testkit::WaitUntilShown(box->Handle()));
            testkit::Pump();
            const testkit::ScreenGrab grab = testkit::GrabScreen("dialogs-msgbox.png");
            ASSERT_GT(grab.width, 0);
            // Client points close to the left, top, right and bottom edges of the 399 x 216 box,
            // away from its rounded corners.
            testkit::ExpectShownAsDrawn(grab, box->Handle(), {{3, 100}, {200, 5}, {396, 120}, {200, 212}});
            // The grab covers the screen, so client points have to be shifted by the window's
            // origin before its pixels are read.
            const TPoint origin = box->ClientToScreen(TPoint(0, 0));
            // A pixel of the frame near the middle of the top edge, for comparison. A corner that
            // was not cut away could show the same colour.
            const uint32_t face = grab.at(origin.X + 200, origin.Y + 6);
            EXPECT_NE(grab.at(origin.X, origin.Y), face) << "the top-left corner is cut away";
            EXPECT_NE(grab.at(origin.X + box->Width() - 1, origin.Y + box->Height() - 1), face)
                << "the bottom-right corner is cut away";
            Click(box->btnCancel2);
        });
    EXPECT_EQ(ShowGenerateMsgbox(u"The project has changed. Save it before closing?", kMsgboxYesNoCancel), IDCANCEL);
    EXPECT_TRUE(acting.ran());
}

TEST(DialogsOnScreen, TheProjectDialogShows)
{
    StartProgramLook();
    // The dialog is looked up by its class among the forms of the screen, since it exists only
    // while ShowSaveDlg runs.
    WhileShown acting(
        [] { return FormOnScreen<TFrmSaveDlg>(); },
        [] {
            TFrmSaveDlg* shown = FormOnScreen<TFrmSaveDlg>();
            ASSERT_TRUE(testkit::WaitUntilShown(shown->Handle()));
            testkit::Pump();
            const testkit::ScreenGrab grab = testkit::GrabScreen("dialogs-project.png");
            ASSERT_GT(grab.width, 0);
            testkit::ExpectShownAsDrawn(grab, shown->Handle(), {{3, 100}, {200, 5}, {416, 120}, {200, 204}});
            Click(shown->btnCancel);
        });
    std::u16string name;
    std::u16string path;
    EXPECT_FALSE(ShowSaveDlg(name, path));
    EXPECT_TRUE(acting.ran());
}

} // namespace
