/*
 * Exercises the save dialog on real folders in a temporary directory, from the default project
 * name to the values ShowSaveDlg hands back. The SaveDlgTest fixture builds the dialog over test
 * settings, calls its handlers directly and collects each message box in `asked`, while `answers`
 * holds the replies still to be given. ShowSaveDlgTest reuses those settings but drops the
 * prepared dialog, because ShowSaveDlg makes its own and runs it modally. Settings and answerer
 * must be in place before a dialog is made, and the dialog goes before they do.
 */
#include <gui/app/dialogs/SaveDlg.h>

#include "DialogTesting.h"

#include <gui/app/base/IniFile.h>
#include <gui/components/CommUnt.h>
#include <gui/components/tests/SkinCoverage.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomButtonEdit.h>
#include <gui/widgets/TRzCustomEdit.h>
#include <gui/widgets/TRzLabel.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/THintWindow.h>
#include <resources/TextIds.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace dialog_testing;

namespace {

TEST(DefaultProjectName, ProposesTheFirstNumberNoFolderTakesInAnyCase)
{
    // Each case gets a fresh TempFolder, so names made for one case cannot take a number in the
    // next.
    struct Case {
        const char* name;
        std::vector<std::string> folders;
        std::vector<std::string> files;
        const char16_t* expected;
    };
    // Takes every number from 1 to 98, which leaves no free one to propose; the last case expects
    // the proposal to fall back to "Project 1" although that folder exists.
    std::vector<std::string> all;
    for (int number = 1; number <= 98; ++number)
        all.push_back("Project " + std::to_string(number));
    const Case cases[] = {
        {"an empty folder", {}, {}, u"Project 1"},
        {"folders in other cases", {"project 1", "PROJECT 2", "Other"}, {}, u"Project 3"},
        {"a gap", {"Project 1", "Project 3"}, {}, u"Project 2"},
        {"a file takes no name", {}, {"Project 1"}, u"Project 1"},
        {"no near match", {"Project 1 old", "Project 01"}, {}, u"Project 1"},
        {"all 98 taken", all, {}, u"Project 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        for (const std::string& name : c.folders)
            folder.makeFolder(name);
        for (const std::string& name : c.files)
            folder.write(name);
        EXPECT_EQ(DefaultProjectName(folder.path()), c.expected);
        // A trailing separator must not change the answer, so both spellings of the folder are
        // tried.
        EXPECT_EQ(DefaultProjectName(folder.path() + u"/"), c.expected);
    }
    // A folder that does not exist holds no names, so the first number is proposed and nothing is
    // thrown.
    EXPECT_EQ(DefaultProjectName(u"/no/such/folder"), u"Project 1");
}

// A dialog made as ShowSaveDlg makes it, over settings whose project folder is a folder of the test, with the
// program's questions answered by the test.
class SaveDlgTest : public ::testing::Test {
protected:
    // The settings come before the dialog because its constructor reads ProjectPath. The path ends
    // in "/", the form in which the dialog stores a folder.
    void SetUp() override
    {
        StartProgramLook();
        IniSettings = std::make_unique<TMVQInifile>(folder.path("Ifile.cfg"));
        projects = folder.makeFolder("projects") + u"/";
        IniSettings->ProjectPath = projects;
        // Records the text and kind of every question, then replies with the next queued answer,
        // or with OK when the queue is empty. A test that needs Yes or No must therefore fill
        // `answers` before it acts.
        SetGenerateMsgboxAnswerer([this](const std::u16string& text, int kind) {
            asked.emplace_back(text, kind);
            return answers.empty() ? IDOK : next();
        });
        dialog = New<TFrmSaveDlg>(nullptr);
        dialog->Show();
    }
    // Undoes SetUp in the order of use: the dialog goes while its settings still exist, and the
    // answerer is removed because its lambda holds a pointer to this fixture.
    void TearDown() override
    {
        FreeAndNil(dialog);
        SetGenerateMsgboxAnswerer(nullptr);
        IniSettings.reset();
    }
    // Takes the oldest answer off the queue. The queue must not be empty, which the answerer
    // checks before it calls this.
    int next()
    {
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    // Clears the modal result first, since several tests press OK repeatedly on one dialog; an
    // mrOk left from an earlier press would hide a refusal.
    void ok()
    {
        dialog->SetModalResult(mrNone);
        dialog->btnOkClick(dialog->btnOk);
    }
    std::u16string text(int id) { return GetHintStringW(id); }

    TempFolder folder;
    std::u16string projects;
    std::vector<std::pair<std::u16string, int>> asked;
    std::vector<int> answers;
    TFrmSaveDlg* dialog = nullptr;
};

TEST_F(SaveDlgTest, StartsInTheRememberedFolderWithAFreeNameInTheProgramsSkinAndTexts)
{
    // SetUp's dialog chose its name before this folder existed, so a second dialog has to be made
    // to see "Project 1" taken and propose "Project 2".
    folder.makeFolder("projects/Project 1");
    FreeAndNil(dialog);
    dialog = New<TFrmSaveDlg>(nullptr);
    EXPECT_EQ(dialog->EdtPath->Text(), projects);
    EXPECT_EQ(dialog->EdtProjName->Text(), u"Project 2");
    EXPECT_TRUE(dialog->EdtPath->ReadOnly());
    EXPECT_EQ(dialog->RzLabel1->Caption(), text(kTextProjectName));
    EXPECT_EQ(dialog->RzLabel2->Caption(), text(kTextProjectPath));
    EXPECT_EQ(dialog->btnOk->Caption(), text(kTextProjectOk));
    EXPECT_EQ(dialog->btnCancel->Caption(), text(kTextProjectCancel));
    EXPECT_EQ(dialog->Width(), 419);
    EXPECT_EQ(dialog->Height(), 208);
    EXPECT_EQ(SkinCoverage(dialog), "");
}

TEST_F(SaveDlgTest, AFolderThatIsGoneGivesWayToTheDocumentsFolderWhichIsRememberedFromThen)
{
    FreeAndNil(dialog);
    // This folder is never created, so the remembered path points nowhere when the new dialog
    // reads it.
    IniSettings->ProjectPath = folder.path("gone/");
    dialog = New<TFrmSaveDlg>(nullptr);
    EXPECT_EQ(dialog->EdtPath->Text(), GetMyDocumentsPath());
    EXPECT_EQ(IniSettings->ProjectPath, GetMyDocumentsPath());
}

TEST_F(SaveDlgTest, OkAcceptsTheNameAndFolderAndRemembersTheFolder)
{
    // makeFolder returns the path without a trailing "/". AcceptedFolder keeps it as entered,
    // while the remembered ProjectPath gains the separator.
    const std::u16string chosen = folder.makeFolder("elsewhere");
    dialog->EdtPath->SetText(chosen);
    dialog->EdtProjName->SetText(u"Trip");
    ok();
    EXPECT_EQ(dialog->ModalResult(), mrOk);
    EXPECT_EQ(dialog->AcceptedName, u"Trip");
    EXPECT_EQ(dialog->AcceptedFolder, chosen);
    EXPECT_EQ(IniSettings->ProjectPath, chosen + u"/");
    EXPECT_TRUE(asked.empty());
}

TEST_F(SaveDlgTest, AnEmptyNameIsReplacedByAFreeOne)
{
    // Here the dialog is not remade: the free name is looked up when OK is pressed, so a folder
    // created after the dialog opened still counts.
    folder.makeFolder("projects/Project 1");
    dialog->EdtProjName->SetText(u"");
    ok();
    EXPECT_EQ(dialog->EdtProjName->Text(), u"Project 2");
    EXPECT_EQ(dialog->ModalResult(), mrOk);
    EXPECT_EQ(dialog->AcceptedName, u"Project 2");
    EXPECT_EQ(dialog->AcceptedFolder, projects);
}

TEST_F(SaveDlgTest, AnExistingProjectFolderIsUsedOnlyWhenTheUserSaysYes)
{
    folder.makeFolder("projects/Trip");
    dialog->EdtProjName->SetText(u"Trip");
    // One queued answer for one question. The size check on `asked` proves that OK asked exactly
    // once, and the second press needs its own IDYES.
    answers = {IDNO};
    ok();
    EXPECT_EQ(dialog->ModalResult(), mrNone) << "No keeps the dialog open";
    EXPECT_EQ(dialog->EdtProjName->Text(), u"Trip");
    EXPECT_EQ(dialog->EdtPath->Text(), projects);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(text(kTextProjectFolderExists), int(kMsgboxYesNo)));

    answers = {IDYES};
    ok();
    EXPECT_EQ(dialog->ModalResult(), mrOk);
    EXPECT_EQ(dialog->AcceptedName, u"Trip");
}

TEST_F(SaveDlgTest, AMissingFolderIsMadeAndOneThatCannotBeStaysOpenWithTheReason)
{
    // Nothing exists at this path yet, and pressing OK is what creates it. That this happens
    // without a question shows further down, where `asked` holds one entry after both presses.
    const std::u16string missing = folder.path("new");
    dialog->EdtPath->SetText(missing);
    ok();
    EXPECT_EQ(dialog->ModalResult(), mrOk);
    EXPECT_TRUE(std::filesystem::is_directory(folder.root() + "/new"));

    // Tests run as root, so only a file in the way keeps a folder from being made.
    const std::u16string blocked = folder.write("file") + u"/sub";
    dialog->EdtPath->SetText(blocked);
    ok();
    EXPECT_EQ(dialog->ModalResult(), mrNone);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].second, kMsgboxOk);
    EXPECT_NE(asked[0].first.find(blocked), std::u16string::npos) << "the message names the folder";

