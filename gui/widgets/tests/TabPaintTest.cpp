// The tab control's painting with the fixed-metrics face: the order of rows, tabs and cards, the outline's point
// counts, the card frame's opening, the card shadow, the disabled caption, the highlight bar, coloured tabs, and
// golden pictures of the whole control along each edge.
#include "TabForm.h"

#include <gui/widgets/TRzCustomTabControl.h>
#include <gui/widgets/drawing/ColorArithmetic.h>

#include <platform/vcl/Exception.h>
#include <platform/vcl/TGraphicControl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kCard = RGB(0xF0, 0xE8, 0xD0);
constexpr COLORREF kFrame = RGB(0x80, 0x80, 0x80); // clBtnShadow

class TabPaint : public TabForm {
protected:
    // Three "Tab" tabs on 300 x 200 in the card colour; the card starts at y 16.
    TRzCustomTabControl* make(std::initializer_list<const char16_t*> captions = {u"Tab", u"Tab", u"Tab"})
    {
        auto* tabs = makeTabs(captions);
        tabs->SetColor(TColor(kCard));
        surface = tabs;
        return tabs;
    }
};

TEST_F(TabPaint, BackRowsFirstAndTheSelectedTabLastButOne)
{
    auto* tabs = make({u"0", u"1", u"2", u"3", u"4", u"5", u"6"});
    tabs->SetTabStyle(tsCutCorner);
    tabs->SetTabWidth(100);
    tabs->SetMultiLine(true);
    tabs->SetTabIndex(3);
    refresh();
    testkit::DcTrace trace;
    tabs->Invalidate();
    refresh();
    // Rows after rotation: tabs 2, 3 in front, then 4, 5, then 6, then 0, 1 at the back.
    ASSERT_EQ(tabs->RowCount(), 4);
    std::u16string order;
    for (const DcTraceEntry& entry : trace.of(DcTraceKind::Text))
        order += entry.text;
    EXPECT_EQ(order, u"1065423");
}

TEST_F(TabPaint, OutlinePointCounts)
{
    struct Case {
        TRzTabStyle style;
        bool soft;
        size_t good;
    };
    const Case cases[] = {{tsSingleSlant, false, 5}, {tsSingleSlant, true, 6}, {tsDoubleSlant, false, 4},
                          {tsDoubleSlant, true, 6},  {tsCutCorner, false, 5},  {tsRoundCorners, false, 6},
                          {tsBackSlant, false, 5},   {tsBackSlant, true, 6}};
    for (const Case& c : cases) {
        EXPECT_NO_THROW(TRzCustomTabControl::VerifyTabShape(c.style, c.soft, c.good)) << "style " << c.style;
        try {
            TRzCustomTabControl::VerifyTabShape(c.style, c.soft, c.good + 1);
            ADD_FAILURE() << "style " << c.style << " took " << c.good + 1 << " points";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, u"Incorrect number of points in tab shape");
        }
    }
}

TEST_F(TabPaint, OutlinesFollowEachShapeWithoutTheBase)
{
    for (const TRzTabStyle style : {tsSingleSlant, tsDoubleSlant, tsCutCorner, tsBackSlant}) {
        for (const bool soft : {false, true}) {
            SCOPED_TRACE(testing::Message() << "style " << style << " soft " << soft);
            auto* tabs = make({u"Tab"});
            tabs->SetTabStyle(style);
            tabs->SetSoftCorners(soft);
            tabs->SetTabIndex(0);
            refresh();
            testkit::DcTrace trace;
            tabs->Invalidate();
            refresh();
            std::vector<TPoint> shape;
            for (const TPoint& point : tabs->TabShape(0))
                shape.push_back(tabs->LayoutToControl(point));
            const std::vector<DcTraceEntry> lines = trace.of(DcTraceKind::Line);
            ASSERT_GE(lines.size(), shape.size() - 1);
            // The tab's outline comes first (the card's frame after it), one line per side but the base.
            for (size_t i = 0; i + 1 < shape.size(); ++i) {
                EXPECT_EQ(lines[i].points[0].x, shape[i].X) << "side " << i;
                EXPECT_EQ(lines[i].points[0].y, shape[i].Y) << "side " << i;
                EXPECT_EQ(lines[i].points[1].x, shape[i + 1].X) << "side " << i;
                EXPECT_EQ(lines[i].points[1].y, shape[i + 1].Y) << "side " << i;
            }
            const POINT next = lines[shape.size() - 1].points[0];
            EXPECT_FALSE(next.x == shape.back().X && next.y == shape.back().Y) << "no line back along the base";
            delete tabs;
        }
    }
}

TEST_F(TabPaint, CardFrameIsOpenUnderTheSelectedTab)
{
    auto* tabs = make();
    tabs->SetTabIndex(1);
    // Tab 1's base runs from x 35 to 77 on the card's top edge.
    EXPECT_EQ(pixel(20, 16), kFrame);
    EXPECT_EQ(pixel(56, 16), kCard);
    EXPECT_EQ(pixel(150, 16), kFrame);
    tabs->SetTabIndex(-1);
    EXPECT_EQ(pixel(56, 16), kFrame) << "closed without a selection";
    tabs->SetShowCardFrame(false);
    EXPECT_EQ(pixel(150, 16), kCard);
}

