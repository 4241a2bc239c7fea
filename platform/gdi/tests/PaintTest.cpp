// Painting windows on their retained surfaces: the paint sequence, partial updates, drawing at once, resizes
// and the non-client frame. The surfaces need no display, so these run headless.
#include <platform/gdi/Paint.h>
#include <platform/testing/RectTesting.h>
#include <platform/testing/WindowFixture.h>

#include <platform/win32/Errors.h>
#include <platform/win32/SystemMetrics.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// Stops when the queue is empty. The limit of 1000 matters because WM_PAINT comes back for as long
// as a window has an update region: a handler that did not validate would otherwise loop here
// forever.
void PumpMessages()
{
    MSG msg{};
    for (int i = 0; i < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
        DispatchMessageW(&msg);
}

// The window's client pixels as COLORREF values.
struct ClientPicture {
    // Fetches the pixels once, on construction. To see later drawing, a test has to make a new
    // ClientPicture.
    explicit ClientPicture(HWND hwnd) : copy(CopyWindowClientPixels(hwnd)) {}
    COLORREF at(int x, int y) const
    {
        const uint32_t pixel = copy->pixels[size_t(y) * copy->width + x];
        // Stored pixels have red in the high byte and COLORREF has it in the low one, so the
        // channels are taken apart and put together again.
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
    std::shared_ptr<const WindowBackBuffer> copy;
};

// Paints its whole client area in the colour of the moment through BeginPaint, and remembers rcPaint.
struct Painter {
    COLORREF color = kRed;
    RECT lastPaint{};
    int paints = 0;
    // The lambda keeps a pointer to this Painter, so the Painter must outlive the window; the
    // tests declare it first for that reason.
    MessageHandler handler()
    {
        return [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message != WM_PAINT)
                return DefWindowProcW(hwnd, message, wParam, lParam);
            PAINTSTRUCT paint{};
            const HDC hdc = BeginPaint(hwnd, &paint);
            RECT client{};
            GetClientRect(hwnd, &client);
            const HBRUSH brush = CreateSolidBrush(color);
            // Fills the whole client area on purpose. The DC from BeginPaint is clipped to the
            // update region, so after a partial invalidation the pixels outside it keep their old
            // colour.
            FillRect(hdc, &client, brush);
            DeleteObject(brush);
            lastPaint = paint.rcPaint;
            ++paints;
            // Ends the paint cycle. BeginPaint has already validated the region, so WM_PAINT does
            // not come again.
            EndPaint(hwnd, &paint);
            return 0;
        };
    }
};

TEST(WindowPaint, ShowingDeliversTheSequenceOnceForAllOfIt)
{
    ScriptedWindow::Options options;
    options.rect = RECT{0, 0, 40, 30};
    options.background = GetSysColorBrush(COLOR_BTNFACE);
    options.className = u"Paint Sequence Test";
    Painter painter;
    ScriptedWindow window(options, painter.handler());
    // The log keeps these three messages, which leaves the comparison free of creation and
    // activation messages.
    window.logOnly({WM_NCPAINT, WM_ERASEBKGND, WM_PAINT});
    PumpMessages();
    EXPECT_TRUE(window.log().empty()) << "a hidden window paints nothing";
    ShowWindow(window.hwnd(), SW_SHOW);
    PumpMessages();
    // The frame comes first, then the background, then the content, each once although the whole
    // window was invalid.
    EXPECT_EQ(window.log(), (std::vector<UINT>{WM_NCPAINT, WM_ERASEBKGND, WM_PAINT}));
    EXPECT_EQ(painter.lastPaint, (RECT{0, 0, 40, 30}));
    // The last pixel of the 40 x 30 client area. Red over the button-face brush shows that
    // WM_PAINT drew after the erase.
    EXPECT_EQ(ClientPicture(window.hwnd()).at(39, 29), kRed);
    MSG msg{};
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "validated";
}

TEST(WindowPaint, PartialInvalidationRepaintsOnlyThatRectangle)
{
    ScriptedWindow::Options options;
    options.style = WS_POPUP | WS_VISIBLE;
    options.rect = RECT{0, 0, 40, 30};
    Painter painter;
    ScriptedWindow window(options, painter.handler());
    // The first pump paints everything red; the switch to blue afterwards makes it visible which
    // pixels are painted again.
    PumpMessages();
    painter.color = kBlue;
    window.logOnly({WM_ERASEBKGND, WM_PAINT});
    const RECT part{10, 5, 20, 15};
    // FALSE asks for no erasing, so WM_ERASEBKGND must be missing from the log.
    ASSERT_TRUE(InvalidateRect(window.hwnd(), &part, FALSE));
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(window.hwnd(), &update, FALSE));
    EXPECT_EQ(update, part);
    PumpMessages();
    EXPECT_EQ(window.log(), (std::vector<UINT>{WM_PAINT})) << "no erasing asked";
    EXPECT_EQ(painter.lastPaint, part);
    const ClientPicture picture(window.hwnd());
    // The points sit on both sides of the edges: (10, 5) and (19, 14) are the first and last
    // pixels inside, while x = 20 and x = 9 lie just outside.
    EXPECT_EQ(picture.at(10, 5), kBlue);
    EXPECT_EQ(picture.at(19, 14), kBlue);
    EXPECT_EQ(picture.at(20, 14), kRed) << "the rest is kept";
    EXPECT_EQ(picture.at(9, 5), kRed);
    EXPECT_EQ(picture.at(0, 0), kRed);
}

