// The designer in a real window on an X display, for a person to look at: a template with frames, buttons and
// texts; the same with a marquee, in the middle of a resize and with the in-place editor open; and the pages
// the page builder makes. The pictures go to build/screenshots/menudesigner/.
#include "MenuFixture.h"

#include <menudesigner/Menuvane.h>

#include <platform/testing/GuiTestKit.h>
#include <platform/win32/Input.h>
#include <platform/win32/Window.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

LPARAM At(int x, int y)
{
    return LPARAM(uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16);
}

// A frame picture: an opaque border round a transparent middle.
void SaveFramePicture(const std::u16string& file)
{
    Picture picture = NewPicture();
    DISetContent(picture.get(), 240, 180, 32);
    DIFillColor32Ex(picture.get(), 0xFFC09040u, 0, 0, -1, -1);
    DIFillColor32Ex(picture.get(), 0, 14, 14, 212, 152);
    DISaveEx(picture.get(), file.c_str(), u"image/png");
}

testkit::ScreenGrab Grab(HWND window, const std::string& name)
{
    UpdateWindow(window);
    testkit::Pump();
    testkit::ScreenGrab grab = testkit::GrabScreen("menudesigner/" + name);
    EXPECT_GT(grab.width, 0) << name;
    return grab;
}

// The page is shown at scale 1 with its window at (20, 20) on the screen.
uint32_t PageShown(const testkit::ScreenGrab& grab, int page_x, int page_y)
{
    return grab.width > 0 ? grab.at(page_x + 20, page_y + 20) & 0xFFFFFFu : 0;
}

int CountShown(const testkit::ScreenGrab& grab, RECT page_rect, uint32_t color)
{
    int count = 0;
    for (int y = page_rect.top; y < page_rect.bottom; ++y)
        for (int x = page_rect.left; x < page_rect.right; ++x)
            count += PageShown(grab, x, y) == color;
    return count;
}

constexpr uint32_t kFrameColor = 0xC09040;

} // namespace

TEST(MenuScreenshots, DesignerMarqueeResizeEditorAndPages)
{
    std::filesystem::create_directories(TOVARI_SCREENSHOT_DIR "/menudesigner");
    MenuFixture fixture;
    const std::u16string folder =
        fixture.WriteTemplate("Show", 2, 4,
                              "[main]\nframe1_name_visible=true\ntext1_param=300,205,100,20\ntext1_content=SlideShow2\n"
                              "text1_font_name=DejaVu Sans\ntext1_font_size=12\ntext1_font_color=16777215\n");
    for (int n = 0; n < 4; ++n)
        SaveFramePicture(folder + u"midframe" + U16(std::to_string(n)) + u".png");
    SetWindowPos(fixture.parent, nullptr, 20, 20, kPageWidth, kPageHeight, SWP_NOZORDER);
    ShowWindow(fixture.parent, SW_SHOW);
    CMenuDesignerWnd& designer = fixture.CreateDesigner();
    const HWND window = designer.GetHwnd();
    ASSERT_TRUE(testkit::WaitUntilShown(fixture.parent));
    ASSERT_EQ(AddTemplate(folder.c_str(), 0, 0), 1);
    testkit::ScreenGrab grab = Grab(window, "designer.png");
    // The yellow "Holiday" lies over the top edge of frame 1, (270, 20) to (510, 34), as on the built page.
    EXPECT_GT(CountShown(grab, RECT{300, 20, 500, 34}, 0xFFFF00), 20) << "the title's top over the frame";

    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, At(560, 300));
    SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, At(300, 120));
    Grab(window, "designer-marquee.png");
    SendMessageW(window, WM_LBUTTONUP, 0, At(300, 120));

    // The bottom-right handle of frame 3, at (260, 450), dragged out into free page, keeping the frame's shape:
    // 240 x 180 becomes 280 x 210. A frame dragged over a neighbour shows the neighbour through its open middle
    // and is refused where it is let go.
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, At(260, 450));
    SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, At(270, 460));
    SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, At(290, 480));
    grab = Grab(window, "designer-resize.png");
    SendMessageW(window, WM_LBUTTONUP, 0, At(290, 480));
    EXPECT_TRUE(fixture.Of(MDN_REFUSED).empty());
    // Its edges grew with it, 14 pixels scaled to 16, and its middle shows only the page.
    EXPECT_EQ(PageShown(grab, 290, 400), kFrameColor);
    EXPECT_EQ(PageShown(grab, 160, 470), kFrameColor);
    EXPECT_EQ(CountShown(grab, RECT{40, 300, 280, 460}, kFrameColor), 0) << "frame colour inside the frame";

    // The "Holiday" text at (300, 20).
    SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, At(320, 30));
    ASSERT_NE(designer.Editor(), nullptr);
    Grab(window, "designer-editor.png");

    MenuDesignerCreateRec create{};
    create.PageBuilder = 1;
    CreateMenuDesigner(create);
    ASSERT_EQ(AddTemplate(folder.c_str(), 1, 0), 1);
    for (int index = 0; index < 6; ++index) {
        const std::u16string thumbnail =
            fixture.SavePicture("thumbs/" + std::to_string(index) + ".png", index % 2 ? 480 : 640,
                                index % 3 ? 480 : 360, 0xFF000000u | uint32_t(0x2A55 * (index + 1)));
        ASSERT_EQ(AddSlideThumbnail(thumbnail.c_str(), (u"Slide " + U16(std::to_string(index + 1))).c_str()), 1);
    }
    ASSERT_EQ(GetMenuPageNumber(), 2);
    EXPECT_EQ(GetMenuPageBMP(0, U16(TOVARI_SCREENSHOT_DIR "/menudesigner/page-first.png").c_str()), 1);
    EXPECT_EQ(GetMenuPageBMP(4, U16(TOVARI_SCREENSHOT_DIR "/menudesigner/page-last.png").c_str()), 1);
}
