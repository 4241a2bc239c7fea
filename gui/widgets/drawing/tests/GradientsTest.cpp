// Gradient fills in every direction, hot rings and the bitmaps drawn without their transparent colour.
#include <gui/widgets/drawing/Gradients.h>
#include <gui/widgets/drawing/MaskedBitmaps.h>

#include <platform/testing/CanvasFixture.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TBitmap.h>

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kRed = RGB(0xFF, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 0xFF);
constexpr COLORREF kPurple = RGB(0x80, 0, 0x80);

// The tests either call GradientSteps directly for the colour arithmetic or send a rectangle
// through paint() and read single pixels back. Unpainted pixels keep the fixture's sentinel
// colour, which is how gaps and overruns are found.
class Gradients : public ::testing::Test {
protected:
    void SetUp() override { testkit::EnsureGuiApplication(); }
    void paint(CanvasFixture& fixture, const TRect& rect, TGradientDirection direction, COLORREF start, COLORREF stop)
    {
        TCanvas canvas;
        canvas.SetHandle(fixture.dc());
        // A COLORREF with a zero high byte is also a plain TColor, so the casts pass the colours
        // through unchanged.
        PaintGradient(&canvas, rect, direction, TColor(start), TColor(stop));
        canvas.SetHandle(nullptr);
    }
};

TEST_F(Gradients, StepsLandOnBothEnds)
{
    const auto steps = GradientSteps(kRed, kBlue, 5);
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps.front(), kRed);
    // Halfway between 0 and 255 lies 127.5; the falling red and the rising blue are both expected
    // at 128.
    EXPECT_EQ(steps[2], kPurple);
    EXPECT_EQ(steps.back(), kBlue);
    // With a single step there is no room for both ends, and the start colour is the one kept.
    EXPECT_EQ(GradientSteps(kRed, kBlue, 1), std::vector<COLORREF>{kRed});
    EXPECT_TRUE(GradientSteps(kRed, kBlue, 0).empty());
    // A thousand steps over 200 levels move red by about 0.2 a step, less than one level, so an
    // error that adds up would show at the far end.
    const auto falling = GradientSteps(RGB(200, 100, 0), RGB(0, 0, 0), 1000);
    EXPECT_EQ(falling.back(), RGB(0, 0, 0)) << "truncated steps still reach the stop colour";
    // Index 499 of 999: red is 200 - 200 * 499 / 999, about 100.1, and green about 50.05, hence
    // 100 and 50.
    EXPECT_EQ(falling[999 / 2], RGB(100, 50, 0));
}

