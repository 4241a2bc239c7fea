// The editor in a real window on an X display, for a person to look at: a 12-megapixel photo with a text, an
// art text, two clip arts, a frame and a mask; the same in the middle of a drag and with a layer turned; crop
// mode at 4 : 3; and a sheet of every art style. The pictures go to build/screenshots/pictureeditor/.
#include "DocumentFixture.h"

#include <pictureeditor/CPixEditorWnd.h>
#include <pictureeditor/LayerRecords.h>
#include <pictureeditor/Layerwell.h>

#include <engine/Pictrelle.h>
#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/WindowFixture.h>
#include <platform/win32/Input.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

LPARAM At(int x, int y)
{
    // The casts to 16 bits keep a negative x from spilling into the half that holds y: At(-5, 10)
    // gives 0x000AFFFB.
    return LPARAM(uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16);
}

std::u16string Photo(DocumentFixture& files)
{
    const Picture picture = NewPicture();
    DISetContent(picture.get(), 4000, 3000, 32);
    ColorRec colors{0xFF3070C0u, 0xFF80C0E0u, 0xFF40A040u, 1 << 1};
    DrawColorMediaEx(picture->Graphics, 4000, 3000, kMediaGradient3, &colors);
    DIFillColor32Ex(picture.get(), 0xFFF0E0A0u, 2600, 300, 700, 700); // a sun
    DIFillColor32Ex(picture.get(), 0xFF705030u, 600, 1900, 300, 900); // a tree
    const std::u16string path = files.Path("photo.jpg");
    DISaveEx(picture.get(), path.c_str(), u"image/jpeg");
    return path;
}

PictureTextRec Text(std::u16string_view text, int kind, std::u16string_view style, RectRec rect, RectRec rect_ex)
{
    // The zeroed record supplies the terminators, as the copies below add none. They don't check
    // lengths either, so each text must be shorter than its array.
    PictureTextRec record{};
    std::copy(text.begin(), text.end(), record.m_Caption);
    std::copy_n(u"DejaVu Sans", 11, record.m_Font.m_Name);
    record.m_Font.m_Size = 36;
    record.m_Font.m_Style = 1;
    record.m_Font.m_Color = 0x64FFFFFFu;
    record.m_IsShadow = 1;
    record.m_ShadowOpacity = 70;
    record.m_ShadowOffsetX = record.m_ShadowOffsetY = 3;
    record.m_ShadowFaintness = 4;
    record.m_TextType = kind;
    std::copy(style.begin(), style.end(), record.m_Id);
    record.m_Rect = rect;
    record.m_RectEx = rect_ex;
    return record;
}

testkit::ScreenGrab Grab(HWND window, const std::string& name)
{
    // The grab reads the screen itself, so pending painting has to be finished first: UpdateWindow
    // paints this window at once and Pump handles the messages still queued.
    UpdateWindow(window);
    testkit::Pump();
    testkit::ScreenGrab grab = testkit::GrabScreen("pictureeditor/" + name);
    EXPECT_GT(grab.width, 0) << name;
    return grab;
}

} // namespace

