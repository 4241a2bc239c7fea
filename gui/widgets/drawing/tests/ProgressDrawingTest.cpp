// The three bar painters: segment arithmetic, the lit segments, the inverted percent text.
#include <gui/widgets/drawing/ProgressDrawing.h>

#include <platform/testing/CanvasFixture.h>
#include <platform/testing/GuiTestKit.h>

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kBack = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kBar = RGB(0, 0, 0xC0);

TEST(LedSegments, CutTheBarIntoWholeSegments)
{
    // Length is in pixels and wanted is the requested number of segments. The result may hold more
    // or fewer, since the size must be a whole number of pixels.
    struct Case {
        int length, wanted;
        int count, size, margin;
    };
    // The rows agree with size = length div wanted, count = length div size, margin = half the
    // remainder. For 83 and 11: size 7, count 11, remainder 6, margin 3. At 75 the request for 11
    // is cut to 10, giving size 7, count 10, remainder 5, margin 2. The cut applies at 80 pixels
    // and no longer at 81.
    const Case cases[] = {
        {80, 20, 10, 8, 0},  // a short bar of many segments takes 10
        {100, 20, 20, 5, 0}, //
        {85, 20, 21, 4, 0},  // the leftover makes one more segment
        {81, 20, 20, 4, 0},  // and a pixel too few for one is split as margins
        {83, 11, 11, 7, 3},  //
        {75, 11, 10, 7, 2},  //
        {15, 20, 15, 1, 0},  //
        {5, 20, 0, 0, 0},    // shorter than its segment count: no segment at all
        {4, 5, 0, 0, 0},     //
        {0, 20, 0, 0, 0},    //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " px, " << c.wanted << " segments");
        const LedSegments segments = LedSegmentsFor(c.length, c.wanted);
        EXPECT_EQ(segments.count, c.count);
        EXPECT_EQ(segments.size, c.size);
        EXPECT_EQ(segments.margin, c.margin);
    }
    // Built by hand, so the percentage is tested apart from the division above. A segment lights
    // when it is wholly reached: 99 % of ten is 9.9, which gives 9.
    const LedSegments ten{10, 8, 0};
    EXPECT_EQ(LitSegments(ten, 0), 0);
    EXPECT_EQ(LitSegments(ten, 50), 5);
    EXPECT_EQ(LitSegments(ten, 99), 9);
    EXPECT_EQ(LitSegments(ten, 100), 10);
    EXPECT_EQ(LitSegments(ten, 150), 10) << "never past the bar";
}

// The painters run through draw(), which gives the canvas the fixed test face. The expected text
// boxes are measured in that face, so another font would shift them. The font made in SetUp stays
// alive until TearDown, past the last drawing of a test.
class ProgressDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        testkit::EnsureGuiApplication();
        m_font = testkit::CreateFixedFont();
    }
    void TearDown() override { DeleteObject(m_font); }
    void draw(CanvasFixture& fixture, const std::function<void(TCanvas*)>& routine)
    {
        TCanvas canvas;
        canvas.SetHandle(fixture.dc());
        // Chosen by face name; the m_font handle itself is not selected into the canvas.
        canvas.Font()->SetName(testkit::kFixedFace);
        routine(&canvas);
        canvas.SetHandle(nullptr);
    }
    HFONT m_font = nullptr;
};

TEST_F(ProgressDrawing, LedBarLightsWholeSegments)
{
    CanvasFixture fixture(80, 10);
    draw(fixture, [](TCanvas* canvas) {
        DrawLEDBar(canvas, Rect(0, 0, 80, 10), orHorizontal, false, true, 50, 20, TColor(kBack), TColor(kBar));
    });
    EXPECT_EQ(fixture.inkBox(kBar), (RECT{1, 1, 39, 9})) << "5 of 10 segments of 8 pixels";
    // A segment is 8 x 10 pixels and its outline takes one pixel on each side, leaving 6 x 8 of
    // bar colour. The same outline explains the box, which runs from 1 to 39 and not from 0 to 40.
    EXPECT_EQ(fixture.count(kBar), 5 * 6 * 8);
    EXPECT_EQ(fixture.count(CanvasFixture::kSentinel), 0);
    EXPECT_EQ(fixture.pixel(8, 5), kBack) << "the outline makes the gaps";

    CanvasFixture full(80, 10);
    draw(full, [](TCanvas* canvas) {
        DrawLEDBar(canvas, Rect(0, 0, 80, 10), orHorizontal, false, true, 150, 20, TColor(kBack), TColor(kBar));
    });
    EXPECT_EQ(full.inkBox(kBar), (RECT{1, 1, 79, 9})) << "above 100 % all segments, none past the bar";

    CanvasFixture vertical(10, 80);
    draw(vertical, [](TCanvas* canvas) {
        // 20 % of ten segments lights two, the lowest 16 of 80 rows. They start at row 64, and the
        // outline moves the ink to 65.
        DrawLEDBar(canvas, Rect(0, 0, 10, 80), orVertical, false, true, 20, 20, TColor(kBack), TColor(kBar));
    });
    EXPECT_EQ(vertical.inkBox(kBar), (RECT{1, 65, 9, 79})) << "a vertical bar lights from the bottom";

    CanvasFixture shortBar(9, 6);
    draw(shortBar, [](TCanvas* canvas) {
        // Nine pixels divided by ten segments gives size 0, which means no segments, so the
        // request for 50 % has nothing to light.
        DrawLEDBar(canvas, Rect(0, 0, 9, 6), orHorizontal, false, true, 50, 20, TColor(kBack), TColor(kBar));
    });
    EXPECT_EQ(shortBar.count(kBack), 9 * 6) << "too short: only the background";

    CanvasFixture clear(80, 10);
    draw(clear, [](TCanvas* canvas) {
        DrawLEDBar(canvas, Rect(0, 0, 80, 10), orHorizontal, true, true, 50, 20, TColor(kBack), TColor(kBar));
    });
    EXPECT_EQ(clear.count(kBack), 0) << "transparent: no background, no outline";
    // Without the outline the five lit segments touch and fill 5 * 8 = 40 columns over the full
    // height.
    EXPECT_EQ(clear.inkBox(kBar), (RECT{0, 0, 40, 10}));
}

