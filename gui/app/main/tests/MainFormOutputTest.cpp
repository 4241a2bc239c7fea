// The main window's output command: which sender runs it, the questions it asks before the output window, and the
// output window it opens.
#include "MainWindowFixture.h"

#include <gui/app/dialogs/tests/DialogTesting.h>
#include <gui/app/output/Maker.h>
#include <gui/app/preview/PlayToolBar.h>
#include <gui/widgets/TRzBmpButton.h>

#include <gtest/gtest.h>

namespace {

class MainFormOutput : public MainWindowFixture {
protected:
    // The window shown on a project that has something to output and was never saved.
    void showWithAnUnsavedItem()
    {
        m_window = New<TLifeMain>(nullptr);
        m_window->Show();
        testkit::Pump();
        ASSERT_TRUE(CurrentDisk && CurrentDisk->SlideCount() > 0);
        CurrentDisk->Slides(0)->Mpeg()->AddMedia(kMediaColor)->SetLength(10000000);
        ProjectFileName.clear();
    }
};

TEST_F(MainFormOutput, OnlyTheOutputButtonRunsTheCommand)
{
    m_window = New<TLifeMain>(nullptr);
    EXPECT_EQ(m_window->BtnBurn->Tag(), 4);
    m_window->BtnBurnClick(m_window->btnFile);
    m_window->BtnBurnClick(nullptr);
    EXPECT_TRUE(questions().empty()) << "another sender runs nothing";

    answer({IDNO});
    m_window->BtnBurnClick(m_window->BtnBurn);
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_EQ(questions()[0].text, u"The project is empty, would you like to add media file? ");
    EXPECT_EQ(questions()[0].kind, kMsgboxYesNo);
}

TEST_F(MainFormOutput, AnUnsavedProjectIsOfferedASaveThenTheOutputWindowOpens)
{
    ASSERT_NO_FATAL_FAILURE(showWithAnUnsavedItem());
    answer({IDNO});
    dialog_testing::WhileShown closing([] { return FrmMaker; }, [] { FrmMaker->CancelAndClose(nullptr); });
    m_window->BtnBurnClick(m_window->BtnBurn);
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_EQ(questions()[0].text, u"Do you want to save the project?");
    EXPECT_TRUE(closing.ran()) << "the output window opened after No";
    EXPECT_EQ(FrmMaker, nullptr) << "and was freed when it closed";
}

// The play bar floats on top over the preview, where the output window and its messages open: it keeps away while
// the output window is open and comes back after.
TEST_F(MainFormOutput, ThePlayBarKeepsAwayFromTheOutputWindow)
{
    ASSERT_NO_FATAL_FAILURE(showWithAnUnsavedItem());
    if (!PlayBarWindow)
        m_window->CreatePlayBarWindow();
    m_window->FPlayBarAllowed = 1;
    m_window->ShowPlayBarAgain();
    ASSERT_TRUE(PlayBarWindow->Visible());
    answer({IDNO});
    bool barShown = true;
    dialog_testing::WhileShown closing([] { return FrmMaker; },
                                       [&barShown] {
                                           barShown = PlayBarWindow->Visible();
                                           FrmMaker->CancelAndClose(nullptr);
                                       });
    m_window->BtnBurnClick(m_window->BtnBurn);
    ASSERT_TRUE(closing.ran());
    EXPECT_FALSE(barShown) << "the bar over the output window";
    EXPECT_TRUE(PlayBarWindow->Visible()) << "the bar comes back once the output window has closed";
}

} // namespace