// The stages run on one editor and build on each other: the turn starts from where the drag
// dropped the layer, and crop mode opens on the turned result. Moving a stage changes the pictures
// that follow it.
TEST(EditorScreenshots, EditorWithLayersDragTurnAndCrop)
{
    testkit::EnsureGuiApplication();
    std::filesystem::create_directories(TOVARI_SCREENSHOT_DIR "/pictureeditor");
    DocumentFixture files;
    DocumentFixture::Media item(kMediaPicture);
    const std::u16string photo = Photo(files);
    const std::u16string sticker = files.SavePicture("sticker.png", 300, 200, 0xE0E04040u);
    const std::u16string badge = files.SavePicture("badge.png", 160, 160, 0xFF40C0F0u);
    // A frame: an opaque border round a transparent middle; a mask: the corners cut off.
    const Picture frame_picture = NewPicture();
    DISetContent(frame_picture.get(), 400, 300, 32);
    DIFillColor32Ex(frame_picture.get(), 0xFF804020u, 0, 0, -1, -1);
    // Clearing 360 x 260 at (20, 20) of the 400 x 300 picture leaves a border 20 pixels wide on
    // all four sides.
    DIFillColor32Ex(frame_picture.get(), 0, 20, 20, 360, 260);
    const std::u16string frame = files.Path("frame.png");
    DISaveEx(frame_picture.get(), frame.c_str(), u"image/png");
    const Picture mask_picture = NewPicture();
    DISetContent(mask_picture.get(), 40, 30, 32);
    // The two fills form a cross: columns 3 to 36 over the full height, then rows 3 to 26 over the
    // full width. Only a 3 x 3 block in each corner stays unpainted.
    DIFillColor32Ex(mask_picture.get(), 0xFFFFFFFFu, 3, 0, 34, 30);
    DIFillColor32Ex(mask_picture.get(), 0xFFFFFFFFu, 0, 3, 40, 24);
    const std::u16string mask = files.Path("mask.png");
    DISaveEx(mask_picture.get(), mask.c_str(), u"image/png");
    std::copy(frame.begin(), frame.end(), item.info.m_FramePath);
    std::copy(mask.begin(), mask.end(), item.info.m_MaskPath);
    // A layer's place is stored as two edges in fractions of the picture: m_Rect runs along the
    // top edge and m_RectEx along the bottom one. The sticker gets (0.1, 0.55) to (0.3, 0.55) and
    // (0.1, 0.73) to (0.3, 0.73).
    const auto clip = [](const std::u16string& path, float x, float y, float w, float h) {
        ClipArtRec record{};
        std::copy(path.begin(), path.end(), record.m_Image);
        record.m_Alpha = 85;
        record.m_Rect = RectRec{x, y, x + w, y};
        record.m_RectEx = RectRec{x, y + h, x + w, y + h};
        return record;
    };
    item.clipItems[0] = clip(sticker, 0.1f, 0.55f, 0.2f, 0.18f);
    item.clipItems[1] = clip(badge, 0.7f, 0.6f, 0.12f, 0.16f);
    // The fixture has already linked 64 items to each list, so the count alone decides how many
    // are loaded.
    item.clips.m_Count = 2;
    item.textItems[0] = Text(u"Summer by the lake", 1, u"", RectRec{0.1f, 0.1f, 1, 1}, RectRec{0, 0, 1, 1});
    item.textItems[1] =
        Text(u"Holiday", 2, u"Gold", RectRec{0.4f, 0.3f, 0.7f, 0.3f}, RectRec{0.4f, 0.42f, 0.7f, 0.42f});
    item.texts.m_Count = 2;

    ScriptedWindow::Options options;
    // A popup has no border or caption, so the 1000 x 760 editor fills the host exactly and a
    // window point is the screen point minus (20, 20). The pixel checks below rely on this.
    options.style = WS_POPUP | WS_VISIBLE;
    options.rect = RECT{20, 20, 1020, 780};
    options.className = u"Layerwell Screenshot Host";
    ScriptedWindow host(options);
    HPIXEDITOR editor = PECreate();
    const HWND window = PECreateWindow(editor, host.hwnd(), 0, 0, 1000, 760);
    ASSERT_NE(window, nullptr);
    PERegisterMsgWnd(editor, host.hwnd());
    PESetMedia(editor, &item.media, photo.c_str(), 0);
    // Two clip arts and two texts; the frame and the mask don't count as layers.
    ASSERT_EQ(PEGetLayersCount(editor), 4);
    PEMatchDisplayArea(editor);
    ASSERT_TRUE(testkit::WaitUntilShown(host.hwnd()));
    const testkit::ScreenGrab shown = Grab(window, "editor.png");
    // The scroll bars (the picture fits: both disabled) and the corner between them are in the editor's dark
    // chrome, not the system's light grey; the window spans (20, 20) to (1020, 780) on the screen.
    for (const POINT point : {POINT{1012, 400}, POINT{500, 772}, POINT{1012, 772}}) {
        // Grab reports an empty picture but still returns it, so the width is checked before a
        // pixel is read.
        ASSERT_GT(shown.width, point.x);
        EXPECT_EQ(shown.at(point.x, point.y) & 0xFFFFFF, 0x20262Bu) << point.x << ", " << point.y;
    }

    // The first clip art, pressed twice (select, then hold inside its frame) and dragged.
    const View& view = editor->GetView();
    // Clip arts come before texts, so layer 0 is the sticker. The reference is kept because the
    // later steps read the layer's new corners through it.
    const BaseLayer& sticker_layer = *editor->Document().Layer(0);
    // Not the middle of the layer, but a point 40 units in from the top left of its box, converted
    // to window coordinates for the mouse messages.
    const POINT centre = view.ToWindow(sticker_layer.Box().left + 40.0, sticker_layer.Box().top + 40.0);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, At(centre.x, centre.y));
    SendMessageW(window, WM_LBUTTONUP, 0, At(centre.x, centre.y));
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, At(centre.x, centre.y));
    // Six steps of (10, -5) end at (60, -30), the same point at which the button is released
    // below.
    for (int step = 1; step <= 6; ++step)
        SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, At(centre.x + step * 10, centre.y - step * 5));
    // Taken before the button goes up, so the picture shows the drag still in progress.
    Grab(window, "editor-drag.png");
    SendMessageW(window, WM_LBUTTONUP, 0, At(centre.x + 60, centre.y - 30));

    // Turned by its lower right rotation handle.
    const POINT corner = editor->GetView().ToWindow(sticker_layer.Corners()[2].x, sticker_layer.Corners()[2].y);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, At(corner.x + 10, corner.y + 10));
    // Five steps of (-12, 6) from (10, 10) end at (-50, 40), which is where the button is
    // released.
    for (int step = 1; step <= 5; ++step)
        SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, At(corner.x + 10 - step * 12, corner.y + 10 + step * 6));
    SendMessageW(window, WM_LBUTTONUP, 0, At(corner.x - 50, corner.y + 40));
    // Corners 0 and 1 are the ends of the upper edge, which have the same y for as long as the
    // layer is upright.
    EXPECT_NE(sticker_layer.Corners()[0].y, sticker_layer.Corners()[1].y) << "the layer is turned";
    PESetCurrentLayer(editor, 0);
    Grab(window, "editor-rotated.png");

    // Crop mode at 4 : 3 with the left edge moved in.
    PESetCutState(editor);
    // The photo is 4000 x 3000 and so already 4 : 3. The ratio alone need not cut anything off;
    // the moved edge is what makes the crop visible.
    PECutSetXYRate(editor, 4.0 / 3.0);
    PESetCutPos(editor, 1, 150);
    Grab(window, "editor-crop.png");
    PEEndCutState(editor, 0);
    // The editor's window is a child of the host, so it's destroyed here, while the host still
    // exists.
    PEDestroy(editor);
}

