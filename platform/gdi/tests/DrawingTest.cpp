// Lines, rectangles, polygons, fills, clipping and saved states, against small hand-made pictures.
#include <platform/gdi/Gdi.h>
#include <platform/testing/CanvasFixture.h>

#include <platform/win32/Errors.h>
#include <platform/win32/SystemMetrics.h>

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
// The letters used in the expected pictures; a pixel that nothing has drawn on appears there as a
// dot.
const std::map<char, COLORREF> kLegend = {{'#', kBlack}, {'w', kWhite}, {'r', kRed}};

// Selects an object for the scope and deletes it afterwards.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ object) : m_dc(dc), m_object(object), m_previous(SelectObject(dc, object)) {}
    ~Selected()
    {
        // The old object goes back first, because GDI does not delete a pen or brush properly
        // while a DC still has it selected.
        SelectObject(m_dc, m_previous);
        DeleteObject(m_object);
    }
    // A copy would restore and delete the same object a second time.
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_object;
    HGDIOBJ m_previous;
};

TEST(Lines, LeaveOutTheirEndPointInEveryDirection)
{
    // The eight compass directions, each three steps from (5, 5). Going to (8, 8) must set (5, 5),
    // (6, 6) and (7, 7), hence the count of 3 below.
    const POINT ends[] = {{8, 5}, {8, 8}, {5, 8}, {2, 8}, {2, 5}, {2, 2}, {5, 2}, {8, 2}};
    for (const POINT& end : ends) {
        SCOPED_TRACE(testing::Message() << "to (" << end.x << ", " << end.y << ")");
        // A new canvas for each direction keeps the pixel count free of earlier lines.
        CanvasFixture canvas(11, 11);
        MoveToEx(canvas.dc(), 5, 5, nullptr);
        ASSERT_TRUE(LineTo(canvas.dc(), end.x, end.y));
        EXPECT_EQ(canvas.count(kBlack), 3);
        EXPECT_EQ(canvas.pixel(5, 5), kBlack) << "the start point is drawn";
        EXPECT_EQ(canvas.pixel(end.x, end.y), CanvasFixture::kSentinel) << "the end point is not";
        // The current position moves to the end point although that pixel is not drawn, so a
        // following LineTo starts there and a chain of lines has no gaps.
        POINT position{};
        GetCurrentPositionEx(canvas.dc(), &position);
        EXPECT_EQ(position.x, end.x);
        EXPECT_EQ(position.y, end.y);
    }
}

// Each mode's truth table over (pen, destination) bits, in the order 00, 01, 10, 11.
TEST(Lines, DrawThroughEveryBinaryRasterOperation)
{
    // Row mode - 1, column pen * 2 + destination. R2_COPYPEN is mode 13, so its row is "0011": the
    // result is 1 exactly where the pen bit is 1.
    const char* tables[16] = {"0000", "1000", "0100", "1100", "0010", "1010", "0110", "1110",
                              "0001", "1001", "0101", "1101", "0011", "1011", "0111", "1111"};
    // The two values are chosen so that every channel contains all four bit pairs: red 0xF0
    // against 0xAA, for instance, has 11, 10, 01 and 00. A wrong table entry therefore shows up in
    // each channel.
    const COLORREF pen = RGB(0xF0, 0xCC, 0x0F);
    const COLORREF destination = RGB(0xAA, 0x55, 0x3C);
    for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        CanvasFixture canvas(2, 1);
        canvas.fill(destination);
        Selected selected(canvas.dc(), CreatePen(PS_SOLID, 1, pen));
        SetROP2(canvas.dc(), mode);
        MoveToEx(canvas.dc(), 0, 0, nullptr);
        LineTo(canvas.dc(), 1, 0);
        // Builds the expected colour bit by bit instead of repeating the operators under test. For
        // R2_XORPEN, mode 7 with "0110", the channels become F0 ^ AA = 5A, CC ^ 55 = 99 and 0F ^
        // 3C = 33.
        COLORREF expected = 0;
        for (int bit = 0; bit < 24; ++bit) {
            const int p = (pen >> bit) & 1;
            const int d = (destination >> bit) & 1;
            if (tables[mode - 1][p * 2 + d] == '1')
                expected |= 1u << bit;
        }
        EXPECT_EQ(canvas.pixel(0, 0), expected);
        EXPECT_EQ(canvas.pixel(1, 0), destination) << "the end point is left alone";
    }
}

