// A real window on an X display showing a GDI test card (edges, frame controls, glyph polygons, turned text,
// raster operations, brushes, text layout); the screen grab is kept as build/screenshots/gdi-test-card.png for
// a person to look at, and equals the window's surface at the probe points.
#include <platform/gdi/Paint.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/WindowFixture.h>
#include <platform/win32/ComboBox.h>
#include <platform/win32/Edit.h>
#include <platform/win32/SystemMetrics.h>

#include <gtest/gtest.h>

namespace {

// Paints one fixed picture and compares what reaches the screen with what the window drew. The
// window procedure answers WM_PAINT by running DrawTestCard, which places groups of GDI calls at
// fixed client coordinates with the help of Fill and Label. The test adds two child controls,
// forces a synchronous repaint, waits for the window to be shown, then takes the screen grab and
// the window's own pixels and compares them at chosen points. Those points are hard-coded against
// the card's coordinates, so moving a drawing means moving its probe too.
void Fill(HDC hdc, RECT rect, COLORREF color)
{
    const HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

void Label(HDC hdc, int x, int y, const char16_t* text)
{
    // The length is found by scanning for the terminator, so the text must be null-terminated.
    TextOutW(hdc, x, y, text, int(std::u16string_view(text).size()));
}

// The caller's font, pen and brush are back in the DC on return, but the background mode and
// colour stay changed.
void DrawTestCard(HDC hdc, const RECT& client)
{
    FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
    const HGDIOBJ old_font = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);

    // Edges and frame controls.
    Label(hdc, 10, 8, u"DrawEdge");
    const UINT edges[4] = {EDGE_RAISED, EDGE_SUNKEN, EDGE_ETCHED, EDGE_BUMP};
    for (int i = 0; i < 4; ++i) {
        // Boxes of 40 x 40 at a pitch of 50: the last one, i = 3, spans x 160 to 200.
        RECT box{10 + i * 50, 26, 50 + i * 50, 66};
        DrawEdge(hdc, &box, edges[i], BF_RECT | BF_MIDDLE);
    }
    Label(hdc, 220, 8, u"DrawFrameControl");
    const UINT checks[4] = {DFCS_BUTTONCHECK, DFCS_BUTTONCHECK | DFCS_CHECKED,
                            DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE, DFCS_BUTTON3STATE | DFCS_CHECKED};
    for (int i = 0; i < 4; ++i) {
        RECT box{220 + i * 20, 30, 233 + i * 20, 43};
        DrawFrameControl(hdc, &box, DFC_BUTTON, checks[i]);
    }
    const UINT arrows[5] = {DFCS_SCROLLCOMBOBOX, DFCS_SCROLLUP, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT,
                            DFCS_SCROLLCOMBOBOX | DFCS_PUSHED};
    for (int i = 0; i < 5; ++i) {
        RECT box{220 + i * 20, 48, 236 + i * 20, 64};
        DrawFrameControl(hdc, &box, DFC_SCROLL, arrows[i]);
    }
    RECT inactive{320, 48, 336, 64};
    DrawFrameControl(hdc, &inactive, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_INACTIVE);

    // Glyph polygons: the drop-down arrow and the close cross, black on white.
    Label(hdc, 360, 8, u"Glyphs");
    Fill(hdc, RECT{360, 26, 420, 66}, RGB(255, 255, 255));
    // With the null pen Polygon only fills, so no outline widens the small shapes. The pen saved
    // here is put back only after the dotted and wide pens further down have been used.
    const HGDIOBJ old_pen = SelectObject(hdc, GetStockObject(NULL_PEN));
    const HGDIOBJ old_brush = SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    const POINT arrow[3] = {{375, 50}, {372, 46}, {379, 46}};
    Polygon(hdc, arrow, 3);
    const int x = 400;
    const int y = 45;
    // Offsets from the centre (400, 45), reaching x 396 to 405 and y 40 to 50; one probe sits on
    // the filled centre.
    const POINT cross[16] = {{x, y - 1}, {x + 3, y - 4}, {x + 5, y - 4}, {x + 5, y - 3},
                             {x + 2, y}, {x + 5, y + 4}, {x + 5, y + 5}, {x + 3, y + 5},
                             {x, y + 1}, {x - 3, y + 5}, {x - 4, y + 5}, {x - 4, y + 3},
                             {x - 1, y}, {x - 4, y - 3}, {x - 4, y - 4}, {x - 3, y - 5}};
    Polygon(hdc, cross, 16);

    // Raster operations: a pattern of red over blue and white stripes.
    Label(hdc, 10, 80, u"SRCCOPY  SRCAND  SRCPAINT  SRCINVERT  MERGEPAINT");
    const HDC memory = CreateCompatibleDC(hdc);
    // Made compatible with the target DC, not with the memory DC: in Win32 a fresh memory DC holds
    // a monochrome bitmap, and a bitmap matching that would lose the red.
    const HBITMAP bitmap = CreateCompatibleBitmap(hdc, 40, 40);
    const HGDIOBJ old_bitmap = SelectObject(memory, bitmap);
    const RECT whole{0, 0, 40, 40};
    FillRect(memory, &whole, GetSysColorBrush(COLOR_WINDOW));
    const RECT half{10, 10, 30, 30};
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(memory, &half, red);
    const DWORD rops[5] = {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, MERGEPAINT};
    // Each operation meets a blue upper half and a white lower half. Where the source is red,
    // SRCAND gives black over blue and red over white, SRCINVERT gives magenta and cyan, and
    // MERGEPAINT, which inverts the source first, gives cyan and white.
    for (int i = 0; i < 5; ++i) {
        const int left = 10 + i * 60;
        Fill(hdc, RECT{left, 98, left + 40, 118}, RGB(0, 0, 255));
        Fill(hdc, RECT{left, 118, left + 40, 138}, RGB(255, 255, 255));
        BitBlt(hdc, left, 98, 40, 40, memory, 0, 0, rops[i]);
    }
    // Mirrored copy, hatched and dotted.
    StretchBlt(hdc, 350, 98, -40, 40, memory, 0, 0, 40, 40, SRCCOPY);
    // The bitmap has to leave the memory DC before it can be deleted. The red brush was only
    // passed to FillRect and never selected, so it needs no such step.
    SelectObject(memory, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    DeleteObject(red);
    const HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 0));
    // In opaque mode the gaps between the hatch lines take the background colour; the switch back
    // to transparent below keeps the gaps of the dotted line open.
    SetBkMode(hdc, OPAQUE);
    SetBkColor(hdc, RGB(255, 255, 224));
    RECT hatched{370, 98, 430, 138};
    FillRect(hdc, &hatched, hatch);
    DeleteObject(hatch);
    SetBkMode(hdc, TRANSPARENT);
    const HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    SelectObject(hdc, dotted);
    MoveToEx(hdc, 440, 98, nullptr);
    LineTo(hdc, 500, 138);
    const HPEN wide = CreatePen(PS_SOLID, 3, RGB(128, 0, 128));
    SelectObject(hdc, wide);
    MoveToEx(hdc, 440, 138, nullptr);
    LineTo(hdc, 500, 98);
    // Putting the first pen back releases the wide one, and the dotted one was released when the
    // wide one replaced it, so both can now be deleted.
    SelectObject(hdc, old_pen);
    DeleteObject(dotted);
    DeleteObject(wide);
    SelectObject(hdc, old_brush);