TEST_F(Gradients, EndAndCentreDirectionsAtTheirEdgesAndMiddle)
{
    struct Case {
        TGradientDirection direction;
        // Pixels of a 5 x 5 gradient from red to blue: first edge, middle, last edge.
        POINT first, middle, last;
        COLORREF firstColor, middleColor, lastColor;
    };
    // Horizontal names the bands, not the way the colour runs: gdHorizontalEnd changes from top to
    // bottom, so its probes share x = 2. The centre directions reach the stop colour in the middle
    // and return to the start colour at the far edge.
    const Case cases[] = {
        {gdHorizontalEnd, {2, 0}, {2, 2}, {2, 4}, kRed, kPurple, kBlue},
        {gdVerticalEnd, {0, 2}, {2, 2}, {4, 2}, kRed, kPurple, kBlue},
        {gdHorizontalCenter, {2, 0}, {2, 2}, {2, 4}, kRed, kBlue, kRed},
        {gdVerticalCenter, {0, 2}, {2, 2}, {4, 2}, kRed, kBlue, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        CanvasFixture fixture(7, 7);
        // The 5 x 5 area sits one pixel inside a 7 x 7 fixture. That border catches painting
        // outside the rectangle, and it is the reason for the + 1 on the probes below. Five is
        // odd, so there is one exact middle.
        paint(fixture, Rect(1, 1, 6, 6), c.direction, kRed, kBlue);
        EXPECT_TRUE(fixture.untouchedOutside(RECT{1, 1, 6, 6}));
        EXPECT_EQ(fixture.pixel(c.first.x + 1, c.first.y + 1), c.firstColor);
        EXPECT_EQ(fixture.pixel(c.middle.x + 1, c.middle.y + 1), c.middleColor);
        EXPECT_EQ(fixture.pixel(c.last.x + 1, c.last.y + 1), c.lastColor);
    }
}

TEST_F(Gradients, UniformWhenTheColoursAgreeAndThinAreasStillFill)
{
    // Walks the enumeration by value, so the directions under test are those numbered from
    // gdDiagonalUp to gdBigSquareBox; one added outside that range is not covered.
    for (int direction = gdDiagonalUp; direction <= gdBigSquareBox; ++direction) {
        SCOPED_TRACE(direction);
        CanvasFixture fixture(9, 6);
        paint(fixture, Rect(0, 0, 9, 6), TGradientDirection(direction), kRed, kRed);
        // With equal ends each step is red whatever the geometry, so 54 red pixels prove full
        // coverage without knowing how a direction divides the area.
        EXPECT_EQ(fixture.count(kRed), 9 * 6);
    }
    CanvasFixture thin(1, 6);
    paint(thin, Rect(0, 0, 1, 6), gdHorizontalEnd, kRed, kBlue);
    EXPECT_EQ(thin.pixel(0, 0), kRed);
    EXPECT_EQ(thin.pixel(0, 5), kBlue);

    // One rectangle has no width and the other no height. Both go into the same fixture, and the
    // empty RECT in the check makes the whole picture count as outside.
    CanvasFixture empty(4, 4);
    paint(empty, Rect(0, 0, 0, 4), gdHorizontalEnd, kRed, kBlue);
    paint(empty, Rect(0, 2, 4, 2), gdVerticalEnd, kRed, kBlue);
    EXPECT_TRUE(empty.untouchedOutside(RECT{0, 0, 0, 0}));
}

TEST_F(Gradients, BoxesAreSymmetricWithTheStopColourInTheCentre)
{
    for (TGradientDirection direction : {gdSquareBox, gdHorizontalBox, gdVerticalBox, gdBigSquareBox}) {
        SCOPED_TRACE(direction);
        // Both sides are odd, which gives a single centre pixel (5, 4) and makes 10 - x and 8 - y
        // exact mirrors.
        CanvasFixture fixture(11, 9);
        paint(fixture, Rect(0, 0, 11, 9), direction, kRed, kBlue);
        EXPECT_EQ(fixture.pixel(0, 0), kRed);
        EXPECT_EQ(fixture.pixel(5, 4), kBlue);
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 11; ++x) {
                ASSERT_EQ(fixture.pixel(x, y), fixture.pixel(10 - x, y)) << x << "," << y;
                ASSERT_EQ(fixture.pixel(x, y), fixture.pixel(x, 8 - y)) << x << "," << y;
            }
        }
    }
    // Four columns are enough to give up the rings here, although nine rows would have room for
    // them.
    CanvasFixture small(4, 9);
    paint(small, Rect(0, 0, 4, 9), gdSquareBox, kRed, kBlue);
    EXPECT_EQ(small.count(kRed), 4 * 9) << "too small for rings: the start colour";
}

TEST_F(Gradients, DiagonalsRunCornerToCorner)
{
    // The sides differ on purpose: bands laid out for a square would miss a corner or leave
    // sentinel pixels behind.
    CanvasFixture down(9, 7);
    paint(down, Rect(0, 0, 9, 7), gdDiagonalDown, kRed, kBlue);
    EXPECT_EQ(down.pixel(0, 0), kRed);
    EXPECT_EQ(down.pixel(8, 6), kBlue);
    EXPECT_EQ(down.count(CanvasFixture::kSentinel), 0) << "the bands leave no gap";

    CanvasFixture up(9, 7);
    paint(up, Rect(0, 0, 9, 7), gdDiagonalUp, kRed, kBlue);
    EXPECT_EQ(up.pixel(0, 6), kRed);
    EXPECT_EQ(up.pixel(8, 0), kBlue);
    EXPECT_EQ(up.count(CanvasFixture::kSentinel), 0);
}