TEST(Lines, DottedPenAlternatesFromTheStartPoint)
{
    CanvasFixture canvas(10, 2);
    Selected selected(canvas.dc(), CreatePen(PS_DOT, 1, kBlack));
    SetBkMode(canvas.dc(), TRANSPARENT);
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    // The end point lies just off the canvas, so the whole row from 0 to 9 belongs to the line.
    LineTo(canvas.dc(), 10, 0);
    SetBkMode(canvas.dc(), OPAQUE);
    SetBkColor(canvas.dc(), kWhite);
    // Drawn from right to left: the pattern starts with ink at x = 9, which puts the gaps at the
    // even columns. Column 0 is still part of the line because the excluded end is -1.
    MoveToEx(canvas.dc(), 9, 1, nullptr);
    LineTo(canvas.dc(), -1, 1);
    EXPECT_EQ(canvas.picture(kLegend), "#.#.#.#.#.\nw#w#w#w#w#") << "opaque gaps take the background colour";
}

TEST(Lines, DashedPenAndWidePen)
{
    CanvasFixture canvas(30, 7);
    {
        Selected selected(canvas.dc(), CreatePen(PS_DASH, 1, kBlack));
        SetBkMode(canvas.dc(), TRANSPARENT);
        MoveToEx(canvas.dc(), 0, 0, nullptr);
        LineTo(canvas.dc(), 30, 0);
    }
    // The dash pattern is 18 pixels on and 6 off, after which it starts again: 18 + 6 + 6 = 30.
    EXPECT_EQ(canvas.picture(kLegend, 0, 0, 30, 1), "##################......######");
    {
        Selected selected(canvas.dc(), CreatePen(PS_SOLID, 3, kRed));
        MoveToEx(canvas.dc(), 5, 4, nullptr);
        LineTo(canvas.dc(), 20, 4);
    }
    // A width of 3 reaches one pixel to either side of y = 4, giving rows 3 to 5. The round ends
    // add one pixel before x = 5 and one after x = 20, so here the end point is covered, unlike
    // with a one-pixel pen.
    EXPECT_EQ(canvas.inkBox(kRed), (RECT{4, 3, 22, 6})) << "a wide pen is centred on its line, round ends";
}

TEST(Rectangles, OutlineAndFillExcludeTheRightAndBottomEdges)
{
    CanvasFixture canvas(6, 5);
    {
        Selected brush(canvas.dc(), CreateSolidBrush(kRed));
        // The outline takes columns 0 to 3 and rows 0 to 2, drawn with the DC's initial black pen.
        // The brush is left with the two pixels inside it.
        ASSERT_TRUE(Rectangle(canvas.dc(), 0, 0, 4, 3));
    }
    EXPECT_EQ(canvas.picture(kLegend), "####..\n#rr#..\n####..\n......\n......");

    CanvasFixture hollow(6, 5);
    // A stock object needs no deletion, so it is selected directly and not through Selected.
    SelectObject(hollow.dc(), GetStockObject(NULL_PEN));
    Selected brush(hollow.dc(), CreateSolidBrush(kRed));
    Rectangle(hollow.dc(), 0, 0, 4, 3);
    EXPECT_EQ(hollow.picture(kLegend), "rrr...\nrrr...\n......\n......\n......") << "no pen: one pixel smaller";
}

TEST(Rectangles, InsideFramePenStaysInside)
{
    CanvasFixture canvas(8, 7);
    Selected pen(canvas.dc(), CreatePen(PS_INSIDEFRAME, 2, kBlack));
    Selected brush(canvas.dc(), CreateSolidBrush(kRed));
    // The rectangle covers 6 x 5 pixels. A pen two pixels wide, kept wholly inside, takes 2 from
    // each side and leaves 2 x 1 for the brush; a centred pen would have spilled over the bounds.
    Rectangle(canvas.dc(), 1, 1, 7, 6);
    EXPECT_EQ(canvas.picture(kLegend), "........\n"
                                       ".######.\n"
                                       ".######.\n"
                                       ".##rr##.\n"
                                       ".######.\n"
                                       ".######.\n"
                                       "........");
}

TEST(Rectangles, FillRectAndFrameRectAreExclusive)
{
    CanvasFixture canvas(7, 6);
    // Passed to FillRect as an argument and not selected into the DC, so it can serve several
    // fills and be deleted at the end.
    const HBRUSH red = CreateSolidBrush(kRed);
    const RECT fill{1, 1, 4, 3};
    ASSERT_TRUE(FillRect(canvas.dc(), &fill, red));
    // Shares the pixel (3, 2) with the red fill; the frame is drawn later and wins there. Its
    // one-pixel border runs over columns 3 to 6 and rows 2 to 5, leaving the inside untouched.
    const RECT frame{3, 2, 7, 6};
    ASSERT_TRUE(FrameRect(canvas.dc(), &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    const RECT inverted{4, 1, 2, 3};
    FillRect(canvas.dc(), &inverted, red);
    EXPECT_EQ(canvas.picture(kLegend), ".......\n"
                                       ".rrr...\n"
                                       ".rr####\n"
                                       "...#..#\n"
                                       "...#..#\n"
                                       "...####")
        << "an inverted rectangle fills nothing";
    const RECT system_colour{0, 5, 1, 6};
    // The added 1 keeps the colour with index 0 distinct from a null brush handle.
    FillRect(canvas.dc(), &system_colour, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1)));
    EXPECT_EQ(canvas.pixel(0, 5), kWhite) << "a system colour index + 1 stands for its brush";
    DeleteObject(red);
}