TEST(EditorScreenshots, EveryArtStyle)
{
    testkit::EnsureGuiApplication();
    std::filesystem::create_directories(TOVARI_SCREENSHOT_DIR "/pictureeditor");
    const char16_t* const styles[] = {u"Gold",   u"Silver", u"Fire",  u"Ocean",  u"Rainbow",
                                      u"Forest", u"Neon",   u"Candy", u"Marble", u"Stone"};
    ScriptedWindow::Options options;
    options.style = WS_POPUP | WS_VISIBLE;
    options.rect = RECT{20, 20, 820, 520};
    options.className = u"Layerwell Art Styles";
    // The handler captures by reference and runs whenever the window is painted, so the style
    // table has to be declared before the window and outlive it.
    ScriptedWindow sheet(options, [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message != WM_PAINT)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        PAINTSTRUCT paint{};
        // BeginPaint also marks the window as painted; without it WM_PAINT would keep coming back.
        const HDC dc = BeginPaint(hwnd, &paint);
        RECT client{};
        GetClientRect(hwnd, &client);
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        // Two columns 400 apart and five rows 95 apart: index 9 lands at (420, 400) in the 800 x
        // 500 window. The limit must match the number of styles.
        for (int index = 0; index < 10; ++index) {
            ArtTextBlock block{};
            const std::u16string_view name = styles[index];
            // The style's name is also the text drawn, so each sample on the sheet labels itself.
            std::copy(name.begin(), name.end(), block.Text.Text);
            std::copy_n(u"DejaVu Sans", 11, block.Text.FontName);
            block.Text.Size = 32;
            block.Text.Style = 1;
            std::copy(name.begin(), name.end(), block.Style.Name);
            const Picture picture = NewPicture();
            // Drawing comes before the blit reads the width and height, because the picture starts
            // without content and gets its size here.
            DrawArtTextImage(picture.get(), &block);
            DIBltDraw(picture.get(), dc, 20 + (index % 2) * 400, 20 + (index / 2) * 95, DIGetWidth(picture.get()),
                      DIGetHeight(picture.get()), 0, 0, 0, 0);
        }
        EndPaint(hwnd, &paint);
        return 0;
    });
    ASSERT_TRUE(testkit::WaitUntilShown(sheet.hwnd()));
    Grab(sheet.hwnd(), "art-styles.png");
}
