// The background colour dialog and the About window, offscreen in the program's skin and texts.
#include <gui/app/dialogs/About.h>
#include <gui/app/dialogs/Background.h>

#include "DialogTesting.h"

#include <gui/app/base/IniFile.h>
#include <gui/app/base/PlayBarMessages.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzColorEdit.h>
#include <gui/widgets/TRzLabel.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/TImage.h>
#include <resources/TextIds.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace dialog_testing;

namespace {

// A picture background 1024 x 768 from a file, as an album's first ground may be.
GroundRec PictureGround()
{
    // A picture ground to start from. Its type, size and colour all differ from what OK writes, so
    // any field the dialog leaves alone shows up as a failed comparison.
    GroundRec ground{};
    ground.m_Type = 0;
    ground.m_Width = 1024;
    ground.m_Height = 768;
    const std::u16string file = u"/photos/ground.jpg";
    // Copies the 18 characters and no terminator, so the end of the name rests on the braces above
    // having cleared m_File.
    std::copy(file.begin(), file.end(), ground.m_File);
    // Opaque ARGB with three different bytes, red 10, green 20 and blue 30, so that a swap of red
    // and blue cannot pass unnoticed.
    ground.m_Color.m_Color1 = 0xFF102030;
    return ground;
}

class BackgroundDialogTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The skin and texts it loads belong to the
    // process, and no test of this suite changes them.
    static void SetUpTestSuite() { StartProgramLook(); }
};

} // namespace

TEST_F(BackgroundDialogTest, OkTurnsTheGroundIntoASolid800x600Colour)
{
    GroundRec ground = PictureGround();
    int marked = 0;
    COLORREF started_with = 0;
    // Has to exist before ShowBackgroundDialog is called, because that call returns only after the
    // dialog is left. The body runs from the idle step of the dialog's own loop, so capturing the
    // locals by reference is fine.
    WhileShown act(FormOnScreen<TFrmBackground>, [&] {
        TFrmBackground* dialog = FormOnScreen<TFrmBackground>();
        // Read before the next line replaces it, since this is the colour the dialog took from the
        // record.
        started_with = COLORREF(dialog->cmbBgColor->SelectedColor());
        // A window colour holds red in its lowest byte: 0x00336699 is red 99, green 66, blue 33.
        // The record keeps ARGB, so the same colour is expected there as 0xFF996633.
        dialog->cmbBgColor->SetSelectedColor(static_cast<TColor>(0x00336699));
        Click(dialog->btnOk);
    });
    EXPECT_TRUE(ShowBackgroundDialog(ground, [&] { ++marked; }));
    // Stops here if the dialog did not show, as started_with would then still be 0 and the checks
    // below would say nothing about the dialog.
    ASSERT_TRUE(act.ran());
    EXPECT_EQ(started_with, 0x302010u) << "the ground's colour 1 as a window colour";
    EXPECT_EQ(ground.m_Type, 11);
    EXPECT_EQ(ground.m_Color.m_Color1, 0xFF996633u) << "opaque ARGB of the chosen colour";
    EXPECT_EQ(ground.m_Width, 800);
    EXPECT_EQ(ground.m_Height, 600);
    EXPECT_EQ(marked, 1) << "the project is marked changed";
}