TEST(Polygons, DropDownArrowFillsRowsOfSevenFiveThreeOne)
{
    CanvasFixture canvas(12, 8);
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    const int x = 5;
    const int y = 6;
    // The corners are (5, 6), (2, 2) and (9, 2). A row takes the whole x from its left edge up to
    // but not including its right edge: row 2 spans 2 to 9 and gives 7 pixels, row 3 spans 2.75 to
    // 8 and gives 5, row 4 gives 3 and row 5 gives 1. At row 6 both edges meet at x = 5, so the
    // tip itself stays empty.
    const POINT arrow[3] = {{x, y}, {x - 3, y - 4}, {x + 4, y - 4}};
    ASSERT_TRUE(Polygon(canvas.dc(), arrow, 3));
    EXPECT_EQ(canvas.picture(kLegend), "............\n"
                                       "............\n"
                                       "..#######...\n"
                                       "...#####....\n"
                                       "....###.....\n"
                                       ".....#......\n"
                                       "............\n"
                                       "............");
}

TEST(Polygons, CloseGlyphAndItsRegionHitTheSamePixels)
{
    const int x = 7;
    const int y = 7;
    const POINT cross[16] = {{x, y - 1}, {x + 3, y - 4}, {x + 5, y - 4}, {x + 5, y - 3},
                             {x + 2, y}, {x + 5, y + 4}, {x + 5, y + 5}, {x + 3, y + 5},
                             {x, y + 1}, {x - 3, y + 5}, {x - 4, y + 5}, {x - 4, y + 3},
                             {x - 1, y}, {x - 4, y - 3}, {x - 4, y - 4}, {x - 3, y - 5}};
    // The outline does not cross itself, so both fill modes must give the same picture.
    for (int mode : {ALTERNATE, WINDING}) {
        SCOPED_TRACE(mode == ALTERNATE ? "alternate" : "winding");
        CanvasFixture canvas(15, 15);
        SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
        SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(canvas.dc(), mode);
        Polygon(canvas.dc(), cross, 16);
        // A symmetric 9 x 9 cross: the arms' outer vertices meet rows whose spans are empty by the edge rules.
        EXPECT_EQ(canvas.picture(kLegend), "...............\n"
                                           "...............\n"
                                           "...............\n"
                                           "...##.....##...\n"
                                           "...###...###...\n"
                                           "....###.###....\n"
                                           ".....#####.....\n"
                                           "......###......\n"
                                           ".....#####.....\n"
                                           "....###.###....\n"
                                           "...###...###...\n"
                                           "...##.....##...\n"
                                           "...............\n"
                                           "...............\n"
                                           "...............");
        // Built from the same points and mode as the drawing. Comparing all 225 pixels ties hit
        // testing to what is visible: a click counts exactly where the glyph has ink.
        const HRGN region = CreatePolygonRgn(cross, 16, mode);
        for (int py = 0; py < 15; ++py) {
            for (int px = 0; px < 15; ++px)
                EXPECT_EQ(PtInRegion(region, px, py) != FALSE, canvas.pixel(px, py) == kBlack) << px << ", " << py;
        }
        DeleteObject(region);
    }
}

TEST(Polygons, OutlineIsDrawnAfterTheFillAndTooFewPointsFillNothing)
{
    CanvasFixture canvas(6, 6);
    Selected brush(canvas.dc(), CreateSolidBrush(kRed));
    const POINT square[4] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
    // Polygon joins the last point to the first by itself. The fill covers columns and rows 1 to
    // 3, and the outline then runs through 1 and 4 inclusive, overwriting the fill's top row and
    // left column and leaving 2 x 2 red.
    Polygon(canvas.dc(), square, 4);
    EXPECT_EQ(canvas.picture(kLegend), "......\n.####.\n.#rr#.\n.#rr#.\n.####.\n......");
    CanvasFixture empty(4, 4);
    // Without a pen just the fill could leave ink, and two points enclose no area. The call still
    // counts as a success.
    SelectObject(empty.dc(), GetStockObject(NULL_PEN));
    const POINT two[2] = {{0, 0}, {3, 3}};
    EXPECT_TRUE(Polygon(empty.dc(), two, 2));
    EXPECT_EQ(empty.inkBox(), (RECT{0, 0, 0, 0}));
    const HRGN line = CreatePolygonRgn(two, 2, ALTERNATE);
    RECT box{1, 1, 1, 1};
    EXPECT_EQ(GetRgnBox(line, &box), NULLREGION);
    DeleteObject(line);
}