    asked.clear();
    // The path now names the file itself rather than something below it; it exists, yet must be
    // refused like a folder that cannot be made.
    dialog->EdtPath->SetText(folder.path("file"));
    ok();
    EXPECT_EQ(dialog->ModalResult(), mrNone) << "a file is no folder";
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(SaveDlgTest, ANameThatWouldLeaveItsFolderOrHoldsForbiddenCharactersIsRefused)
{
    struct Case {
        const char16_t* name;
        bool accepted;
    };
    // Only one or two dots are refused, as these name the folder itself and its parent; three dots
    // or a leading dot make ordinary names. Blanks alone are refused, but blanks around a name are
    // accepted.
    const Case cases[] = {
        {u"a/b", false},       {u".", false},   {u"..", false},     {u"   ", false},
        {u"x@y", false},       {u"a&b", false}, {u"<b>", false},    {u"Trip 2", true},
        {u"été à Nice", true}, {u"...", true},  {u".hidden", true}, {u" Trip ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.name));
        asked.clear();
        dialog->EdtProjName->SetText(c.name);
        ok();
        EXPECT_EQ(dialog->ModalResult(), c.accepted ? mrOk : mrNone);
        if (c.accepted) {
            EXPECT_TRUE(asked.empty());
        } else {
            // Stops the test when no message came, because the next line reads the first entry.
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0], std::make_pair(text(kTextNameWithForbiddenCharacters), int(kMsgboxOk)));
        }
    }
}