TEST_F(BackgroundDialogTest, CancelAndCloseChangeNothing)
{
    struct Case {
        const char* name;
        std::function<void(TFrmBackground*)> leave;
    };
    const Case cases[] = {
        {"Cancel", [](TFrmBackground* dialog) { Click(dialog->btnCancel); }},
        {"the title's close button", [](TFrmBackground* dialog) { Click(dialog->btnParentTLClose); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record for each way of leaving, so that a change made in the first case cannot
        // hide in the second.
        GroundRec ground = PictureGround();
        const GroundRec before = ground;
        int marked = 0;
        WhileShown act(FormOnScreen<TFrmBackground>, [&] {
            TFrmBackground* dialog = FormOnScreen<TFrmBackground>();
            // Picks another colour first, so that leaving has something to discard.
            dialog->cmbBgColor->SetSelectedColor(static_cast<TColor>(0x00336699));
            c.leave(dialog);
        });
        EXPECT_FALSE(ShowBackgroundDialog(ground, [&] { ++marked; }));
        ASSERT_TRUE(act.ran());
        // Compares the whole record byte by byte, which also covers the file name and fields that
        // the OK test does not look at.
        EXPECT_EQ(std::memcmp(&ground, &before, sizeof ground), 0) << "the picture background is untouched";
        EXPECT_EQ(marked, 0);
    }
}

TEST_F(BackgroundDialogTest, ShowsItsTitleAndTheLanguagesButtonTexts)
{
    // Built directly and not shown, because captions and size are there once the form is created.
    // No modal loop runs, so the test frees the form itself.
    auto* dialog = New<TFrmBackground>(Application);
    EXPECT_EQ(dialog->RzLabel2007->Caption(), u"Background Color");
    EXPECT_EQ(dialog->btnOk->Caption(), LanguageCaption(kTextBackgroundOk, u"OK"));
    EXPECT_EQ(dialog->btnCancel->Caption(), LanguageCaption(kTextBackgroundCancel, u"Cancel"));
    EXPECT_EQ(dialog->ClientWidth(), 322);
    EXPECT_EQ(dialog->ClientHeight(), 195);
    dialog->Free();
}

namespace {

// Gives each About test its own settings file and a main form. The form's handle goes to
// ShowAbout, and the messages that the window posts to the play bar arrive in that form's queue.
class AboutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartProgramLook(); }
    void SetUp() override
    {
        // IniSettings is a global of the program. It is filled before a test opens the window,
        // which takes its addresses and language index from it.
        IniSettings = std::make_unique<TMVQInifile>(folder.path("Ifile.cfg"));
        IniSettings->HomePage = u"https://home.example/";
        IniSettings->SupportPage = u"https://help.example/";
        main = New<TForm>(Application);
    }
    void TearDown() override
    {
        FreeAndNil(main);
        IniSettings.reset();
        // Runs what the test left in the queue, so that it does not carry over into the next test.
        testkit::Pump();
    }
    // Takes the play bar messages out of the main form's queue in the order they were posted. They
    // are removed without being dispatched, so this has to be called before a pump, which would
    // deliver them and leave nothing to collect.
    std::vector<UINT> Posted()
    {
        std::vector<UINT> messages;
        MSG message{};
        // The two ids are the lower and upper end of a range. Messages outside it stay in the
        // queue for the next pump.
        while (PeekMessageW(&message, main->Handle(), WM_PLAYBAR_FOLLOW, WM_PLAYBAR_SHOW, PM_REMOVE))
            messages.push_back(message.message);
        return messages;
    }

    TempFolder folder;
    TForm* main = nullptr;
};

} // namespace

TEST_F(AboutTest, LinksOpenTheConfiguredAddressesThroughTheDesktop)
{
    testkit::ScriptedDesktop desktop;
    // One scripted answer for each of the two links opened below.
    desktop.answerOpen(true);
    desktop.answerOpen(true);
    // Unlike the modal dialogs, ShowAbout returns while its window is still open, so the test can
    // work on it directly and has to close it at the end.
    TFrmAbout* about = ShowAbout(main->Handle(), true);
    testkit::Pump();
    EXPECT_EQ(about->lblWeb->Caption(), u"https://home.example/");
    EXPECT_EQ(about->lblSupport->Caption(), u"https://help.example/");
    // The handlers are called as the label would call them, with the label as sender, so no
    // pointer position is needed.
    about->lblWebClick(about->lblWeb);
    about->lblSupportClick(about->lblSupport);
    EXPECT_EQ(desktop.opened(), (std::vector<std::u16string>{u"https://home.example/", u"https://help.example/"}));
    about->Close();
    // The window frees itself after Close once messages are pumped. The pointer must not be used
    // after this.
    testkit::Pump();
}

TEST_F(AboutTest, WithoutTheLanguageFileTheBuiltInAddressesShow)
{
    // With false the addresses set in SetUp are passed over, although the settings object holds
    // them, and the built-in constants show.
    TFrmAbout* about = ShowAbout(main->Handle(), false);
    testkit::Pump();
    EXPECT_EQ(about->lblWeb->Caption(), kMakerHomePage);
    EXPECT_EQ(about->lblSupport->Caption(), kMakerSupportPage);
    about->Close();
    testkit::Pump();
}

