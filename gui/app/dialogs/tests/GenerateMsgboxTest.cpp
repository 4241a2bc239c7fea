/*
 * Checks the program's message box, from the answer of each button to the cases where its icon or
 * skin is missing. Most tests go through a helper that calls ShowGenerateMsgbox and acts on the
 * box from inside its modal loop, where the global FrmGenerateMsgbox points to it; afterwards that
 * pointer must be null again. Skin, diagnostic sink and answerer are shared by the whole process,
 * so a test that replaces one puts it back before it ends.
 */
#include <gui/app/dialogs/GenerateMsgbox.h>

#include "DialogTesting.h"

#include <gui/components/tests/SkinCoverage.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzRichEdit.h>
#include <gui/widgets/TRzTabSheet.h>
#include <platform/base/Diagnostics.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/TImage.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dialog_testing;

namespace {

class MsgboxTest : public ::testing::Test {
protected:
    void SetUp() override { StartProgramLook(); }

    // Shows the box and does `act` to it once it is up; the box's answer.
    int answer(int kind, const std::function<void(TFrmGenerateMsgbox*)>& act, const std::u16string& text = u"Go on?")
    {
        // The act is given the global pointer when it runs, not when it is set up, because the box
        // does not exist yet at this point.
        WhileShown acting([] { return FrmGenerateMsgbox; }, [act] { act(FrmGenerateMsgbox); });
        const int result = ShowGenerateMsgbox(text, kind);
        // Fails when an answer came back without a visible box, which the returned number alone
        // would not reveal.
        EXPECT_TRUE(acting.ran()) << "the box showed";
        EXPECT_EQ(FrmGenerateMsgbox, nullptr) << "freed before the answer comes back";
        return result;
    }
};

using Act = void (*)(TFrmGenerateMsgbox*);

// Leaving without a button gives the mildest answer the kind has: IDOK for the OK box, IDNO for
// Yes/No and IDCANCEL for three buttons. The title's close button and a close message must agree
// on it.
TEST_F(MsgboxTest, EachButtonAndEachWayOfClosingGivesItsAnswer)
{
    struct Case {
        const char* name;
        int kind;
        Act act;
        int expected;
    };
    const Act close_button = [](TFrmGenerateMsgbox* box) { Click(box->btnParentTLClose); };
    // Posted and not sent, so the modal loop handles it after the act has returned, as it would a
    // close request from outside.
    const Act close_message = [](TFrmGenerateMsgbox* box) { PostMessageW(box->Handle(), WM_CLOSE, 0, 0); };
    // Rows follow each other in one process, so a stored answer of an earlier box would show in a later one.
    const Case cases[] = {
        {"OK", kMsgboxOk, [](TFrmGenerateMsgbox* box) { Click(box->btnOk); }, IDOK},
        {"OK box, close button", kMsgboxOk, close_button, IDOK},
        {"OK box, closed by the desktop", kMsgboxOk, close_message, IDOK},
        {"Yes", kMsgboxYesNo, [](TFrmGenerateMsgbox* box) { Click(box->btnYes1); }, IDYES},
        {"Yes/No box, close button after a Yes", kMsgboxYesNo, close_button, IDNO},
        {"No", kMsgboxYesNo, [](TFrmGenerateMsgbox* box) { Click(box->btnNo1); }, IDNO},
        {"Yes/No box, closed by the desktop", kMsgboxYesNo, close_message, IDNO},
        {"Yes of three", kMsgboxYesNoCancel, [](TFrmGenerateMsgbox* box) { Click(box->btnYes2); }, IDYES},
        {"three buttons, close button after a Yes", kMsgboxYesNoCancel, close_button, IDCANCEL},
        {"No of three", kMsgboxYesNoCancel, [](TFrmGenerateMsgbox* box) { Click(box->btnNo2); }, IDNO},
        {"Cancel", kMsgboxYesNoCancel, [](TFrmGenerateMsgbox* box) { Click(box->btnCancel2); }, IDCANCEL},
        {"three buttons, closed by the desktop", kMsgboxYesNoCancel, close_message, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(answer(c.kind, c.act), c.expected);
    }
}

// Enter goes to the control with the focus: on the close button it would answer No, and the resume question
// would throw the unsaved project away.
TEST_F(MsgboxTest, EnterAnswersWithTheFirstButton)
{
    const Act enter = [](TFrmGenerateMsgbox*) {
        // The key goes to whatever holds the focus when the box comes up. Naming a button here
        // would hide a wrong initial focus.
        const HWND focus = GetFocus();
        ASSERT_NE(focus, nullptr);
        SendMessageW(focus, WM_KEYDOWN, VK_RETURN, 0);
    };
    EXPECT_EQ(answer(kMsgboxOk, enter), IDOK);
    EXPECT_EQ(answer(kMsgboxYesNo, enter), IDYES);
    EXPECT_EQ(answer(kMsgboxYesNoCancel, enter), IDYES);
}

// One box of each kind is opened and inspected while it is up. The checks run inside the act,
// because the box is freed before the answer comes back.
TEST_F(MsgboxTest, ShowsTheTextTheKindsButtonsAndIconInTheProgramsSkin)
{
    struct Case {
        int kind;
        std::vector<const char16_t*> buttons;
        int icon_side;
    };
    const Case cases[] = {
        {kMsgboxOk, {u"OK"}, 48},
        {kMsgboxYesNo, {u"Yes", u"No"}, 48},
        {kMsgboxYesNoCancel, {u"Yes", u"No", u"Cancel"}, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        answer(
            c.kind,
            [&c](TFrmGenerateMsgbox* box) {
                EXPECT_EQ(box->RzRichEdit1->Text(), u"Which one?");
                // The kind doubles as the index of the page to show, so the numbers of the kinds
                // and the order of the sheets have to stay in step.
                EXPECT_EQ(box->PclBtn->ActivePageIndex(), c.kind);
                std::vector<String> showing;
                for (TRzBmpButton* button :
                     {box->btnOk, box->btnYes1, box->btnNo1, box->btnYes2, box->btnNo2, box->btnCancel2}) {
                    // A button counts as showing when its parent sheet is visible. All six buttons
                    // exist in every box, and for a Yes/No box just btnYes1 and btnNo1 pass this
                    // test.
                    if (button->Parent()->Visible())
                        showing.push_back(button->Caption());
                }
                EXPECT_EQ(showing, std::vector<String>(c.buttons.begin(), c.buttons.end()));
                // The tabs stay hidden, so the user cannot switch to the buttons of another kind.
                for (TRzTabSheet* sheet : {box->tsOk, box->tsYesno, box->tsYesnocancel})
                    EXPECT_FALSE(sheet->TabVisible());
                EXPECT_EQ(box->Image1->Width(), c.icon_side);
                EXPECT_EQ(box->Width(), 399);
                EXPECT_EQ(box->Height(), 216);
                EXPECT_EQ(SkinCoverage(box), "");
                // The title's button is there for all three kinds, so one act can close each of
                // them. The answer does not matter here.
                Click(box->btnParentTLClose);
            },
            u"Which one?");
    }
}

TEST_F(MsgboxTest, ADragOnTheBackgroundMovesTheBox)
{
    // Built directly and shown without a modal loop, because ShowGenerateMsgbox would create the
    // plain class, which does not record its moves.
    auto* box = New<NotingMoves<TFrmGenerateMsgbox>>(nullptr);
    box->Show();
    testkit::Pump();
    // A point on the body near the left edge. The plain frame ignores a press on its body, but
    // this box moves by it, with the right button too.
    Press(box->Handle(), POINT{5, 120});
    Press(box->Handle(), POINT{5, 120}, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON);
    Press(box->Handle(), POINT{box->ImgPTop->Left() + 100, 4});
    EXPECT_EQ(box->commands, (std::vector<WPARAM>{0xF012, 0xF012, 0xF012}));
    box->Free();
}

// The box still asks its question without its icon: a close question that could not be asked would keep the
// main window from closing.
TEST_F(MsgboxTest, AMissingOrUnreadableIconLeavesTheBoxWithoutItAndSaysSo)
{
    TempFolder program;
    // Sets up both failures at once: Question.png exists but holds no picture, and Information.png
    // is not there at all.
    program.write("Res_iPod/Question.png", "not a picture");
    ScopedEnvironment moved("TOVARI_PROGRAM_DIR", ToUtf8(program.path()));
    std::vector<std::string> lines;
    // The old sink is kept because the new one writes to the local vector and must be gone before
    // that vector is.
    const DiagnosticSink previous =
        SetDiagnosticSink([&lines](DiagnosticLevel level, std::string_view module, std::string_view text) {
            // Lines of other modules are left out, so that they do not upset the count below.
            if (module == "dialogs")
                lines.push_back(DiagnosticLine(level, module, text));
        });

    EXPECT_EQ(answer(kMsgboxOk,
                     [](TFrmGenerateMsgbox* box) {
                         // Either no graphic or an empty one will do. What matters is that the box
                         // came up and can still be answered.
                         EXPECT_TRUE(box->Image1->Picture()->Graphic() == nullptr ||
                                     box->Image1->Picture()->Graphic()->Empty());
                         Click(box->btnOk);
                     }),
              IDOK);
    EXPECT_EQ(answer(kMsgboxYesNo, [](TFrmGenerateMsgbox* box) { Click(box->btnYes1); }), IDYES);
    SetDiagnosticSink(previous);

    // Asserted before the lines are indexed. The OK box asked for Information.png first and the
    // Yes/No box for Question.png second, one line each.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Information.png"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Question.png"), std::string::npos) << lines[1];
}

// Start-up reports a skin it cannot use through the box, before any skin dresses it.
TEST_F(MsgboxTest, AsksAlsoWithoutASkin)
{
    TempFolder folder;
    // A skin file without any module, so there is nothing to dress the box with.
    LoadSkin(folder.write("Skin.xml", "<production Name=\"empty\"></production>"));
    EXPECT_EQ(answer(kMsgboxYesNo,
                     [](TFrmGenerateMsgbox* box) {
                         // A width of 0 proves that the box really came up without skin pictures.
                         EXPECT_EQ(box->ImgPTop->Picture()->Width(), 0);
                         Click(box->btnYes1);
                     }),
              IDYES);
    // StartProgramLook loads the skin once in a process, so the tests after this one depend on it
    // being put back here.
    LoadSkin(ProgramResource(kResSkinFile));
}

TEST_F(MsgboxTest, AnotherKindShowsNothingAndCancels)
{
    WhileShown never([] { return FrmGenerateMsgbox; }, [] {});
    // The kinds are the page indexes 0 to 2, so 3 and -1 are the nearest values outside on either
    // side.
    EXPECT_EQ(ShowGenerateMsgbox(u"?", 3), IDCANCEL);
    EXPECT_EQ(ShowGenerateMsgbox(u"?", -1), IDCANCEL);
    EXPECT_FALSE(never.ran());
}

TEST_F(MsgboxTest, AnAnswererAnswersInsteadOfTheBoxUntilItIsTakenAway)
{
    std::vector<std::pair<std::u16string, int>> asked;
    // The answerer receives the text and the kind, and what it returns becomes the result of
    // ShowGenerateMsgbox.
    SetGenerateMsgboxAnswerer([&asked](const std::u16string& text, int kind) {
        asked.emplace_back(text, kind);
        return IDNO;
    });
    EXPECT_EQ(ShowGenerateMsgbox(u"Save the project?", kMsgboxYesNoCancel), IDNO);
    // Null takes the answerer away. Left in place it would answer the later tests too, and it
    // refers to a local vector.
    SetGenerateMsgboxAnswerer(nullptr);
    EXPECT_EQ(asked, (std::vector<std::pair<std::u16string, int>>{{u"Save the project?", kMsgboxYesNoCancel}}));
    // The window itself is asked again, and answer() also checks that it was really shown.
    EXPECT_EQ(answer(kMsgboxYesNo, [](TFrmGenerateMsgbox* box) { Click(box->btnYes1); }), IDYES);
}

} // namespace