TEST_F(Gradients, HotRingPaintsOnlyTwoPixels)
{
    CanvasFixture fixture(8, 7);
    TCanvas canvas;
    canvas.SetHandle(fixture.dc());
    // Equal start and stop colours take the gradient out of the picture, which leaves the shape: a
    // ring two pixels wide around an untouched 4 x 3 hole.
    DrawHotRing(&canvas, Rect(0, 0, 8, 7), gdDiagonalDown, TColor(kRed), TColor(kRed));
    canvas.SetHandle(nullptr);
    EXPECT_EQ(fixture.picture({{'R', kRed}}), "RRRRRRRR\nRRRRRRRR\nRR....RR\nRR....RR\nRR....RR\nRRRRRRRR\nRRRRRRRR");
}

// A 3 x 2 picture whose top-right pixel is olive, the buttons' transparent colour.
std::unique_ptr<TBitmap> Tile()
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(3, 2);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Brush()->SetColor(clRed);
    // The fill comes first, as it would wipe out the two single pixels. The finished rows are red,
    // red, olive and blue, red, red.
    canvas->FillRect(Rect(0, 0, 3, 2));
    canvas->SetPixels(2, 0, clOlive);
    canvas->SetPixels(0, 1, clBlue);
    return bitmap;
}

TEST_F(Gradients, MaskedBitmapsLeaveTheTransparentColourOut)
{
    // Olive has a letter of its own, so a transparent pixel copied by mistake would read as O,
    // while the expected dot means the pixel was left alone.
    const std::map<char, COLORREF> legend = {{'R', kRed}, {'B', kBlue}, {'O', RGB(0x80, 0x80, 0)}};
    auto tile = Tile();
    CanvasFixture tiled(8, 3);
    TCanvas canvas;
    canvas.SetHandle(tiled.dc());
    // Tiles start at x = 0, 3 and 6. The third keeps one column because the rectangle ends at 7,
    // and the third row is the first row of the next tile down.
    TileMaskedBitmap(&canvas, tile.get(), Rect(0, 0, 7, 3), clOlive);
    EXPECT_EQ(tiled.picture(legend), "RR.RR.R.\nBRRBRRB.\nRR.RR.R.") << "tiles clipped to the rectangle";

    TBitmap empty;
    // A bitmap without a size gives no step to advance by from tile to tile, so this call has to
    // end without drawing in a loop.
    TileMaskedBitmap(&canvas, &empty, Rect(0, 0, 7, 3), clOlive);
    canvas.SetHandle(nullptr);

    CanvasFixture stretched(6, 4);
    canvas.SetHandle(stretched.dc());
    // The destination comes before the source. Going from 3 x 2 to 6 x 4 turns each pixel into a 2
    // x 2 block, so the olive one leaves a hole of that size at the top right.
    StretchTransparentBitmap(&canvas, tile.get(), Rect(0, 0, 6, 4), Rect(0, 0, 3, 2), clOlive);
    EXPECT_EQ(stretched.picture(legend), "RRRR..\nRRRR..\nBBRRRR\nBBRRRR");
    canvas.SetHandle(nullptr);

    CanvasFixture at(4, 3);
    canvas.SetHandle(at.dc());
    DrawMaskedBitmapAt(&canvas, tile.get(), Rect(1, 1, 4, 3), clOlive);
    canvas.SetHandle(nullptr);
    EXPECT_EQ(at.picture(legend), "....\n.RR.\n.BRR");

    // Works in place: the two rows change places, so blue goes from (0, 1) to (0, 0) and olive
    // from (2, 0) to (2, 1).
    FlipBitmapVertically(tile.get());
    EXPECT_EQ(tile->Canvas()->Pixels(0, 0), clBlue);
    EXPECT_EQ(tile->Canvas()->Pixels(2, 1), clOlive);
    EXPECT_EQ(tile->Width(), 3);
    EXPECT_EQ(tile->Height(), 2);
}

} // namespace