TEST_F(TabPaint, CardShadowOnlyForTopTabsInStandardSequence)
{
    struct Case {
        TRzTabOrientation orientation;
        TRzTabSequence sequence;
        POINT probe; // just inside the card's right or bottom edge, away from the tabs
    };
    const Case cases[] = {{toTop, tsReverse, {298, 100}},
                          {toBottom, tsStandard, {298, 100}},
                          {toLeft, tsStandard, {298, 100}},
                          {toRight, tsReverse, {150, 198}}};
    for (const Case& c : cases) {
        auto* tabs = make();
        tabs->SetTabOrientation(c.orientation);
        tabs->SetTabSequence(c.sequence);
        EXPECT_EQ(pixel(c.probe.x, c.probe.y), kCard) << "orientation " << c.orientation << " sequence " << c.sequence;
        delete tabs;
        surface = nullptr;
    }
    // On top in standard sequence: the frame 2 in, then the inner and the outer run over the parent's colour.
    make();
    EXPECT_EQ(pixel(297, 100), kFrame);
    EXPECT_EQ(pixel(298, 100), ColorToRGB(BlendColors(clBlack, TColor(kFormColor), 30)));
    EXPECT_EQ(pixel(299, 100), ColorToRGB(BlendColors(clBlack, TColor(kFormColor), 15)));
    EXPECT_EQ(pixel(150, 198), ColorToRGB(BlendColors(clBlack, TColor(kFormColor), 30))) << "along the bottom too";
}

TEST_F(TabPaint, DisabledCaptionIsEmbossed)
{
    auto* tabs = make({u"Tab", u"Off"});
    tabs->Tabs()->Items(1)->Enabled = false;
    tabs->TextColors()->SetDisabledHighlight(TColor(RGB(0xFF, 0x00, 0xFF)));
    tabs->TextColors()->SetDisabledShadow(TColor(RGB(0x00, 0xC0, 0x00)));
    const TRect area(35, 0, 77, 16);
    const TRect shadow = inkBox(area, RGB(0x00, 0xC0, 0x00));
    const TRect highlight = inkBox(area, RGB(0xFF, 0x00, 0xFF));
    ASSERT_NE(shadow, TRect());
    // The highlight one pixel down and right, under the shadow-coloured caption.
    EXPECT_EQ(highlight.Right, shadow.Right + 1);
    EXPECT_EQ(highlight.Bottom, shadow.Bottom + 1);
}

TEST_F(TabPaint, SelectedTabCarriesTheHighlightBar)
{
    auto* tabs = make();
    tabs->SetTabIndex(0);
    const COLORREF bar = ColorToRGB(clHighlight);
    // Left of the caption: the bar runs from the grown top (-1) 6 down, filled without its pen's last row.
    EXPECT_EQ(pixel(3, 2), bar);
    EXPECT_EQ(pixel(3, 3), bar);
    EXPECT_EQ(pixel(3, 4), kCard);
    tabs->SetHotTrack(false);
    tabs->Invalidate();
    EXPECT_EQ(pixel(3, 2), kCard);
}

TEST_F(TabPaint, UnselectedTabsFadeTowardsTheCard)
{
    auto near = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) <= 8 && std::abs(GetGValue(a) - GetGValue(b)) <= 8 &&
               std::abs(GetBValue(a) - GetBValue(b)) <= 8;
    };
    const COLORREF face = ColorToRGB(clBtnFace);
    auto* tabs = make();
    tabs->SetTabIndex(2);
    // Default colours: clWindow at the outer edge, clBtnFace at the card side.
    EXPECT_TRUE(near(pixel(10, 2), ColorToRGB(clWindow)));
    EXPECT_TRUE(near(pixel(10, 14), face));
    EXPECT_FALSE(near(pixel(10, 2), face));
    tabs->SetUseColoredTabs(true);
    tabs->Tabs()->Items(0)->Color = clWhite;
    tabs->Tabs()->Items(1)->Color = TColor(RGB(0x40, 0x80, 0xC0));
    tabs->Invalidate();
    EXPECT_TRUE(near(pixel(10, 2), RGB(0xFF, 0xFF, 0xFF)));
    EXPECT_TRUE(near(pixel(10, 14), face)) << "a white tab fades to clBtnFace";
    EXPECT_FALSE(near(pixel(66, 14), RGB(0x40, 0x80, 0xC0))) << "another colour fades to a darker one";
    tabs->SetUseGradients(false);
    EXPECT_EQ(pixel(66, 14), RGB(0x40, 0x80, 0xC0)) << "flat without gradients";
}

