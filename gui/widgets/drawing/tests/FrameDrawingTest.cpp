// Frames, bevels and button faces to the pixel, with the rectangle each routine leaves inside.
#include <gui/widgets/drawing/ColorArithmetic.h>
#include <gui/widgets/drawing/FrameDrawing.h>

#include <platform/testing/CanvasFixture.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TCanvas.h>

#include <gtest/gtest.h>

namespace {

// The system colours of the classic look, from the system colour table.
const std::map<char, COLORREF> kLegend = {
    {'H', RGB(0xFF, 0xFF, 0xFF)}, // clBtnHighlight
    {'S', RGB(0x80, 0x80, 0x80)}, // clBtnShadow
    {'D', RGB(0x40, 0x40, 0x40)}, // cl3DDkShadow
    {'L', RGB(0xD4, 0xD0, 0xC8)}, // cl3DLight and clBtnFace
    {'K', RGB(0x00, 0x00, 0x00)}, // clBtnText, clWindowFrame
    {'P', RGB(0x00, 0x00, 0xFF)}, // a parent's colour in the tests
    {'C', RGB(0x00, 0xFF, 0x00)}, // a control's colour in the tests
};

// Runs each drawing routine on a canvas tied to a small pixel fixture, then compares both the
// pixels and the returned rectangle. The application is set up before each test because the canvas
// and system colours are GUI services.
class FrameDrawing : public ::testing::Test {
protected:
    void SetUp() override { testkit::EnsureGuiApplication(); }
    // Lends the fixture's DC to a temporary canvas and detaches it before the canvas is destroyed,
    // so the DC stays with the fixture. Each call overwrites `result`, so a test must check it
    // before drawing again.
    void draw(CanvasFixture& fixture, const std::function<TRect(TCanvas*)>& routine)
    {
        TCanvas canvas;
        canvas.SetHandle(fixture.dc());
        result = routine(&canvas);
        canvas.SetHandle(nullptr);
    }
    TRect result;
};

TEST_F(FrameDrawing, BorderStylesAndTheRectanglesTheyLeave)
{
    struct Case {
        TFrameStyleEx style;
        TRect inside;
        const char* picture;
    };
    // A picture has one legend letter per pixel and one line per row, with '.' where the routine
    // painted nothing. In the two-tone styles the right and bottom colours win the shared corners,
    // as the H at the top right and bottom left of fsStatus shows. Groove and bump are the same
    // rings with S and H exchanged.
    const Case cases[] = {
        {fsNone, Rect(0, 0, 6, 6), "......\n......\n......\n......\n......\n......"},
        {fsFlat, Rect(1, 1, 5, 5), "DDDDDD\nD....D\nD....D\nD....D\nD....D\nDDDDDD"},
        {fsStatus, Rect(1, 1, 5, 5), "SSSSSH\nS....H\nS....H\nS....H\nS....H\nHHHHHH"},
        {fsPopup, Rect(1, 1, 5, 5), "HHHHHS\nH....S\nH....S\nH....S\nH....S\nSSSSSS"},
        {fsFlatBold, Rect(2, 2, 4, 4), "SSSSSS\nSSSSSS\nSS..SS\nSS..SS\nSSSSSS\nSSSSSS"},
        {fsLowered, Rect(2, 2, 4, 4), "SSSSSH\nSDDDLH\nSD..LH\nSD..LH\nSLLLLH\nHHHHHH"},
        {fsRaised, Rect(2, 2, 4, 4), "LLLLLD\nLHHHSD\nLH..SD\nLH..SD\nLSSSSD\nDDDDDD"},
        {fsButtonDown, Rect(2, 2, 4, 4), "KKKKKK\nKSSSSK\nKS..SK\nKS..SK\nKSSSSK\nKKKKKK"},
        {fsButtonUp, Rect(2, 2, 4, 4), "HHHHHD\nHLLLSD\nHL..SD\nHL..SD\nHSSSSD\nDDDDDD"},
        {fsGroove, Rect(2, 2, 4, 4), "SSSSSH\nSHHHSH\nSH..SH\nSH..SH\nSSSSSH\nHHHHHH"},
        {fsBump, Rect(2, 2, 4, 4), "HHHHHS\nHSSSHS\nHS..HS\nHS..HS\nHHHHHS\nSSSSSS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CanvasFixture fixture(6, 6);
        draw(fixture, [&](TCanvas* canvas) { return DrawBorder(canvas, Rect(0, 0, 6, 6), c.style); });
        EXPECT_EQ(result, c.inside);
        EXPECT_EQ(fixture.picture(kLegend), c.picture);
    }
}

// Only the sides drawn move the rectangle in, by 2 pixels each, so sdTop alone leaves 0, 2, 6, 4.
TEST_F(FrameDrawing, EtchedFramesMendTheCornersOfPartialSides)
{
    struct Case {
        TSides sides;
        TRect inside;
        const char* picture;
    };
    // The last case is the corner being mended. Top alone puts H at the start of row 1 and left
    // alone puts H in column 1 of row 0; drawn together both pixels must be S, so the outer line
    // runs unbroken round the corner.
    const Case cases[] = {
        {TSides{sdTop}, Rect(0, 2, 6, 4), "SSSSSS\nHHHHHH\n......\n......"},
        {TSides{sdLeft}, Rect(2, 0, 6, 4), "SH....\nSH....\nSH....\nSH...."},
        {TSides{sdBottom}, Rect(0, 0, 6, 2), "......\n......\nSSSSSS\nHHHHHH"},
        {TSides{sdRight}, Rect(0, 0, 4, 4), "....SH\n....SH\n....SH\n....SH"},
        {TSides{sdLeft, sdTop}, Rect(2, 2, 6, 4), "SSSSSS\nSHHHHH\nSH....\nSH...."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sides.Bits());
        CanvasFixture fixture(6, 4);
        draw(fixture, [&](TCanvas* canvas) { return DrawBorder(canvas, Rect(0, 0, 6, 4), fsGroove, c.sides); });
        EXPECT_EQ(result, c.inside);
        EXPECT_EQ(fixture.picture(kLegend), c.picture);
    }
}

TEST_F(FrameDrawing, SidesBevelsBoxesAndBrackets)
{
    CanvasFixture sides(5, 4);
    // The two colours are for the top-left and the bottom-right sides. With clNone for the first,
    // only the right column and bottom row are painted.
    draw(sides, [](TCanvas* canvas) { return DrawSides(canvas, Rect(0, 0, 5, 4), clNone, clBtnShadow, sdAllSides); });
    EXPECT_EQ(result, Rect(1, 1, 4, 3)) << "clNone still moves the rectangle in";
    EXPECT_EQ(sides.picture(kLegend), "....S\n....S\n....S\nSSSSS");

    CanvasFixture bevel(6, 6);
    // The bevel is two one-pixel rings, each a pixel further in, which cuts the corner diagonally:
    // at the bottom left, row 4 still begins with H while row 5 is S throughout. The sides not
    // asked for keep their edge, hence 2, 0, 6, 4.
    draw(bevel, [](TCanvas* canvas) {
        return DrawBevel(canvas, Rect(0, 0, 6, 6), clBtnHighlight, clBtnShadow, 2, TSides{sdLeft, sdBottom});
    });
    EXPECT_EQ(result, Rect(2, 0, 6, 4));
    EXPECT_EQ(bevel.picture(kLegend), "HH....\nHH....\nHH....\nHH....\nHSSSSS\nSSSSSS");

    CanvasFixture box(5, 4);
    draw(box, [](TCanvas* canvas) { return DrawBox(canvas, Rect(0, 0, 5, 4), clBtnShadow); });
    EXPECT_EQ(result, Rect(1, 1, 4, 3));
    EXPECT_EQ(box.picture(kLegend), "SSSSS\nS...S\nS...S\nSSSSS");

    CanvasFixture brackets(8, 8);
    // The length 2 counts the corner pixel, so each arm adds one pixel along each edge. The
    // rectangle still moves in by a pixel on all sides, although most of the edge is left
    // unpainted.
    draw(brackets, [](TCanvas* canvas) { return DrawCornerBrackets(canvas, Rect(0, 0, 8, 8), clBtnShadow, 2); });
    EXPECT_EQ(result, Rect(1, 1, 7, 7));
    EXPECT_EQ(brackets.picture(kLegend),
              "SS....SS\nS......S\n........\n........\n........\n........\nS......S\nSS....SS");

    CanvasFixture rounded(6, 5);
    // The line is one pixel thick, yet the rectangle moves in by 2, because the slanted corners
    // reach into the second row and column.
    draw(rounded,
         [](TCanvas* canvas) { return DrawRoundedFlatBorder(canvas, Rect(0, 0, 6, 5), clBtnShadow, sdAllSides); });
    EXPECT_EQ(result, Rect(2, 2, 4, 3));
    EXPECT_EQ(rounded.picture(kLegend), "..SS..\n.S..S.\nS....S\n.S..S.\n..SS..");
}

// Each corner of the opaque border has three pixels of the parent's colour outside the slanted
// line, and a ring of the control's colour lies inside it. That ring accounts for the second pixel
// of the inset; the middle is not painted.
TEST_F(FrameDrawing, FlatRoundedBordersShowTheParentInTheirCorners)
{
    const TColor parent = RGB(0, 0, 0xFF);
    const TColor color = RGB(0, 0xFF, 0);
    const TColor flat = clBtnShadow;
    CanvasFixture opaque(7, 6);
    draw(opaque, [&](TCanvas* canvas) {
        return DrawInnerOuterBorders(canvas, Rect(0, 0, 7, 6), fsFlatRounded, fsNone, 0, sdAllSides, 1, clBtnFace,
                                     clBtnHighlight, clBtnShadow, flat, 0, color, parent, false, false);
    });
    EXPECT_EQ(result, Rect(2, 2, 5, 4));
    EXPECT_EQ(opaque.picture(kLegend), "PPSSSPP\nPSCCCSP\nSC...CS\nSC...CS\nPSCCCSP\nPPSSSPP");

    CanvasFixture transparent(7, 6);
    draw(transparent, [&](TCanvas* canvas) {
        // Of the two closing flags the first makes the border transparent; the second, used
        // further down, softens an inner flat border.
        return DrawInnerOuterBorders(canvas, Rect(0, 0, 7, 6), fsFlatRounded, fsNone, 0, sdAllSides, 1, clBtnFace,
                                     clBtnHighlight, clBtnShadow, flat, 0, color, parent, true, false);
    });
    EXPECT_EQ(transparent.picture(kLegend), "..SSS..\n.S...S.\nS.....S\nS.....S\n.S...S.\n..SSS..")
        << "a transparent border leaves its corners and inside alone";

    // With a band, the ring inside the parent's colour takes the border colour instead of the control's.
    CanvasFixture banded(7, 6);
    // The only change from the opaque case is the band width, 1 instead of 0. The inset grows to 3
    // a side, which leaves a rectangle of width 1 and height 0 in 7 by 6 pixels, so the empty
    // height is expected. Pixel (1, 2) was the control's colour before and is now clBtnFace, the
    // border colour.
    draw(banded, [&](TCanvas* canvas) {
        return DrawInnerOuterBorders(canvas, Rect(0, 0, 7, 6), fsFlatRounded, fsNone, 1, sdAllSides, 1, clBtnFace,
                                     clBtnHighlight, clBtnShadow, flat, 0, color, parent, false, false);
    });
    EXPECT_EQ(result, Rect(3, 3, 4, 3));
    EXPECT_EQ(banded.pixel(1, 2), RGB(0xD4, 0xD0, 0xC8));
}

TEST_F(FrameDrawing, InnerOuterBordersStackOuterBandAndInner)
{
    CanvasFixture fixture(8, 8);
    draw(fixture, [](TCanvas* canvas) {
        return DrawInnerOuterBorders(canvas, Rect(0, 0, 8, 8), fsFlat, fsFlat, 1, sdAllSides, 1, RGB(0, 0, 0xFF),
                                     clBtnHighlight, clBtnShadow, clBtnShadow, 0, clBtnFace, clBtnFace, false, true);
    });
    EXPECT_EQ(result, Rect(3, 3, 5, 5));
    EXPECT_EQ(fixture.picture(kLegend),
              "SSSSSSSS\nSPPPPPPS\nSP.SS.PS\nSPS..SPS\nSPS..SPS\nSP.SS.PS\nSPPPPPPS\nSSSSSSSS")
        << "a soft inner flat border leaves its corner pixels out";

    // With DrawBorder these styles are one pixel wide; here the bevel width of 2 applies. Pixels
    // (1, 1) and (4, 4) belong to the second ring, so they prove that both rings carry the shadow
    // and highlight colours.
    CanvasFixture status(6, 6);
    draw(status, [](TCanvas* canvas) {
        return DrawInnerOuterBorders(canvas, Rect(0, 0, 6, 6), fsStatus, fsNone, 0, sdAllSides, 2, clBtnFace,
                                     clBtnHighlight, clBtnShadow, clBtnShadow, 30, clBtnFace, clBtnFace, false, false);
    });
    EXPECT_EQ(result, Rect(2, 2, 4, 4)) << "status and popup borders are BevelWidth wide";
    EXPECT_EQ(status.pixel(1, 1), RGB(0x80, 0x80, 0x80));
    EXPECT_EQ(status.pixel(4, 4), RGB(0xFF, 0xFF, 0xFF));
}

// The shades come from the base colour, not from the system colours: the outer ring is 50 darker
// at the top left and 100 lighter at the bottom right, and the inner ring swaps the amounts. The
// base has lightness 151, so 100 more passes 240 and gives white.
TEST_F(FrameDrawing, ColourBordersShadeTheirBaseColour)
{
    const TColor base = RGB(0x80, 0x80, 0xC0);
    CanvasFixture fixture(6, 6);
    draw(fixture, [&](TCanvas* canvas) { return DrawColorBorder(canvas, Rect(0, 0, 6, 6), base, fsLowered); });
    EXPECT_EQ(result, Rect(2, 2, 4, 4));
    EXPECT_EQ(fixture.pixel(0, 0), COLORREF(DarkerColor(base, 50)));
    EXPECT_EQ(fixture.pixel(5, 5), COLORREF(LighterColor(base, 100)));
    EXPECT_EQ(fixture.pixel(1, 1), COLORREF(DarkerColor(base, 100)));
    EXPECT_EQ(fixture.pixel(4, 4), COLORREF(LighterColor(base, 50)));

    CanvasFixture groove(6, 6);
    draw(groove, [&](TCanvas* canvas) { return DrawColorBorder(canvas, Rect(0, 0, 6, 6), base, fsGroove); });
    EXPECT_EQ(result, Rect(2, 2, 4, 4));
    // A groove starts with the same dark outer edge as the lowered style, but its inner top-left
    // edge is light; pixel (1, 1) is what tells the two apart.
    EXPECT_EQ(groove.pixel(0, 0), COLORREF(DarkerColor(base, 50)));
    EXPECT_EQ(groove.pixel(1, 1), COLORREF(LighterColor(base, 100)));
}

// Checks coverage, not shades. Counting the pixels that still hold the sentinel finds both a hole
// in the ring and paint spilt inside it: an inset of 1 must leave 6 * 6 = 36 of them, an inset of
// 2 leaves 16.
TEST_F(FrameDrawing, ColourBorderStylesLeaveTheirRectangles)
{
    struct Case {
        TFrameStyleEx style;
        int inset;
    };
    const Case cases[] = {
        {fsNone, 0},   {fsFlat, 1},     {fsGroove, 2}, {fsBump, 2},  {fsLowered, 2},  {fsButtonDown, 2},
        {fsRaised, 2}, {fsButtonUp, 2}, {fsStatus, 1}, {fsPopup, 1}, {fsFlatBold, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CanvasFixture fixture(8, 8);
        draw(fixture, [&](TCanvas* canvas) { return DrawColorBorder(canvas, Rect(0, 0, 8, 8), clSilver, c.style); });
        EXPECT_EQ(result, Rect(c.inset, c.inset, 8 - c.inset, 8 - c.inset));
        EXPECT_EQ(fixture.count(CanvasFixture::kSentinel), (8 - 2 * c.inset) * (8 - 2 * c.inset))
            << "a full ring, or nothing";
    }
}

TEST_F(FrameDrawing, FramesOfFramedEdits)
{
    CanvasFixture fixture(6, 6);
    // DrawFrame returns nothing, so the lambda supplies an empty rectangle to satisfy `draw`, and
    // `result` is not checked. Only top and bottom are asked for, so the left and right columns
    // keep the erasing colour.
    draw(fixture, [](TCanvas* canvas) {
        DrawFrame(canvas, 6, 6, fsFlat, RGB(0, 0, 0xFF), clBtnShadow, TSides{sdTop, sdBottom});
        return TRect();
    });
    EXPECT_EQ(fixture.picture(kLegend), "SSSSSS\nPPPPPP\nPP..PP\nPP..PP\nPPPPPP\nSSSSSS")
        << "the 2-pixel ring of Color erases the old frame, then the chosen sides";

    // A bold flat frame on all sides is as wide as the two-pixel ring, so no clWindow pixel can
    // show in the picture.
    CanvasFixture kept(6, 6);
    draw(kept, [](TCanvas* canvas) {
        DrawFrame(canvas, 6, 6, fsFlatBold, clWindow, clBtnShadow, sdAllSides, true);
        return TRect();
    });
    EXPECT_EQ(kept.picture(kLegend), "SSSSSS\nSSSSSS\nSS..SS\nSS..SS\nSSSSSS\nSSSSSS");
}

// Style 1 is the classic look and style 2 the one with edges. In both, pressing the button moves
// the content rectangle one pixel right and down without changing its 5 by 5 size; rounding and
// focus do not move it.
TEST_F(FrameDrawing, ButtonFacesInBothLooks)
{
    const COLORREF face = RGB(0xD4, 0xD0, 0xC8);
    struct Case {
        const char* name;
        int style;
        bool rounded, down, focused;
        TRect content;
    };
    const Case cases[] = {
        {"edges up", 2, false, false, false, Rect(1, 1, 6, 6)},
        {"edges down", 2, false, true, false, Rect(2, 2, 7, 7)},
        {"classic up", 1, false, false, false, Rect(1, 1, 6, 6)},
        {"classic rounded", 1, true, false, false, Rect(1, 1, 6, 6)},
        {"classic focused", 1, false, false, true, Rect(1, 1, 6, 6)},
        {"classic down", 1, false, true, false, Rect(2, 2, 7, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasFixture fixture(8, 8);
        draw(fixture, [&](TCanvas* canvas) {
            return DrawButtonFace(canvas, Rect(0, 0, 8, 8), 1, c.style, c.rounded, c.down, c.focused);
        });
        EXPECT_EQ(result, c.content);
        EXPECT_EQ(fixture.pixel(4, 4), face) << "the middle is the face";
        EXPECT_TRUE(fixture.untouchedOutside(RECT{0, 0, 8, 8}));
    }

    // The black frame takes the outermost ring and the highlight and shadow lie inside it. The
    // shadow wins the two shared corners, at the top right and bottom left. L stands for the face
    // here, which has the same colour as cl3DLight.
    CanvasFixture classic(8, 8);
    draw(classic, [](TCanvas* canvas) { return DrawButtonFace(canvas, Rect(0, 0, 8, 8), 1, 1, false, false, false); });
    EXPECT_EQ(classic.picture(kLegend),
              "KKKKKKKK\nKHHHHHSK\nKHLLLLSK\nKHLLLLSK\nKHLLLLSK\nKHLLLLSK\nKSSSSSSK\nKKKKKKKK");
    // Pixel (1, 1) is highlight on an unfocused raised button, so black there can only come from
    // the focus frame.
    CanvasFixture rounded(8, 8);
    draw(rounded, [](TCanvas* canvas) { return DrawButtonFace(canvas, Rect(0, 0, 8, 8), 1, 1, true, false, true); });
    EXPECT_EQ(rounded.pixel(0, 0), face) << "rounded corners";
    EXPECT_EQ(rounded.pixel(1, 1), RGB(0, 0, 0)) << "the focus doubles the frame";
    // A pressed classic button has shadow on the top and left only; the face runs up to the frame
    // on the other two sides.
    CanvasFixture down(8, 8);
    draw(down, [](TCanvas* canvas) { return DrawButtonFace(canvas, Rect(0, 0, 8, 8), 1, 1, false, true, false); });
    EXPECT_EQ(down.picture(kLegend), "KKKKKKKK\nKSSSSSSK\nKSLLLLLK\nKSLLLLLK\nKSLLLLLK\nKSLLLLLK\nKSLLLLLK\nKKKKKKKK");

    // This look has no black frame: the outer ring is highlight and dark shadow with the plain
    // shadow inside, as in the fsButtonUp border.
    CanvasFixture edges(8, 8);
    draw(edges, [](TCanvas* canvas) { return DrawButtonFace(canvas, Rect(0, 0, 8, 8), 1, 2, false, false, false); });
    EXPECT_EQ(edges.pixel(0, 0), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(edges.pixel(7, 7), RGB(0x40, 0x40, 0x40));
    EXPECT_EQ(edges.pixel(6, 6), RGB(0x80, 0x80, 0x80));
}

// The fixture is filled with white first, so the pixels between the dots have a known colour and a
// dot shows as black against it.
TEST_F(FrameDrawing, FocusDotsShowOnAnyFace)
{
    CanvasFixture fixture(6, 4);
    fixture.fill(RGB(0xFF, 0xFF, 0xFF));
    draw(fixture, [](TCanvas* canvas) { return DrawFocusDots(canvas, Rect(0, 0, 6, 4)); });
    EXPECT_EQ(result, Rect(1, 1, 5, 3));
    // The dots alternate along each side, but the sides do not continue each other's pattern: two
    // dots meet at the top right (column 5, rows 0 and 1) and two at the bottom left (row 3,
    // columns 0 and 1).
    EXPECT_EQ(fixture.picture({{'W', RGB(0xFF, 0xFF, 0xFF)}, {'K', RGB(0, 0, 0)}}), "WKWKWK\nKWWWWK\nWWWWWW\nKKWKWK");
}

} // namespace
