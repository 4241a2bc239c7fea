// The main window's storyboard and album views over a project model of the test's own, with the real storyboard
// library: the views rebuilt from the model, the events of either view written back into it, and the clip and
// music commands.
#include "MainFormFixture.h"

#include <gui/app/model/ProjectModel.h>
#include <gui/app/storyboard/TVistrand.h>
#include <gui/widgets/TRzCustomPanel.h>

#include <outside/vistrand/Vistrand.h>
#include <platform/testing/TempFolder.h>

#include <filesystem>
#include <string>

namespace {

constexpr INT64 kSecond = 10'000'000;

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

// The window shown, over a project of one album in the test's folder.
class StoryboardWindowTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        CurrentDisk = TDisk::CreateIn(folder.path());
        std::filesystem::create_directories(ToUtf8(ProjectTempPath));
        album = CurrentDisk->AddSlide();
        form->FCurrentAlbum = 0;
        form->FStoryboardLive = 1;
        form->Show();
        testkit::Pump();
    }
    void TearDown() override
    {
        MainFormTest::TearDown();
        CurrentDisk.reset();
    }
    // A file in the project's temporary folder.
    std::u16string temp(const std::string& name)
    {
        const std::u16string path = ProjectTempPath + ToUtf16(name);
        WriteFile(ToUtf8(path), "x");
        return path;
    }
    static void WriteFile(const std::string& path, const std::string& content)
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr) << path;
        std::fputs(content.c_str(), file);
        std::fclose(file);
    }
    TMedia* Add(int type, const std::u16string& caption, int seconds = 3)
    {
        TMedia* item = album->AddMedia(type);
        item->SetCaption(caption);
        item->SetLength(INT64(seconds) * kSecond);
        return item;
    }

    TempFolder folder;
    TSlide* album = nullptr;
};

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