// The control's client area as text, one character a pixel: each colour gets the next symbol as it first
// appears ('?' once they run out) and the legend ("a 808080") heads the picture; '*' covers each tab's caption area, so
// that the picture holds the look and not the font.
std::string maskedPicture(TRzCustomTabControl* tabs)
{
    const std::string symbols = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::shared_ptr<const WindowBackBuffer> copy = CopyWindowClientPixels(tabs->Handle());
    std::vector<TRect> captions;
    for (int i = 0; i < tabs->Tabs()->Count(); ++i)
        captions.push_back(tabs->ContentRect(i));
    std::vector<uint32_t> colors;
    std::string rows;
    for (int y = 0; y < copy->height; ++y) {
        for (int x = 0; x < copy->width; ++x) {
            bool masked = false;
            for (const TRect& caption : captions)
                masked = masked || caption.Contains(TPoint(x, y));
            if (masked) {
                rows += '*';
                continue;
            }
            const uint32_t color = copy->pixels[size_t(y * copy->width + x)] & 0xFFFFFFu;
            size_t index = 0;
            while (index < colors.size() && colors[index] != color)
                ++index;
            if (index == colors.size())
                colors.push_back(color);
            rows += index < symbols.size() ? symbols[index] : '?';
        }
        rows += '\n';
    }
    std::string legend;
    for (size_t i = 0; i < colors.size() && i < symbols.size(); ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "%c %06X\n", symbols[i], unsigned(colors[i]));
        legend += line;
    }
    return legend + rows;
}

// Compares the picture with the golden file of that name, exactly: the tab control is drawn by our own
// rasteriser, so any changed pixel is a changed look. TOVARI_UPDATE_REFERENCES=1 rewrites the file instead
// (deliberately only); a mismatch leaves the actual picture in the build tree.
void ExpectLikeGolden(const std::string& picture, const std::string& name)
{
    namespace fs = std::filesystem;
    const fs::path golden = fs::path(TOVARI_WIDGET_GOLDEN_DIR) / name;
    if (const char* update = std::getenv("TOVARI_UPDATE_REFERENCES"); update && std::string(update) == "1") {
        std::ofstream(golden, std::ios::binary) << picture;
        return;
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << "no golden picture " << golden;
    std::ostringstream expected;
    expected << in.rdbuf();
    if (expected.str() == picture)
        return;
    const fs::path actual = fs::path(TOVARI_WIDGET_GOLDEN_ACTUAL) / name;
    fs::create_directories(actual.parent_path());
    std::ofstream(actual, std::ios::binary) << picture;
    ADD_FAILURE() << "the look differs from " << golden << "; the actual picture is " << actual;
}

TEST_F(TabPaint, ThreeTabsAlongEachEdgeLookAsTheGoldenPictures)
{
    struct Case {
        TRzTabOrientation orientation;
        int width;
        int height;
        const char* golden;
    };
    const Case cases[] = {
        {toTop, 130, 50, "tabs-top.txt"},
        {toLeft, 60, 130, "tabs-left.txt"},
        {toBottom, 130, 50, "tabs-bottom.txt"},
        {toRight, 60, 130, "tabs-right.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        auto* tabs = make();
        tabs->SetBounds(0, 0, c.width, c.height);
        tabs->SetTabOrientation(c.orientation);
        tabs->SetTabIndex(1);
        refresh();
        ExpectLikeGolden(maskedPicture(tabs), c.golden);
        delete tabs;
    }
}

// Behind the tab control: a different colour on every pixel, so a shadow pixel blended from the wrong place shows.
class PatternBehind : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    static COLORREF At(int x, int y) { return RGB(x & 0xFF, y & 0xFF, (x * 7 + y * 3) & 0xFF); }

protected:
    void Paint() override
    {
        for (int y = 0; y < Height(); ++y) {
            for (int x = 0; x < Width(); ++x)
                Canvas()->SetPixels(x, y, TColor(At(Left() + x, Top() + y)));
        }
    }
};

TEST_F(TabPaint, CardShadowBlendsWhatLiesBehindPixelByPixel)
{
    auto* behind = New<PatternBehind>(form);
    behind->SetParent(form);
    behind->SetBounds(0, 0, 320, 220);
    auto* tabs = make();
    refresh();
    const auto shown = CopyWindowClientPixels(tabs->Handle());
    ASSERT_TRUE(shown);
    auto expect = [&](int x, int y, BYTE amount) {
        const COLORREF blended = ColorToRGB(BlendColors(clBlack, TColor(PatternBehind::At(x, y)), amount));
        const uint32_t value = shown->pixels[size_t(y) * size_t(shown->width) + size_t(x)];
        EXPECT_EQ(RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF), blended) << "at " << x << ", " << y;
    };
    for (int y = 20; y < 199; ++y) {
        expect(298, y, 30);
        expect(299, y, 15);
    }
    for (int x = 0; x < 298; ++x) {
        expect(x, 198, 30);
        expect(x, 199, 15);
    }
    expect(299, 199, 15);
}

} // namespace
