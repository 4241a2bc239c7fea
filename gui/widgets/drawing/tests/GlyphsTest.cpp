// The arrow, close and check glyphs as pixel sets.
#include <gui/widgets/drawing/Glyphs.h>

#include <platform/testing/CanvasFixture.h>
#include <platform/testing/GuiTestKit.h>

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kShadow = RGB(0x80, 0x80, 0x80);

// Both kinds of evidence come out of draw(): the painted pixels stay in the fixture, and the brush
// colour the routine left behind lands in brushAfter. A test makes a new fixture for each drawing,
// because ink from an earlier glyph would widen the next box.
class Glyphs : public ::testing::Test {
protected:
    void SetUp() override { testkit::EnsureGuiApplication(); }
    void draw(CanvasFixture& fixture, const std::function<void(TCanvas*)>& routine)
    {
        TCanvas canvas;
        canvas.SetHandle(fixture.dc());
        // Yellow is the ink of no case here, so a routine that sets the brush to its own ink and
        // fails to put the old colour back shows up in brushAfter.
        canvas.Brush()->SetColor(clYellow);
        routine(&canvas);
        brushAfter = canvas.Brush()->Color();
        // Detaches the DC before the canvas goes out of scope, since the fixture's pixels are read
        // after draw() returns.
        canvas.SetHandle(nullptr);
    }
    TColor brushAfter = clNone;
};