TEST_F(ProgressDrawing, TraditionalBarWritesItsTextInvertedOverTheBar)
{
    CanvasFixture full(60, 12);
    // Must exist before draw(), as it records the text calls made while it is alive.
    testkit::DcTrace trace;
    draw(full, [](TCanvas* canvas) {
        DrawTraditionalBar(canvas, Rect(0, 0, 60, 12), orHorizontal, false, true, 100, TColor(kBack), TColor(kBar));
    });
    const auto texts = trace.of(DcTraceKind::Text);
    ASSERT_EQ(texts.size(), 1u) << "at 100 % the text is written once";
    EXPECT_EQ(texts[0].text, u"100%");
    EXPECT_EQ(full.count(CanvasFixture::kSentinel), 0);
    EXPECT_EQ(full.pixel(0, 0), kBar);
    EXPECT_EQ(full.pixel(59, 11), kBar);
    // The text starts at 30 minus half its width. Four characters of six pixels give 30 - 12 = 18;
    // the three of "50%" below give 30 - 9 = 21.
    EXPECT_EQ(full.inkBox(kBack), (RECT{18, 2, 41, 9})) << "the text in BackColor, centred at Right div 2";

    CanvasFixture half(60, 12);
    draw(half, [](TCanvas* canvas) {
        DrawTraditionalBar(canvas, Rect(0, 0, 60, 12), orHorizontal, false, true, 50, TColor(kBack), TColor(kBar));
    });
    EXPECT_EQ(half.pixel(0, 0), kBar);
    EXPECT_EQ(half.pixel(59, 0), kBack);
    // At 50 % the bar ends at column 30, in the middle of the text. The unfilled part is in the
    // back colour as well, so just the left edge of this box tells something about the text; for
    // the bar colour it is the right edge.
    const RECT backInk = half.inkBox(kBack);
    EXPECT_EQ(backInk.left, 21) << "the left half of \"50%\" in BackColor";
    const RECT barInk = half.inkBox(kBar);
    EXPECT_EQ(barInk.right, 38) << "its right half in BarColor";

    CanvasFixture vertical(12, 40);
    draw(vertical, [](TCanvas* canvas) {
        DrawTraditionalBar(canvas, Rect(0, 0, 12, 40), orVertical, false, false, 25, TColor(kBack), TColor(kBar));
    });
    // 25 % of 40 rows is 10, counted from the bottom: rows 30 to 39.
    EXPECT_EQ(vertical.inkBox(kBar), (RECT{0, 30, 12, 40})) << "no text; the bottom quarter filled";
}

TEST_F(ProgressDrawing, GradientBarShadesBothParts)
{
    // Both parts share this stop colour, while their start colours differ, so the pixel on either
    // side of the border at x = 20 shows which gradient it belongs to.
    const COLORREF stop = RGB(0, 0xFF, 0);
    CanvasFixture fixture(40, 8);
    draw(fixture, [&](TCanvas* canvas) {
        DrawGradientBar(canvas, Rect(0, 0, 40, 8), orHorizontal, false, false, 50, gdVerticalEnd, TColor(stop),
                        TColor(kBack), TColor(stop), TColor(kBar));
    });
    EXPECT_EQ(fixture.pixel(0, 4), kBar);
    // The filled part runs through its whole gradient within its own 20 columns. Were the gradient
    // laid over the full bar and cut off at 50 %, this pixel would be a mixture.
    EXPECT_EQ(fixture.pixel(19, 4), stop);
    EXPECT_EQ(fixture.pixel(20, 4), kBack);
    EXPECT_EQ(fixture.pixel(39, 4), stop);

    CanvasFixture clear(40, 8);
    draw(clear, [&](TCanvas* canvas) {
        DrawGradientBar(canvas, Rect(0, 0, 40, 8), orHorizontal, true, false, 50, gdVerticalEnd, TColor(stop),
                        TColor(kBack), TColor(stop), TColor(kBar));
    });
    EXPECT_TRUE(clear.untouchedOutside(RECT{0, 0, 20, 8})) << "transparent: the rest is left alone";
}

} // namespace