    // Turned text about one point, and DrawText's layout.
    Label(hdc, 10, 150, u"Turned text");
    const int angles[4] = {0, 900, 2700, 450};
    // Angles are tenths of a degree, counter-clockwise: 900 runs upwards and 2700 downwards. The
    // card's font is selected again before each turned font is deleted.
    for (int angle : angles) {
        const HFONT turned = CreateFontW(-13, 0, angle, angle, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
        SelectObject(hdc, turned);
        TextOutW(hdc, 100, 230, u"Tovari", 6);
        SelectObject(hdc, font);
        DeleteObject(turned);
    }
    // Set after the texts so that no glyph covers it; the test expects exactly this pixel to be
    // red.
    SetPixel(hdc, 100, 230, RGB(255, 0, 0));
    RECT layout{220, 160, 420, 260};
    // BF_ADJUST shrinks the rectangle by the two-pixel edge to {222, 162, 418, 258}, so the fill
    // and the text below leave the edge intact.
    DrawEdge(hdc, &layout, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(hdc, &layout, GetSysColorBrush(COLOR_WINDOW));
    DrawTextW(hdc, u"&Word breaking text in a box, centred, with an underlined prefix.", -1, &layout,
              DT_WORDBREAK | DT_CENTER);
    RECT ellipsis{220, 270, 420, 290};
    DrawTextW(hdc, u"c:/folder/sub folder/another one/file name.txt", -1, &ellipsis,
              DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_VCENTER);
    RECT focus{218, 268, 422, 292};
    // The focus rectangle inverts what is under it. A repaint does not cancel it, because the
    // background fill at the top of the card comes first each time.
    DrawFocusRect(hdc, &focus);
    SelectObject(hdc, old_font);
    DeleteObject(font);
}

TEST(TestCard, ScreenShowsTheSurfaceAtTheProbePoints)
{
    testkit::EnsureGuiApplication();
    ScriptedWindow::Options options;
    options.style = WS_POPUP | WS_VISIBLE;
    options.rect = RECT{40, 30, 560, 330};
    options.className = u"GDI Test Card";
    ScriptedWindow window(options, [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message != WM_PAINT)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        // BeginPaint also validates the update region; without it WM_PAINT would keep coming back.
        PAINTSTRUCT paint{};
        const HDC hdc = BeginPaint(hwnd, &paint);
        RECT client{};
        GetClientRect(hwnd, &client);
        DrawTestCard(hdc, client);
        EndPaint(hwnd, &paint);
        return 0;
    });
    // The standard controls on the card: an edit with text and a combo box with its choice.
    const HWND edit =
        CreateWindowExW(WS_EX_CLIENTEDGE, u"edit", u"An edit field", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 440, 160,
                        70, 22, window.hwnd(), nullptr, nullptr, nullptr);
    const HWND combo = CreateWindowExW(0, u"combobox", u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 440, 200, 70, 120,
                                       window.hwnd(), nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(combo, nullptr);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"First"));
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Second"));
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    // RDW_UPDATENOW paints before the call returns, so the card is drawn before the wait and the
    // grab.
    RedrawWindow(window.hwnd(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    UpdateWindow(edit);
    UpdateWindow(combo);
    ASSERT_TRUE(testkit::WaitUntilShown(window.hwnd()));
    testkit::Pump();
    const testkit::ScreenGrab grab = testkit::GrabScreen("gdi-test-card.png");
    ASSERT_GT(grab.width, 0);
    const auto surface = CopyWindowClientPixels(window.hwnd());
    ASSERT_TRUE(surface);
    POINT origin{0, 0};
    ClientToScreen(window.hwnd(), &origin);
    const POINT probes[] = {{12, 28},   {48, 64},   {226, 36},  {227, 55},  {375, 47},  {400, 45},
                            {20, 108},  {80, 108},  {140, 125}, {200, 108}, {260, 125}, {330, 110},
                            {380, 110}, {100, 230}, {300, 200}, {219, 269}};
    for (const POINT& probe : probes) {
        SCOPED_TRACE(testing::Message() << "probe (" << probe.x << ", " << probe.y << ")");
        // Client coordinates become screen coordinates by adding the origin; the mask drops the
        // top byte, which is no part of the colour.
        const uint32_t shown = grab.at(origin.x + probe.x, origin.y + probe.y) & 0xFFFFFF;
        // Pixels are stored row by row: in a surface 520 wide, probe (12, 28) is at index 28 * 520
        // + 12 = 14572.
        const uint32_t drawn = surface->pixels[size_t(probe.y) * size_t(surface->width) + size_t(probe.x)] & 0xFFFFFF;
        EXPECT_EQ(shown, drawn);
    }
    // Red is 0xFF0000 here because the surface keeps red in the high byte, whereas a COLORREF
    // keeps it in the low one.
    EXPECT_EQ(surface->pixels[size_t(230) * size_t(surface->width) + 100] & 0xFFFFFF, 0xFF0000u)
        << "the turned texts' common point";
    // The children show their own surfaces: probes in the edit's client area and on the combo box's button.
    for (const HWND child : {edit, combo}) {
        const auto pixels = CopyWindowClientPixels(child);
        ASSERT_TRUE(pixels);
        POINT corner{0, 0};
        ClientToScreen(child, &corner);
        // The second probe is 8 pixels in from the right edge at half height, which on the combo
        // box falls on the button.
        for (const POINT& probe : {POINT{3, 3}, POINT{pixels->width - 8, pixels->height / 2}}) {
            SCOPED_TRACE(testing::Message() << "child probe (" << probe.x << ", " << probe.y << ")");
            EXPECT_EQ(grab.at(corner.x + probe.x, corner.y + probe.y) & 0xFFFFFF,
                      pixels->pixels[size_t(probe.y) * size_t(pixels->width) + size_t(probe.x)] & 0xFFFFFF);
        }
    }
    DestroyWindow(combo);
    DestroyWindow(edit);
}

} // namespace