// The polygons' apexes fall on single points, which the fill rules leave out.
TEST_F(Glyphs, ArrowsAndCrossesAroundTheCentre)
{
    struct Case {
        const char* name;
        std::function<void(TCanvas*)> routine;
        COLORREF ink;
        // Right and bottom are exclusive: {3, 3, 10, 7} covers columns 3 to 9 and rows 3 to 6,
        // which is symmetric about column 6.
        RECT box;
    };
    const TRect r = Rect(0, 0, 12, 12); // centre (6, 5): the height is even
    // Pressing moves the box by (1, 1), from {3, 3, 10, 7} to {4, 4, 11, 8}. The disabled case
    // also passes pressed as true, yet expects the unmoved box and the shadow colour: disabled
    // wins over pressed.
    const Case cases[] = {
        {"drop-down", [&](TCanvas* c) { DrawDropDownArrow(c, r, 0, false, true); }, kBlack, {3, 3, 10, 7}},
        {"drop-down pressed", [&](TCanvas* c) { DrawDropDownArrow(c, r, 0, true, true); }, kBlack, {4, 4, 11, 8}},
        {"drop-down disabled", [&](TCanvas* c) { DrawDropDownArrow(c, r, 0, true, false); }, kShadow, {3, 3, 10, 7}},
        {"up", [&](TCanvas* c) { DrawArrow(c, r, 0, 0, false, true); }, kBlack, {3, 3, 10, 7}},
        {"down", [&](TCanvas* c) { DrawArrow(c, r, 0, 1, false, true); }, kBlack, {3, 4, 10, 8}},
        {"left", [&](TCanvas* c) { DrawArrow(c, r, 0, 2, false, true); }, kBlack, {4, 2, 8, 9}},
        {"right", [&](TCanvas* c) { DrawArrow(c, r, 0, 3, false, true); }, kBlack, {4, 2, 8, 9}},
        {"close", [&](TCanvas* c) { DrawCloseGlyph(c, r, 0, false, true); }, kBlack, {2, 1, 11, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasFixture fixture(12, 12);
        draw(fixture, c.routine);
        // Without an argument the box spans whatever was painted; with one, just that colour. An
        // outline in a second colour would make the first box larger than the second.
        const RECT box = fixture.inkBox();
        EXPECT_EQ(box, c.box);
        EXPECT_EQ(fixture.inkBox(c.ink), c.box) << "filled in one colour, without an outline";
        EXPECT_EQ(brushAfter, clYellow) << "the brush colour comes back";
    }
}

TEST_F(Glyphs, CheckMarkHasItsTwentyOnePixels)
{
    // Mark, fill and frame get three different colours, so that a count or a letter in the picture
    // stands for exactly one of them.
    constexpr COLORREF kCheck = RGB(0, 0, 0xFF);
    constexpr COLORREF kFill = RGB(0xFF, 0xFF, 0xFF);
    constexpr COLORREF kFrame = RGB(0x80, 0, 0);
    CanvasFixture fixture(13, 13);
    draw(fixture, [&](TCanvas* canvas) {
        DrawCheckGlyph(canvas, Rect(0, 0, 13, 13), 1, 0, false, htsInterior, TColor(kFrame), TColor(kCheck),
                       TColor(kFill), clWindow, clBtnFace, clNone, clNone, false, false, clInfoBk);
    });
    EXPECT_EQ(fixture.count(kCheck), 21);
    EXPECT_EQ(fixture.inkBox(kCheck), (RECT{3, 3, 10, 10}));
    // The window (3, 3) to (10, 10) is the ink box checked above, so the picture shows the whole
    // mark, one string row per pixel row. The c's per row are 1, 2, 4, 5, 5, 3 and 1, together 21.
    EXPECT_EQ(fixture.picture({{'c', kCheck}, {'w', kFill}, {'f', kFrame}}, 3, 3, 10, 10),
              "wwwwwwc\nwwwwwcc\ncwwwccc\nccwccc"
              "w\ncccccww\nwcccwww\nwwcwwww");
    // A frame one pixel wide: 13 * 13 - 11 * 11 = 48.
    EXPECT_EQ(fixture.count(kFrame), 48) << "the box";
}

TEST_F(Glyphs, CheckBoxFillsAndHotLooks)
{
    constexpr COLORREF kHotStop = RGB(0xFF, 0, 0xFF);
    struct Case {
        const char* name;
        int kind, state;
        // A read-only box takes the info colour, but focus overrides that with the focus colour
        // unless readOnlyOnFocus is set too.
        bool focused, readOnly, readOnlyOnFocus;
        TRzButtonHotTrackStyle hot;
        COLORREF inside;     // pixel (6, 3), above the check mark
        COLORREF frame;      // pixel (0, 6)
        COLORREF ringOrFill; // pixel (1, 6)
    };
    const COLORREF white = RGB(0xFF, 0xFF, 0xFF);
    // The literal that clInfoBk must resolve to; the disabled case does the same with clBtnFace.
    // Both are system colours, so these cases depend on the palette in force.
    const COLORREF info = RGB(0xFF, 0xFF, 0xE1);
    // The two hot styles differ at pixel (0, 6): htsInterior keeps the black frame and colours the
    // ring inside it, while htsFrame colours both, giving a frame two pixels wide.
    const Case cases[] = {
        {"normal", 0, 0, false, false, false, htsInterior, white, kBlack, white},
        {"read-only", 0, 0, false, true, false, htsInterior, info, kBlack, info},
        {"focused read-only keeps focus colour", 0, 0, true, true, false, htsInterior, RGB(0xC0, 0xC0, 0xC0), kBlack,
         RGB(0xC0, 0xC0, 0xC0)},
        {"focused read-only on focus", 0, 0, true, true, true, htsInterior, info, kBlack, info},
        {"disabled", 0, 3, false, false, false, htsInterior, RGB(0xD4, 0xD0, 0xC8), kBlack, RGB(0xD4, 0xD0, 0xC8)},
        {"hot interior", 0, 2, false, false, false, htsInterior, white, kBlack, kHotStop},
        {"hot frame", 0, 2, false, false, false, htsFrame, white, kHotStop, kHotStop},
        {"grayed", 2, 0, false, false, false, htsInterior, RGB(0, 0, 0xFF), kBlack, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasFixture fixture(13, 13);
        draw(fixture, [&](TCanvas* canvas) {
            // The two hot colours are equal, so a hot pixel has one expected value wherever it
            // lies.
            DrawCheckGlyph(canvas, Rect(0, 0, 13, 13), c.kind, c.state, c.focused, c.hot, clBlack,
                           TColor(RGB(0, 0, 0xFF)), clWhite, clSilver, clBtnFace, TColor(kHotStop), TColor(kHotStop),
                           c.readOnly, c.readOnlyOnFocus, clInfoBk);
        });
        // Kind 2 is probed in the middle of the box, where its blue mark lies; the other cases are
        // probed at (6, 3), which the mark leaves free.
        EXPECT_EQ(fixture.pixel(6, c.kind == 2 ? 6 : 3), c.inside);
        EXPECT_EQ(fixture.pixel(0, 6), c.frame);
        EXPECT_EQ(fixture.pixel(1, 6), c.ringOrFill);
    }
}

} // namespace
