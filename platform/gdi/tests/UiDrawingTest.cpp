// Edges, frame controls and focus rectangles in the classic colours; system colours and metrics.
#include <platform/gdi/Gdi.h>
#include <platform/testing/CanvasFixture.h>

#include <platform/win32/Rects.h>
#include <platform/win32/SystemMetrics.h>

#include <gtest/gtest.h>

namespace {

// Draws classic interface parts onto very small canvases and compares them pixel by pixel. This
// map is the legend with which CanvasFixture::picture turns colours into letters, so an expected
// drawing can be written as rows of text; other tests build a legend of their own or probe single
// pixels. The map is filled during static initialisation, so GetSysColor has to work before main
// runs. The first test fixes some of the colours and metrics that the later ones look up by index,
// and the last one checks the rectangle arithmetic without drawing.
const std::map<char, COLORREF> kClassic = {
    {'D', GetSysColor(COLOR_3DDKSHADOW)}, {'H', GetSysColor(COLOR_BTNHIGHLIGHT)}, {'S', GetSysColor(COLOR_BTNSHADOW)},
    {'F', GetSysColor(COLOR_BTNFACE)},    {'K', GetSysColor(COLOR_WINDOWFRAME)},
};

TEST(SystemColours, FixedTable)
{
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(0xD4, 0xD0, 0xC8));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0x0A, 0x24, 0x6A));
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(0xFF, 0xFF, 0xE1));
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), RGB(0x40, 0x40, 0x40));
    // An index past the last system colour gives 0, which is also what black looks like.
    EXPECT_EQ(GetSysColor(31), 0u);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CXCURSOR), 32);
    // Starts at 0 so that reading 3 proves the call wrote the value.
    UINT lines = 0;
    EXPECT_TRUE(SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    EXPECT_EQ(lines, 3u);
    RECT work{};
    EXPECT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    // The work area depends on the screen in use, so only a positive width is required.
    EXPECT_GT(work.right, work.left);
    const HDC dc = CreateCompatibleDC(nullptr);
    // Win32 reports -1 colours for devices with more than 8 bits a pixel.
    EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), -1);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    DeleteDC(dc);
}

