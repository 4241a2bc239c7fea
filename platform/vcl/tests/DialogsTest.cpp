// The common dialogs answered by the scripted desktop.
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/Dialogs.h>

#include <gtest/gtest.h>

namespace {

// Runs a save dialog and a colour dialog against a scripted desktop. Each test queues its answers
// before calling Execute, then compares the requests the desktop recorded with the settings given,
// and the dialog's properties with the answer. Answers are used in the order they were queued, and
// an empty one stands for a cancel, for which Execute returns false.
TEST(Dialogs, FileDialogsPassTheirSettingsAndTakeTheChoice)
{
    testkit::EnsureGuiApplication();
    testkit::ScriptedDesktop desktop;
    auto* dialog = New<TSaveDialog>(nullptr);
    dialog->Filter = u"Slideshows (*.pss)|*.pss|All files|*.*";
    dialog->FilterIndex = 2;
    dialog->Title = u"Save As";
    dialog->InitialDir = u"/home/user";
    dialog->FileName = u"Holiday";
    dialog->DefaultExt = u"pss";
    dialog->Options += TOpenOptions{ofOverwritePrompt};
    int asked = 0;
    // The first call gives 1 > 1, false, and the second 2 > 1, true, so a single Execute uses up
    // both queued answers.
    dialog->OnCanClose = [&](TObject*, bool& can_close) { can_close = ++asked > 1; };
    desktop.answerFile({u"/home/user/first.pss"}, 0);
    desktop.answerFile({u"/home/user/second.pss"}, 1);
    EXPECT_TRUE(dialog->Execute());
    ASSERT_EQ(desktop.fileRequests().size(), 2u) << "shown again when OnCanClose refused";
    const FileDialogRequest& request = desktop.fileRequests()[0];
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.title, u"Save As");
    EXPECT_EQ(request.folder, u"/home/user");
    EXPECT_EQ(request.fileName, u"Holiday");
    EXPECT_EQ(request.defaultExtension, u"pss");
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].first, u"Slideshows (*.pss)");
    EXPECT_EQ(request.filters[1].second, u"*.*");
    // The dialog counts filters from 1 and the request from 0: FilterIndex 2 goes out as 1, and
    // the answer's 1 comes back as 2.
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_EQ(dialog->FileName, u"/home/user/second.pss");
    EXPECT_EQ(dialog->FilterIndex, 2);
    EXPECT_EQ(dialog->Files()->Count(), 1);

    desktop.answerFile({});
    EXPECT_FALSE(dialog->Execute()) << "cancelled";
    dialog->Free();
}

TEST(Dialogs, TheColourDialogKeepsItsCustomColours)
{
    testkit::EnsureGuiApplication();
    testkit::ScriptedDesktop desktop;
    auto* dialog = New<TColorDialog>(nullptr);
    dialog->Color = clBtnFace;
    dialog->CustomColors()->Add(u"ColorA=0000FF");
    std::vector<COLORREF> custom(16, 0x123456);
    desktop.answerColor(RGB(1, 2, 3), custom);
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(desktop.colorRequests().at(0), RGB(0xD4, 0xD0, 0xC8)) << "a system colour is asked for by its value";
    EXPECT_EQ(dialog->Color, TColor(RGB(1, 2, 3)));
    // The sixteen custom colours are lettered from A, so the last one, index 15, is ColorP.
    EXPECT_EQ(dialog->CustomColors()->Values(u"ColorP"), u"123456");
    desktop.answerColor(std::nullopt);
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->Color, TColor(RGB(1, 2, 3)));
    dialog->Free();
}

} // namespace
