#include "TestChild.h"

#include <platform/win32/MessageBox.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

TEST(MessageBox, ScriptedAnswersComeInOrderAndEveryBoxIsRecorded)
{
    TakeShownMessageBoxes();
    SetMessageBoxAnswers("yes, No ,CANCEL");
    EXPECT_EQ(MessageBoxW(nullptr, u"Replace the file?", u"Output", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(MessageBoxW(nullptr, u"Save the project?", u"Tovari", MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "Fichier é", "Tovari", MB_OKCANCEL), IDCANCEL);
    // The script is used up: the default button answers.
    EXPECT_EQ(MessageBoxW(nullptr, u"Stop?", u"Tovari", MB_YESNO | MB_DEFBUTTON2), IDNO);
    const std::vector<ShownMessageBox> shown = TakeShownMessageBoxes();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].caption, u"Output");
    EXPECT_EQ(shown[0].text, u"Replace the file?");
    EXPECT_EQ(shown[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(shown[2].text, u"Fichier é") << "8-bit text is UTF-8";
    EXPECT_EQ(shown[3].answer, IDNO);
    EXPECT_TRUE(TakeShownMessageBoxes().empty());
}

TEST(MessageBox, WithoutAScriptTheDefaultButtonAnswers)
{
    SetMessageBoxAnswers("");
    struct Case {
        const char* name;
        UINT type;
        int expected;
    };
    constexpr Case kCases[] = {
        {"ok", MB_OK | MB_ICONERROR, IDOK},
        {"ok cancel, second", MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {"abort retry ignore, third", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {"yes no cancel", MB_YESNOCANCEL, IDYES},
        {"retry cancel", MB_RETRYCANCEL, IDRETRY},
        {"yes no, no third button", MB_YESNO | MB_DEFBUTTON3, IDYES},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MessageBoxW(nullptr, u"text", u"caption", c.type), c.expected);
    }
    // Nobody sees a box here: its text goes to standard error.
    testing::internal::CaptureStderr();
    MessageBoxW(nullptr, u"Disc full", u"Burn", MB_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "MessageBox \"Burn\": Disc full -> OK\n");
    TakeShownMessageBoxes();
}

TEST(MessageBox, ScriptErrorsAreSkippedOrAnsweredByTheDefault)
{
    // "MAYBE" is no answer at all; "YES" is no button of an OK box.
    SetMessageBoxAnswers("MAYBE,YES,,OK");
    EXPECT_EQ(MessageBoxW(nullptr, u"Done", u"Tovari", MB_OK), IDOK);
    EXPECT_EQ(MessageBoxW(nullptr, u"Again", u"Tovari", MB_OKCANCEL | MB_DEFBUTTON2), IDOK);
    EXPECT_EQ(MessageBoxW(nullptr, u"Empty", u"Tovari", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    TakeShownMessageBoxes();
}

TEST(MessageBox, TheBackendAnswersWhatTheScriptLeaves)
{
    SetMessageBoxAnswers("NO");
    int asked = 0;
    SetMessageBoxBackend([&](const MessageBoxRequest& request) -> std::optional<int> {
        ++asked;
        EXPECT_EQ(request.text, u"second");
        return IDRETRY;
    });
    EXPECT_EQ(MessageBoxW(nullptr, u"first", u"c", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxW(nullptr, u"second", u"c", MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(asked, 1);
    SetMessageBoxBackend({});
    TakeShownMessageBoxes();
}

TEST(MessageBox, AProgramTakesItsAnswersFromTheEnvironment)
{
    testchild::ReportMapping report(u"MessageBoxTest.answers");
    // The child must find the report mapping under this process's suffix; the rest of its environment is this.
    const std::string variables = std::string("TOVARI_IPC_SUFFIX=") + std::getenv("TOVARI_IPC_SUFFIX") + '\0' +
                                  "TOVARI_MSGBOX_ANSWERS=no, Cancel" + '\0' + '\0';
    const std::u16string command = testchild::Command(u"msgbox " + report.name() + u" 0x4 0x5 0x1");
    ASSERT_EQ(testchild::Run(command, nullptr, const_cast<char*>(variables.data()), 0), 0u);
    // YES/NO and RETRY/CANCEL take the scripted NO and CANCEL, not their defaults; then the script is used up and
    // OK/CANCEL gets its default, OK.
    EXPECT_EQ(report.strings(), (std::vector<std::string>{"7", "2", "1"}));
}