TEST(WindowPaint, DrawingThroughGetDcShowsWithoutWmPaint)
{
    ScriptedWindow::Options options;
    options.style = WS_POPUP | WS_VISIBLE;
    options.rect = RECT{0, 0, 20, 20};
    Painter painter;
    ScriptedWindow window(options, painter.handler());
    PumpMessages();
    // Taken after the first painting, so that the later comparison shows that drawing through
    // GetDC caused no WM_PAINT.
    const int paints = painter.paints;
    const HDC hdc = GetDC(window.hwnd());
    ASSERT_NE(hdc, nullptr);
    const HBRUSH green = CreateSolidBrush(kGreen);
    const RECT corner{0, 0, 5, 5};
    FillRect(hdc, &corner, green);
    DeleteObject(green);
    EXPECT_EQ(ReleaseDC(window.hwnd(), hdc), 1);
    EXPECT_EQ(ReleaseDC(window.hwnd(), hdc), 0) << "released once";
    // Visible right after the drawing, before messages are pumped again.
    EXPECT_EQ(ClientPicture(window.hwnd()).at(4, 4), kGreen);
    EXPECT_EQ(ClientPicture(window.hwnd()).at(5, 5), kRed);
    PumpMessages();
    EXPECT_EQ(painter.paints, paints);
    EXPECT_FALSE(GetUpdateRect(window.hwnd(), nullptr, FALSE));
}

TEST(WindowPaint, ResizingKeepsPixelsAndInvalidatesTheNewStrips)
{
    for (UINT class_style : {0u, UINT(CS_HREDRAW)}) {
        SCOPED_TRACE(class_style ? "CS_HREDRAW" : "plain");
        ScriptedWindow::Options options;
        options.style = WS_POPUP | WS_VISIBLE;
        options.rect = RECT{0, 0, 40, 30};
        options.classStyle = class_style;
        // The class style belongs to the registered class, so each variant needs its own class
        // name.
        options.className = class_style ? u"Resize Test Redraw" : u"Resize Test Plain";
        Painter painter;
        ScriptedWindow window(options, painter.handler());
        PumpMessages();
        painter.color = kBlue;
        SetWindowPos(window.hwnd(), nullptr, 0, 0, 50, 35, SWP_NOMOVE | SWP_NOZORDER);
        // GetUpdateRgn fills an existing region, so an empty one is made first.
        const HRGN update = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(window.hwnd(), update, FALSE);
        const HRGN expected = CreateRectRgn(0, 0, 50, 35);
        // A plain window keeps its old 40 x 30 pixels, and what remains invalid is a strip 10 wide
        // on the right and one 5 high at the bottom. With CS_HREDRAW the change of width
        // invalidates the full 50 x 35.
        if (!class_style) {
            const HRGN old_area = CreateRectRgn(0, 0, 40, 30);
            CombineRgn(expected, expected, old_area, RGN_DIFF);
            DeleteObject(old_area);
        }
        EXPECT_TRUE(EqualRgn(update, expected));
        DeleteObject(update);
        DeleteObject(expected);
        PumpMessages();
        const ClientPicture picture(window.hwnd());
        // One point in the right strip, one in the bottom strip and one in the old area, which
        // turns blue just for CS_HREDRAW.
        EXPECT_EQ(picture.at(45, 10), kBlue);
        EXPECT_EQ(picture.at(10, 32), kBlue);
        EXPECT_EQ(picture.at(10, 10), class_style ? kBlue : kRed);
    }
}

