// The output options dialog on a real X display, shown by ShowOutputOption as the File menu shows it: it shows as
// drawn and answers OK and Cancel with the results the menu command gets. Kept as
// build/screenshots/output-options.png for a person to look at.
#include <gui/app/output/OutputOption.h>

#include <gui/app/dialogs/tests/DialogTesting.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/app/output/DeviceProfiles.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <platform/testing/TempFolder.h>

#include <gtest/gtest.h>

using namespace dialog_testing;

namespace {

// The dialog is worked from inside ShowOutputOption. That call returns once the dialog is
// answered, 0 for OK and -1 for Cancel, so the WhileShown object holding the actions has to exist
// before it.
TEST(OutputOptionsOnScreen, ShowsAsDrawnAndAnswersOkAndCancel)
{
    StartProgramLook();
    TempFolder folder;
    CurrentDisk = TDisk::CreateIn(folder.path());
    // Refers into CurrentDisk, so it can be read after both dialogs but not after the reset at the
    // end.
    SettingRec& setting = *CurrentDisk->Setting()->Rec();
    setting.m_OutFormat = 8;
    setting.m_VideoFourCC = UINT(FourCCValue("H264"));
    setting.m_AudioFourCC = UINT(FourCCValue("AAC "));
    setting.m_Width = 176;
    setting.m_Height = 144;
    setting.m_FrameRateA = 15;
    setting.m_FrameRateB = 1;
    // With no profile set, ShowOutputOption makes one for the type asked for, here 3GP; one left
    // by another test would be used instead.
    DeviceProfile.reset();
    {
        WhileShown acting(
            [] { return FrmOutputOption; },
            [] {
                TFrmOutputOption* shown = FrmOutputOption;
                ASSERT_TRUE(testkit::WaitUntilShown(shown->Handle()));
                testkit::Pump();
                const testkit::ScreenGrab grab = testkit::GrabScreen("output-options.png");
                ASSERT_GT(grab.width, 0);
                testkit::ExpectShownAsDrawn(grab, shown->Handle(), {{5, 5}, {220, 15}, {5, 480}, {437, 300}});
                // Moves the sound from the stored AAC to the second entry, which OK writes as
                // AMRN.
                shown->cmbAEncoder->SetItemIndex(1);
                Click(shown->btnOk);
            });
        EXPECT_EQ(ShowOutputOption(kOutputType3GP), 0);
        // Proves that the actions were called; their checks would otherwise be skipped unnoticed.
        EXPECT_TRUE(acting.ran());
    }
    EXPECT_EQ(setting.m_AudioFourCC, UINT(FourCCValue("AMRN")));
    EXPECT_NE(dynamic_cast<TMove3GP*>(DeviceProfile.get()), nullptr) << "the profile stays for the next dialog";
    {
        WhileShown acting([] { return FrmOutputOption; },
                          [] {
                              ASSERT_TRUE(testkit::WaitUntilShown(FrmOutputOption->Handle()));
                              // Selects another entry than the AMRN stored by the first dialog, so
                              // that Cancel has a change to drop.
                              FrmOutputOption->cmbAEncoder->SetItemIndex(0);
                              Click(FrmOutputOption->btnCancel);
                          });
        EXPECT_EQ(ShowOutputOption(kOutputType3GP), -1);
        EXPECT_TRUE(acting.ran());
    }
    EXPECT_EQ(setting.m_AudioFourCC, UINT(FourCCValue("AMRN"))) << "Cancel changes nothing";
    EXPECT_EQ(FrmOutputOption, nullptr);
    DeviceProfile.reset();
    CurrentDisk.reset();
}

} // namespace