// The 3D-light colour equals the button face in the classic table, so pictures show it as 'F'.
TEST(DrawEdge, EachEdgeAndFlag)
{
    // The picture holds one letter a pixel and one line a row, with '.' for pixels the call left
    // alone. The last field is the rectangle after the call, which changes only under BF_ADJUST.
    struct Case {
        const char* name;
        UINT edge;
        UINT flags;
        const char* picture;
        RECT adjusted;
    };
    // An edge has an outer and an inner ring, and the right and bottom sides own the shared
    // corners, so the raised picture's top row ends in 'D' and its bottom row is all 'D'. Without
    // BF_MIDDLE the 2 x 2 centre stays untouched. BF_ADJUST moves in only the sides drawn: one
    // ring on all four gives {1, 1, 5, 5}, and on left and top alone {1, 1, 6, 6}.
    const Case cases[] = {
        {"raised", EDGE_RAISED, BF_RECT, "FFFFFD\nFHHHSD\nFH..SD\nFH..SD\nFSSSSD\nDDDDDD", {0, 0, 6, 6}},
        {"sunken", EDGE_SUNKEN, BF_RECT, "SSSSSH\nSDDDFH\nSD..FH\nSD..FH\nSFFFFH\nHHHHHH", {0, 0, 6, 6}},
        {"raised outer, middle, adjust",
         BDR_RAISEDOUTER,
         BF_RECT | BF_MIDDLE | BF_ADJUST,
         "FFFFFD\nFFFFFD\nFFFFFD\nFFFFFD\nFFFFFD\nDDDDDD",
         {1, 1, 5, 5}},
        {"sunken inner, left and top",
         BDR_SUNKENINNER,
         BF_LEFT | BF_TOP | BF_ADJUST,
         "DDDDDD\nD.....\nD.....\nD.....\nD.....\nD.....",
         {1, 1, 6, 6}},
        {"flat", EDGE_SUNKEN, BF_RECT | BF_FLAT, "SSSSSS\nSFFFFS\nSF..FS\nSF..FS\nSFFFFS\nSSSSSS", {0, 0, 6, 6}},
        {"mono", EDGE_RAISED, BF_RECT | BF_MONO, "KKKKKK\nKHHHHK\nKH..HK\nKH..HK\nKHHHHK\nKKKKKK", {0, 0, 6, 6}},
        {"soft", EDGE_RAISED, BF_RECT | BF_SOFT, "HHHHHD\nHFFFSD\nHF..SD\nHF..SD\nHSSSSD\nDDDDDD", {0, 0, 6, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasFixture canvas(6, 6);
        RECT rect{0, 0, 6, 6};
        ASSERT_TRUE(DrawEdge(canvas.dc(), &rect, c.edge, c.flags));
        EXPECT_EQ(canvas.picture(kClassic), c.picture);
        EXPECT_EQ(rect, c.adjusted);
    }
}

TEST(DrawFrameControl, CheckBoxStates)
{
    // Where inside and mark are the same colour, the state shows no mark.
    struct Case {
        const char* name;
        UINT state;
        COLORREF inside;
        COLORREF mark;
    };
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const Case cases[] = {
        {"unchecked", DFCS_BUTTONCHECK, window, window},
        {"checked", DFCS_BUTTONCHECK | DFCS_CHECKED, window, text},
        {"pushed", DFCS_BUTTONCHECK | DFCS_PUSHED, face, face},
        {"inactive checked", DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE, face, shadow},
        {"third state", DFCS_BUTTON3STATE | DFCS_CHECKED, face, shadow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasFixture canvas(15, 15);
        // One pixel of margin on each side, so that drawing outside the 13 x 13 box shows up.
        RECT rect{1, 1, 14, 14};
        ASSERT_TRUE(DrawFrameControl(canvas.dc(), &rect, DFC_BUTTON, c.state));
        EXPECT_TRUE(canvas.untouchedOutside(RECT{1, 1, 14, 14})) << "13 x 13";
        // The four corner probes walk the two-pixel sunken edge: shadow then dark shadow from the
        // top left, highlight then light from the bottom right.
        EXPECT_EQ(canvas.pixel(1, 1), shadow);
        EXPECT_EQ(canvas.pixel(2, 2), GetSysColor(COLOR_3DDKSHADOW));
        EXPECT_EQ(canvas.pixel(13, 13), GetSysColor(COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(canvas.pixel(12, 12), GetSysColor(COLOR_3DLIGHT));
        EXPECT_EQ(canvas.pixel(4, 4), c.inside) << "inside, off the mark";
        // The 9 x 9 inside runs from (3, 3); the mark's third column, the lowest, holds rows 8 to 10.
        EXPECT_EQ(canvas.pixel(6, 8), c.mark);
        EXPECT_EQ(canvas.pixel(6, 10), c.mark);
        // Row 11 is the last one inside the edge, so the mark must end above it.
        EXPECT_EQ(canvas.pixel(6, 11), c.inside);
    }
}

TEST(DrawFrameControl, ScrollButtonsStates)
{
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    struct Case {
        const char* name;
        UINT state;
        const char* glyph; // four rows of the 16 x 16 button, columns 4 to 12: centred on column 8
    };
    const Case cases[] = {
        {"combo box", DFCS_SCROLLCOMBOBOX, ".#######.\n..#####..\n...###...\n....#...."},
        {"down", DFCS_SCROLLDOWN, ".#######.\n..#####..\n...###...\n....#...."},
        {"up", DFCS_SCROLLUP, "....#....\n...###...\n..#####..\n.#######."},
    };
    // Left and right: columns of 7, 5, 3 and 1 pixels towards the point (rows 4 to 12, columns 6 to 9).
    const std::pair<UINT, const char*> sideways[] = {
        {DFCS_SCROLLLEFT, "....\n...#\n..##\n.###\n####\n.###\n..##\n...#\n...."},
        {DFCS_SCROLLRIGHT, "....\n#...\n##..\n###.\n####\n###.\n##..\n#...\n...."},
    };
    for (const auto& [state, glyph] : sideways) {
        CanvasFixture canvas(16, 16);
        RECT rect{0, 0, 16, 16};
        DrawFrameControl(canvas.dc(), &rect, DFC_SCROLL, state);
        // The button fills its whole face, so here '.' stands for the face colour and not for an
        // untouched pixel.
        std::map<char, COLORREF> legend{{'#', text}, {'.', GetSysColor(COLOR_BTNFACE)}};
        EXPECT_EQ(canvas.picture(legend, 6, 4, 10, 13), glyph) << (state == DFCS_SCROLLLEFT ? "left" : "right");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasFixture canvas(16, 16);
        RECT rect{0, 0, 16, 16};
        ASSERT_TRUE(DrawFrameControl(canvas.dc(), &rect, DFC_SCROLL, c.state));
        std::map<char, COLORREF> legend = kClassic;
        legend['#'] = text;
        legend['.'] = GetSysColor(COLOR_BTNFACE);
        // The face colour now has the letter '.', and leaving 'F' in would give one colour two
        // letters.
        legend.erase('F');
        // The upward arrow starts one row higher than the downward one, at row 6 and not 7; both
        // are four rows tall.
        const int top = c.state == DFCS_SCROLLUP ? 6 : 7;
        EXPECT_EQ(canvas.picture(legend, 4, top, 13, top + 4), c.glyph);
    }
    // Pushed: flat shadow frame and the glyph one pixel down and right; inactive: embossed; flat: no frame.
    CanvasFixture pushed(16, 16);
    RECT rect{0, 0, 16, 16};
    DrawFrameControl(pushed.dc(), &rect, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_PUSHED);
    EXPECT_EQ(pushed.pixel(0, 0), GetSysColor(COLOR_BTNSHADOW));
    // The resting arrow's top row is row 7, columns 5 to 11. Moved by one it is row 8, columns 6
    // to 12, so (7, 8) is inked while (6, 7), inked at rest, is back to the face.
    EXPECT_EQ(pushed.pixel(7, 8), text);
    EXPECT_EQ(pushed.pixel(6, 7), GetSysColor(COLOR_BTNFACE));
    CanvasFixture inactive(16, 16);
    DrawFrameControl(inactive.dc(), &rect, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_INACTIVE);
    // The embossed glyph is a shadow arrow in the resting place over a highlight copy one pixel
    // down and right. The highlight shows where the shadow does not cover it, as at (12, 8), and
    // no pixel keeps the text colour.
    EXPECT_EQ(inactive.pixel(6, 7), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(inactive.pixel(12, 8), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(inactive.count(text), 0);
    CanvasFixture flat(16, 16);
    DrawFrameControl(flat.dc(), &rect, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_FLAT);
    EXPECT_EQ(flat.pixel(0, 0), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(flat.pixel(15, 15), GetSysColor(COLOR_BTNFACE));
}

TEST(DrawFocusRect, InvertsEveryOtherOutlinePixelSoTwiceRestores)
{
    CanvasFixture canvas(9, 7);
    // Each pixel gets a colour of its own, so the inversion is checked against many values and a
    // pixel taken from the wrong place would be noticed.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            canvas.setPixel(x, y, RGB(x * 20, y * 30, 77));
    CanvasFixture before(9, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            before.setPixel(x, y, canvas.pixel(x, y));
    const RECT rect{1, 1, 8, 6};
    ASSERT_TRUE(DrawFocusRect(canvas.dc(), &rect));
    int changed = 0;
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 9; ++x) {
            // The right and bottom edges are exclusive, so {1, 1, 8, 6} has its outline on columns
            // 1 and 7 and rows 1 and 5.
            const bool on_outline = (x == 1 || x == 7 || y == 1 || y == 5) && x >= 1 && x <= 7 && y >= 1 && y <= 5;
            if (canvas.pixel(x, y) != before.pixel(x, y)) {
                ++changed;
                EXPECT_TRUE(on_outline) << x << ", " << y;
                EXPECT_EQ(canvas.pixel(x, y), before.pixel(x, y) ^ 0xFFFFFFu);
                // On the top and bottom sides the right-hand neighbour of an inverted pixel must
                // be unchanged; the limit on x keeps that neighbour on the outline.
                if (x + 1 <= 7 && (y == 1 || y == 5)) {
                    EXPECT_EQ(canvas.pixel(x + 1, y), before.pixel(x + 1, y)) << "every other pixel";
                }
            }
        }
    }
    // The outline has 2 * 7 + 2 * 3 = 20 pixels, and half of them are inverted.
    EXPECT_EQ(changed, 10);
    // Inverting the same pixels again must bring the whole canvas back, which also requires the
    // dot pattern to start at the same place both times.
    DrawFocusRect(canvas.dc(), &rect);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(canvas.pixel(x, y), before.pixel(x, y));
}

TEST(Rects, Helpers)
{
    RECT a{0, 0, 10, 10};
    const RECT b{5, 0, 10, 10};
    RECT result{};
    // The second rectangle spans the full height of the first, so what remains, the left half, is
    // still a rectangle.
    EXPECT_TRUE(SubtractRect(&result, &a, &b));
    EXPECT_EQ(result, (RECT{0, 0, 5, 10}));
    const RECT middle{3, 3, 6, 6};
    EXPECT_TRUE(SubtractRect(&result, &a, &middle));
    EXPECT_EQ(result, a) << "a hole leaves the rectangle whole";
    const RECT corner{0, 0, 5, 5};
    // One begins at x = 5 where the other ends, and touching edges do not overlap; the result is
    // then cleared and not left at its old value.
    EXPECT_FALSE(IntersectRect(&result, &b, &corner));
    EXPECT_EQ(result, (RECT{0, 0, 0, 0}));
    const RECT empty{8, 8, 8, 9};
    EXPECT_TRUE(UnionRect(&result, &middle, &empty)) << "an empty one counts for nothing";
    EXPECT_EQ(result, middle);
    EXPECT_TRUE(PtInRect(&a, POINT{0, 9}));
    // The right edge is exclusive, so x = 10 is outside while (0, 9), in the last row, is inside.
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));
    EXPECT_TRUE(IsRectEmpty(&empty));
    // A negative amount shrinks: {0, 0, 10, 10} becomes {2, -1, 8, 11}, and the offset then moves
    // it to {3, 0, 9, 12}.
    InflateRect(&a, -2, 1);
    OffsetRect(&a, 1, 1);
    EXPECT_EQ(a, (RECT{3, 0, 9, 12}));
    EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
}

} // namespace
