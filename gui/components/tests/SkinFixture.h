// A skin folder written by the test, and a form with one component of every style the skin knows.
//
// Pictures are flat colours of their own size, so a test can tell which file reached which picture.
#pragma once

#include <gui/components/GPGraphic.h>
#include <gui/components/PlayLine.h>
#include <gui/components/UIChange.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomGroupBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzRichEdit.h>
#include <gui/widgets/TRzTabSheet.h>

#include "PictureFixtures.h"

#include <platform/testing/GuiTestKit.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/vcl/TCustomImageList.h>
#include <platform/vcl/TImage.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace skin_testing {

// A 24-bit bottom-up BMP of one colour.
inline void WriteBmp(const TempFolder& folder, const std::string& name, int width, int height, COLORREF color)
{
    // BMP rows are padded to a multiple of 4 bytes: width 30 has 90 bytes of colour and takes (90
    // + 3) / 4 * 4 = 92.
    const int row_bytes = (width * 3 + 3) / 4 * 4;
    const uint32_t pixel_bytes = uint32_t(row_bytes) * uint32_t(height);
    std::string file;
    // Appends the low `bytes` bytes of `value`, lowest first, as BMP stores its numbers: put(54,
    // 4) gives 36 00 00 00 in hex.
    const auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    // The 14-byte file header: signature, file size, a reserved field and the offset of the
    // pixels.
    file += "BM";
    // For the 30 x 20 picture this is 14 + 40 + 92 * 20 = 1894.
    put(14 + 40 + pixel_bytes, 4);
    put(0, 4);
    put(14 + 40, 4);
    // The 40-byte info header starts with its own size. Field order and widths are fixed by the
    // format, so a call moved or resized here shifts all that follows.
    put(40, 4);
    put(uint32_t(width), 4);
    // A positive height means the bottom row comes first; with one colour throughout, the order
    // cannot be seen.
    put(uint32_t(height), 4);
    put(1, 2);
    put(24, 2);
    // Zero means uncompressed.
    put(0, 4);
    put(pixel_bytes, 4);
    // Pixels per metre across and down, about 72 dpi.
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            // Pixels are stored blue, green, red, the reverse of RGB()'s arguments.
            row += static_cast<char>(GetBValue(color));
            row += static_cast<char>(GetGValue(color));
            row += static_cast<char>(GetRValue(color));
        }
        // Fills the row up to the padded length that the sizes in the headers count on.
        row.resize(size_t(row_bytes), '\0');
        file += row;
    }
    folder.write(name, file);
}

// Puts the modules in as they are, without escaping, so the caller must pass well-formed XML.
inline std::string Production(const std::string& modules)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<production Name=\"test skin\">\n" + modules +
           "</production>\n";
}

// Loads `modules` as the skin.
inline void LoadSkinOf(const TempFolder& folder, const std::string& modules)
{
    // The file name is the same for each call, so a test folder is meant to hold one skin at a
    // time.
    LoadSkin(folder.write("Skin.xml", Production(modules)));
}

// Colours of the fixture pictures, one per file.
inline constexpr COLORREF kUp = RGB(10, 20, 30);
inline constexpr COLORREF kHot = RGB(40, 50, 60);
inline constexpr COLORREF kDown = RGB(70, 80, 90);
inline constexpr COLORREF kDisabled = RGB(100, 110, 120);

// One entry of every style, in the form's order; the pictures are those WriteEveryStylePictures writes.
inline constexpr char kEveryStyleSkin[] = R"(
<module Name="frmSkinTest" bgColor="0,0,255">
  <component Name="btnPlay" style="TRzBmpButton" FontSize="11" FontColor="255,0,0"
             btnUp="up.bmp" btnHot="hot.bmp" btnDown="down.bmp" btnDisable="disabled.bmp"/>
  <component Name="btnHomePage" style="TRzBmpButton" FontSize="8" FontColor="0,0,0"
             btnUp="up.bmp" btnHot="hot.bmp" btnDown="down.bmp" btnDisable="disabled.bmp"/>
  <component Name="ImgTop" style="TImage" btnUp="top.png"/>
  <component Name="pnlFlat" style="TRzPanel" flatColor="1,2,3" bgcolor="4,5,6"/>
  <component Name="pnlGradient" style="TRzPanelEx" flatColor="7,8,9" bgcolor="10,11,12"/>
  <component Name="pgc" style="TRzPageControl" bgcolor="13,14,15" flatColor="16,17,18"/>
  <component Name="tabFirst" style="TRzTabSheet" bgcolor="19,20,21"/>
  <component Name="lblTitle" style="TRzLabel" FontSize="14" FontColor="22,23,24"/>
  <component Name="grpOptions" style="TRzGroupBox" bgcolor="25,26,27"/>
  <component Name="redText" style="TRzRichEdit" bgcolor="28,29,30"/>
  <component Name="PlayLine1" style="TPlayLine" bgcolor="31,32,33" btnUp="tickup.bmp" btnHot="tickhot.png"
             btnDown="tickdown.bmp" btnDisable="track.bmp" pic1="segstart.bmp" pic2="segend.bmp"
             pic3="startcut.bmp" pic4="endcut.bmp"/>
  <component Name="imglst" style="TImageList" btnUp="up16.bmp" btnHot="hot16.bmp" btnDown="down16.bmp"
             btnDisable="disabled16.bmp"/>
