/*
 * Checks the dialog that lists missing files and the small progress window. For the first, a
 * helper calls ShowLoseDlg, copies what the dialog shows into fields of the fixture from inside
 * the modal loop and then clicks a button; the test compares the copies after the dialog is gone.
 * The progress window is not modal, so its test creates it and drives it by messages.
 */
#include <gui/app/dialogs/LoseDlg.h>
#include <gui/app/dialogs/Processor.h>

#include "DialogTesting.h"

#include <gui/components/tests/SkinCoverage.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomProgressBar.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzMemo.h>
#include <platform/vcl/TStrings.h>
#include <resources/TextIds.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dialog_testing;

namespace {

// Holds what the last call of show() saw, because the dialog no longer exists when the test looks
// at it.
class LoseDlgTest : public ::testing::Test {
protected:
    void SetUp() override { StartProgramLook(); }

    // Shows the dialog through ShowLoseDlg and acts on it once it is up; what the memo listed is kept.
    bool show(const std::vector<std::u16string>& files, const std::function<TWinControl*(TFrmLoseDlg*)>& button)
    {
        WhileShown acting(
            [] { return FormOnScreen<TFrmLoseDlg>(); },
            [&] {
                TFrmLoseDlg* shown = FormOnScreen<TFrmLoseDlg>();
                // One test calls show() several times, so the lines of the previous dialog have to
                // go first.
                listed.clear();
                for (int i = 0; i < shown->RzMemo1->Lines()->Count(); ++i)
                    listed.push_back(shown->RzMemo1->Lines()->Strings(i));
                captions = {shown->Label1->Caption(), shown->btnDel->Caption(), shown->btnCancel->Caption()};
                readOnly = shown->RzMemo1->ReadOnly();
                // The button is chosen by a function, since the control exists only once the
                // dialog is up. The click comes last, as it ends the dialog.
                Click(button(shown));
            });
        const bool result = ShowLoseDlg(files);
        EXPECT_TRUE(acting.ran());
        EXPECT_EQ(FormOnScreen<TFrmLoseDlg>(), nullptr) << "the dialog is freed before the function returns";
        return result;
    }
    std::vector<std::u16string> listed;
    std::vector<std::u16string> captions;
    bool readOnly = false;
};

TEST_F(LoseDlgTest, IsSkinnedAndTakesTheLanguageTexts)
{
    TFrmLoseDlg* dialog = New<TFrmLoseDlg>(nullptr);
    dialog->Show();
    EXPECT_EQ(SkinCoverage(dialog), "");
    EXPECT_EQ(dialog->ClientWidth(), 577);
    EXPECT_EQ(dialog->ClientHeight(), 415);
    EXPECT_EQ(dialog->Label1->Caption(), LanguageCaption(kTextMissingFiles, u""));
    // Without this, two empty captions would pass the comparison above.
    EXPECT_FALSE(dialog->Label1->Caption().empty());
    EXPECT_EQ(dialog->Caption(), LanguageCaption(kTextProductTitle, u""));
    dialog->Free();
}

TEST_F(LoseDlgTest, ListsEveryFileInOrderAndAnswersByItsButtons)
{
    // A file missing from two albums is listed twice; names with spaces and non-ASCII letters stay whole.
    const std::vector<std::u16string> files = {u"/photos/a b.jpg", u"/music/Élan.mp3", u"/music/Élan.mp3"};
    struct Case {
        const char* name;
        TWinControl* (*button)(TFrmLoseDlg*);
        bool expected;
    };
    // Only btnDel accepts. The title's close button counts as a refusal, the same as Cancel.
    const Case cases[] = {
        {"Ok", [](TFrmLoseDlg* d) -> TWinControl* { return d->btnDel; }, true},
        {"Cancel", [](TFrmLoseDlg* d) -> TWinControl* { return d->btnCancel; }, false},
        {"the close button", [](TFrmLoseDlg* d) -> TWinControl* { return d->btnParentTLClose; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This call fills listed, readOnly and captions, so it has to come before the checks on
        // them.
        EXPECT_EQ(show(files, c.button), c.expected);
        EXPECT_EQ(listed, files);
        EXPECT_TRUE(readOnly);
        EXPECT_EQ(captions, (std::vector<std::u16string>{LanguageCaption(kTextMissingFiles, u""),
                                                         LanguageCaption(kTextMissingOk, u""),
                                                         LanguageCaption(kTextMissingCancel, u"")}));
    }
}

TEST_F(LoseDlgTest, AnAnswererStandsInForTheWindow)
{
    std::vector<std::u16string> asked;
    // The answerer receives the list of files, and its true becomes the result with no dialog
    // opened.
    SetLoseDlgAnswerer([&](const std::vector<std::u16string>& files) {
        asked = files;
        return true;
    });
    EXPECT_TRUE(ShowLoseDlg({u"/a.jpg"}));
    // Taken away again because it refers to a local vector and would go on answering for later
    // tests.
    SetLoseDlgAnswerer(nullptr);
    EXPECT_EQ(asked, std::vector<std::u16string>{u"/a.jpg"});
    EXPECT_EQ(FormOnScreen<TFrmLoseDlg>(), nullptr);
}

// The percentage is the low half of the message's first parameter: 0x10000 + 75 gives 75, and
// 0xABCD0000 gives 0.
TEST(ProcessorTest, TheBarTakesTheLowSixteenBitsOfItsMessage)
{
    StartProgramLook();
    TfrmProcessor* processor = New<TfrmProcessor>(Application);
    processor->Show();
    EXPECT_EQ(processor->ClientWidth(), 400);
    EXPECT_EQ(processor->ClientHeight(), 81);
    EXPECT_EQ(processor->pbProcessor->Width(), 377);
    EXPECT_EQ(processor->lbl1->Caption(), u"Processing, please wait...");
    struct Case {
        WPARAM wParam;
        int percent;
    };
    // High bits are dropped, not taken as a larger value.
    for (const Case c : {Case{40, 40}, Case{0x10000 + 75, 75}, Case{0xABCD0000, 0}, Case{100, 100}}) {
        // A sent message has been handled when the call returns, so the bar can be read at once.
        SendMessageW(processor->Handle(), WM_PROCESSOR_PERCENT, c.wParam, 0);
        EXPECT_EQ(processor->pbProcessor->Percent(), c.percent) << c.wParam;
    }
    // The same bar is now moved by a posted message given by its bare number. It waits in the
    // queue, so a pump is needed before the bar is read.
    PostMessageW(processor->Handle(), 1526, 30, 0);
    testkit::Pump();
    EXPECT_EQ(processor->pbProcessor->Percent(), 30);
    processor->Free();
}

} // namespace