TEST(Clipping, CutsLinesFillsAndBlitsAlike)
{
    CanvasFixture source(10, 10);
    source.fill(kRed);
    CanvasFixture canvas(10, 10);
    const HRGN clip = CreateRectRgn(2, 3, 6, 7);
    EXPECT_EQ(SelectClipRgn(canvas.dc(), clip), SIMPLEREGION);
    // The DC keeps its own copy of the clip region, so the caller's can go at once.
    DeleteObject(clip);
    RECT box{};
    EXPECT_EQ(GetClipBox(canvas.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{2, 3, 6, 7}));

    MoveToEx(canvas.dc(), 0, 4, nullptr);
    LineTo(canvas.dc(), 10, 4);
    EXPECT_TRUE(canvas.untouchedOutside(RECT{2, 3, 6, 7}));
    // Row 4 of the line, cut from columns 0 to 9 down to 2 to 5.
    EXPECT_EQ(canvas.inkBox(kBlack), (RECT{2, 4, 6, 5}));
    const RECT everything{0, 0, 10, 10};
    // Covers the black line as well and makes the whole 4 x 4 clip white. This has to happen
    // before the hole is cut, since the hole is later recognised by its white.
    FillRect(canvas.dc(), &everything, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(canvas.inkBox(kWhite), (RECT{2, 3, 6, 7}));
    // Takes 2 x 2 pixels out of the 16, so the blit can reach 12.
    ExcludeClipRect(canvas.dc(), 3, 4, 5, 6);
    BitBlt(canvas.dc(), 0, 0, 10, 10, source.dc(), 0, 0, SRCCOPY);
    EXPECT_TRUE(canvas.untouchedOutside(RECT{2, 3, 6, 7}));
    EXPECT_EQ(canvas.count(kRed), 16 - 4) << "the excluded hole keeps its white";
    EXPECT_EQ(canvas.pixel(3, 4), kWhite);
    // A null region removes the clip, and the clip box is the whole surface again.
    SelectClipRgn(canvas.dc(), nullptr);
    EXPECT_EQ(GetClipBox(canvas.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
}

TEST(DcState, SaveAndRestoreNestedAndRelative)
{
    CanvasFixture canvas(8, 8);
    const HDC dc = canvas.dc();
    // SaveDC returns the level of the saved state, counted from 1; RestoreDC accepts that level or
    // a negative distance from the top.
    EXPECT_EQ(SaveDC(dc), 1);
    SetViewportOrgEx(dc, 2, 1, nullptr);
    SetTextColor(dc, kRed);
    // Given while the viewport origin is (2, 1), so in device pixels the clip is (2, 1) to (5, 4).
    IntersectClipRect(dc, 0, 0, 3, 3);
    EXPECT_EQ(SaveDC(dc), 2);
    SetViewportOrgEx(dc, 4, 4, nullptr);
    SetROP2(dc, R2_XORPEN);
    // -1 takes back the latest save alone: the origin returns from (4, 4) to (2, 1), and the XOR
    // mode is dropped.
    EXPECT_TRUE(RestoreDC(dc, -1));
    POINT origin{};
    GetViewportOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, 2);
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    // The viewport origin moves drawing and the clip was given in logical coordinates.
    SetPixel(dc, 0, 0, kBlack);
    EXPECT_EQ(canvas.pixel(2, 1), kBlack);
    // Logical (4, 4) is device (6, 5), past the clip's end at (5, 4).
    EXPECT_EQ(SetPixel(dc, 4, 4, kBlack), CLR_INVALID) << "outside the clip";
    // An absolute level returns to the state before the first change and uses up that level, which
    // is why the two restores below have nothing left.
    EXPECT_TRUE(RestoreDC(dc, 1));
    GetViewportOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(GetTextColor(dc), kBlack);
    EXPECT_FALSE(RestoreDC(dc, 1)) << "nothing saved any more";
    EXPECT_FALSE(RestoreDC(dc, -1));
    // Device = logical - window origin + viewport origin, so (1, 1) lands on (0, 0). The pixel is
    // reachable because the restore removed the clip too.
    SetWindowOrgEx(dc, 1, 1, nullptr);
    SetPixel(dc, 1, 1, kRed);
    EXPECT_EQ(canvas.pixel(0, 0), kRed) << "the window origin moves the other way";
}

} // namespace