</module>
)";

// Colours repeat between controls, so size is needed to tell some files apart: up.bmp and
// tickup.bmp are both kUp, but 30 x 20 and 9 x 12. A file renamed here must be renamed in
// kEveryStyleSkin too.
inline void WriteEveryStylePictures(const TempFolder& folder)
{
    // The width grows by one from state to state, so a mixed-up state shows in the size as well as
    // in the colour.
    WriteBmp(folder, "up.bmp", 30, 20, kUp);
    WriteBmp(folder, "hot.bmp", 31, 20, kHot);
    WriteBmp(folder, "down.bmp", 32, 20, kDown);
    WriteBmp(folder, "disabled.bmp", 33, 20, kDisabled);
    WritePicture(folder, "top.png", 50, 12, 0xFF336699);
    WriteBmp(folder, "tickup.bmp", 9, 12, kUp);
    WritePicture(folder, "tickhot.png", 10, 12, 0xFF102030);
    WriteBmp(folder, "tickdown.bmp", 11, 12, kDown);
    // One pixel wide: 3 bytes of colour and 1 of padding in each row.
    WriteBmp(folder, "track.bmp", 1, 6, kDisabled);
    WriteBmp(folder, "segstart.bmp", 8, 14, kUp);
    WriteBmp(folder, "segend.bmp", 7, 14, kHot);
    WriteBmp(folder, "startcut.bmp", 6, 8, kDown);
    WriteBmp(folder, "endcut.bmp", 5, 8, kDisabled);
    // An image list holds images of a single size, so these four differ in colour only.
    WriteBmp(folder, "up16.bmp", 16, 16, kUp);
    WriteBmp(folder, "hot16.bmp", 16, 16, kHot);
    WriteBmp(folder, "down16.bmp", 16, 16, kDown);
    WriteBmp(folder, "disabled16.bmp", 16, 16, kDisabled);
}

// A form named "frmSkinTest" owning one component per style, all parented on the form, and SkinPath on the
// test's folder for the test's life.
class SkinForm : public ::testing::Test {
protected:
    // Application, GDI+ and the graphic classes are set up before any control is created or
    // picture loaded.
    void SetUp() override
    {
        testkit::EnsureGuiApplication();
        StartGdiplusOnce();
        GDIPOBJ::RegisterGPGraphics();
        // SkinPath is global; the old value has to be kept before the next line replaces it.
        m_savedSkinPath = SkinPath;
        // The closing slash lets a bare file name be appended directly.
        SkinPath = folder.path() + u"/";

        // Without an owner the form is freed by nobody else, so TearDown does it.
        form = New<TForm>(nullptr);
        form->SetName(u"frmSkinTest");
        form->SetBounds(0, 0, 600, 400);
        form->SetColor(clBtnFace);
        // Creation order is also the order of the form's component list, and with it that of the
        // picture faults a coverage test expects. Add new components with that in mind.
        button = make<TRzBmpButton>(u"btnPlay");
        homePage = make<TRzBmpButton>(u"btnHomePage");
        image = make<TImage>(u"ImgTop");
        panel = make<TRzPanel>(u"pnlFlat");
        gradient = make<TRzPanel>(u"pnlGradient");
        pages = make<TRzPageControl>(u"pgc");
        // Not built with make: a sheet is attached to its page control, which must exist by now,
        // rather than parented directly on the form.
        sheet = New<TRzTabSheet>(form);
        sheet->SetName(u"tabFirst");
        sheet->SetPageControl(pages);
        label = make<TRzLabel>(u"lblTitle");
        group = make<TRzGroupBox>(u"grpOptions");
        richEdit = make<TRzRichEdit>(u"redText");
        playLine = make<TPlayLine>(u"PlayLine1");
        playLine->SetBounds(0, 300, 400, 40);
        // An image list is not a visual control and has no parent; the form only owns it.
        imageList = New<TImageList>(form);
        imageList->SetName(u"imglst");
    }
    void TearDown() override
    {
        // Takes the owned components with it, so the other pointers must not be used after this.
        FreeAndNil(form);
        SkinPath = m_savedSkinPath;
    }

    // Creates a control that the form both owns, for its lifetime and for lookup by name, and
    // shows as its parent. Names must be unique within the form.
    template<class T>
    T* make(const char16_t* name)
    {
        T* control = New<T>(form);
        control->SetName(name);
        control->SetParent(form);
        return control;
    }

    // Belongs to the fixture object, which googletest creates anew for each test, so no files
    // carry over.
    TempFolder folder;
    TForm* form = nullptr;
    // This and the pointers below do not own their components; the form does.
    TRzBmpButton* button = nullptr;
    TRzBmpButton* homePage = nullptr;
    TImage* image = nullptr;
    TRzPanel* panel = nullptr;
    TRzPanel* gradient = nullptr;
    TRzPageControl* pages = nullptr;
    TRzTabSheet* sheet = nullptr;
    TRzLabel* label = nullptr;
    TRzGroupBox* group = nullptr;
    TRzRichEdit* richEdit = nullptr;
    TPlayLine* playLine = nullptr;
    TImageList* imageList = nullptr;

private:
    String m_savedSkinPath;
};

} // namespace skin_testing