TEST_F(SaveDlgTest, TheFolderButtonTakesAFolderUnlessItIsOnADiscOrHasForbiddenCharacters)
{
    testkit::ScriptedDesktop desktop;
    const std::u16string disc = folder.makeFolder("disc");
    const std::u16string odd = folder.makeFolder("a@b");
    const std::u16string good = folder.makeFolder("good");
    // Replaces the dialog's disc check, so that one ordinary folder counts as lying on a disc
    // without any drive being present.
    dialog->FolderIsNotOnDisc = [disc](const std::u16string& chosen) { return chosen != disc; };
    struct Case {
        const char* name;
        // No value stands for a picker the user cancelled; a `message` of 0 means that no message
        // box may appear.
        std::optional<std::u16string> picked;
        std::u16string shown;
        int message;
    };
    // The order matters: the first three cases leave the Path box at `projects`, and the accepted
    // folder comes last. Placed earlier, it would change the box and with it the start folder
    // expected of later pickers.
    const Case cases[] = {
        {"cancelled", std::nullopt, projects, 0},
        {"on a disc", disc, projects, kTextProjectOnDisc},
        {"forbidden characters", odd, projects, kTextFolderNameWithForbiddenCharacters},
        {"taken", good, good, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        // The picker's answer has to be set before the click, which opens the picker.
        desktop.answerFolder(c.picked);
        dialog->EdtPathButtonClick(dialog->EdtPath);
        EXPECT_EQ(dialog->EdtPath->Text(), c.shown);
        if (c.message) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0], std::make_pair(text(c.message), int(kMsgboxOk)));
        } else {
            EXPECT_TRUE(asked.empty());
        }
    }
    // Each time the picker opened at the folder the Path box showed, not where the process stands.
    EXPECT_EQ(desktop.folderStarts(), (std::vector<std::u16string>{projects, projects, projects, projects}));
}