TEST_F(AboutTest, ShowsTheLanguagesPictureAndPlacesTheBottomLine)
{
    struct Case {
        int language;
        const char16_t* picture;
        int left;
    };
    // An index outside 0 to 2 falls back to the English picture, but the position goes by the
    // index and not by the picture: -1 places the line at 70 like English, while 7 places it at
    // 112.
    const Case cases[] = {{0, kResAboutPictureEn, 70},
                          {1, kResAboutPictureCh, 141},
                          {2, kResAboutPictureHk, 141},
                          {-1, kResAboutPictureEn, 70},
                          {7, kResAboutPictureEn, 112}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(AboutPicture(c.language), c.picture);
        // Set before the window opens, because picture and position are checked without any later
        // change of language.
        IniSettings->LanguageIndex = c.language;
        TFrmAbout* about = ShowAbout(main->Handle(), true);
        testkit::Pump();
        // A missing graphic and an empty one both count as no picture. The null test comes first,
        // so Empty is not called on a null pointer.
        EXPECT_FALSE(about->img1->Picture()->Graphic() == nullptr || about->img1->Picture()->Graphic()->Empty());
        EXPECT_EQ(about->lbl1->Left(), c.left);
        EXPECT_EQ(about->lbl1->Caption(), LanguageCaption(kTextCopyrightNotice, u""));
        about->Close();
        testkit::Pump();
    }
}

// The version line takes the language's words before the number, as the splash does; without the language file
// the form's own English line stays.
TEST_F(AboutTest, TheVersionLineIsInTheLanguageOfTheTexts)
{
    struct Case {
        const char16_t* language;
        bool loaded;
        const char16_t* caption;
    };
    // In the last row the Chinese texts are in memory but the flag is false, which shows that the
    // flag decides and not the texts that happen to be loaded.
    const Case cases[] = {{u"Chinese", true, u"版本： 5.0"},
                          {u"ChineseBIG", true, u"版本： 5.0"},
                          {u"English", true, u"Version : 5.0"},
                          {u"Chinese", false, u"Version : 5.0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.language));
        // The language is chosen before the file is read, in the same order as in
        // StartProgramLook.
        SelectHintLanguage(c.language);
        ASSERT_NE(LoadHintFile(ProgramResource(kResLanguageFile).c_str(), kResLanguageRoot), 0);
        TFrmAbout* about = ShowAbout(main->Handle(), c.loaded);
        testkit::Pump();
        EXPECT_EQ(about->lblVersion->Caption(), c.caption);
        about->Close();
        testkit::Pump();
    }
    // Put the English texts back for the tests after this one in the same process.
    SelectHintLanguage(u"English");
    // StartProgramLook reads the language file once in a process, so a later call of it would not
    // bring the English texts back.
    LoadHintFile(ProgramResource(kResLanguageFile).c_str(), kResLanguageRoot);
}

TEST_F(AboutTest, ClosingFreesTheWindowAndLetsThePlayBarShowAgain)
{
    TFrmAbout* about = ShowAbout(main->Handle(), true);
    testkit::Pump();
    // Throws away what opening the window may have posted, so that the next call returns just the
    // messages of the closing.
    Posted();
    about->img1Click(about->img1);
    // Collected before the pump, which would dispatch them. The order counts too: showing is
    // allowed first and asked for second.
    EXPECT_EQ(Posted(), (std::vector<UINT>{WM_PLAYBAR_ALLOW, WM_PLAYBAR_SHOW}));
    testkit::Pump();
    EXPECT_EQ(FormOnScreen<TFrmAbout>(), nullptr) << "the window freed itself";

    // The first window is gone, so the second way of closing needs a new one.
    about = ShowAbout(main->Handle(), true);
    testkit::Pump();
    // Calls the handler directly instead of moving the focus to another window.
    about->FormDeactivate(about);
    testkit::Pump();
    EXPECT_EQ(FormOnScreen<TFrmAbout>(), nullptr) << "another window taking the focus closes it";
}

TEST_F(AboutTest, LinksLightUpUnderThePointer)
{
    TFrmAbout* about = ShowAbout(main->Handle(), true);
    testkit::Pump();
    EXPECT_EQ(about->lblWeb->Font()->Color(), TColor(13755103));
    // The handler named after the web label is given the support label, and it is the support
    // label that changes. So the handler works on its sender and serves both links.
    about->lblWebMouseEnter(about->lblSupport);
    EXPECT_EQ(about->lblSupport->Font()->Color(), clActiveCaption);
    about->lblWebMouseLeave(about->lblSupport);
    EXPECT_EQ(about->lblSupport->Font()->Color(), TColor(13755103));
    about->Close();
    testkit::Pump();
}
