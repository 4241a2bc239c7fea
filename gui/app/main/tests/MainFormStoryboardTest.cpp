// The main window's storyboard and album views over a project model of the test's own, with the real storyboard
// library: the views rebuilt from the model, the events of either view written back into it, and the clip and
// music commands.
#include "StoryboardWindowFixture.h"

#include <gui/app/model/ProjectModel.h>
#include <gui/app/storyboard/TVistrand.h>
#include <gui/widgets/TRzCustomPanel.h>

#include <outside/vistrand/Vistrand.h>
#include <platform/testing/TempFolder.h>

#include <filesystem>
#include <string>

namespace {

TEST_F(MainFormTest, TheStoryboardFillsTheStoryboardAreaUnderItsBar)
{
    ASSERT_NE(form->tlSlideshow, nullptr);
    EXPECT_EQ(form->tlSlideshow->Parent(), form->pnlBottom);
    EXPECT_EQ(form->tlSlideshow->Top(), 28);
    EXPECT_EQ(form->tlSlideshow->Height(), 177);
    EXPECT_EQ(form->tlSlideshow->Width(), form->pnlBottom->Width());
    form->Show();
    testkit::Pump();
    const HWND view = VistrandViewWindow();
    ASSERT_NE(view, nullptr) << "the view is made with the control's window";
    EXPECT_EQ(GetParent(view), form->tlSlideshow->Handle());
    RECT rect{};
    GetClientRect(view, &rect);
    EXPECT_EQ(rect.right, form->tlSlideshow->Width());
    EXPECT_EQ(rect.bottom, form->tlSlideshow->Height());
}

TEST_F(StoryboardWindowTest, AnItemIsShownByItsWorkingCopyItsSourceOrTheMissingFilePicture)
{
    const std::u16string missing = ProgramResource(kResMissingPicture);
    const std::u16string source = folder.write("source.jpg", "x");
    temp("copy.jpg");
    struct Case {
        const char* name;
        int type;
        const char16_t* file;
        std::u16string oldFile;
        std::u16string expected;
    };
    const Case cases[] = {
        {"a picture with its copy", kMediaPicture, u"copy.jpg", source, ProjectTempPath + u"copy.jpg"},
        {"a picture whose copy is gone", kMediaPicture, u"gone.jpg", source, source},
        {"a picture without a copy", kMediaPicture, u"", source, source},
        {"a picture whose source is gone too", kMediaPicture, u"gone.jpg", folder.path() + u"/gone.jpg", missing},
        {"a clip whose thumbnail is gone", kMediaVideo, u"gone.jpg", {}, missing},
        {"a clip with its thumbnail", kMediaVideo, u"copy.jpg", {}, ProjectTempPath + u"copy.jpg"},
        {"a colour item", kMediaColor, u"copy.jpg", {}, ProjectTempPath + u"copy.jpg"},
        {"a colour item without a picture", kMediaColor, u"", {}, missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMedia* item = Add(c.type, u"item");
        item->SetFile(c.file);
        if (item->PictureParameter())
            item->PictureParameter()->SetOldFile(c.oldFile);
        EXPECT_EQ(ToUtf8(TfrmMain::ItemPicturePath(item)), ToUtf8(c.expected));
    }
    EXPECT_EQ(TfrmMain::ItemPicturePath(nullptr), missing);
}

} // namespace