TEST(WindowPaint, ClientEdgeBorderPixels)
{
    ScriptedWindow::Options parent_options;
    parent_options.style = WS_POPUP | WS_VISIBLE;
    parent_options.rect = RECT{0, 0, 60, 60};
    ScriptedWindow parent(parent_options);
    ScriptedWindow::Options options;
    options.style = WS_CHILD | WS_VISIBLE;
    options.exStyle = WS_EX_CLIENTEDGE;
    options.rect = RECT{5, 5, 35, 25};
    options.parent = parent.hwnd();
    options.background = GetSysColorBrush(COLOR_WINDOW);
    options.className = u"Client Edge Test";
    ScriptedWindow child(options);
    PumpMessages();
    RECT client{};
    GetClientRect(child.hwnd(), &client);
    // The window is 30 x 20, and the client edge takes 2 pixels from each side: 26 x 16.
    EXPECT_EQ(client, (RECT{0, 0, 26, 16}));
    POINT origin{0, 0};
    ClientToScreen(child.hwnd(), &origin);
    // The parent's client area starts at the screen's origin, so the child's starts at 5 + 2 = 7.
    EXPECT_EQ(origin.x, 7);
    EXPECT_EQ(origin.y, 7);
    const HDC hdc = GetWindowDC(child.hwnd());
    // The window DC counts from the window's outer corner. The edge has two rings: (0, 0) and (29,
    // 19) are on the outer one, (1, 1) and (28, 18) on the inner one, dark at the top left and
    // light at the bottom right.
    EXPECT_EQ(GetPixel(hdc, 0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(hdc, 1, 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(GetPixel(hdc, 29, 19), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(hdc, 28, 18), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(GetPixel(hdc, 2, 2), GetSysColor(COLOR_WINDOW)) << "the erased client area";
    ReleaseDC(child.hwnd(), hdc);
    // Hit tests take screen coordinates: (8, 8) is past the edge that ends at 7, and (5, 5) is the
    // window's first pixel.
    EXPECT_EQ(SendMessageW(child.hwnd(), WM_NCHITTEST, 0, MAKELONG(8, 8)), HTCLIENT);
    EXPECT_EQ(SendMessageW(child.hwnd(), WM_NCHITTEST, 0, MAKELONG(5, 5)), HTBORDER);
}

TEST(WindowPaint, BlitsOntoTheScreenLandOnTheWindowsUnderThem)
{
    Painter red;
    ScriptedWindow::Options parent_options;
    parent_options.style = WS_POPUP | WS_VISIBLE;
    parent_options.rect = RECT{200, 200, 260, 260};
    ScriptedWindow parent(parent_options, red.handler());
    Painter blue;
    blue.color = kBlue;
    ScriptedWindow::Options options;
    options.style = WS_CHILD | WS_VISIBLE;
    // Relative to the parent, so on the screen the child covers 220 to 240 in both directions.
    options.rect = RECT{20, 20, 40, 40};
    options.parent = parent.hwnd();
    ScriptedWindow child(options, blue.handler());
    // Paints both windows at once, without the message queue, so they have their colours before
    // the blit.
    UpdateWindow(parent.hwnd());
    UpdateWindow(child.hwnd());

    const HDC screen = GetDC(nullptr);
    const HDC white = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 30, 30);
    const HGDIOBJ old = SelectObject(white, bitmap);
    const RECT all{0, 0, 30, 30};
    FillRect(white, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Over the parent's top-left part and the child's: each window's own pixels invert.
    EXPECT_TRUE(BitBlt(screen, 210, 210, 25, 25, white, 0, 0, SRCINVERT));
    EXPECT_EQ(ClientPicture(parent.hwnd()).at(12, 12), RGB(0, 255, 255));
    EXPECT_EQ(ClientPicture(parent.hwnd()).at(45, 45), kRed) << "outside the rectangle";
    EXPECT_EQ(ClientPicture(child.hwnd()).at(5, 5), RGB(255, 255, 0));
    EXPECT_EQ(ClientPicture(child.hwnd()).at(17, 17), kBlue) << "outside the rectangle";
    // XOR with the same source undoes itself, the usual way to draw and remove a drag outline.
    EXPECT_TRUE(BitBlt(screen, 210, 210, 25, 25, white, 0, 0, SRCINVERT));
    EXPECT_EQ(ClientPicture(parent.hwnd()).at(12, 12), kRed) << "inverted twice";
    EXPECT_EQ(ClientPicture(child.hwnd()).at(5, 5), kBlue);
    SelectObject(white, old);
    DeleteObject(bitmap);
    DeleteDC(white);
    ReleaseDC(nullptr, screen);
}

// The framed edit's drop column: the procedure keeps 12 pixels on the right out of the client area and paints
// them itself through the window DC.
TEST(WindowPaint, ProcedureNarrowsTheClientAndPaintsItsFrame)
{
    ScriptedWindow::Options options;
    options.style = WS_POPUP | WS_VISIBLE;
    options.rect = RECT{0, 0, 50, 20};
    ScriptedWindow window(options, [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_NCCALCSIZE) {
            // The default handling computes the ordinary client rectangle first, and the column is
            // then taken from it. The cast also holds when wParam is FALSE and lParam points to a
            // plain RECT, since rgrc is the first member.
            DefWindowProcW(hwnd, message, wParam, lParam);
            auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
            params->rgrc[0].right -= 12;
            return 0;
        }
        if (message == WM_NCPAINT) {
            const HDC hdc = GetWindowDC(hwnd);
            RECT window_rect{};
            GetWindowRect(hwnd, &window_rect);
            // GetWindowRect gives screen coordinates while the window DC starts at the window's
            // corner, hence the differences: for a width of 50 the column is 38 to 50.
            const RECT column{window_rect.right - window_rect.left - 12, 0, window_rect.right - window_rect.left,
                              window_rect.bottom - window_rect.top};
            const HBRUSH green = CreateSolidBrush(kGreen);
            FillRect(hdc, &column, green);
            DeleteObject(green);
            ReleaseDC(hwnd, hdc);
            // Returning without DefWindowProcW leaves the frame entirely to this procedure.
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    });
    PumpMessages();
    RECT client{};
    GetClientRect(window.hwnd(), &client);
    EXPECT_EQ(client, (RECT{0, 0, 38, 20}));
    const HDC hdc = GetWindowDC(window.hwnd());
    EXPECT_EQ(GetPixel(hdc, 40, 10), kGreen);
    ReleaseDC(window.hwnd(), hdc);
    // x = 45 is inside the window but past the client width of 38, so the default hit test reports
    // the border.
    EXPECT_EQ(SendMessageW(window.hwnd(), WM_NCHITTEST, 0, MAKELONG(45, 5)), HTBORDER);
    // A DC of the client area cannot reach the column.
    const HDC client_dc = GetDC(window.hwnd());
    // CLR_INVALID means the point was clipped away.
    EXPECT_EQ(SetPixel(client_dc, 40, 10, kRed), CLR_INVALID);
    ReleaseDC(window.hwnd(), client_dc);
}

TEST(WindowPaint, BadCalls)
{
    PAINTSTRUCT paint{};
    // A handle value that belongs to no window; the calls must refuse it by lookup.
    const auto gone = reinterpret_cast<HWND>(static_cast<intptr_t>(0x7FFFFFF0));
    EXPECT_EQ(BeginPaint(gone, &paint), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(GetDC(gone), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(InvalidateRect(gone, nullptr, TRUE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    ScriptedWindow::Options options;
    ScriptedWindow window(options);
    EXPECT_EQ(BeginPaint(window.hwnd(), nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // No BeginPaint has succeeded with this structure, so there is no paint cycle to end.
    EXPECT_FALSE(EndPaint(window.hwnd(), &paint));
    const HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    // Reading from the screen DC fails, although blits onto it are passed on to the windows below.
    EXPECT_EQ(GetPixel(screen, 0, 0), CLR_INVALID) << "the screen DC has no pixels";
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

} // namespace