TEST_F(SaveDlgTest, AForbiddenCharacterTypedIntoTheFolderBoxShowsAHintForAMomentAndIsDropped)
{
    // Time is moved by hand, so the hint's life can be checked to the millisecond without waiting.
    testkit::FakeClock clock;
    testkit::Pump();
    char16_t key = u'a';
    dialog->EdtPathKeyPress(dialog->EdtPath, key);
    EXPECT_EQ(key, u'a');
    EXPECT_EQ(dialog->ForbiddenHint, nullptr);

    key = u'@';
    // The key is passed by reference: the handler sets it to 0 to drop the character, and also
    // throws EAbort to end the handling of the key.
    EXPECT_THROW(dialog->EdtPathKeyPress(dialog->EdtPath, key), EAbort);
    EXPECT_EQ(key, 0);
    ASSERT_NE(dialog->ForbiddenHint, nullptr);
    EXPECT_EQ(dialog->ForbiddenHint->Caption(), text(kTextForbiddenCharacterTyped));
    EXPECT_EQ(dialog->ForbiddenHint->Color(), clInfoBk);
    const TPoint corner = dialog->EdtPath->ClientToScreen(TPoint(0, 0));
    // The hint is 170 wide and 40 high, its top 20 below the top of the box. With the box's corner
    // at (100, 200) on screen, it covers (100, 220) to (270, 260).
    EXPECT_EQ(dialog->ForbiddenHint->BoundsRect(), TRect(corner.X, corner.Y + 20, corner.X + 170, corner.Y + 60));

    // Checks both sides of the limit: one millisecond before it the hint is still there, and at
    // the limit it is gone and the pointer is null again.
    clock.advance(kForbiddenHintMs - 1);
    EXPECT_NE(dialog->ForbiddenHint, nullptr);
    clock.advance(1);
    EXPECT_EQ(dialog->ForbiddenHint, nullptr);

    // Typed as the user types: the hint shows, and the box keeps its text.
    dialog->EdtPath->SetFocus();
    // Goes through the box's window instead of calling the handler, so the EAbort must be absorbed
    // on the way and not reach the test.
    testkit::TypeText(dialog->EdtPath->Handle(), u"<");
    EXPECT_NE(dialog->ForbiddenHint, nullptr);
    EXPECT_EQ(dialog->EdtPath->Text(), projects);
    clock.advance(kForbiddenHintMs);
    EXPECT_EQ(dialog->ForbiddenHint, nullptr);
}

// ShowSaveDlg itself, shown modally and answered through its buttons.
class ShowSaveDlgTest : public SaveDlgTest {
protected:
    void SetUp() override
    {
        SaveDlgTest::SetUp();
        // Leaves no second TFrmSaveDlg for FormOnScreen to find in place of the one ShowSaveDlg
        // opens.
        FreeAndNil(dialog);
    }
    // Runs ShowSaveDlg with `act` arranged beforehand, since the call returns only after the modal
    // dialog has ended. `act` has to press a button that closes it. The check on ran() fails a
    // test whose dialog never appeared.
    bool show(const std::function<void(TFrmSaveDlg*)>& act)
    {
        WhileShown acting([] { return FormOnScreen<TFrmSaveDlg>(); }, [&act] { act(FormOnScreen<TFrmSaveDlg>()); });
        const bool result = ShowSaveDlg(name, path);
        EXPECT_TRUE(acting.ran());
        return result;
    }
    // Values that no dialog here would produce, so a test can tell whether ShowSaveDlg wrote to
    // them.
    std::u16string name = u"before";
    std::u16string path = u"/before/";
};

TEST_F(ShowSaveDlgTest, OkGivesTheNameAndTheFolderWithItsSeparator)
{
    EXPECT_TRUE(show([](TFrmSaveDlg* shown) {
        shown->EdtProjName->SetText(u"Trip");
        Click(shown->btnOk);
    }));
    EXPECT_EQ(name, u"Trip");
    EXPECT_EQ(path, projects);
    EXPECT_EQ(path.back(), u'/');
}

TEST_F(ShowSaveDlgTest, CancelAndTheCloseButtonLeaveBothAsTheyWere)
{
    using Button = TWinControl* (*)(TFrmSaveDlg*);
    // Each lambda has a type of its own; the casts to one function pointer type let both stand in
    // the same list.
    for (const Button button : {Button([](TFrmSaveDlg* shown) -> TWinControl* { return shown->btnCancel; }),
                                Button([](TFrmSaveDlg* shown) -> TWinControl* { return shown->btnParentTLClose; })}) {
        EXPECT_FALSE(show([button](TFrmSaveDlg* shown) {
            // A name is typed before closing, so unchanged results show that the entry was
            // discarded and not merely missing.
            shown->EdtProjName->SetText(u"Trip");
            Click(button(shown));
        }));
        EXPECT_EQ(name, u"before");
        EXPECT_EQ(path, u"/before/");
    }
}

TEST_F(ShowSaveDlgTest, AnAnswererAnswersInsteadOfTheDialogUntilItIsTakenAway)
{
    SetSaveDlgAnswerer([](std::u16string& answered_name, std::u16string& answered_path) {
        answered_name = u"Trip";
        answered_path = u"/tmp/";
        return true;
    });
    EXPECT_TRUE(ShowSaveDlg(name, path));
    EXPECT_EQ(name, u"Trip");
    EXPECT_EQ(path, u"/tmp/");
    // The answerer is global to the program and would outlast this test. The last call shows that
    // the real dialog opens again once it is removed.
    SetSaveDlgAnswerer(nullptr);
    EXPECT_FALSE(show([](TFrmSaveDlg* shown) { Click(shown->btnCancel); }));
}

} // namespace
