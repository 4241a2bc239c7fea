// The splash window in a program folder of the test's own, whose pictures differ in width by language, so the
// picture shown tells which file was read.
#include <gui/app/base/IniFile.h>
#include <gui/app/startup/StartUnt.h>
#include <gui/app/startup/Startup.h>
#include <gui/components/GDIPAPI.h>
#include <gui/components/GDIPOBJ.h>
#include <gui/components/GPGraphic.h>
#include <gui/widgets/TRzLabel.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/gdiplus/GdiplusFlat.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/TImage.h>
#include <platform/win32/MessageBox.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Only the width matters to the tests, so the height is fixed at 20 and the pixels are left as
// they come. An ASSERT that fails here leaves this helper alone; the calling test goes on.
void WritePicture(const TempFolder& folder, const std::string& name, int width, const GUID& format)
{
    using namespace Gdiplus;
    // Saving a picture does not create missing folders, so the path is laid down first and the
    // picture then replaces this file.
    folder.write(name);
    GpBitmap* bitmap = nullptr;
    // A stride of 0 with no pixel buffer makes GDI+ allocate the memory itself; GdipDisposeImage
    // releases it.
    ASSERT_EQ(GdipCreateBitmapFromScan0(width, 20, 0, PixelFormat24bppRGB, nullptr, &bitmap), Ok);
    const ImageCodecInfo codec = GetEncoderByFormat(format);
    EXPECT_EQ(GdipSaveImageToFile(bitmap, folder.path(name).c_str(), &codec.Clsid, nullptr), Ok);
    GdipDisposeImage(bitmap);
}

class Splash : public ::testing::Test {
protected:
    void SetUp() override
    {
        testkit::EnsureGuiApplication();
        GDIPOBJ::StartGdiplus();
        GDIPOBJ::RegisterGPGraphics();
        m_savedLoaded = LanguageLoaded;
    }
    // Runs before the members are destroyed, so the settings object goes while its file still
    // exists.
    void TearDown() override
    {
        IniSettings.reset();
        LanguageLoaded = m_savedLoaded;
    }

    void writePictures()
    {
        WritePicture(m_folder, "Res_iPod/En_Pic/flash.jpg", 101, Gdiplus::ImageFormatJPEG);
        WritePicture(m_folder, "Res_iPod/En_Pic/about.bmp", 102, Gdiplus::ImageFormatBMP);
        WritePicture(m_folder, "Res_iPod/CH_Pic/about.bmp", 103, Gdiplus::ImageFormatBMP);
        WritePicture(m_folder, "Res_iPod/HK_Pic/about.bmp", 104, Gdiplus::ImageFormatBMP);
    }

    // Writes a settings file that holds just the language index. The old object is dropped first,
    // because assigning the new one alone would keep both alive on the same file for a moment.
    void useSettings(int languageIndex)
    {
        IniSettings.reset();
        m_folder.write("Ifile.cfg", "[Generate]\nLanguageIndex=" + std::to_string(languageIndex) + "\n");
        IniSettings = std::make_unique<TMVQInifile>(m_folder.path("Ifile.cfg"));
    }

    TempFolder m_folder;
    // Must stay below m_folder: its value is taken from the folder's path, and members are
    // destroyed in reverse order, so the override ends before the folder is removed.
    ScopedEnvironment m_programFolder{"TOVARI_PROGRAM_DIR", m_folder.root()};
    uint8_t m_savedLoaded = 0;
};

TEST_F(Splash, PictureAndNoticeFollowTheLanguage)
{
    writePictures();
    m_folder.write("texts.xml", R"(<pictrelle><language name="English">
        <s id="18">Notice of the maker</s></language></pictrelle>)");
    SelectHintLanguage(u"English");
    ASSERT_NE(LoadHintFile(m_folder.path("texts.xml").c_str(), u"pictrelle"), 0);

    struct Case {
        int index;
        uint8_t loaded;
        int pictureWidth;
        int noticeLeft;
    };
    // Index 1 gives the Chinese picture (103) with the language file but the English about.bmp
    // (102) without it. Index 0 also changes, from flash.jpg (101) to about.bmp (102). Indexes 3
    // and 7 name no language of their own and get 102.
    const Case cases[] = {
        {0, 1, 101, 112}, {1, 1, 103, 141}, {2, 1, 104, 141}, {3, 1, 102, 112},
        {7, 1, 102, 112}, {0, 0, 102, 112}, {1, 0, 102, 112},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index) + (c.loaded ? " with" : " without") + " the language file");
        useSettings(c.index);
        // The texts loaded above stay in memory for all cases, so the rows with 0 show that this
        // flag alone switches the notice back to the built-in English.
        LanguageLoaded = c.loaded;
        std::unique_ptr<TFrmStartUp, void (*)(TFrmStartUp*)> splash(New<TFrmStartUp>(nullptr),
                                                                    [](TFrmStartUp* form) { form->Free(); });
        EXPECT_EQ(splash->imgStart->Picture()->Width(), c.pictureWidth);
        EXPECT_EQ(splash->lbl1->Left(), c.noticeLeft);
        if (c.loaded)
            EXPECT_EQ(splash->lbl1->Caption(), u"Notice of the maker");
        else
            EXPECT_EQ(splash->lbl1->Caption(), u"Copyright (C) Corvellan. All rights reserved.");
        EXPECT_EQ(splash->lblVersion->Caption(), u"Version : ");
    }
}

TEST_F(Splash, MissingPictureIsReportedAndTheSplashStillComes)
{
    useSettings(0);
    LanguageLoaded = 0;
    // The answer is set before the form is created, because the box appears during construction.
    // Taking the boxes once beforehand discards earlier ones, so the count below belongs to this
    // form.
    SetMessageBoxAnswers("OK");
    TakeShownMessageBoxes();
    TFrmStartUp* splash = New<TFrmStartUp>(nullptr);
    const std::vector<ShownMessageBox> boxes = TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(u"about.bmp"), std::u16string::npos) << ToUtf8(boxes[0].text);
    EXPECT_EQ(splash->imgStart->Picture()->Graphic(), nullptr);
    // Without a picture the form keeps its designed size.
    EXPECT_EQ(splash->ClientWidth(), 455);
    EXPECT_EQ(splash->ClientHeight(), 263);
    splash->Free();
}

} // namespace
